/*
 * Stores print formats and offers generic ways to update, insert and read rows by table and column
 * name. Values are always bound, but names have to be joined into the SQL text, so the generic
 * functions first pass the table, key and column names through checked. Bindings are positional
 * and rely on QVariantMap going through its entries in ascending key order, the same each time.
 * Problems are recorded as test failures and the calling test carries on.
 */
#include "tests/support/DocumentPrintBuilders.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <gtest/gtest.h>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// ADD_FAILURE does not stop the test, so the result tells callers whether there is anything to
// read from the query.
bool execOrFail(QSqlQuery &q)
{
    if (q.exec())
        return true;
    ADD_FAILURE() << q.lastError().text().toStdString() << " in " << q.lastQuery().toStdString();
    return false;
}

// Only known tables and plain column names reach the statements.
bool checked(const QString &table, const QVariantMap &key, const QVariantMap &columns)
{
    // The comparison is case-sensitive: "clientes" is refused although the database would accept
    // it unquoted. A test that needs another table adds it here.
    static const QSet<QString> tables {QStringLiteral("Clientes"), QStringLiteral("Proveedores"),
        QStringLiteral("FacturasVentas"), QStringLiteral("FacturasVentasIVA"), QStringLiteral("FacturasCompras"),
        QStringLiteral("FacturasComprasIVA"), QStringLiteral("FacturasComprasAlba"),
        QStringLiteral("DocumentosComprasCab"), QStringLiteral("DocumentosComprasLin"),
        QStringLiteral("AlbaranesComprasCab"), QStringLiteral("AlbaranesComprasLin"), QStringLiteral("Productos"),
        QStringLiteral("ProductosTraducciones"), QStringLiteral("AlbaranesVentasCab"),
        QStringLiteral("DocumentosVentasCab"), QStringLiteral("AlbaranesVentasEmbalajes"),
        QStringLiteral("AlbaranesVentasEmbalajesContenido"), QStringLiteral("AlmacenesInspecciones"),
        QStringLiteral("AlmacenesInspeccionesAnalisis"), QStringLiteral("Transportistas")};
    // Lets "Dto1" through and refuses "c.Dto1", "Dto1 + 1" or a quoted name.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!tables.contains(table)) {
        ADD_FAILURE() << "not a print test table: " << table.toStdString();
        return false;
    }
    for (const QVariantMap *map : {&key, &columns})
        for (auto it = map->cbegin(); it != map->cend(); ++it)
            if (!identifier.match(it.key()).hasMatch()) {
                ADD_FAILURE() << "not a column name: " << it.key().toStdString();
                return false;
            }
    return true;
}

// An empty key gives no WHERE, so the statement covers the whole table; in insertRow that means
// deleting all its rows first. A NULL key value matches no row, as "= NULL" is never true.
QString whereOf(const QVariantMap &key)
{
    QStringList parts;
    for (auto it = key.cbegin(); it != key.cend(); ++it)
        parts << it.key() + QStringLiteral(" = ?");
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

} // namespace

QStringList readDocumentFormats(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Formato, TipoDoc, COALESCE(Objeto, '') FROM FormatosDocumentosLin ORDER BY 1, 2"));
}

void clearDocumentFormats(TestDatabase &db)
{
    // Layouts go before the headers whose code they carry in Formato.
    db.exec(QStringLiteral("DELETE FROM FormatosDocumentosLin; DELETE FROM FormatosDocumentosCab"));
}

void writeDocumentFormat(TestDatabase &db, const QString &format, int documentType, const QString &design)
{
    QSqlQuery q(db.connection());
    // A new header takes its code as description too; one that exists keeps its own.
    q.prepare(QStringLiteral("INSERT INTO FormatosDocumentosCab (Codigo, Descripcion) VALUES (?, ?)"
                             " ON CONFLICT (Codigo) DO NOTHING"));
    q.addBindValue(format);
    q.addBindValue(format);
    execOrFail(q);
    // Layouts of the format for other document types stay. Preparing the same query object again
    // discards the earlier bindings, so both values are bound anew.
    q.prepare(QStringLiteral("DELETE FROM FormatosDocumentosLin WHERE Formato = ? AND TipoDoc = ?"));
    q.addBindValue(format);
    q.addBindValue(documentType);
    execOrFail(q);
    q.prepare(QStringLiteral("INSERT INTO FormatosDocumentosLin (Formato, TipoDoc, Objeto) VALUES (?, ?, ?)"));
    q.addBindValue(format);
    q.addBindValue(documentType);
    q.addBindValue(design);
    execOrFail(q);
}

void setRowColumns(TestDatabase &db, const QString &table, const QVariantMap &key, const QVariantMap &columns)
{
    // Having no columns to set is not a failure, but wrong names are reported first.
    if (!checked(table, key, columns) || columns.isEmpty())
        return;
    QStringList sets;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        sets << it.key() + QStringLiteral(" = ?");
    QSqlQuery q(db.connection());
    q.prepare(
        QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) + whereOf(key));
    // Column values come before key values because SET stands before WHERE. Columns {Serie: 2}
    // with key {Empresa: 1, Numero: "A"} give "SET Serie = ? WHERE Empresa = ? AND Numero = ?",
    // bound as 2, 1, "A".
    for (const QVariant &v : columns)
        q.addBindValue(v);
    for (const QVariant &v : key)
        q.addBindValue(v);
    // An UPDATE without a match succeeds in SQL, so a mistaken key would otherwise go unnoticed
    // until a later check.
    if (execOrFail(q) && q.numRowsAffected() == 0)
        ADD_FAILURE() << "no row of " << table.toStdString() << " to set";
}

void insertRow(TestDatabase &db, const QString &table, const QVariantMap &key, const QVariantMap &columns)
{
    if (!checked(table, key, columns))
        return;
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM ") + table + whereOf(key));
    for (const QVariant &v : key)
        q.addBindValue(v);
    execOrFail(q);
    // A name in both maps ends up once, with the value from the columns, while the DELETE above
    // has used the key's value.
    QVariantMap all = key;
    all.insert(columns);
    // One mark per merged column: three names give "?, ?, ?". The names and the values bound below
    // follow the same map order.
    q.prepare(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + all.keys().join(QStringLiteral(", "))
        + QStringLiteral(") VALUES (") + QStringList(all.size(), QStringLiteral("?")).join(QStringLiteral(", "))
        + u')');
    for (const QVariant &v : all)
        q.addBindValue(v);
    execOrFail(q);
}

QString rowColumn(
    TestDatabase &db, const QString &table, const QVariantMap &key, const QString &column, const QString &orderBy)
{
    // The column is wrapped in a map of one entry so its name gets the same check; the empty value
    // is not used.
    if (!checked(table, key, {{column, QVariant()}}))
        return QString();
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table + whereOf(key)
        + (orderBy.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + orderBy));
    for (const QVariant &v : key)
        q.addBindValue(v);
    // Two rows "a" and "b" give "a|b". A NULL reads as an empty text, so a single NULL and no row
    // at all both return an empty string. Without orderBy the order of several rows is up to the
    // database.
    QStringList values;
    if (execOrFail(q))
        while (q.next())
            values << q.value(0).toString();
    return values.join(u'|');
}

} // namespace talvo::test
