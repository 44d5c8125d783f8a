/*
 * Sets up and reads the stock figures of the program's database, and reads the journal and counter
 * of its regularisations. Stock is held as movements and not as a total: writeStockUnits adds one
 * and stockUnits sums them, so repeated writes add up until clearStockFigures removes them.
 */
#include "tests/support/shop/YlosStockBuilders.h"

#include <QSqlQuery>
#include <QVariant>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

void clearStockFigures(TestDatabase &db)
{
    // Lines go before their headers, so none is left without one on the way. The deletes cover
    // every company, but leave Contadores alone, so the counter that regularisationCounter reads
    // keeps its value.
    db.exec(QStringLiteral("DELETE FROM DiarioMovProductosLin; DELETE FROM DiarioMovProductosCab;"
                           " DELETE FROM Movimientos; DELETE FROM VistaProductosPdtServir;"
                           " DELETE FROM VistaProductosPdtRecibir"));
}

void writeStockUnits(
    TestDatabase &db, const QString &product, const QString &warehouse, const QString &units, int company)
{
    QSqlQuery q(db.connection());
    // The sign chooses Tipo and the units are stored positive: "-3" gives Tipo 1 with 3 units, "5"
    // gives Tipo 0 with 5. The subquery names the value u so that it is bound once though used
    // four times.
    q.prepare(QStringLiteral("INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Unidades,"
                             " Cantidad) SELECT ?, '2024-01-10', CASE WHEN u < 0 THEN 1 ELSE 0 END, 0, ?, ?, abs(u),"
                             " abs(u) FROM (SELECT CAST(? AS numeric) AS u) x"));
    for (const QVariant &value : QVariantList {company, product, warehouse, units})
        q.addBindValue(value);
    testsupport::RunQuery(q);
}

void writePendingUnits(TestDatabase &db, bool toServe, const QString &product, const QString &warehouse,
    const QString &units, const QString &attribute, int company)
{
    QSqlQuery q(db.connection());
    // A table name cannot be bound, so it is chosen from two fixed ones. Here the warehouse comes
    // before the product, unlike in writeStockUnits, and the list of values below keeps that
    // order.
    q.prepare(
        QStringLiteral("INSERT INTO %1 (Empresa, Almacen, Producto, Atributo1, Atributo2, Atributo3, Unidades,"
                       " Lineas) VALUES (?, ?, ?, ?, '', '', CAST(? AS numeric), 1)")
            .arg(toServe ? QStringLiteral("VistaProductosPdtServir") : QStringLiteral("VistaProductosPdtRecibir")));
    for (const QVariant &value : QVariantList {company, warehouse, product, attribute, units})
        q.addBindValue(value);
    testsupport::RunQuery(q);
}

QString stockUnits(TestDatabase &db, const QString &product, const QString &warehouse, int company)
{
    QSqlQuery q(db.connection());
    // Tipo 0 adds and any other subtracts, so 5 in and 3 out read as "2"; the cast to float8
    // avoids the trailing zeros of a numeric. Without movements COALESCE gives "0" and not an
    // empty text.
    q.prepare(QStringLiteral("SELECT COALESCE(SUM(CASE Tipo WHEN 0 THEN Unidades ELSE -Unidades END), 0)::float8"
                             " FROM Movimientos WHERE Empresa = ? AND Producto = ? AND Almacen = ?"));
    for (const QVariant &value : QVariantList {company, product, warehouse})
        q.addBindValue(value);
    testsupport::RunQuery(q);
    return q.next() ? q.value(0).toString() : QString();
}

QStringList stockJournalHeaders(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT CodDiario, Numero, Serie, Motivo, Centro FROM DiarioMovProductosCab ORDER BY Numero"));
}

QStringList stockJournalLines(TestDatabase &db)
{
    // Ordered by Numero although it is not among the columns, so the lines come in the same order
    // as the headers of stockJournalHeaders.
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Linea, Producto, Descripcion, UnidStockCalculadas, UnidStockFisico, Tipo, Cantidad,"
                       " Unidades, Almacen, Precio FROM DiarioMovProductosLin ORDER BY Numero, Linea"));
}

QString regularisationCounter(TestDatabase &db, int company)
{
    // value(0) gives a null string when the company has no such counter yet.
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = %1 AND Codigo = 14 AND Serie = 1")
            .arg(company))
        .value(0);
}

} // namespace talvo::test
