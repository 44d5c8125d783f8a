#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// What the sales invoice card does without its screen: the delivery note a
// corrective (credit) or duplicate invoice is made from.
namespace talvo {
class TfwConnection;
}

namespace talvo::sales {

// Copies the invoice's delivery notes into one new note of `serie`, dated
// today, in one transaction on `connection`: the first note's header (but
// its number and operator), then every line of every note numbered 10000..
// in turn; a corrective copy negates quantities and amounts and is marked
// "Factura Rectificativa". Both carry the invoice in AbonoDeFactura and
// AbonoFechaFra. The new note's number; empty when the invoice has no
// notes. A rolled-back invoice stops with "Factura Retrocedida!"; any other
// failure rolls the whole copy back and is raised, so the user sees it.
QString CopyInvoiceToDeliveryNote(
    TfwConnection *connection, int company, const QString &numFactura, int serie, bool corrective);

// The fiscal data of an invoice made to the counter (cash) customer, as the
// fiscal-data dialog edits it.
struct TInvoiceFiscalData {
    QString Nombre = {};
    QString Direc1 = {};
    QString Direc2 = {};
    QString CPostal = {};
    QString Poblacion = {};
    QString Provincia = {}; // ClienteEstado
    QString Pais = {};
    int TipoNIF = 0;
    QString NIF = {};
};

// The refusal of the fiscal-data command for an invoice of another customer.
QString CashCustomerOnlyText(int cashCustomer);

// The dialog's first blank required value ("Nombre Fiscal", "Dirección",
// "Cód. Postal", "Población", "NIF", in that order) as "<caption>: No puede
// quedarse sin rellenar."; empty when all are filled.
QString FiscalDataBlankFieldText(const TInvoiceFiscalData &data);
// The question about a tax identifier the checks do not recognise.
QString FiscalDataUnknownNifText();
// A tax identifier upper-cased and reduced to its letters and digits.
QString NormalizeFiscalDataNif(const QString &nif);

// Writes the fiscal data into the invoice (Nombre, NombreFiscal emptied, the
// address, country, id type and NIF), the VAT record of its journal entry
// (through `changeVatRecord`, called only when the invoice has an entry; false
// aborts silently), the name of its receivable bills and the customer data of
// its delivery notes, in one transaction on `connection`. Any failure rolls
// everything back and is raised.
void ChangeInvoiceFiscalData(TfwConnection *connection, int company, const QString &numFactura,
    const TInvoiceFiscalData &data, const std::function<bool(int ejercicio, int asiento)> &changeVatRecord);

} // namespace talvo::sales
