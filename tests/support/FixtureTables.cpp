/*
 * Creates the fixture tables in a test database and fills them with rows given as plain structs.
 * Creators that take rows run their DDL first, turn each struct into a list of values in column
 * order and hand the lists to one insert helper. The customer table can also be extended or
 * rewritten, companies are replaced in the existing Empresa table, and a general update changes
 * chosen columns of a row. SQL errors met while inserting are reported as test failures, not
 * returned to the caller.
 */
#include "tests/support/FixtureTables.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// Runs one statement per row with the row's values bound; fails the test on error.
void insertRows(TestDatabase &db, const QString &sql, const QList<QVariantList> &rows)
{
    // The statement is prepared once and run for each row; after an exec, addBindValue starts
    // again at the first placeholder. A row must therefore hold exactly one value per "?".
    QSqlQuery q(db.connection());
    if (!q.prepare(sql)) {
        ADD_FAILURE() << "SQL failed: " << q.lastError().text().toStdString() << "\n" << sql.toStdString();
        // Without a prepared statement each row would only repeat the same error.
        return;
    }
    for (const QVariantList &row : rows) {
        for (const QVariant &v : row)
            q.addBindValue(v);
        // A failing row is reported and the loop goes on, so the other rows are still tried and
        // one run shows all the bad ones.
        if (!q.exec())
            ADD_FAILURE() << "SQL failed: " << q.lastError().text().toStdString() << "\n" << sql.toStdString();
    }
}

QVariant nullTextOrText(const QString &s)
{
    // Only a null QString becomes NULL; "" is stored as an empty text. TextOrNull below turns both
    // into NULL.
    return s.isNull() ? QVariant() : QVariant(s);
}

} // namespace

void setCompanies(TestDatabase &db, const QList<FxCompany> &companies)
{
    // The database already has its own companies, and clearing them lets a test reuse their ids.
    // An empty list leaves Empresa without rows.
    db.exec(QStringLiteral("DELETE FROM Empresa"));
    QList<QVariantList> rows;
    for (const FxCompany &c : companies)
        rows << QVariantList {c.id, nullTextOrText(c.name), nullTextOrText(c.nif)};
    insertRows(db, QStringLiteral("INSERT INTO Empresa (ID, Nombre, NIF) VALUES (?, ?, ?)"), rows);
}

void createCustomers(TestDatabase &db, const QList<FxCustomer> &rows)
{
    // There is no IF NOT EXISTS, so a second call on the same database fails; use resetCustomers
    // to start over with other rows.
    db.exec(QStringLiteral("CREATE TABLE fx_clientes (Empresa smallint NOT NULL,"
                           " Codigo varchar(10) COLLATE es_ci NOT NULL, Nombre varchar(200) COLLATE es_ci,"
                           " Ciudad varchar(30) COLLATE es_ci, PRIMARY KEY (Empresa, Codigo))"));
    insertCustomers(db, rows);
}

void insertCustomers(TestDatabase &db, const QList<FxCustomer> &rows)
{
    QList<QVariantList> values;
    // The code is bound as it stands because it belongs to the key, while name and city may be
    // NULL.
    for (const FxCustomer &c : rows)
        values << QVariantList {c.company, c.code, nullTextOrText(c.name), nullTextOrText(c.city)};
    insertRows(
        db, QStringLiteral("INSERT INTO fx_clientes (Empresa, Codigo, Nombre, Ciudad) VALUES (?, ?, ?, ?)"), values);
}

void resetCustomers(TestDatabase &db, const QList<FxCustomer> &rows)
{
    db.exec(QStringLiteral("DELETE FROM fx_clientes"));
    insertCustomers(db, rows);
}

void createOrders(TestDatabase &db, const QList<FxOrder> &orders, const QList<FxOrderLine> &lines)
{
    // No foreign key ties the lines to the headers, so a test may write lines that have no order.
    db.exec(QStringLiteral("CREATE TABLE fx_pedidos (Empresa smallint NOT NULL, Numero int NOT NULL,"
                           " Cliente varchar(10) COLLATE es_ci, PRIMARY KEY (Empresa, Numero));"
                           "CREATE TABLE fx_pedidos_lineas (Empresa smallint NOT NULL, Numero int NOT NULL,"
                           " Linea int NOT NULL, Texto varchar(30) COLLATE es_ci,"
                           " PRIMARY KEY (Empresa, Numero, Linea))"));
    QList<QVariantList> rows;
    for (const FxOrder &o : orders)
        rows << QVariantList {o.company, o.number, nullTextOrText(o.customer)};
    insertRows(db, QStringLiteral("INSERT INTO fx_pedidos (Empresa, Numero, Cliente) VALUES (?, ?, ?)"), rows);
    // The list is reused for the lines; left filled, it would send three-value header rows to a
    // four-column insert.
    rows.clear();
    for (const FxOrderLine &l : lines)
        rows << QVariantList {l.company, l.number, l.line, nullTextOrText(l.text)};
    insertRows(
        db, QStringLiteral("INSERT INTO fx_pedidos_lineas (Empresa, Numero, Linea, Texto) VALUES (?, ?, ?, ?)"), rows);
}

void createGridRows(TestDatabase &db, const QList<FxGridRow> &rows)
{
    // The quotes are needed for the blank in the name, and they also make its case significant:
    // the insert below has to spell it in the same lower case.
    db.exec(
        QStringLiteral("CREATE TABLE fx_rejilla (Codigo int PRIMARY KEY, \"nombre largo\" varchar(200) COLLATE es_ci,"
                       " Importe numeric(19,4), Fecha timestamp, Estado smallint)"));
    QList<QVariantList> values;
    // Amount and date stay text up to the CAST in the statement, so "12.5" is stored exactly, as
    // 12.5000 at the column's four decimals. A null passes through the CAST as NULL.
    for (const FxGridRow &r : rows)
        values << QVariantList {
            r.code, nullTextOrText(r.name), nullTextOrText(r.amount), nullTextOrText(r.date), r.state};
    insertRows(db,
        QStringLiteral("INSERT INTO fx_rejilla (Codigo, \"nombre largo\", Importe, Fecha, Estado)"
                       " VALUES (?, ?, CAST(? AS numeric), CAST(? AS timestamp), ?)"),
        values);
}

void createZoneSales(TestDatabase &db, const QList<FxZoneSale> &rows)
{
    db.exec(QStringLiteral("CREATE TABLE fx_ventas_zona (Empresa smallint NOT NULL, Linea int NOT NULL,"
                           " Zona varchar(10) COLLATE es_ci, Cliente varchar(10) COLLATE es_ci,"
                           " Producto varchar(10) COLLATE es_ci, Importe numeric(19,4), Fecha timestamp,"
                           " PRIMARY KEY (Empresa, Linea))"));
    QList<QVariantList> values;
    // Zone, customer and product are bound unchanged, without nullTextOrText. For amount and date
    // only a null text means NULL; an empty non-null one would reach the CAST, which does not
    // accept it.
    for (const FxZoneSale &r : rows)
        values << QVariantList {
            r.company, r.line, r.zone, r.customer, r.product, nullTextOrText(r.amount), nullTextOrText(r.date)};
    insertRows(db,
        QStringLiteral("INSERT INTO fx_ventas_zona (Empresa, Linea, Zona, Cliente, Producto, Importe, Fecha)"
                       " VALUES (?, ?, ?, ?, ?, CAST(? AS numeric), CAST(? AS timestamp))"),
        values);
}

void createTextLines(TestDatabase &db)
{
    db.exec(QStringLiteral("CREATE TABLE fx_lineas (id int PRIMARY KEY, txt varchar(20) COLLATE es_ci)"));
}

QVariant TextOrNull(const QString &text)
{
    // This null still carries the type QString, unlike the plain QVariant() that nullTextOrText
    // gives.
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

void updateRowColumns(
    const QSqlDatabase &db, const QString &table, const QVariantMap &columns, const QString &where, QVariantList key)
{
    // Placeholders can stand for values but not for names, so the column names are joined into the
    // statement and must match this pattern first. A quoted name with a blank, as in fx_rejilla,
    // is refused.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QStringList sets;
    QVariantList values;
    // The map is walked in key order, and names and values are collected in the same pass, so each
    // "?" meets its own value.
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        if (!identifier.match(it.key()).hasMatch()) {
            ADD_FAILURE() << "not a column name: " << it.key().toStdString();
            // Leaves before any SQL is sent, so the valid columns are not written either.
            return;
        }
        sets << it.key() + QStringLiteral(" = ?");
        values << it.value();
    }
    // With no columns the SET list would be empty and the statement invalid; nothing to change is
    // not an error.
    if (sets.isEmpty())
        return;
    // The key follows the column values because WHERE comes after SET. Columns Ciudad and Nombre,
    // `where` " AND Codigo = ?" and key {1, "C1"} bind city, name, 1, "C1". The `where` text needs
    // its leading space, and its placeholders must match the key values after the company.
    values << key;
    testsupport::QueryRowsWith(db,
        QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
            + QStringLiteral(" WHERE Empresa = ?") + where,
        values);
}

} // namespace talvo::test
