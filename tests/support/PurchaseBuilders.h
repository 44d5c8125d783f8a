#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace talvo::test {

class TestDatabase;

// Builders of purchase documents and of the product rows the purchase
// operations read, written straight to their tables. Amounts are text
// ("12.5") so they reach the database exactly; nothing is calculated here.

enum class FxPurchaseKind { DeliveryNote, Quote, Order };

struct FxPurchaseHeader {
    int company = 1;
    FxPurchaseKind kind = FxPurchaseKind::DeliveryNote;
    QString numero = QStringLiteral("C000001");
    QDate fecha = QDate(2024, 1, 15);
    int estado = 0;
    int proveedor = 1;
    double cotizacion = 1;
    QString nombre = {}; // ComNombre; null when empty
    QString provAlbaran = {}; // the supplier's note number (delivery notes)
    QString centro = {}; // null when empty
};

struct FxPurchaseLine {
    int linea = 1;
    QString producto = QStringLiteral("P001"); // empty: a line without product
    QString almacen = QStringLiteral("Central");
    QString unidades = QStringLiteral("1");
    QString precio = QStringLiteral("10");
    QString iva = QStringLiteral("21");
    QString importe = QStringLiteral("10");
    QString dtoLinea1 = QStringLiteral("0");
    QString dtoLinea2 = QStringLiteral("0");
    QString dtoCantidad = QStringLiteral("0");
    QString dtoProveedor = QStringLiteral("0");
    QString importeDtos = QStringLiteral("0");
};

// Writes the header and its lines (a document of the same key goes first,
// with its lines).
void writePurchaseDocument(TestDatabase &db, const FxPurchaseHeader &header, const QList<FxPurchaseLine> &lines);

// What a quote or order line has been through: received so far, and its
// links to a sales order, a production order and a work order (empty: none).
struct FxPurchaseLineHistory {
    QString totCantRecibida = QStringLiteral("0");
    QString pedidoVenta = {};
    QString numeroOP = {};
    QString numeroOT = {};
};
// Sets them on a stored line of a quote (`kind` 1) or order (2).
void markPurchaseLine(TestDatabase &db, int kind, const QString &numero, int linea,
    const FxPurchaseLineHistory &history, int company = 1);
// The delivery date (FechaEntrega) of a stored quote or order header.
void setPurchaseDeliveryDate(TestDatabase &db, int kind, const QString &numero, const QDate &date, int company = 1);
// "Linea|Producto|FechaEntrega (yyyy-MM-dd)|TotCantRecibida|PedidoVentaNumero|NumeroOP|NumeroOT" of each line of
// a quote or order, by Linea (empty texts for nulls).
QStringList purchaseLineRows(TestDatabase &db, int kind, const QString &numero, int company = 1);
// A column of a stored quote or order header, as text (empty: null or no row).
QString purchaseDocumentColumn(
    TestDatabase &db, int kind, const QString &numero, const QString &column, int company = 1);
// A business centre of Centros (not the ledger's cost centres).
void writeBusinessCentre(TestDatabase &db, int company, const QString &code);
// The company's sales orders, "Numero|SuReferencia|VenCliente|Almacen", and
// the lines of one, "Linea|Producto|Descripcion|Cantidad|PrecioVenta".
QStringList salesOrderRows(TestDatabase &db, int company);
QStringList salesOrderLineRows(TestDatabase &db, int company, const QString &numero);

// A purchase invoice (FacturasCompras), replacing one of the same number.
struct FxPurchaseInvoice {
    int company = 1;
    QString numero = QStringLiteral("FC000001");
    QDate fechaFra = QDate(2024, 1, 31);
    int estado = 1;
    int proveedor = 1;
    QString nombre = QStringLiteral("Proveedor de Pruebas");
    QString fraProveedor = {}; // the supplier's invoice number
    QString importeNeto = QStringLiteral("0");
    QString totalFactura = QStringLiteral("0");
    QString importeIVA = QStringLiteral("0");
    QString formaPago = QStringLiteral("CONTADO");
    int serie = 1;
    QString ctaPago = {}; // the supplier's payment account; null when empty
    QString moneda = {}; // null when empty
    QString importeIRPF = QStringLiteral("0");
    double cotizacion = 1;
};
void writePurchaseInvoice(TestDatabase &db, const FxPurchaseInvoice &invoice);

// A VAT row of a purchase invoice.
struct FxPurchaseInvoiceVat {
    int company = 1;
    QString numero = QStringLiteral("FC000001");
    QString tipo = QStringLiteral("GENERAL");
    QString base = QStringLiteral("100");
    QString porcIVA = QStringLiteral("21");
    QString cuotaIVA = QStringLiteral("21");
    QString porcRE = QStringLiteral("0");
    QString cuotaRE = QStringLiteral("0");
};
void writePurchaseInvoiceVat(TestDatabase &db, const FxPurchaseInvoiceVat &row);

// A product as the purchase operations read it (accounting group MERC, VAT
// type EXENTO).
struct FxPurchaseProduct {
    int company = 1;
    QString codigo = QStringLiteral("P001");
    int proveedorHabitual = 0; // PreveedorHabitual
    int proveedorUltimo = 0;
    QString referencia = {};
    QString costeEstandard = QStringLiteral("0"); // TCCosteEstandard
    QString dto1 = QStringLiteral("0");
    QString dto2 = QStringLiteral("0");
    QString ultimoCoste = QStringLiteral("0");
    int dimVariantes = 0;
    int baseCalculo = 0; // TVBaseCalculo: 0 none, 1 standard, 2 net, 3 last cost
    QString margen = QStringLiteral("0"); // TVMargen
    QString tarifaVenta = QStringLiteral("0"); // TVTarifaVenta
};
void writePurchaseProduct(TestDatabase &db, const FxPurchaseProduct &product);

// A supplier's purchase tariff row of a product.
struct FxSupplierTariff {
    int company = 1;
    QString producto = QStringLiteral("P001");
    int proveedor = 1;
    QString cantMinima = QStringLiteral("0");
    QString precio = QStringLiteral("0");
    QString dto1 = QStringLiteral("0");
    QString dto2 = QStringLiteral("0");
    QString referencia = {};
    QString unidadMedida = {};
    QDate fecha = {}; // FechaActualizacion; null when not given
};
void writeSupplierTariff(TestDatabase &db, const FxSupplierTariff &tariff);

// "price|dto1|dto2|reference|unit|date" of the tariff row, empty when none.
QString supplierTariffRow(TestDatabase &db, int company, const QString &product, int supplier);
// "last supplier|usual supplier|reference|standard cost|sales tariff" of the product.
QString purchaseProductRow(TestDatabase &db, int company, const QString &product);
// A column (or an expression of its columns, the test's own text) of a purchase
// invoice as text ("" when there is no such invoice).
QString purchaseInvoiceColumn(TestDatabase &db, const QString &numero, const QString &column, int company = 1);
// "Estado|AsientoEjercicio|AsientoNumero" of every purchase invoice, by number.
QStringList purchaseInvoicePostings(TestDatabase &db, int company = 1);

// What purchase invoicing reads in company 1, the invoicing tables emptied
// first: VAT types GENERAL (21, account 47200001) and REDUCIDO (10), the
// purchase accounts of groups NAC/MERC and NAC/SERV, withholding PRO15,
// payment methods 30D, 2PLAZOS, CONTADO, CAJA, MINA and MINB (each other's
// replacement under 1000) and supplier 1's payment account BANCO1.
void writePurchaseInvoicingMasters(TestDatabase &db);
// A stored delivery note of company 1 made ready to invoice: accepted, to
// invoice to `frarProveedor`, in EUR, group NAC, centre CENTRAL.
void readyPurchaseNoteToInvoice(
    TestDatabase &db, const QString &numero, const QString &formaPago = QStringLiteral("30D"), int frarProveedor = 1);
// Its lines of VAT type GENERAL and accounting group MERC.
void readyPurchaseNoteLinesToInvoice(TestDatabase &db, const QString &numero);

// The link of a stored delivery note of company 1 to the document it was
// turned into (DestinoNumDoc; empty: none), its series set to `serie`.
void linkPurchaseNote(TestDatabase &db, const QString &numero, const QString &destino, int serie = 1);
// The description of a stored delivery-note line of company 1 (empty: null).
void setPurchaseLineDescription(TestDatabase &db, const QString &numero, int linea, const QString &descripcion);
// "Empresa|Numero|Motivo|Lineas" of every entries journal (CodDiario 0), by
// company and number.
QStringList stockEntryJournalRows(TestDatabase &db);

// "Numero|Estado|NumFactura" of every delivery note of company 1, by number.
QStringList purchaseNoteInvoiceRows(TestDatabase &db);
// "Cartera|Documento|ImporteInicial" of the bills of an invoice, by due date.
QStringList purchaseInvoiceBillRows(TestDatabase &db, const QString &factura, int company = 1);

// An analysis code (CodigosAnalisis) with its place in the list.
void writeAnalysisCode(TestDatabase &db, const QString &codigo, int orden, int company = 1);
// "Analisis|Valor" (empty for a null value) of the analysis rows of a
// delivery-note line, by Analisis.
QStringList purchaseLineAnalysisRows(TestDatabase &db, const QString &numero, int linea, int company = 1);
// Linea of every line of a delivery note, in order.
QStringList purchaseNoteLineNumbers(TestDatabase &db, const QString &numero, int company = 1);

// The stock movements (origin 4) the purchase delivery-note lines stand for,
// as a query of the stock mirror's columns (tests/support/StockMirror.h).
QString PurchaseNoteMovementMirror();

// What the supplier explorer reads, in company 1 (and some noise in 2):
// supplier 7 "Suministros O'Brien" (account 40000007) and supplier 8
// without an account. Supplier 7: delivery notes A-100 (lines 100 + 50,
// state 0, 1 March 2026), A-101 (30 at rate 2, state 1, 5 March), A-102
// (10 + 20, invoiced, 1 February); orders A-110 (40, state 0, 2 March),
// A-111 (60, printed, 8 March), A-112 (70, historic, 10 January) and the
// quote A-113 (1000); invoices A-120 (net 100, total 121, 15 March) and
// A-121 (50 / 60.5, 20 March); in the open year 2026 the entries of A-120
// (15 March: 40000007 H 121 and its counterparts), a payment (25 March,
// D 50, document PAGO-1), A-121 (28 March, D 10) and a draft (H 999);
// payables A-120 (121, 15 March), A-121 (60.5, unpaid, 20 March), the
// credit note A-122 (-20, 22 March), a cancelled A-123 and a receivable
// Supplier 8: note B-200, order P-5, invoice F-9, bill F-9.
void writeSupplierExplorerFixture(TestDatabase &db);

} // namespace talvo::test
