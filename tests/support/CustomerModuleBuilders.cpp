/*
 * Writes, reads and clears the rows behind customer-defined modules, tables, stored designs and
 * help texts, and supplies sample report SQL. Values are placed into SQL text through
 * sql::quotedString, whereas the generic table functions take table names, column lists and row
 * values as raw SQL. Readers return one text per row from testsupport::QueryRows, in a fixed order
 * where several rows may come back. writeGenericTable creates a real table that writeGenericRows
 * and readGenericRows then use, and the clear functions remove stored definitions but not such
 * tables.
 */
#include "tests/support/CustomerModuleBuilders.h"

#include "platform/sql/SqlLiteral.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

// An empty `object` is stored as NULL, the state of a module without a design;
// setCustomerModuleObject quotes whatever it gets instead.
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

// One entry per line of the report. The entries end without a space, so they must be joined with a
// line break or blank; otherwise the table name and WHERE would run together.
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

// Here the option sits inside quotes and is compared as text, and the statement is one string with
// a line break instead of a list.
QString reportSqlWithClienteOption()
{
    return QStringLiteral("SELECT Zona, Cliente FROM fx_ventas_zona\nWHERE Cliente = '{Cliente}'");
}

// The closing brace has no opening one, which gives a test SQL with unbalanced option marks.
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
    // COALESCE turns NULL into an empty text, and value(0) on an empty list gives an empty
    // QString, so a missing module and one without an object read the same.
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT COALESCE(Object, '') FROM _CustomerModules WHERE Name = %1")
            .arg(sql::quotedString(name)))
        .value(0);
}

// The stamps lie far in the past, so readCustomerTableStamp reports "old" until something updates
// Modified. Positions are taken as given, gaps included: 3 becomes field Campo3 with the label
// "Campo 3". An empty list writes the table row alone.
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
    // Compares within the database, so the test needs no clock of its own. A change made within
    // the last hour reads "recent"; a NULL Modified falls to the ELSE branch and reads "old".
    // UserId comes in the same row, and an unknown table gives an empty text.
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT CASE WHEN Modified > LOCALTIMESTAMP - interval '1 hour' THEN 'recent' ELSE 'old' END, "
                       "UserId FROM _CustomerDC WHERE TableName = %1")
            .arg(sql::quotedString(table)))
        .value(0);
}

// Creates the real table and describes its fields in _CustomerDCFields, so both agree on names and
// order. The table is dropped first, but its field descriptions are not, so clear them before
// writing the same table again. No row is added to _CustomerDC.
void writeGenericTable(TestDatabase &db, const QString &table, const QList<TCustomerFieldRow> &fields)
{
    QStringList columns;
    for (const TCustomerFieldRow &f : fields) {
        // The name decides before the type does: Empresa is a smallint in any letter case,
        // whatever its `type` says. Types not listed become integer, so Empresa followed by a
        // field Codigo of type 0 gives "Empresa smallint, Codigo varchar(40)".
        const bool company = f.name.compare(QStringLiteral("Empresa"), Qt::CaseInsensitive) == 0;
        const QString type = company     ? QStringLiteral("smallint")
            : f.type == 0                ? QStringLiteral("varchar(40)")
            : f.type == 7                ? QStringLiteral("timestamp")
            : f.type == 5 || f.type == 6 ? QStringLiteral("numeric(15,4)")
                                         : QStringLiteral("integer");
        columns << f.name + u' ' + type;
    }
    db.exec(
        QStringLiteral("DROP TABLE IF EXISTS %1; CREATE TABLE %1 (%2)").arg(table, columns.join(QStringLiteral(", "))));
    int pos = 0;
    for (const TCustomerFieldRow &f : fields)
        db.exec(QStringLiteral("INSERT INTO _CustomerDCFields (TableName, Pos, FieldName, FieldType, DisplayLabel, "
                               "PrimaryKey, LookukModule) VALUES (%1, %2, %3, %4, %3, %5, %6)")
                    .arg(sql::quotedString(table))
                    .arg(++pos)
                    .arg(sql::quotedString(f.name))
                    .arg(f.type)
                    .arg(f.primaryKey ? 1 : 0)
                    .arg(f.lookupModule.isEmpty() ? QStringLiteral("NULL") : sql::quotedString(f.lookupModule)));
}

// Each row is a ready list of SQL values such as "1, 'A'", in the order of `columns`; the caller
// quotes the texts.
void writeGenericRows(TestDatabase &db, const QString &table, const QStringList &columns, const QStringList &rows)
{
    for (const QString &row : rows)
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QStringLiteral(", ")), row));
}

QStringList readGenericRows(TestDatabase &db, const QString &table, const QString &columns)
{
    // Sorting by position needs at least two selected columns; with a single one the statement
    // fails.
    return testsupport::QueryRows(
        db.connection(), QStringLiteral("SELECT %1 FROM %2 ORDER BY 1, 2").arg(columns, table));
}

QStringList readModuleDesigns(TestDatabase &db, const QString &id)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT ID, Name, Type, COALESCE(Object, '') FROM _Modules WHERE ID = %1 ORDER BY Name")
            .arg(sql::quotedString(id)));
}

void writeModuleDesign(TestDatabase &db, const QString &id, const QString &name, int type, const QString &object)
{
    db.exec(QStringLiteral("INSERT INTO _Modules (ID, Name, Type, Object) VALUES (%1, %2, %3, %4)")
                .arg(sql::quotedString(id), sql::quotedString(name))
                .arg(type)
                .arg(sql::quotedString(object)));
}

QStringList readModuleDesignKeys(TestDatabase &db)
{
    // Sorted here: the server's collation may not order by case.
    QStringList rows = testsupport::QueryRows(db.connection(), QStringLiteral("SELECT ID, Name, Type FROM _Modules"));
    // This sort is case-sensitive by character code, so "B" comes before "a" on any machine.
    rows.sort();
    return rows;
}

void clearModuleDesigns(TestDatabase &db)
{
    db.exec(QStringLiteral("DELETE FROM _Modules"));
}

// There is no condition on the position, so all fields of the table end up with the same name.
void renameCustomerFields(TestDatabase &db, const QString &table, const QString &name)
{
    db.exec(QStringLiteral("UPDATE _CustomerDCFields SET FieldName = %1 WHERE TableName = %2")
                .arg(sql::quotedString(name), sql::quotedString(table)));
}

void writeHelpModule(
    TestDatabase &db, const QString &module, const QString &language, const QString &text, const QString &notes)
{
    db.exec(QStringLiteral("INSERT INTO HelpModulo (Modulo, Idioma, Texto, Notas) VALUES (%1, %2, %3, %4)")
                .arg(sql::quotedString(module), sql::quotedString(language), sql::quotedString(text),
                    sql::quotedString(notes)));
}

QStringList readHelpModules(TestDatabase &db)
{
    // NULL is shown as the word NULL, which keeps it apart from a stored empty text.
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Modulo, Idioma, COALESCE(Texto, 'NULL'), COALESCE(Notas, 'NULL') FROM HelpModulo "
                       "ORDER BY 1, 2"));
}

void clearHelpTexts(TestDatabase &db)
{
    db.exec(QStringLiteral(
        "DELETE FROM HelpModulo; DELETE FROM HelpModuloTemas; DELETE FROM HelpTabla; DELETE FROM HelpTablaCampos"));
}

void clearCustomerModules(TestDatabase &db)
{
    // Events and fields go before the _CustomerDC rows they belong to. _Modules is not touched;
    // clearModuleDesigns empties that.
    db.exec(QStringLiteral("DELETE FROM _CustomerModules; DELETE FROM _ModulesUser; DELETE FROM _CustomerDCEvents; "
                           "DELETE FROM _CustomerDCFields; DELETE FROM _CustomerDC"));
}

} // namespace talvo::test
