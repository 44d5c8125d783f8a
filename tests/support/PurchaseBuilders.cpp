/*
 * Writes purchase documents, invoices, tariffs and their master data for tests, and reads the
 * results back as text rows joined with bars. Nearly all statements go through one helper that
 * binds a value list by position, so the order of each list has to match its placeholders. For
 * invoicing, the masters are written first because that step empties the notes and counters; then
 * a note is written and its header and lines are completed by the two ready functions. The
 * supplier explorer fixture combines the same writers with those for suppliers, ledger and bills.
 */
#include "tests/support/PurchaseBuilders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <gtest/gtest.h>

#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TreasuryBuilders.h"

namespace talvo::test {

namespace {

// Serves the inserts, updates and deletes too; these have no rows to return and their callers drop
// the result.
QStringList purchaseRowsWith(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    return testsupport::QueryRowsWith(db.connection(), sql, values);
}

// Keeps an absent text as NULL in the table, so the code under test meets NULL and not an empty
// string.
QVariant purchaseTextOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

// Quotes and orders share one pair of tables, told apart by TipoDoc, while delivery notes have
// their own pair without that column. An existing header with the same key is replaced.
void writePurchaseDocument(TestDatabase &db, const FxPurchaseHeader &header, const QList<FxPurchaseLine> &lines)
{
    const bool note = header.kind == FxPurchaseKind::DeliveryNote;
    // Gives 1 for a quote and 2 for an order. A delivery note also gets 2 here, but its branches
    // never use the value.
    const int kind = header.kind == FxPurchaseKind::Quote ? 1 : 2;
    if (note) {
        purchaseRowsWith(db, QStringLiteral("DELETE FROM AlbaranesComprasCab WHERE Empresa = ? AND Numero = ?"),
            {header.company, header.numero});
        // Payment terms, accounting group and invoicing supplier are not set here;
        // readyPurchaseNoteToInvoice fills them in when a test needs to invoice the note.
        purchaseRowsWith(db,
            QStringLiteral("INSERT INTO AlbaranesComprasCab (Empresa, Numero, Fecha, Estado, ComProveedor, Cotizacion,"
                           " MonedaDecimales, ComNombre, ProvAlbaran, Centro) VALUES (?, ?, ?, ?, ?, ?, 2, ?, ?, ?)"),
            {header.company, header.numero, header.fecha, header.estado, header.proveedor, header.cotizacion,
                purchaseTextOrNull(header.nombre), purchaseTextOrNull(header.provAlbaran),
                purchaseTextOrNull(header.centro)});
    } else {
        purchaseRowsWith(db,
            QStringLiteral("DELETE FROM DocumentosComprasCab WHERE Empresa = ? AND TipoDoc = ? AND Numero = ?"),
            {header.company, kind, header.numero});
        // The supplier is bound twice, as ComProveedor and as FrarProveedor, so the one who
        // delivers also invoices. The provAlbaran of the header is not written for these kinds.
        purchaseRowsWith(db,
            QStringLiteral("INSERT INTO DocumentosComprasCab (Empresa, TipoDoc, Numero, Fecha, Estado, ComProveedor,"
                           " Cotizacion, MonedaDecimales, ComNombre, Centro, FrarProveedor, FormaPago, GrupoContable, "
                           "Almacen) VALUES (?, ?, ?, ?, ?, ?, ?, 2,"
                           " ?, ?, ?, 'CONTADO', 'NEGO', 'Central')"),
            {header.company, kind, header.numero, header.fecha, header.estado, header.proveedor, header.cotizacion,
                purchaseTextOrNull(header.nombre), purchaseTextOrNull(header.centro), header.proveedor});
    }
    for (const FxPurchaseLine &l : lines) {
        // Fourteen values shared by both tables. The units fill Unidades, Cantidad and
        // CantAFacturar, so a line of 5 units has 5 left to invoice. The amount fills both Importe
        // and ImporteDL unconverted, whatever exchange rate the header has.
        const QVariantList common {purchaseTextOrNull(l.producto), purchaseTextOrNull(l.almacen), l.unidades,
            l.unidades, l.unidades, l.precio, l.iva, l.importe, l.importe, l.dtoLinea1, l.dtoLinea2, l.dtoCantidad,
            l.dtoProveedor, l.importeDtos};
        // Carries the closing bracket of the column list, so it must be appended last to the
        // columns. A column added here needs a placeholder in amountValues and a value at the end
        // of the common list.
        const QString amounts = QStringLiteral(", DtoLinea1, DtoLinea2, DtoCantidad, DtoProveedor, ImporteDtos)");
        // Amounts such as importe arrive as text; the cast lets the server turn them into exact
        // decimals.
        const QString amountValues = QStringLiteral(", CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC),"
                                                    " CAST(? AS NUMERIC), CAST(? AS NUMERIC))");
        // The two inserts differ in their key: three leading values for a note, four with TipoDoc
        // for the others. The common values follow in the same order in both.
        if (note) {
            purchaseRowsWith(db,
                QStringLiteral("INSERT INTO AlbaranesComprasLin (Empresa, Numero, Linea, Producto, Almacen, Unidades,"
                               " Cantidad, CantAFacturar, PrecioCompra, IVA, Importe, ImporteDL")
                    + amounts
                    + QStringLiteral(" VALUES (?, ?, ?, ?, ?, CAST(? AS NUMERIC), CAST(? AS NUMERIC),"
                                     " CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC),"
                                     " CAST(? AS NUMERIC)")
                    + amountValues,
                QVariantList {header.company, header.numero, l.linea} + common);
        } else {
            purchaseRowsWith(db,
                QStringLiteral("INSERT INTO DocumentosComprasLin (Empresa, TipoDoc, Numero, Linea, Producto, Almacen,"
                               " Unidades, Cantidad, CantAFacturar, PrecioCompra, IVA, Importe, ImporteDL")
                    + amounts
                    + QStringLiteral(" VALUES (?, ?, ?, ?, ?, ?, CAST(? AS NUMERIC), CAST(? AS NUMERIC),"
                                     " CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC),"
                                     " CAST(? AS NUMERIC)")
                    + amountValues,
                QVariantList {header.company, kind, header.numero, l.linea} + common);
        }
    }
}

// Overwrites all five columns at once, so a text left empty in the history also clears a mark set
// by an earlier call. The line must already exist.
void markPurchaseLine(
    TestDatabase &db, int kind, const QString &numero, int linea, const FxPurchaseLineHistory &history, int company)
{
    // The sales order line depends on the order number: with a number it is 10000, without one it
    // is 0 and the number itself is NULL.
    purchaseRowsWith(db,
        QStringLiteral("UPDATE DocumentosComprasLin SET TotCantRecibida = CAST(? AS NUMERIC), PedidoVentaNumero = ?,"
                       " PedidoVentaLinea = ?, NumeroOP = ?, NumeroOT = ?"
                       " WHERE Empresa = ? AND TipoDoc = ? AND Numero = ? AND Linea = ?"),
        {history.totCantRecibida, purchaseTextOrNull(history.pedidoVenta), history.pedidoVenta.isEmpty() ? 0 : 10000,
            purchaseTextOrNull(history.numeroOP), purchaseTextOrNull(history.numeroOT), company, kind, numero, linea});
}

// Changes the date of the header only. purchaseLineRows shows the FechaEntrega of the lines, which
// this leaves alone.
void setPurchaseDeliveryDate(TestDatabase &db, int kind, const QString &numero, const QDate &date, int company)
{
    purchaseRowsWith(db,
        QStringLiteral("UPDATE DocumentosComprasCab SET FechaEntrega = ? WHERE Empresa = ? AND TipoDoc = ? AND"
                       " Numero = ?"),
        {date.startOfDay(), company, kind, numero});
}

QStringList purchaseLineRows(TestDatabase &db, int kind, const QString &numero, int company)
{
    return purchaseRowsWith(db,
        QStringLiteral("SELECT Linea || '|' || COALESCE(Producto, '') || '|' || COALESCE(TO_CHAR(FechaEntrega,"
                       " 'YYYY-MM-DD'), '') || '|' || COALESCE(TotCantRecibida::text, '') || '|' ||"
                       " COALESCE(PedidoVentaNumero, '') || '|' || COALESCE(NumeroOP, '') || '|' ||"
                       " COALESCE(NumeroOT, '') FROM DocumentosComprasLin WHERE Empresa = ? AND TipoDoc = ? AND"
                       " Numero = ? ORDER BY Linea"),
        {company, kind, numero});
}

// The column is placed in the statement text, so a test can also pass an expression over the
// header's columns. A NULL and a missing document both come back as an empty string.
QString purchaseDocumentColumn(TestDatabase &db, int kind, const QString &numero, const QString &column, int company)
{
    return purchaseRowsWith(db,
        QStringLiteral("SELECT COALESCE((") + column
            + QStringLiteral(")::text, '') FROM DocumentosComprasCab WHERE Empresa = ? AND TipoDoc = ? AND Numero = ?"),
        {company, kind, numero})
        .value(0);
}

// Starts invoicing tests from a known state by clearing these tables for all companies and then
// writing masters for company 1. Call it before writing notes, counters or fiscal years, because
// it deletes them and puts none back.
void writePurchaseInvoicingMasters(TestDatabase &db)
{
    // The rows cover different cases. REDUCIDO has no CtaRepercutido. CONTADO has 0 in
    // NumeroPlazos where CAJA has 1, with the same TipoEfecto. MINA and MINB name each other in
    // SiMinimoCambiarPor with the same minimum of 1000, so code that follows that column meets a
    // cycle.
    db.exec(QStringLiteral(
        "DELETE FROM FacturasCompras; DELETE FROM FacturasComprasIVA; DELETE FROM FacturasComprasAlba;"
        " DELETE FROM Efectos; DELETE FROM AlbaranesComprasLin; DELETE FROM AlbaranesComprasCab;"
        " DELETE FROM Contadores; DELETE FROM FormasPago; DELETE FROM TiposIRPF; DELETE FROM TiposIVA;"
        " DELETE FROM ProveedoresCtaPago;"
        " INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE, RetencionIRPF, CtaSoportado, CtaRepercutido) VALUES"
        " (1, 'GENERAL', 21, 0, 1, '47200001', '47700001'), (1, 'REDUCIDO', 10, 0, 1, '47200002', NULL);"
        " DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab; DELETE FROM LDGFacturasIVA;"
        " DELETE FROM LDGFacturasCab; DELETE FROM LDGEjercicios; DELETE FROM GruposContablesCtas;"
        " INSERT INTO GruposContablesCtas (Empresa, GrupoContableNegocio, GrupoContableProducto, CtaCompras)"
        " VALUES (1, 'NAC', 'MERC', '60000001'), (1, 'NAC', 'SERV', '60200001');"

        " INSERT INTO TiposIRPF (Empresa, Codigo, PorcIRPF, Grupo, CalculoIRPF) VALUES (1, 'PRO15', 15, 1, 0);"
        " INSERT INTO FormasPago (Empresa, Codigo, NumeroPlazos, PrimerPlazo, RestoPlazos, TipoEfecto,"
        " Financiacion, ImporteMinimo, SiMinimoCambiarPor) VALUES"
        " (1, '30D', 1, 30, 0, 'PAGARE', 0, 0, NULL),"
        " (1, '2PLAZOS', 2, 30, 30, 'PAGARE', 0, 0, NULL),"
        " (1, 'CONTADO', 0, 0, 0, 'METALICO', 0, 0, NULL),"
        " (1, 'CAJA', 1, 0, 0, 'METALICO', 0, 0, NULL),"
        " (1, 'MINA', 1, 0, 0, 'A', 0, 1000, 'MINB'),"
        " (1, 'MINB', 1, 0, 0, 'B', 0, 1000, 'MINA');"
        " INSERT INTO ProveedoresCtaPago (Empresa, Proveedor, Codigo, IBAN, NumeroCuenta, Swift) VALUES"
        " (1, 1, 'BANCO1', 'ES7620770024003102575766', '20770024003102575766', 'CAHMESMMXXX')"));
}

// Completes a note of company 1 that writePurchaseDocument has written; without that row nothing
// is updated. The name and centre given there are overwritten. NAC is the business group for which
// writePurchaseInvoicingMasters has purchase accounts, and formaPago should be one of its codes,
// such as 30D.
void readyPurchaseNoteToInvoice(TestDatabase &db, const QString &numero, const QString &formaPago, int frarProveedor)
{
    purchaseRowsWith(db,
        QStringLiteral("UPDATE AlbaranesComprasCab SET Conforme = 1, FrarProveedor = ?, FormaPago = ?,"
                       " Moneda = 'EUR', ComNombre = 'Proveedor de Pruebas', NIF = '12345678Z',"
                       " TipoNIF = 1, GrupoContable = 'NAC', Centro = 'CENTRAL', Almacen = 'Central'"
                       " WHERE Empresa = 1 AND Numero = ?"),
        {frarProveedor, formaPago, numero});
}

// Both columns are written on each call, so linking again with an empty destino clears the link
// but still sets the series.
void linkPurchaseNote(TestDatabase &db, const QString &numero, const QString &destino, int serie)
{
    purchaseRowsWith(db,
        QStringLiteral("UPDATE AlbaranesComprasCab SET DestinoNumDoc = ?, Serie = ? WHERE Empresa = 1 AND Numero = ?"),
        {destino.isEmpty() ? QVariant() : QVariant(destino), serie, numero});
}

// An empty description becomes NULL, which lets a test cover a line that has none.
void setPurchaseLineDescription(TestDatabase &db, const QString &numero, int linea, const QString &descripcion)
{
    purchaseRowsWith(db,
        QStringLiteral("UPDATE AlbaranesComprasLin SET Descripcion = ? WHERE Empresa = 1 AND Numero = ? AND Linea = ?"),
        {descripcion.isEmpty() ? QVariant() : QVariant(descripcion), numero, linea});
}

// Counting in a subquery keeps a header without lines in the result, with a count of 0, where an
// inner join would drop it. Covers journal 0 of all companies, so leftovers from another company
// would show.
QStringList stockEntryJournalRows(TestDatabase &db)
{
    return purchaseRowsWith(db,
        QStringLiteral("SELECT c.Empresa || '|' || c.Numero || '|' || COALESCE(c.Motivo, '') || '|' || (SELECT count(*)"
                       " FROM DiarioMovProductosLin l WHERE l.Empresa = c.Empresa AND l.CodDiario = c.CodDiario AND"
                       " l.Numero = c.Numero) FROM DiarioMovProductosCab c WHERE c.CodDiario = 0 ORDER BY c.Empresa,"
                       " c.Numero"),
        {});
}

// Gives all lines of the note the same VAT type and product group. With the NAC group of the
// header, MERC leads to account 60000001 in the rows of writePurchaseInvoicingMasters. The lines
// have to be written before this call.
void readyPurchaseNoteLinesToInvoice(TestDatabase &db, const QString &numero)
{
    purchaseRowsWith(db,
        QStringLiteral("UPDATE AlbaranesComprasLin SET TipoIVA = 'GENERAL', GrupoContable = 'MERC'"
                       " WHERE Empresa = 1 AND Numero = ?"),
        {numero});
}

// Lists all notes of company 1, so a test also sees those that should have stayed as they were. A
// note A-100 in state 0 without an invoice reads A-100|0| with nothing after the last bar.
QStringList purchaseNoteInvoiceRows(TestDatabase &db)
{
    return purchaseRowsWith(db,
        QStringLiteral("SELECT Numero || '|' || COALESCE(Estado::text, '') || '|' || COALESCE(NumFactura, '')"
                       " FROM AlbaranesComprasCab WHERE Empresa = 1 ORDER BY Numero"),
        {});
}

// Sorting by due date and then number puts instalments in the order they fall due. The amount
// keeps the decimals of its column, so the expected text has to carry the same ones.
QStringList purchaseInvoiceBillRows(TestDatabase &db, const QString &factura, int company)
{
    return purchaseRowsWith(db,
        QStringLiteral("SELECT Cartera || '|' || COALESCE(Documento, '') || '|' || COALESCE(ImporteInicial::text, '')"
                       " FROM Efectos WHERE Empresa = ? AND Factura = ? ORDER BY FechaVto, Numero"),
        {company, factura});
}

// Replaces the code if the company already has it, so a test can change its orden by writing it
// again.
void writeAnalysisCode(TestDatabase &db, const QString &codigo, int orden, int company)
{
    purchaseRowsWith(
        db, QStringLiteral("DELETE FROM CodigosAnalisis WHERE Empresa = ? AND Codigo = ?"), {company, codigo});
    purchaseRowsWith(db, QStringLiteral("INSERT INTO CodigosAnalisis (Empresa, Codigo, Orden) VALUES (?, ?, ?)"),
        {company, codigo, orden});
}

// A code recorded without a value still gives a row, with nothing after the bar, which differs
// from a code that was not recorded at all.
QStringList purchaseLineAnalysisRows(TestDatabase &db, const QString &numero, int linea, int company)
{
    return purchaseRowsWith(db,
        QStringLiteral("SELECT Analisis || '|' || COALESCE(Valor::text, '') FROM AlbaranesComprasLinAnalisis"
                       " WHERE Empresa = ? AND AlbaranNumero = ? AND AlbaranLinea = ? ORDER BY Analisis"),
        {company, numero, linea});
}

QStringList purchaseNoteLineNumbers(TestDatabase &db, const QString &numero, int company)
{
    return purchaseRowsWith(db,
        QStringLiteral("SELECT Linea::text FROM AlbaranesComprasLin WHERE Empresa = ? AND Numero = ? ORDER BY Linea"),
        {company, numero});
}

// Writes just the key columns, which is enough where a centre merely has to exist.
void writeBusinessCentre(TestDatabase &db, int company, const QString &code)
{
    purchaseRowsWith(db, QStringLiteral("DELETE FROM Centros WHERE Empresa = ? AND Codigo = ?"), {company, code});
    purchaseRowsWith(db, QStringLiteral("INSERT INTO Centros (Empresa, Codigo) VALUES (?, ?)"), {company, code});
}

// TipoDoc 2 limits the list to orders. No function here writes sales documents; this reads what
// the code under test has produced, for example from a purchase.
QStringList salesOrderRows(TestDatabase &db, int company)
{
    return purchaseRowsWith(db,
        QStringLiteral("SELECT Numero || '|' || COALESCE(SuReferencia, '') || '|' || COALESCE(VenCliente::text, '')"
                       " || '|' || COALESCE(Almacen, '') FROM DocumentosVentasCab WHERE Empresa = ? AND TipoDoc = 2"
                       " ORDER BY Numero"),
        {company});
}

// The line number comes first, so a test checks the numbering together with the content. Quantity
// and price are shown with the decimals of their columns.
QStringList salesOrderLineRows(TestDatabase &db, int company, const QString &numero)
{
    return purchaseRowsWith(db,
        QStringLiteral("SELECT Linea || '|' || COALESCE(Producto, '') || '|' || COALESCE(Descripcion, '') || '|' ||"
                       " COALESCE(Cantidad::text, '') || '|' || COALESCE(PrecioVenta::text, '') FROM"
                       " DocumentosVentasLin WHERE Empresa = ? AND TipoDoc = 2 AND Numero = ? ORDER BY Linea"),
        {company, numero});
}

// The invoice date is bound twice, so FechaRegistro equals FechaFra. Net, VAT, withholding and
// total are stored as given and not computed from each other, so the caller supplies figures that
// agree, such as 100, 21, 0 and 121. The breakdown by rate is a separate call to
// writePurchaseInvoiceVat.
void writePurchaseInvoice(TestDatabase &db, const FxPurchaseInvoice &invoice)
{
    purchaseRowsWith(db, QStringLiteral("DELETE FROM FacturasCompras WHERE Empresa = ? AND Numero = ?"),
        {invoice.company, invoice.numero});
    purchaseRowsWith(db,
        QStringLiteral("INSERT INTO FacturasCompras (Empresa, Numero, FechaFra, FechaRegistro, Estado, Proveedor,"
                       " Nombre, FraProveedor, ImporteNeto, TotalFactura, ImporteIVA, FormaPago, Cotizacion,"
                       " MonedaDecimales, Serie, CtaPago, Moneda, ImporteIRPF) VALUES (?, ?, ?, ?, ?, ?, ?, ?,"
                       " CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC), ?, ?, 2, ?, ?, ?,"
                       " CAST(? AS NUMERIC))"),
        {invoice.company, invoice.numero, invoice.fechaFra, invoice.fechaFra, invoice.estado, invoice.proveedor,
            purchaseTextOrNull(invoice.nombre), purchaseTextOrNull(invoice.fraProveedor), invoice.importeNeto,
            invoice.totalFactura, invoice.importeIVA, invoice.formaPago, invoice.cotizacion, invoice.serie,
            purchaseTextOrNull(invoice.ctaPago), purchaseTextOrNull(invoice.moneda), invoice.importeIRPF});
}

// One call writes one rate, so an invoice with two rates needs two calls. Nothing is replaced, and
// the totals of the invoice row are not adjusted.
void writePurchaseInvoiceVat(TestDatabase &db, const FxPurchaseInvoiceVat &row)
{
    purchaseRowsWith(db,
        QStringLiteral(
            "INSERT INTO FacturasComprasIVA (Empresa, Numero, Tipo, Base, PorcIVA, CuotaIVA, PorcRE, CuotaRE)"
            " VALUES (?, ?, ?, CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC),"
            " CAST(? AS NUMERIC), CAST(? AS NUMERIC))"),
        {row.company, row.numero, row.tipo, row.base, row.porcIVA, row.cuotaIVA, row.porcRE, row.cuotaRE});
}

// The code also serves as the name. Group MERC and VAT type EXENTO are fixed for all products
// written here. The usual supplier is bound before the last one, while purchaseProductRow returns
// them the other way round.
void writePurchaseProduct(TestDatabase &db, const FxPurchaseProduct &p)
{
    purchaseRowsWith(
        db, QStringLiteral("DELETE FROM Productos WHERE Empresa = ? AND Codigo = ?"), {p.company, p.codigo});
    purchaseRowsWith(db,
        QStringLiteral(
            "INSERT INTO Productos (Empresa, Codigo, Nombre, GrupoContable, TipoIVA, PreveedorHabitual, "
            "ProveedorUltimo, Referencia,"
            " TCCosteEstandard, TCDto1, TCDto2, UltimoCoste, DimVariantes, TVBaseCalculo, TVMargen,"
            " TVTarifaVenta) VALUES (?, ?, ?, 'MERC', 'EXENTO', ?, ?, ?, CAST(? AS NUMERIC), CAST(? AS NUMERIC),"
            " CAST(? AS NUMERIC), CAST(? AS NUMERIC), ?, ?, CAST(? AS NUMERIC), CAST(? AS NUMERIC))"),
        {p.company, p.codigo, p.codigo, p.proveedorHabitual, p.proveedorUltimo, purchaseTextOrNull(p.referencia),
            p.costeEstandard, p.dto1, p.dto2, p.ultimoCoste, p.dimVariantes, p.baseCalculo, p.margen, p.tarifaVenta});
}

// Adds a tariff and keeps the existing ones, so a product can have several for one supplier with
// different minimum quantities. An invalid date is stored as NULL.
void writeSupplierTariff(TestDatabase &db, const FxSupplierTariff &t)
{
    purchaseRowsWith(db,
        QStringLiteral("INSERT INTO ProductosProveedores (Empresa, Producto, Proveedor, CantMinima, TCCosteEstandard,"
                       " TCDto1, TCDto2, Referencia, UnidadMedida, FechaActualizacion) VALUES (?, ?, ?,"
                       " CAST(? AS DOUBLE PRECISION), CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC),"
                       " ?, ?, ?)"),
        {t.company, t.producto, t.proveedor, t.cantMinima, t.precio, t.dto1, t.dto2, purchaseTextOrNull(t.referencia),
            purchaseTextOrNull(t.unidadMedida), t.fecha.isValid() ? QVariant(t.fecha) : QVariant()});
}

// Expects a single tariff for the product and supplier: there is no sort, so with several the one
// returned is not defined. Without a tariff the result is an empty string.
QString supplierTariffRow(TestDatabase &db, int company, const QString &product, int supplier)
{
    return purchaseRowsWith(db,
        QStringLiteral("SELECT TCCosteEstandard::text, TCDto1::text, TCDto2::text, COALESCE(Referencia, ''), "
                       "COALESCE(UnidadMedida, ''),"
                       " COALESCE(to_char(FechaActualizacion, 'YYYY-MM-DD'), '') FROM ProductosProveedores"
                       " WHERE Empresa = ? AND Producto = ? AND Proveedor = ?"),
        {company, product, supplier})
        .value(0);
}

// The last supplier comes before the usual one, and 0 stands for none. A missing product gives an
// empty string, so it cannot be confused with a product without suppliers.
QString purchaseProductRow(TestDatabase &db, int company, const QString &product)
{
    return purchaseRowsWith(db,
        QStringLiteral("SELECT COALESCE(ProveedorUltimo, 0), COALESCE(PreveedorHabitual, 0), COALESCE(Referencia, ''),"
                       " TCCosteEstandard::text, TVTarifaVenta::text FROM Productos WHERE Empresa = ? AND Codigo = ?"),
        {company, product})
        .value(0);
}

// Takes a column or an expression like purchaseDocumentColumn, but leaves a NULL to QueryRowsWith
// instead of turning it into empty text in the query.
QString purchaseInvoiceColumn(TestDatabase &db, const QString &numero, const QString &column, int company)
{
    return purchaseRowsWith(db,
        QStringLiteral("SELECT (") + column
            + QStringLiteral(")::text FROM FacturasCompras WHERE Empresa = ? AND Numero = ?"),
        {company, numero})
        .value(0);
}

// Shows the state next to the year and number of the journal entry, so a test can check that the
// two changed together. Invoices are in order of number and are not named in the rows.
QStringList purchaseInvoicePostings(TestDatabase &db, int company)
{
    return purchaseRowsWith(db,
        QStringLiteral("SELECT Estado, AsientoEjercicio, AsientoNumero FROM FacturasCompras WHERE Empresa = ?"
                       " ORDER BY Numero"),
        {company});
}

// Fills one picture of supplier 7 in company 1, with near misses around it: another supplier,
// another company, other states and other kinds. The suppliers come first, then documents,
// invoices, journal entries and bills, each with fixed numbers and dates that tests can rely on.
void writeSupplierExplorerFixture(TestDatabase &db)
{
    // Clears whole tables, so calls that write other suppliers, documents or entries belong after
    // this fixture.
    db.exec(QStringLiteral("DELETE FROM Proveedores; DELETE FROM AlbaranesComprasCab; DELETE FROM DocumentosComprasCab;"
                           " DELETE FROM FacturasCompras; DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab;"
                           " DELETE FROM LDGEjercicios; DELETE FROM Efectos"));
    const auto supplier = [&db](int company, int code, const char *name, const char *account) {
        FxSupplier s;
        s.company = company;
        s.code = code;
        s.name = QString::fromUtf8(name);
        s.account = QString::fromLatin1(account);
        writeSupplier(db, s);
    };
    // The apostrophe in the first name would break a statement that pasted it in unquoted.
    // Supplier 8 has no account, and company 2 repeats both the code and the account of supplier
    // 7, so neither is enough without the company.
    supplier(1, 7, "Suministros O'Brien", "40000007");
    supplier(1, 8, "Sin Cuenta", "");
    supplier(2, 7, "Otra Empresa", "40000007");

    using K = FxPurchaseKind;
    // The product is cleared, so it is stored as NULL and only the amount of the line matters.
    const auto line = [](int linea, const char *importe) {
        FxPurchaseLine l;
        l.linea = linea;
        l.producto.clear();
        l.importe = QString::fromLatin1(importe);
        return l;
    };
    // Rate and company have defaults because few calls need others: A-101 uses a rate of 2, and
    // the second A-100 belongs to company 2.
    const auto document = [&](K kind, const char *numero, QDate fecha, int estado, int proveedor,
                              const QList<FxPurchaseLine> &lines, double cotizacion = 1, int company = 1) {
        writePurchaseDocument(db,
            {.company = company,
                .kind = kind,
                .numero = QString::fromLatin1(numero),
                .fecha = fecha,
                .estado = estado,
                .proveedor = proveedor,
                .cotizacion = cotizacion},
            lines);
    };
    // For supplier 7 in company 1 the notes amount to 150 in state 0, 30 at rate 2 in state 1 and
    // 30 in state 2. The 999 of company 2 stands out at once if it slips into a total.
    document(K::DeliveryNote, "A-100", {2026, 3, 1}, 0, 7, {line(1, "100"), line(2, "50")});
    document(K::DeliveryNote, "A-101", {2026, 3, 5}, 1, 7, {line(1, "30")}, 2);
    document(K::DeliveryNote, "A-102", {2026, 2, 1}, 2, 7, {line(1, "10"), line(2, "20")});
    document(K::DeliveryNote, "B-200", {2026, 3, 10}, 0, 8, {line(1, "5")});
    document(K::DeliveryNote, "A-100", {2026, 3, 1}, 0, 7, {line(1, "999")}, 1, 2);
    // The orders of supplier 7 come to 40, 60 and 70, one for each of the states 0, 1 and 2. The
    // quote A-113 lies in the same table, so a query without TipoDoc would add its 1000.
    document(K::Order, "A-110", {2026, 3, 2}, 0, 7, {line(1, "40")});
    document(K::Order, "A-111", {2026, 3, 8}, 1, 7, {line(1, "60")});
    document(K::Order, "A-112", {2026, 1, 10}, 2, 7, {line(1, "70")});
    document(K::Quote, "A-113", {2026, 3, 9}, 0, 7, {line(1, "1000")});
    document(K::Order, "P-5", {2026, 3, 3}, 0, 8, {line(1, "8")});

    const auto invoice = [&db](const char *numero, QDate fecha, int proveedor, const char *net, const char *total) {
        writePurchaseInvoice(db,
            {.numero = QString::fromLatin1(numero),
                .fechaFra = fecha,
                .proveedor = proveedor,
                .importeNeto = QString::fromLatin1(net),
                .totalFactura = QString::fromLatin1(total)});
    };
    // Supplier 7 has two invoices, 150 net and 181.5 in total; F-9 belongs to supplier 8 and must
    // not count.
    invoice("A-120", {2026, 3, 15}, 7, "100", "121");
    invoice("A-121", {2026, 3, 20}, 7, "50", "60.5");
    invoice("F-9", {2026, 3, 21}, 8, "1", "1.21");

    // The clearing above removed the fiscal years, so 2026 is put back before its entries.
    writeFiscalYear(db, {.year = 2026});
    const QString account = QStringLiteral("40000007");
    // The month is fixed at 3, so the dates passed in have to lie in March.
    const auto entry = [&db](int number, QDate date, int state, std::vector<FxEntryLine> lines) {
        writeJournalEntry(
            db, {.year = 2026, .number = number, .date = date, .state = state, .month = 3, .lines = std::move(lines)});
    };
    // Each entry balances: here 100 and 21 on side D against 121 on side H. In the entries with
    // state 1 the supplier's account has 121 on H and 60 on D, which leaves 61. Entry 4 has state
    // 0; counting it too would give 1060.
    entry(1, {2026, 3, 15}, 1,
        {{QStringLiteral("60000000"), "D", "100", "A-120"}, {QStringLiteral("47200000"), "D", "21", "A-120"},
            {account, "H", "121", "A-120"}});
    entry(2, {2026, 3, 25}, 1, {{account, "D", "50", "PAGO-1"}, {QStringLiteral("57200001"), "H", "50", ""}});
    entry(3, {2026, 3, 28}, 1, {{account, "D", "10", "A-121"}, {QStringLiteral("57200001"), "H", "10", ""}});
    entry(4, {2026, 3, 29}, 0, {{account, "H", "999", "A-120"}, {QStringLiteral("60000000"), "D", "999", "A-120"}});

    // The defaults describe an ordinary bill of this fixture, with side 1, situation 0 and not
    // cancelled. The calls below name only what differs.
    const auto bill = [&db](int number, const char *document, const char *account, const char *amount, QDate date,
                          int situation = 0, int cancelled = 0, int side = 1) {
        FxBill b;
        b.number = number;
        b.side = side;
        b.document = QString::fromLatin1(document);
        b.account = QString::fromLatin1(account);
        b.amount = QString::fromLatin1(amount);
        b.invoiceDate = date;
        b.situation = situation;
        b.cancelled = cancelled;
        writeBill(db, b);
    };
    // Bills 1 to 3 on account 40000007 add up to 161.5, including the negative one of -20. The
    // cancelled bill 4 would raise this to 166.5 and bill 5, on side 0, to 173.5. Bill 6 is on an
    // account that none of the suppliers above has.
    bill(1, "A-120", "40000007", "121", {2026, 3, 15});
    bill(2, "A-121", "40000007", "60.5", {2026, 3, 20}, 1);
    bill(3, "A-122", "40000007", "-20", {2026, 3, 22}, 2);
    bill(4, "A-123", "40000007", "5", {2026, 3, 23}, 0, 1);
    bill(5, "A-124", "40000007", "7", {2026, 3, 24}, 0, 0, 0);
    bill(6, "F-9", "40000008", "1.21", {2026, 3, 21});
}

// Returns the text of a query without running it. It derives the stock movements that the delivery
// note lines stand for, with origin 4 and type 0, so a test can compare them with stored ones.
QString PurchaseNoteMovementMirror()
{
    // The amount is ImporteDL, or Importe if that is NULL, or 0: with NULL and 30 it is 30.
    // Missing attributes become empty text, but an empty project becomes NULL. Lines without
    // product or warehouse are left out, so the notes of writeSupplierExplorerFixture give no
    // rows. The cast on the NULL date keeps that column a timestamp.
    return QStringLiteral(
        "SELECT l.Empresa, 4 AS Origen, l.Numero AS Documento, l.Linea AS DocumentoLin,"
        " NULL::timestamp AS FechaActualizado, c.Fecha, 0 AS Tipo, l.Producto, l.Almacen,"
        " COALESCE(l.Atributo1, '') AS Atributo1, COALESCE(l.Atributo2, '') AS Atributo2,"
        " COALESCE(l.Atributo3, '') AS Atributo3, COALESCE(l.UnidadMedida, '') AS UnidadMedida,"
        " COALESCE(l.NumeroSerie, '') AS NumeroSerie, l.FechaCaducidad, COALESCE(l.Unidades, 0) AS Unidades,"
        " COALESCE(l.Cantidad, 0) AS Cantidad, COALESCE(l.ImporteDL, l.Importe, 0) AS Importe,"
        " NULLIF(c.Proyecto, '') AS Proyecto"
        " FROM AlbaranesComprasLin l JOIN AlbaranesComprasCab c ON c.Empresa = l.Empresa AND c.Numero = l.Numero"
        " WHERE COALESCE(l.Producto, '') <> '' AND COALESCE(l.Almacen, '') <> ''");
}

} // namespace talvo::test
