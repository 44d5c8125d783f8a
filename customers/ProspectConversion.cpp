/*
 * Turns the prospect on a customer card into a customer under a newly typed code.
 * ConvertToCustomer refuses a non-prospect, then convertInTransaction collects the code and the
 * quote answers, writes a copy of the prospect, points its child rows, quotes and activities to
 * the copy, and deletes the old row last. The card's own component moves from the old row to the
 * new one midway, while its auxiliary component does the insert and the delete. When anything
 * throws, ConvertToCustomer puts the card back on the prospect and rethrows.
 */
#include "customers/ProspectConversion.h"

#include <QHash>
#include <memory>

#include "customers/CustomerCard.h"
#include "customers/dmCRM.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwDBUtils.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmClientesPrecios.h"
#include "masterdata/dmConta.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/dmDocumentosVentas.h"

namespace talvo::customers {

namespace {

const QString kCliente = QStringLiteral("Cliente");

// A component over one table for the length of the conversion, working for
// the customers' company on their connection.
template<class T> std::unique_ptr<T> conversionComponent(const TdcClientes &customers, const QString &name)
{
    return std::unique_ptr<T>(customers.CreateCompanion<T>(nullptr, name));
}

int typedCustomerCode(const QString &text)
{
    bool ok = false;
    // Surrounding blanks are accepted, so " 120 " gives 120; an empty text, "12a" or a number too
    // large for int leaves ok false.
    const int code = text.trimmed().toInt(&ok);
    if (!ok)
        throw MessageError(QStringLiteral("'%1' no es un valor entero válido").arg(text));
    return code;
}

// Every row of `dc` with Cliente = `from` takes `to`.
void moveCustomerRows(TfwDataComponent &dc, int company, int from, int to)
{
    dc.SelectWhere(company, kCliente, 0, QString(), from, QStringLiteral("="));
    dataset::Field *customer = dc.DataSet()->FieldByName(kCliente);
    // The rows are selected once, by the old code; the loop relies on a posted row keeping its
    // place in that selection, so that Next reaches the following one.
    while (!dc.Eof()) {
        dc.Edit();
        customer->setAsInteger(to);
        dc.Post();
        dc.Next();
    }
}

template<class T> void moveChildRows(const TdcClientes &customers, int company, int from, int to)
{
    auto dc = conversionComponent<T>(customers, QStringLiteral("ConversionHijos"));
    moveCustomerRows(*dc, company, from, to);
}

} // namespace

QString RefillQuoteQuestion(const QString &number)
{
    return QStringLiteral("¿Desea actualizar los datos de la ficha del cliente en el Presupuesto Nº") + number
        + QStringLiteral("?");
}

// convertInTransaction does not read this list but names the same seven tables in its own calls,
// so a change here must be repeated there. It also moves the CRM activities, which are not listed.
QStringList ProspectChildTables()
{
    return {QStringLiteral("ClientesDirEnvio"), QStringLiteral("ClientesCtaPago"), QStringLiteral("ClientesNotas"),
        QStringLiteral("ClientesVinculos"), QStringLiteral("ClientesDtos"), QStringLiteral("ClientesPrecios"),
        QStringLiteral("ClientesContactos")};
}

namespace {

int convertInTransaction(TCustomerCard &card, const sales::TSalesFillSettings &fill, const TfwAskText &askText)
{
    TdcClientes *customers = card.Customers();
    TfwConnection *connection = customers->Connection();
    const int company = card.Context().company;
    TfwTransaction transaction(*connection);

    QString proposed;
    card.GetContadores()->NextNumber(CustomersCounterCode, 0, CustomerToday(), false, QString(), company, proposed);
    const std::optional<QString> typed = AskText(askText,
        {.Caption = QStringLiteral("Convertir Prospecto a Cliente"),
            .Prompt = QStringLiteral("Nuevo Código Cliente"),
            .Value = proposed});
    if (!typed)
        Abort();
    const int oldCode = customers->Codigo->AsInteger();
    const int newCode = typedCustomerCode(*typed);

    TdcClientes *aux = card.GetAuxClientes();
    if (aux->SelectByPKInCompany(company, newCode))
        RaiseStop(QStringLiteral("Ya existe un cliente con el código: ") + QString::number(newCode));

    // The quotes' answers first: nothing is written while the user decides.
    auto quotes = conversionComponent<sales::TdcDocumentosVentasCab>(*customers, QStringLiteral("ConversionPresup"));
    // Used twice: the asking pass ends at Eof, so the writing pass has to select again.
    const auto selectQuotes = [&] {
        quotes->SelectWhere(company, QVariantList {QStringLiteral("TipoDoc"), QStringLiteral("VenCliente")}, 0,
            QStringLiteral("Numero"), QVariantList {1, oldCode},
            QVariantList {QStringLiteral("="), QStringLiteral("=")});
    };
    selectQuotes();
    QHash<QString, bool> refill;
    for (; !quotes->Eof(); quotes->Next())
        refill.insert(quotes->Numero->AsString(),
            AskYes(card.Context().ask, RefillQuoteQuestion(quotes->Numero->DisplayText()), 1));

    aux->OpenAndAppend();
    CopyRecordFields(customers->DataSet(), aux->DataSet(), QStringLiteral("Codigo"), true);
    aux->Codigo->setAsInteger(newCode);
    // Converting -12 to 340 turns a FacturarA of -12 into 340, while 88 or null stays as copied.
    if (!aux->FacturarA->IsNull() && aux->FacturarA->AsInteger() < 0)
        aux->FacturarA->setAsInteger(newCode);
    aux->DeriveAccountFromCode();
    aux->Post();

    // The card's own rules run once on the new customer.
    customers->SelectByPKInCompanyOrRaise(company, newCode);
    customers->Edit();
    customers->Post();

    // Between the insert above and the delete at the end both customer rows exist, so a child row
    // has an existing customer before and after its move.
    moveChildRows<TdcClientesDirEnvio>(*customers, company, oldCode, newCode);
    moveChildRows<TdcClientesCtaPago>(*customers, company, oldCode, newCode);
    moveChildRows<TdcClientesNotas>(*customers, company, oldCode, newCode);
    moveChildRows<TdcClientesVinculos>(*customers, company, oldCode, newCode);
    moveChildRows<TdcClientesDtos>(*customers, company, oldCode, newCode);
    moveChildRows<TdcClientesPrecios>(*customers, company, oldCode, newCode);
    moveChildRows<TdcClientesContactos>(*customers, company, oldCode, newCode);

    selectQuotes();
    for (; !quotes->Eof(); quotes->Next()) {
        // A quote that was not among those asked about reads as false here: it still changes
        // customer but keeps its other data.
        const bool refillQuote = refill.value(quotes->Numero->AsString());
        quotes->Edit();
        quotes->VenCliente->setAsInteger(newCode);
        if (!quotes->FraCliente->IsNull() && quotes->FraCliente->AsInteger() < 0)
            quotes->FraCliente->setAsInteger(newCode);
        // The customers component already stands on the new row, so the quote is filled from the
        // new customer, not from the prospect.
        if (refillQuote)
            sales::FillSalesDocumentFromCustomer(*quotes, *customers, fill);
        quotes->Post();
    }

    moveChildRows<TdcCRMActividades>(*customers, company, oldCode, newCode);

    // The auxiliary component still stands on the row it inserted and must go back to the prospect
    // before deleting.
    aux->SelectByPKInCompanyOrRaise(company, oldCode);
    aux->Delete();
    transaction.Commit();
    return newCode;
}

} // namespace

int ConvertToCustomer(TCustomerCard &card, const sales::TSalesFillSettings &fill, const TfwAskText &askText)
{
    TdcClientes *customers = card.Customers();
    if (customers->Codigo->AsInteger() >= 0)
        RaiseStop(QStringLiteral("Esta ficha ya es un cliente"));

    TfwHourglass hourglass;
    const int oldCode = customers->Codigo->AsInteger();
    // The transaction object lives inside convertInTransaction, so it has already been destroyed,
    // and uncommitted work rolled back, when the handler below runs.
    try {
        return convertInTransaction(card, fill, askText);
    } catch (...) {
        // The rows are as they were: the card shows the prospect again.
        TdcClientes *aux = card.GetAuxClientes();
        if (aux->IsEditing())
            aux->Cancel();
        if (customers->State() == dataset::DataSetState::Edit)
            customers->Cancel();
        // The new row may no longer exist, hence the saved old code. The variant that answers a
        // bool is used, so a missing row does not replace the exception being rethrown.
        customers->SelectByPKInCompany(card.Context().company, oldCode);
        throw;
    }
}

} // namespace talvo::customers
