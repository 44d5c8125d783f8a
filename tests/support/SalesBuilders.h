#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace talvo::test {

class TestDatabase;

// Builders of sales documents: a header with its lines written straight to
// the sales tables (quotes and orders to DocumentosVentas*, delivery notes to
// AlbaranesVentas*). Amounts are text ("12.5") so they reach the database
// exactly; they are written as given, nothing is calculated here.

enum class FxSalesKind { DeliveryNote, Quote, Order };

struct FxSalesHeader {
    int company = 1;
    FxSalesKind kind = FxSalesKind::DeliveryNote;
    QString numero = QStringLiteral("A000001");
    int serie = 1;
    QDate fecha = QDate(2024, 1, 15);
    int estado = 0;
    int cliente = 1;
    QString almacen = QStringLiteral("Central");
    int regimenIVA = 0;
    int decimales = 2;
    double cotizacion = 1;
    bool preciosConIVA = false;
};

struct FxSalesLine {
    int linea = 1;
    QString producto = QStringLiteral("P001"); // empty: a line without product
    QString almacen = {}; // empty: the header's
    QString unidades = QStringLiteral("1");
    QString cantidad = {}; // empty: the units
    QString cantAFacturar = {}; // empty: the quantity
    QString unidadesAEnviar = {}; // quotes and orders; empty: the units
    QString cantAEnviar = {}; // quotes and orders; empty: the quantity
    QString precio = QStringLiteral("10");
    QString tipoIVA = QStringLiteral("GENERAL");
    QString iva = QStringLiteral("21");
    QString re = QStringLiteral("0");
    QString importe = QStringLiteral("10");
    QString importeConIVA = QStringLiteral("12.1");
    QString importeSuplidos = QStringLiteral("0");
    QString importeCoste = QStringLiteral("0");
    QString importeRecargo = QStringLiteral("0");
};

// Writes the header and its lines, replacing a document of the same key.
void writeSalesDocument(QSqlDatabase connection, const FxSalesHeader &header, const QList<FxSalesLine> &lines);
void writeSalesDocument(TestDatabase &db, const FxSalesHeader &header, const QList<FxSalesLine> &lines);

// One sales invoice header of FacturasVentas.
struct FxSalesInvoice {
    int company = 1;
    QString numero = QStringLiteral("A000001");
    int serie = 1;
    QDate fecha = QDate(2024, 1, 15);
    int cliente = 1;
    QString importeNeto = QStringLiteral("0");
    QString importeIVA = QStringLiteral("0");
    QString importeIRPF = QStringLiteral("0");
    QString importeFinan = QStringLiteral("0");
    QString importeSuplidos = QStringLiteral("0");
};
void writeSalesInvoice(TestDatabase &db, const FxSalesInvoice &invoice);

// An invoice as posting reads it: the header with the amounts posting uses,
// its VAT rows, and the delivery notes it links, each written with
// writeSalesDocument (lines without product, invoiced state) and then given
// its accounting group, centre, project and the lines' groups and costs.
struct FxPostingVat {
    QString tipo = QStringLiteral("GENERAL"); // empty: a group without VAT type
    QString base = QStringLiteral("100");
    QString porcIVA = QStringLiteral("21");
    QString cuotaIVA = QStringLiteral("21");
    QString porcRE = QStringLiteral("0");
    QString cuotaRE = QStringLiteral("0");
};
struct FxPostingNoteLine {
    QString grupo = QStringLiteral("MERC"); // the product's accounting group
    QString importe = QStringLiteral("100");
    QString cantidad = QStringLiteral("1");
    QString coste = QStringLiteral("0"); // PrecioCosteManualDL
    QString recargo = QStringLiteral("0"); // ImporteRecargo
};
struct FxPostingNote {
    QString numero = QStringLiteral("AL0001");
    QString grupo = QStringLiteral("NAC"); // the business group
    QString centro {};
    QString proyecto {};
    QList<FxPostingNoteLine> lines = {FxPostingNoteLine {}};
};
struct FxPostingInvoice {
    int company = 1;
    QString numero = QStringLiteral("A000001");
    int serie = 1;
    QDate fecha = QDate(2024, 3, 10);
    int estado = 1;
    int cliente = 1;
    QString nombre = QStringLiteral("Cliente de Pruebas");
    QString nombreFiscal {};
    QString nif = QStringLiteral("B11111111");
    QString proyecto {};
    QString formaPago = QStringLiteral("CONTADO");
    int regimenIVA = 0;
    bool preciosConIVA = false;
    QString tipoIRPF {};
    QString importeNeto = QStringLiteral("100");
    QString importeIVA = QStringLiteral("21");
    QString porcIRPF = QStringLiteral("0");
    QString importeIRPF = QStringLiteral("0");
    QString importeFinan = QStringLiteral("0");
    QString importeSuplidos = QStringLiteral("0");
    QString totalFactura = QStringLiteral("121");
    QString importeCobrado = QStringLiteral("0");
    QList<FxPostingVat> vat = {FxPostingVat {}};
    QList<FxPostingNote> notes = {FxPostingNote {}};
};
// Writes the invoice, its VAT rows, its notes and their links, replacing
// rows of the same keys.
void writePostingInvoice(TestDatabase &db, const FxPostingInvoice &invoice);

// Empties what a posting run reads and writes: the journal, VAT books,
// chart, fiscal years, customers, VAT types, account groups, sales
// invoices and notes, and the posting window's saved values.
void clearPostingRows(TestDatabase &db);
// A VAT type with its output-VAT account.
void writePostingVatType(TestDatabase &db, const QString &name, const QString &iva, const QString &re,
    const QString &account, int company = 1);
// The sales account of a business group and a product group.
void writePostingAccountGroup(
    TestDatabase &db, const QString &business, const QString &product, const QString &salesAccount, int company = 1);
// "Numero|Estado" of every sales invoice of the company, by number.
QStringList salesInvoiceStates(TestDatabase &db, int company = 1);
// "OrigenDocumento|Estado" of every journal entry of the company, by number.
QStringList entryOriginsAndStates(TestDatabase &db, int company = 1);
// Columns of a written document by name, values as given (money as text):
// its header when `linea` is 0, else that line. Column names must be plain
// identifiers.
void setSalesDocumentColumns(
    TestDatabase &db, FxSalesKind kind, const QString &numero, int linea, const QVariantMap &columns, int company = 1);
// One column of the lines of a written document, in Linea order, as text
// (NULL as an empty text). The column name must be a plain identifier.
QStringList salesDocumentLineColumn(
    TestDatabase &db, FxSalesKind kind, const QString &numero, const QString &column, int company = 1);
// One column of a written quote's or order's header as text (NULL as an
// empty text). The column name must be a plain identifier.
QString salesDocumentHeaderColumn(
    TestDatabase &db, FxSalesKind kind, const QString &numero, const QString &column, int company = 1);
// Columns of a sales invoice header by name, values as given (money as
// text). Column names must be plain identifiers.
void setSalesInvoiceColumns(TestDatabase &db, const QString &numero, const QVariantMap &columns, int company = 1);
// One VAT row of a sales invoice (FacturasVentasIVA), amounts as text.
struct FxInvoiceVat {
    QString tipo = QStringLiteral("GENERAL");
    QString base = QStringLiteral("100");
    QString porcIVA = QStringLiteral("21");
    QString cuotaIVA = QStringLiteral("21");
    QString porcRE = QStringLiteral("0");
    QString cuotaRE = QStringLiteral("0");
};
void writeSalesInvoiceVat(TestDatabase &db, const QString &numero, const FxInvoiceVat &vat, int company = 1);
// Links a delivery note to a sales invoice (FacturasVentasAlba).
void linkSalesInvoiceNote(TestDatabase &db, const QString &numero, const QString &note, int company = 1);
// A customer's credit limit (LimiteCredito), as text.
void setCustomerCreditLimit(TestDatabase &db, int code, const QString &limit, int company = 1);

// A product's stock row in a warehouse (ProductosStocks), if missing.
void writeProductStockRow(TestDatabase &db, const QString &product, const QString &warehouse, int company = 1);

// An invoice as the invoicing leaves it: the header (writeSalesInvoice) with
// its state and what it took, one VAT row, one commission row and the links
// to its delivery notes.
struct FxInvoiced {
    FxSalesInvoice header;
    int estado = 1;
    QString nombre = QStringLiteral("Cliente Uno");
    QString total = QStringLiteral("121");
    QString ctaPago = {};
    QString facturaAbonada = {};
    QString proyecto = {};
    int metodoFacturacion = 0;
    int certificacionNum = 0;
    bool enviadaEDI = false;
    bool impresa = false;
    QStringList albaranes = {};
    QStringList tiposIVA = {QStringLiteral("GENERAL")}; // one VAT row each, in this order
};
void writeInvoiced(TestDatabase &db, const FxInvoiced &invoice);
// "Numero=Estado" of every delivery note of the company, by number.
QStringList deliveryNoteStates(TestDatabase &db, int company = 1);
// The invoice numbers of the company, in order.
QStringList salesInvoiceNumbers(TestDatabase &db, int company = 1);
// The last number of the invoice counter of the series ("<none>" without one).
QString invoiceCounterLastUsed(TestDatabase &db, int serie, int company = 1);

// The invoice counter (code 10) of a series in force from `start`, with its
// last-used number and date; replaces the series' invoice counters.
void writeInvoiceCounter(TestDatabase &db, int serie, const QString &lastUsed, const QDate &lastDate, int company = 1,
    const QDate &start = QDate(2000, 1, 1));

// Delivery-note lines as their stock movements mirror them (origin 5,
// exits), in the columns of StockMirrorColumns.
QString DeliveryNoteMovementMirror();

} // namespace talvo::test
