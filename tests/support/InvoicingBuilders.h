#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// What the batch invoicing and the invoice card take from the database, for
// their window tests: accepted delivery notes ready to invoice, the masters
// the invoicing reads, and readers of what it wrote.
namespace talvo::test {

class TestDatabase;

// One invoicing customer: account, NIF, its e-invoice kind (eFacturaTipo:
// 0 none, 1 "PDF", 2 "Factura-e 3.2") and mail address.
struct FxInvoicingCustomer {
    int code = 1;
    QString name = QStringLiteral("Cliente de Pruebas");
    int eFacturaTipo = 0;
    QString email = {};
    int tipoFiscal = 0; // 1 natural person, 2 legal entity
};
// The VAT type GENERAL (21 %), the payment method "30D" (one receipt at 30
// days, bill type RECIBO paid as Factura-e means "01") and the customers,
// replacing rows of the same keys.
void writeInvoicingMasters(TestDatabase &db, const QList<FxInvoicingCustomer> &customers, int company = 1);

// An accepted delivery note in "Edición" as the invoicing takes it: paid by
// "30D" in EUR, with the customer's name and NIF, and `lines` lines of
// `importe` each at 21 %.
struct FxInvoiceableNote {
    QString numero = QStringLiteral("A000001");
    int serie = 1;
    QDate fecha = QDate::currentDate();
    int cliente = 1;
    int agrupaAlbaranes = 0;
    QString proyecto = {};
    QString envCodigo = {};
    QString importe = QStringLiteral("100");
    int lines = 1;
};
void writeInvoiceableNote(TestDatabase &db, const FxInvoiceableNote &note, int company = 1);

// "Invoice|Note" of every link of FacturasVentasAlba, by invoice and note.
QStringList salesInvoiceLinks(TestDatabase &db, int company = 1);
// "Numero|Cliente|Nombre|NIF|Pais|TipoNIF" of an invoice.
QString salesInvoiceFiscalData(TestDatabase &db, const QString &numero, int company = 1);
// "Numero|VenNombre|NIF" of the invoice's delivery notes, by number.
QStringList invoiceNoteCustomerData(TestDatabase &db, const QString &numero, int company = 1);
// "NumeroVto|Nombre" of the invoice's receivable bills, by instalment.
QStringList invoiceBillNames(TestDatabase &db, const QString &numero, int company = 1);
// "Numero|Linea|Unidades|Importe" of every line of the notes that copy an
// invoice (AbonoDeFactura), by number and line.
QStringList copiedNoteLines(TestDatabase &db, const QString &numFactura, int company = 1);
// Every row of the tables the sales flow writes, as text, for comparing a
// database before and after: documents, notes, invoices, bills, entries,
// movements, counters (dates and stamps left out).
QStringList salesFlowSnapshot(TestDatabase &db, int company = 1);

} // namespace talvo::test
