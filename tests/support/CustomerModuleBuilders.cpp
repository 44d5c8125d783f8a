#include "tests/support/CustomerModuleBuilders.h"

#include "platform/sql/SqlLiteral.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

void writeCustomerModule(
    TestDatabase &db, const QString &name, int type, const QString &description, const QString &object)
{
    db.exec(QStringLiteral("INSERT INTO _CustomerModules (Name, Description, Type, Object) VALUES (%1, %2, %3, %4)")
                .arg(sql::quotedString(name), sql::quotedString(description))
                .arg(type)
                .arg(object.isEmpty() ? QStringLiteral("NULL") : sql::quotedString(object)));
}

void setCustomerModuleObject(TestDatabase &db, const QString &name, const QString &object)
{
    db.exec(QStringLiteral("UPDATE _CustomerModules SET Object = %1 WHERE Name = %2")
                .arg(sql::quotedString(object), sql::quotedString(name)));
}

QStringList zoneSalesReportSql()
{
    return {QStringLiteral("SELECT Zona, Cliente, Producto, Linea, Importe FROM fx_ventas_zona"),
        QStringLiteral("WHERE Empresa = {Empresa} {FiltrosUsuario}"), QStringLiteral("ORDER BY Zona, Cliente, Linea")};
}

QStringList zoneSalesFromLineReportSql()
{
    return {QStringLiteral("SELECT Zona, Cliente, Producto, Linea, Importe FROM fx_ventas_zona"),
        QStringLiteral("WHERE Empresa = {Empresa} AND Linea >= {Desde} {FiltrosUsuario}"),
        QStringLiteral("ORDER BY Linea")};
}

QString reportSqlWithClienteOption()
{
    return QStringLiteral("SELECT Zona, Cliente FROM fx_ventas_zona\nWHERE Cliente = '{Cliente}'");
}

QString reportSqlWithStrayBrace()
{
    return QStringLiteral("SELECT Zona } FROM fx_ventas_zona");
}

QStringList readCustomerModules(TestDatabase &db)
{
    return testsupport::QueryRows(
        db.connection(), QStringLiteral("SELECT Name, Type, Description FROM _CustomerModules ORDER BY Name"));
}

QString readCustomerModuleObject(TestDatabase &db, const QString &name)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT COALESCE(Object, '') FROM _CustomerModules WHERE Name = %1")
            .arg(sql::quotedString(name)))
        .value(0);
}

void writeCustomerTable(TestDatabase &db, const QString &table, const QList<int> &fieldPositions)
{
    const QString t = sql::quotedString(table);
    db.exec(QStringLiteral("INSERT INTO _CustomerDC (TableName, Created, Modified, UserId) VALUES (%1, "
                           "'2020-01-01', '2020-01-01', 0)")
                .arg(t));
    for (const int pos : fieldPositions)
        db.exec(QStringLiteral("INSERT INTO _CustomerDCFields (TableName, Pos, FieldName, FieldType, DisplayLabel) "
                               "VALUES (%1, %2, 'Campo%2', 0, 'Campo %2')")
                    .arg(t)
                    .arg(pos));
}

QStringList readCustomerFields(TestDatabase &db, const QString &table)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Pos, FieldName, Required, PrimaryKey FROM _CustomerDCFields WHERE TableName = %1 "
                       "ORDER BY Pos")
            .arg(sql::quotedString(table)));
}

QString readCustomerTableStamp(TestDatabase &db, const QString &table)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT CASE WHEN Modified > LOCALTIMESTAMP - interval '1 hour' THEN 'recent' ELSE 'old' END, "
                       "UserId FROM _CustomerDC WHERE TableName = %1")
            .arg(sql::quotedString(table)))
        .value(0);
}

void clearCustomerModules(TestDatabase &db)
{
    db.exec(QStringLiteral("DELETE FROM _CustomerModules; DELETE FROM _ModulesUser; DELETE FROM _CustomerDCEvents; "
                           "DELETE FROM _CustomerDCFields; DELETE FROM _CustomerDC"));
}

} // namespace talvo::test
