/*
 * Sets up single rows of the workshop tables through SQL and reads stored rows back, so a test can
 * fix its starting point and check the outcome. The two work-order readers go through rowsOf,
 * which keeps column names; the other functions use QueryRowsWith and need no names. Each
 * statement is limited to one company, and the caller's values are bound in the order of the
 * question marks.
 */
#include "tests/support/WorkOrderCardBuilders.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// Keys are the column names in lower case, so a caller asks for "tipolinea" whatever case the
// query reports. A NULL column still has its key, holding a null QVariant.
QList<QVariantMap> rowsOf(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db.connection());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    testsupport::RunQuery(q);
    QList<QVariantMap> rows;
    while (q.next()) {
        QVariantMap row;
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i).toLower(), q.value(i));
        rows << row;
    }
    return rows;
}

} // namespace

// The DELETE leaves FechaInicio out of its condition, so counters of every start date go and one
// row remains for the key.
void writeWorkshopCounter(TestDatabase &db, int code, int serie, const QString &lastUsed, int company)
{
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("DELETE FROM Contadores WHERE Empresa = ? AND Codigo = ? AND Serie = ?"),
        {company, code, serie});
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento, Activo)"
                       " VALUES (?, ?, ?, '2000-01-01', ?, 1, 1)"),
        {company, code, serie, lastUsed});
}

QString workshopCounterLastUsed(TestDatabase &db, int code, int serie, int company)
{
    // The latest FechaInicio comes first, so among several counters the one with the newest start
    // answers.
    const QStringList rows = testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = ? AND Codigo = ? AND Serie = ?"
                       " ORDER BY FechaInicio DESC"),
        {company, code, serie});
    return rows.isEmpty() ? QStringLiteral("<none>") : rows.first();
}

// Replaces a centre already stored under the code. The code doubles as the description, and the
// series is fixed at 1.
void writeWorkshopCentre(TestDatabase &db, const QString &code, const QString &warehouse, int company)
{
    testsupport::QueryRowsWith(
        db.connection(), QStringLiteral("DELETE FROM Centros WHERE Empresa = ? AND Codigo = ?"), {company, code});
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("INSERT INTO Centros (Empresa, Codigo, Descripcion, Almacen, Serie) VALUES (?, ?, ?, ?, 1)"),
        {company, code, code, warehouse});
}

// A type that is already stored stays as it was, so repeated calls do no harm.
void writeWorkOrderType(TestDatabase &db, const QString &code, int company)
{
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("INSERT INTO OTOrdenTipos (Empresa, Codigo, Nombre) VALUES (?, ?, ?) ON CONFLICT DO NOTHING"),
        {company, code, code});
}

void writeWorkshopBrand(TestDatabase &db, const QString &brand, int warrantyCustomer, int supplier,
    int internalCustomer, const QString &labourPrice, int company)
{
    // The price travels as text and is cast in the database, so "30.50" arrives exact, without
    // passing through a double. Text that is not a number makes the statement fail.
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral(
            "INSERT INTO OTMarcas (Empresa, Marca, Descripcion, CodigoGarantia, CodigoProveedor,"
            " CodigoClienteInterno, PrecioManodeObraGarantia) VALUES (?, ?, ?, ?, ?, ?, CAST(? AS NUMERIC))"),
        {company, brand, brand, warrantyCustomer, supplier, internalCustomer, labourPrice});
}

void writeOrphanWorkOrderLine(TestDatabase &db, int clase, const QString &number, int kind, int line, int company)
{
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("INSERT INTO OTOrdenLin (Empresa, Clase, Numero, TipoLinea, Linea) VALUES (?, ?, ?, ?, ?)"),
        {company, clase, number, kind, line});
}

QVariantMap readWorkOrderHeaderRow(TestDatabase &db, int clase, const QString &number, int company)
{
    // With no matching header the list is empty, and value(0) then gives an empty map instead of
    // failing.
    return rowsOf(db, QStringLiteral("SELECT * FROM OTOrdenCab WHERE Empresa = ? AND Clase = ? AND Numero = ?"),
        {company, clase, number})
        .value(0);
}

QList<QVariantMap> readWorkOrderLineRows(TestDatabase &db, int clase, const QString &number, int company)
{
    // Line numbers can repeat across kinds, such as 10000 in both kind 0 and kind 1, so TipoLinea
    // has to lead the sort to fix the order.
    return rowsOf(db,
        QStringLiteral("SELECT * FROM OTOrdenLin WHERE Empresa = ? AND Clase = ? AND Numero = ?"
                       " ORDER BY TipoLinea, Linea"),
        {company, clase, number});
}

QString workshopFileSituation(TestDatabase &db, const QString &id, int company)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Situacion FROM OTExpedientes WHERE Empresa = ? AND ID = ?"), {company, id})
        .value(0);
}

} // namespace talvo::test
