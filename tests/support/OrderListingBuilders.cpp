/*
 * Writes rows for listing tests straight into the database with SQL: measures on a product, stock
 * movements, and batches of customers with one order each. Decimal quantities travel as text and
 * are cast by PostgreSQL, so no C++ floating-point value stands between test and table. The
 * product must already exist for the measures to be set, and the batch of orders stores its
 * product code without creating the product.
 */
#include "tests/support/OrderListingBuilders.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

#include "tests/support/QueryRows.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

void setProductMeasures(TestDatabase &db, const QString &product, const FxProductMeasures &m, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("UPDATE Productos SET PesoBruto = ?::float8, PesoNeto = ?::float8, Volumen = ?::float8"
                             " WHERE Empresa = ? AND Codigo = ?"));
    for (const QVariant &value : QVariantList {m.pesoBruto, m.pesoNeto, m.volumen, company, product})
        q.addBindValue(value);
    testsupport::RunQuery(q);
    // An UPDATE that matches no row is no SQL error, so the count is what reveals a wrong code or
    // company; the test is marked failed but goes on.
    if (q.numRowsAffected() != 1)
        ADD_FAILURE() << "no product " << product.toStdString();
}

void writeStockEntry(
    TestDatabase &db, const QString &product, const QString &warehouse, const QString &units, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Unidades,"
                             " Cantidad) VALUES (?, '2024-01-10', 0, 0, ?, ?, ?::numeric, ?::numeric)"));
    // The units are bound twice, once for Unidades and once for Cantidad, so the movement has
    // equal figures in both.
    for (const QVariant &value : QVariantList {company, product, warehouse, units, units})
        q.addBindValue(value);
    testsupport::RunQuery(q);
    writeProductStockRow(db, product, warehouse, company);
}

void writeOneLineOrders(TestDatabase &db, const FxOneLineOrders &o)
{
    const QString series = QStringLiteral(" FROM generate_series(1, ?) AS g");
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO Clientes (Empresa, Codigo, Nombre, Alias, FormaPago, Estatus, Bloqueado,"
                             " FacturarA, TipoNIF, TTelefono3, AplicarIPV, Actualizado) SELECT ?, g, 'Cliente ' || g,"
                             " 'C' || lpad(g::text, 3, '0'), 'CONTADO', 0, 0, g, 1, 6, 0, LOCALTIMESTAMP(3)")
        + series);
    q.addBindValue(o.company);
    q.addBindValue(o.count);
    testsupport::RunQuery(q);
    q.prepare(QStringLiteral("INSERT INTO DocumentosVentasCab (Empresa, TipoDoc, Numero, Serie, Fecha, Estado,"
                             " VenCliente, FraCliente, Almacen, RegimenIVA, MonedaDecimales, Cotizacion,"
                             " PreciosConIVAIncluido, FechaCreado, FechaActualizado) SELECT ?, 2, 'A' || g, 1,"
                             " '2024-01-15', 0, g, g, 'Central', 0, 2, 1, 0, LOCALTIMESTAMP(3), LOCALTIMESTAMP(3)")
        + series);
    q.addBindValue(o.company);
    q.addBindValue(o.count);
    testsupport::RunQuery(q);
    // The units are bound once as u and fill five quantity columns. Price and amounts are
    // constants whatever the units: 10 net and 12.1 with 21 % VAT.
    q.prepare(QStringLiteral("INSERT INTO DocumentosVentasLin (Empresa, TipoDoc, Numero, Linea, Producto, Almacen,"
                             " Unidades, Cantidad, CantAFacturar, UnidadesAEnviar, CantAEnviar, PrecioVenta, TipoIVA,"
                             " IVA, RE, Importe, ImporteConIVA, ImporteSuplidos, ImporteCoste, ImporteRecargo,"
                             " CantPorEnvase, DimVariantes) SELECT ?, 2, 'A' || g, 1, ?, 'Central', u, u, u, u, u,"
                             " 10, 'GENERAL', 21, 0, 10, 12.1, 0, 0, 0, 1, 0 FROM (SELECT ?::numeric AS u) AS units,"
                             " generate_series(1, ?) AS g"));
    for (const QVariant &value : QVariantList {o.company, o.product, o.units, o.count})
        q.addBindValue(value);
    testsupport::RunQuery(q);
}

} // namespace talvo::test
