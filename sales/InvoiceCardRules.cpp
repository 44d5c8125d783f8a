/*
 * Writes an invoice's data into other documents and checks the fiscal data typed for it.
 * CopyInvoiceToDeliveryNote gathers the notes behind an invoice into one new note, with the header
 * of the first and the lines of all. ChangeInvoiceFiscalData rewrites the customer data on the
 * invoice and carries it to the VAT record, the bills and the notes. Each of the two writes inside
 * one transaction that is committed as its last step.
 */
#include "sales/InvoiceCardRules.h"

#include <QDateTime>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/data/fwDBUtils.h"
#include "masterdata/dmConta.h"
#include "masterdata/spAuxiliares.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/dmFacturasVentas.h"
#include "treasury/dmEfectos.h"

namespace talvo::sales {

namespace {

// Passes over a column the data set lacks, so the lists of names below may hold fields that are
// not there.
void setIfPresent(dataset::DataSet *ds, const char *name, const QVariant &value)
{
    if (dataset::Field *f = ds->FindField(QString::fromLatin1(name)))
        f->setValue(value);
}

} // namespace

QString CopyInvoiceToDeliveryNote(
    TfwConnection *connection, int company, const QString &numFactura, int serie, bool corrective)
{
    QObject parts;
    const TfwContext context {.Company = company};
    auto *facturas = TfwDataComponent::Create<TdcFacturasVentas>(&parts, QString(), connection, context);
    facturas->SelectByPKInCompanyOrRaise(company, numFactura);
    if (facturas->Estado->AsInteger() == 0)
        throw EStop(QStringLiteral("Factura Retrocedida!"));
    auto *alba = TfwDataComponent::Create<TdcFacturasVentasAlba>(&parts, QString(), connection, context);
    alba->SelectWhere(
        company, QStringLiteral("Numero"), 0, QStringLiteral("NumAlbaran"), numFactura, QStringLiteral("="));
    // An empty result means the invoice has no notes; no number has been drawn and nothing
    // written.
    if (alba->IsEmpty())
        return QString();
    // Source and target use separate components, so moving through the source lines does not
    // disturb the record being appended.
    auto *origen = TfwDataComponent::Create<TdcAlbaranesVentasCab>(&parts, QString(), connection, context);
    auto *origenLin = TfwDataComponent::Create<TdcAlbaranesVentasLin>(&parts, QString(), connection, context);
    auto *cab = TfwDataComponent::Create<TdcAlbaranesVentasCab>(&parts, QString(), connection, context);
    auto *lin = TfwDataComponent::Create<TdcAlbaranesVentasLin>(&parts, QString(), connection, context);
    auto *contadores = TfwDataComponent::Create<TdcContadores>(&parts, QString(), connection, context);
    alba->First();
    origen->SelectByPKInCompanyOrRaise(company, alba->NumAlbaran->AsString());

    const QDate today = QDate::currentDate();
    TfwTransaction transaction(*connection);
    cab->OpenAndAppend();
    // The named fields are left out of the copy, so the new header does not take over the source's
    // number or operator. Everything else comes across, which is why the fields below are reset
    // afterwards.
    CopyRecordFields(origen->DataSet(), cab->DataSet(), QStringLiteral("Empresa;Numero;Operador"), true);
    cab->Serie->setAsInteger(serie);
    QString numero;
    contadores->NextNumber(ccAlbaranVentas, serie, today, false, QString(), company, numero);
    cab->Numero->setAsString(numero);
    cab->Fecha->setAsDateTime(QDateTime(today, QTime()));
    const QDateTime now = QDateTime::currentDateTime();
    cab->FechaCreado->setAsDateTime(now);
    cab->FechaActualizado->setAsDateTime(now);
    // The copied rate dates from the source note, so today's replaces it. If the lookup fails or
    // gives 0, the copied rate stays.
    if (!cab->Moneda->AsString().trimmed().isEmpty()) {
        TspGetCotizacionMoneda rates(&parts, connection);
        rates.Moneda = cab->Moneda->AsString();
        rates.Fecha = QDateTime(today, QTime());
        if (rates.Execute() && rates.Cotizacion != 0)
            cab->Cotizacion->setAsFloat(rates.Cotizacion);
    }
    dataset::DataSet *h = cab->DataSet();
    // These references belong to the source note; left in place, the new note would appear to
    // carry that order and that invoice.
    for (const char *name : {"NumOT", "NumPedido", "FechaPedido", "NumFactura"})
        setIfPresent(h, name, QVariant());
    for (const char *name : {"ImporteCobrado", "Peso", "Volumen"})
        setIfPresent(h, name, 0);
    // The copy brought the source's state along, so it has to be set back after it.
    cab->Estado->setAsInteger(0);
    // The link to the invoice is written for a plain copy too, not only for a corrective one.
    cab->AbonoDeFactura->setAsString(numFactura);
    cab->AbonoFechaFra->setValue(facturas->Fecha->Value());
    if (corrective)
        cab->Comentario->setAsString(QStringLiteral("Factura Rectificativa"));
    cab->Post();

    // Declared outside both loops so that numbering runs on across the notes: a note with two
    // lines followed by one with a single line gives 10000, 20000 and 30000. Starting again for
    // each note would repeat line numbers within the new one.
    int linea = 0;
    for (alba->First(); !alba->Eof(); alba->Next()) {
        origenLin->SelectWhere(company, QStringLiteral("Numero"), 0, QStringLiteral("Linea"),
            alba->NumAlbaran->AsString(), QStringLiteral("="));
        for (origenLin->First(); !origenLin->Eof(); origenLin->Next()) {
            lin->OpenAndAppend();
            CopyRecordFields(origenLin->DataSet(), lin->DataSet(), QStringLiteral("Empresa;Numero"), true);
            linea += 10000;
            lin->Numero->setAsString(numero);
            lin->Linea->setAsInteger(linea);
            lin->CantPdte->setAsCurrency(Currency());
            lin->UnidadesPdtes->setAsCurrency(Currency());
            if (corrective) {
                // A line of quantity 3 and amount 30.00 becomes -3 and -30.00. No price is in the
                // list, because negating both price and quantity would make their product positive
                // again.
                for (const char *name : {"Unidades", "Cantidad", "CantAFacturar", "Importe", "ImporteConIVA",
                         "ImporteDtos", "ImporteRecargo", "ImporteSuplidos"}) {
                    dataset::Field *f = lin->DataSet()->FieldByName(QString::fromLatin1(name));
                    // A null stays null instead of turning into 0.
                    if (!f->IsNull())
                        f->setAsCurrency(-f->AsCurrency());
                }
            }
            lin->Post();
        }
    }
    transaction.Commit();
    return numero;
}

QString CashCustomerOnlyText(int cashCustomer)
{
    return QStringLiteral("Solo es posible intoducir los datos fiscales para los clientes de Contado (con el código: ")
        + QString::number(cashCustomer) + QStringLiteral(")");
}

// Checks in the order of the table and reports only the first blank field; an empty result means
// that all five are filled. Direc2, Provincia and Pais may stay blank. Captions are read as UTF-8
// because some have accents.
QString FiscalDataBlankFieldText(const TInvoiceFiscalData &data)
{
    const std::pair<const char *, const QString *> required[]
        = {{"Nombre Fiscal", &data.Nombre}, {"Dirección", &data.Direc1}, {"Cód. Postal", &data.CPostal},
            {"Población", &data.Poblacion}, {"NIF", &data.NIF}};
    for (const auto &[caption, value] : required) {
        if (value->trimmed().isEmpty())
            return QString::fromUtf8(caption) + QStringLiteral(": ")
                + QStringLiteral("No puede quedarse sin rellenar.");
    }
    return QString();
}

QString FiscalDataUnknownNifText()
{
    return QStringLiteral("NIF") + QStringLiteral(": ") + QStringLiteral("no reconocido");
}

// Uppercases and keeps only letters and digits, so "b-12.345 678" becomes "B12345678". It does not
// judge whether the result is a valid number, and an input of punctuation alone gives an empty
// string.
QString NormalizeFiscalDataNif(const QString &nif)
{
    QString out;
    for (const QChar c : nif.toUpper()) {
        if (c.isLetterOrNumber())
            out += c;
    }
    return out;
}

// Values are stored as they come: neither the blank check nor the NIF normalization above is
// applied here. There is no result, so a caller learns of a failure by exception.
void ChangeInvoiceFiscalData(TfwConnection *connection, int company, const QString &numFactura,
    const TInvoiceFiscalData &data, const std::function<bool(int ejercicio, int asiento)> &changeVatRecord)
{
    QObject parts;
    const TfwContext context {.Company = company};
    auto *facturas = TfwDataComponent::Create<TdcFacturasVentas>(&parts, QString(), connection, context);
    auto *efectos = TfwDataComponent::Create<TdcEfectos>(&parts, QString(), connection, context);
    auto *alba = TfwDataComponent::Create<TdcFacturasVentasAlba>(&parts, QString(), connection, context);
    auto *notas = TfwDataComponent::Create<TdcAlbaranesVentasCab>(&parts, QString(), connection, context);

    TfwTransaction transaction(*connection);
    facturas->SelectByPKInCompanyOrRaise(company, numFactura);
    dataset::DataSet *f = facturas->DataSet();
    f->Edit();
    facturas->Nombre->setAsString(data.Nombre);
    // Cleared so that an earlier fiscal name does not remain beside the new Nombre.
    facturas->NombreFiscal->setAsString(QString());
    facturas->Direc1->setAsString(data.Direc1);
    facturas->Direc2->setAsString(data.Direc2);
    facturas->CPostal->setAsString(data.CPostal);
    facturas->Poblacion->setAsString(data.Poblacion);
    facturas->ClienteEstado->setAsString(data.Provincia);
    facturas->Pais->setAsString(data.Pais);
    facturas->TipoNIF->setAsInteger(data.TipoNIF);
    facturas->NIF->setAsString(data.NIF);
    f->Post();

    // An entry number of 0 means there is no accounting entry whose VAT record would need
    // changing. The callback runs while the transaction is open, and its false answer aborts
    // before the commit.
    if (facturas->AsientoNumero->AsInteger() != 0 && changeVatRecord
        && !changeVatRecord(facturas->AsientoEjercicio->AsInteger(), facturas->AsientoNumero->AsInteger()))
        Abort();

    // FillNewBill gives an invoice's bills Cartera 0, so a bill of another Cartera with the same
    // Factura is left alone.
    efectos->SelectWhere(company, QVariantList {QStringLiteral("Cartera"), QStringLiteral("Factura")}, 0, QString(),
        QVariantList {0, numFactura}, QVariantList {QStringLiteral("="), QStringLiteral("=")});
    for (efectos->First(); !efectos->Eof(); efectos->Next()) {
        efectos->DataSet()->Edit();
        efectos->Nombre->setAsString(data.Nombre);
        efectos->DataSet()->Post();
    }

    alba->SelectWhere(
        company, QStringLiteral("Numero"), 0, QStringLiteral("NumAlbaran"), numFactura, QStringLiteral("="));
    for (alba->First(); !alba->Eof(); alba->Next()) {
        // A note that can no longer be found is skipped and does not stop the change, whereas a
        // missing invoice does.
        if (!notas->SelectByPKInCompany(company, alba->NumAlbaran->AsString()))
            continue;
        dataset::DataSet *n = notas->DataSet();
        n->Edit();
        // Pairs each note field with the invoice field it copies, so both documents end up with
        // the same values. The province, for example, goes from data.Provincia to ClienteEstado
        // and from there to VenEstado.
        const std::pair<const char *, dataset::Field *> copied[] = {{"VenNombre", facturas->Nombre},
            {"VenDirec1", facturas->Direc1}, {"VenDirec2", facturas->Direc2}, {"VenCPostal", facturas->CPostal},
            {"VenPoblacion", facturas->Poblacion}, {"VenEstado", facturas->ClienteEstado}, {"VenPais", facturas->Pais},
            {"TipoNIF", facturas->TipoNIF}, {"NIF", facturas->NIF}};
        for (const auto &[name, from] : copied)
            n->FieldByName(QString::fromLatin1(name))->setValue(from->Value());
        n->Post();
    }
    transaction.Commit();
}

} // namespace talvo::sales
