/*
 * Prepares company 1 for a sale at the counter, wipes what such a sale leaves behind and reads the
 * results as text. writeCounterSaleMasters builds on the builders for companies, invoicing,
 * products and cash desks, then adjusts their rows with its own SQL, so its steps depend on their
 * order. One query object is prepared again for each statement. clearCounterSales removes
 * documents, counters and cash movements but leaves the masters in place, so several sales can run
 * on one setup.
 */
#include "tests/support/CounterSaleBuilders.h"

#include <QSqlQuery>
#include <QVariant>

#include "tests/support/CashDeskBuilders.h"
#include "tests/support/InvoicingBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/OrderListingBuilders.h"
#include "tests/support/PurchaseBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

void writeCounterSaleMasters(TestDatabase &db, const FxCounterSale &sale)
{
    FxMasterCompany company;
    // With the defaults these become "SerieTPV=5", "TPVClienteContado=99" and
    // "FormaPagoContado=CONTADO". The customer and payment method named here are the ones written
    // further down, so the parameters and the rows always match.
    company.parameters = {QStringLiteral("AlmacenCentral=Central"), QStringLiteral("SerieTPV=%1").arg(sale.serie),
        QStringLiteral("TPVClienteContado=%1").arg(sale.customer),
        QStringLiteral("FormaPagoContado=") + sale.paymentMethod};
    company.parameters << sale.parameters;
    writeCompany(db, company);
    writeWarehouse(db, FxWarehouse());
    writeBusinessCentre(db, 1, QStringLiteral("Central"));
    writeInvoicingMasters(db, {{.code = sale.customer, .name = QStringLiteral("Contado")}});
    QSqlQuery q(db.connection());
    // Any earlier payment method with this code is deleted first, so the INSERT does not meet a
    // row left by another setup.
    q.prepare(QStringLiteral("DELETE FROM FormasPago WHERE Empresa = 1 AND Codigo = ?"));
    q.addBindValue(sale.paymentMethod);
    testsupport::RunQuery(q);
    q.prepare(QStringLiteral("INSERT INTO FormasPago (Empresa, Codigo, NumeroPlazos, PrimerPlazo, RestoPlazos,"
                             " TipoEfecto, Financiacion, ImporteMinimo, DescuentaAbonos, PorcIRPF)"
                             " VALUES (1, ?, 1, 0, 0, 'RECIBO', 0, 0, 0, 0)"));
    q.addBindValue(sale.paymentMethod);
    testsupport::RunQuery(q);
    // The customer must already exist, which writeInvoicingMasters sees to above; an UPDATE that
    // matches no row would change nothing and report no error.
    q.prepare(QStringLiteral("UPDATE Clientes SET FormaPago = ? WHERE Empresa = 1 AND Codigo = ?"));
    q.addBindValue(sale.paymentMethod);
    q.addBindValue(sale.customer);
    testsupport::RunQuery(q);

    FxProduct product;
    product.code = sale.product;
    product.name = QStringLiteral("Producto ") + sale.product;
    product.salesPrice = sale.price;
    writeProduct(db, product);
    // The warehouse code is the same "Central" that the AlmacenCentral parameter names, so the
    // stock lies where the company's central warehouse is.
    writeStockEntry(db, sale.product, QStringLiteral("Central"), QStringLiteral("100"));
    // All units of the product are removed, not just the one with the same name, which leaves
    // sale.unitOfMeasure as the only one, with Cantidad 0.
    q.prepare(QStringLiteral("DELETE FROM ProductosUnidadesMed WHERE Empresa = 1 AND Producto = ?"));
    q.addBindValue(sale.product);
    testsupport::RunQuery(q);
    q.prepare(QStringLiteral("INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, Cantidad)"
                             " VALUES (1, ?, ?, 0)"));
    q.addBindValue(sale.product);
    q.addBindValue(sale.unitOfMeasure);
    testsupport::RunQuery(q);

    // Every desk of company 1 goes, whatever its code, and the desks' payment methods go before
    // the desks themselves. The table names come from this fixed list because a name cannot be
    // bound.
    for (const char *table : {"CajasFormasPago", "Cajas"}) {
        q.prepare(QStringLiteral("DELETE FROM %1 WHERE Empresa = 1").arg(QLatin1String(table)));
        testsupport::RunQuery(q);
    }
    writeCashDesk(db, FxCashDesk {.code = sale.desk, .post = 0});
    writeCashMethod(db, sale.cashMethod, 0);
    // This has to follow writeCashDesk, whose row it updates. An empty drawer leaves the desk as
    // that builder wrote it.
    if (!sale.drawer.isEmpty()) {
        q.prepare(
            QStringLiteral("UPDATE Cajas SET CajonActivo = 1, DispositivoCajon = ? WHERE Empresa = 1 AND Codigo = ?"));
        q.addBindValue(sale.drawer);
        q.addBindValue(sale.desk);
        testsupport::RunQuery(q);
    }
}

void clearCounterSales(TestDatabase &db)
{
    QSqlQuery q(db.connection());
    // Lines and links come before their headers, for instance AlbaranesVentasLin before
    // AlbaranesVentasCab. Contadores is emptied too, so the last numbers used by one test do not
    // carry over into the next.
    for (const char *table :
        {"AlbaranesVentasLin", "AlbaranesVentasCab", "FacturasVentasAlba", "FacturasVentasIVA", "FacturasVentas",
            "Efectos", "Contadores", "CajasMovimientosFormasPago", "CajasMovimientosDocumentos", "CajasMovimientos"}) {
        q.prepare(QStringLiteral("DELETE FROM %1 WHERE Empresa = 1").arg(QLatin1String(table)));
        testsupport::RunQuery(q);
    }
    // This DELETE has no company condition, so it empties the table for all users.
    q.prepare(QStringLiteral("DELETE FROM _ModulesUser"));
    testsupport::RunQuery(q);
}

QStringList counterSaleInvoices(TestDatabase &db)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Numero, Serie, TotalFactura FROM FacturasVentas WHERE Empresa = 1 ORDER BY Numero"));
}

QStringList counterSaleNotes(TestDatabase &db)
{
    // The lines are gathered in a subquery, so a note without lines still gives a row: string_agg
    // then returns NULL, which COALESCE makes empty. trim_scale drops trailing zeros, so 2.0000 of
    // P001 and 1.5 of P002 read as "P001 x 2;P002 x 1.5". A line whose Producto or Unidades is
    // NULL is left out, because || yields NULL and string_agg skips it.
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT c.Numero, c.Estado, COALESCE(c.NumFactura, ''),"
                       " COALESCE((SELECT string_agg(l.Producto || ' x ' || trim_scale(l.Unidades)::text, ';'"
                       " ORDER BY l.Linea) FROM AlbaranesVentasLin l"
                       " WHERE l.Empresa = c.Empresa AND l.Numero = c.Numero), '')"
                       " FROM AlbaranesVentasCab c WHERE c.Empresa = 1 ORDER BY c.Numero"));
}

QStringList counterSaleCashRows(TestDatabase &db)
{
    // The inner join gives one row per payment line: a movement paid with two methods appears
    // twice, and one without payment lines does not appear. Company and number are both needed to
    // match the two tables.
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT m.Caja, m.Documento, f.Importe FROM CajasMovimientos m"
                       " JOIN CajasMovimientosFormasPago f ON f.Empresa = m.Empresa AND f.Numero = m.Numero"
                       " WHERE m.Empresa = 1 ORDER BY m.Numero, f.FormaPago"));
}

} // namespace talvo::test
