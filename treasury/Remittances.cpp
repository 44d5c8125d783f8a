/*
 * Moves remittances and their bills through draft, processed and posted, and back to draft. The
 * header's Estado decides which step is allowed, and the bills follow it: processing sets them to
 * 2 and cancelled, posting to 3, and a return to draft puts them at 1 and open again. Steps that
 * touch several rows run in one transaction whose Commit is the last statement, so an exception on
 * the way leaves before it. Data components are created under a local QObject and destroyed with
 * it when the function ends. Posting stores the accounting entry's year and number in the header,
 * and undoing it depends on them.
 */
#include "treasury/Remittances.h"

#include <QDateTime>
#include <QObject>
#include <QVariantList>

#include <memory>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "masterdata/dmConta.h"
#include "platform/dataset/core/DatabaseError.h"
#include "treasury/dmEfectos.h"
#include "treasury/dmRemesas.h"
#include "treasury/kvAsientosCartera.h"

namespace talvo {

namespace {

// The enum's numeric value is the Cartera stored in the bills, so renumbering the enum would
// select the wrong side's bills.
int cartera(TRemittanceSide side)
{
    return static_cast<int>(side);
}

TdcRemesas *createHeader(QObject *owner, TfwConnection &connection, const TfwContext &context, TRemittanceSide side)
{
    if (side == TRemittanceSide::Collection)
        return TfwDataComponent::Create<TdcRemesasCobros>(owner, QString(), &connection, context);
    return TfwDataComponent::Create<TdcRemesasPagos>(owner, QString(), &connection, context);
}

TdcEfectos *createBills(QObject *owner, TfwConnection &connection, const TfwContext &context, TRemittanceSide side)
{
    auto *bills = TfwDataComponent::Create<TdcEfectos>(owner, QString(), &connection, context);
    bills->SetCartera(cartera(side));
    return bills;
}

// Gives the name used in messages, for instance "El efecto 15 (F-20)", or just "El efecto 15" when
// the document is blank.
QString billName(const TdcEfectos &bill)
{
    const QString documento = bill.Documento->AsString().trimmed();
    QString text = QStringLiteral("El efecto ") + bill.Numero->AsString();
    if (!documento.isEmpty())
        text += QStringLiteral(" (") + documento + QStringLiteral(")");
    return text;
}

// Posts the component's pending change; a row another session changed since
// it was read is refused with a message naming the bill.
void postBill(TdcEfectos &bill, const QString &name)
{
    try {
        bill.Post();
    } catch (const dataset::RowNotLocatedError &) {
        // The edit is dropped first so that the component is not left with a pending change. The
        // exception then takes the caller out before its Commit.
        bill.Cancel();
        throw EStop(name
            + QStringLiteral(" ha sido modificado por otro usuario mientras se trabajaba con la remesa. No se ha hecho "
                             "ningún cambio."));
    }
}

// 30 December 1899 is day zero of the Delphi-style date, so a stored zero counts as no date, like
// an invalid one.
bool dateSet(const QDateTime &value)
{
    return value.isValid() && value.date() > QDate(1899, 12, 30);
}

} // namespace

QString RemittanceSeriesMissingText()
{
    return QStringLiteral("No puede quedarse sin rellenar.");
}

QString NextRemittanceNumber(
    TfwConnection &connection, const TfwContext &context, TRemittanceSide side, int serie, const QDate &fecha)
{
    // Series 0 means none was chosen; it is refused before the counter is asked for a number.
    if (serie == 0)
        throw EStop(RemittanceSeriesMissingText());
    QObject owner;
    auto *counters = TfwDataComponent::Create<TdcContadores>(&owner, QString(), &connection, context);
    QString numero;
    counters->NextNumber(side == TRemittanceSide::Collection ? kCollectionRemittanceCounter : kPaymentRemittanceCounter,
        serie, fecha, false, QString(), context.Company, numero);
    return numero;
}

// Reads the bills from the table at the time of the call, by due date and then number. The side is
// part of the condition, so a bill of the other side with the same remittance number is left out.
QList<int> RemittanceBills(
    TfwConnection &connection, const TfwContext &context, TRemittanceSide side, const QString &numero)
{
    QObject owner;
    TdcEfectos *bills = createBills(&owner, connection, context, side);
    QList<int> result;
    bills->SelectWhere(context.Company, QVariantList {QStringLiteral("Cartera"), QStringLiteral("Remesa")}, 0,
        QStringLiteral("FechaVto, Numero"), QVariantList {cartera(side), numero},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
    for (bills->First(); !bills->Eof(); bills->Next())
        result << bills->Numero->AsInteger();
    return result;
}

// Counts from the second date when it is set, otherwise from the remittance's date. With dates of
// 1 and 11 March and a due date of 10 April the result is 30. It is negative for a bill due before
// the starting date, and 0 when either end is missing.
int RemittanceDaysToDue(const QDate &fecha, const QDate &secondDate, const QDate &fechaVto)
{
    const QDate from = secondDate.isValid() && secondDate > QDate(1899, 12, 30) ? secondDate : fecha;
    if (!from.isValid() || !fechaVto.isValid())
        return 0;
    return int(from.daysTo(fechaVto));
}

// All the bills are added or none: the first one refused throws before the Commit. An empty list
// returns without even checking the remittance.
void AddBillsToRemittance(TfwConnection &connection, const TfwContext &context, TRemittanceSide side,
    const QString &numero, const QList<int> &bills)
{
    if (bills.isEmpty())
        return;
    QObject owner;
    TdcRemesas *header = createHeader(&owner, connection, context, side);
    TdcEfectos *efectos = createBills(&owner, connection, context, side);
    TfwTransaction transaction(connection);
    // The header is read inside the transaction, and its state is checked before any bill is
    // touched.
    header->SelectByPKInCompanyOrRaise(context.Company, numero);
    if (header->Estado->AsInteger() != kRemittanceDraft)
        throw EStop(QStringLiteral("La remesa ") + numero
            + QStringLiteral(" ya no está en Borrador: no se le pueden añadir efectos."));
    for (const int bill : bills) {
        efectos->SelectByPKInCompanyOrRaise(context.Company, bill);
        const QString name = billName(*efectos);
        if (efectos->Cartera->AsInteger() != cartera(side))
            throw EStop(name
                + (side == TRemittanceSide::Collection ? QStringLiteral(" no es un efecto a cobrar.")
                                                       : QStringLiteral(" no es un efecto a pagar."))
                + QStringLiteral(" No se ha añadido ningún efecto."));
        // A number listed twice is caught here as well, since the first pass has already written
        // the remittance into the bill.
        const QString remesa = efectos->Remesa->AsString().trimmed();
        if (!remesa.isEmpty())
            throw EStop(name + QStringLiteral(" ya está en la remesa ") + remesa
                + QStringLiteral(". No se ha añadido ningún efecto."));
        // States 0 and 1 can be added; from 2 upwards the bill has been through processing or
        // posting.
        if (efectos->Cancelado->AsInteger() != 0 || efectos->Estado->AsInteger() >= 2)
            throw EStop(name
                + QStringLiteral(" ya no está pendiente: se ha cancelado, remesado o contabilizado. No se ha añadido "
                                 "ningún efecto."));
        efectos->Edit();
        efectos->Remesa->setAsString(numero);
        postBill(*efectos, name);
    }
    transaction.Commit();
}

void ExcludeBillFromRemittance(TfwConnection &connection, const TfwContext &context, int bill)
{
    QObject owner;
    auto *efectos = TfwDataComponent::Create<TdcEfectos>(&owner, QString(), &connection, context);
    efectos->SelectByPKInCompanyOrRaise(context.Company, bill);
    // The side isn't known until the bill has been read, so the component is set to it afterwards
    // and before the edit.
    efectos->SetCartera(efectos->Cartera->AsInteger());
    // A bill that is in no remittance is left as it is, with no write and no error.
    if (efectos->Remesa->IsNull() || efectos->Remesa->AsString().isEmpty())
        return;
    efectos->Edit();
    efectos->Remesa->Clear();
    postBill(*efectos, billName(*efectos));
}

// Writes the header first and then its bills with set updates. Moving to processed or to draft
// changes the bills; any other state changes the header alone.
void SetRemittanceState(
    TfwConnection &connection, const TfwContext &context, TRemittanceSide side, const QString &numero, int estado)
{
    QObject owner;
    TdcRemesas *header = createHeader(&owner, connection, context, side);
    TfwTransaction transaction(connection);
    header->SelectByPKInCompanyOrRaise(context.Company, numero);
    // Asking for the state it already has does nothing, so the bills are not updated a second time
    // and their cancellation date is kept.
    if (header->Estado->AsInteger() == estado)
        return;
    const QString banco = header->Banco->AsString();
    const int tipo = header->Tipo->AsInteger();
    header->Edit();
    header->Estado->setAsInteger(estado);
    // Whatever the failure, the header's edit is dropped and the same exception goes on to the
    // caller, before any bill has been updated.
    try {
        header->Post();
    } catch (...) {
        header->Cancel();
        throw;
    }
    // Every bill that points to the remittance now, also one another user
    // added since the card read its lines. The number and bank go as
    // parameters: they are the user's text.
    const QString where = QStringLiteral(" WHERE Empresa = :Empresa AND Remesa = :Remesa AND Cartera = :Cartera");
    const sql::SqlParams keys {{QStringLiteral("Empresa"), context.Company}, {QStringLiteral("Remesa"), numero},
        {QStringLiteral("Cartera"), cartera(side)}};
    TfwDBCommand command;
    command.SetDBConnection(&connection);
    // Processing gives the bills the header's bank and marks them cancelled as of now. Both
    // updates use the same keys, and neither changes a column the condition tests, so they reach
    // the same rows.
    if (estado == kRemittanceProcessed) {
        sql::SqlParams params = keys;
        params.emplace_back(QStringLiteral("Banco"), banco);
        command.SetCommandText(QStringLiteral("UPDATE Efectos SET Estado = 2, Banco = :Banco") + where);
        command.Execute(params);
        // Cheques and promissory notes are paid by cheque, everything else
        // through the bank account.
        const int medio = side == TRemittanceSide::Payment && tipo == 0 ? 1 : 0;
        params = keys;
        params.emplace_back(QStringLiteral("Ahora"), QDateTime::currentDateTime());
        params.emplace_back(QStringLiteral("Medio"), medio);
        command.SetCommandText(
            QStringLiteral("UPDATE Efectos SET Cancelado = 1, FechaCancel = :Ahora, MedioCobroPago = :Medio") + where);
        command.Execute(params);
    } else if (estado == kRemittanceDraft) {
        // Undoes both updates of processing. The bills return to state 1 with an empty bank,
        // whatever state or bank they had before they were processed.
        command.SetCommandText(QStringLiteral("UPDATE Efectos SET Estado = 1, Banco = ''") + where);
        command.Execute(keys);
        command.SetCommandText(
            QStringLiteral("UPDATE Efectos SET Cancelado = 0, FechaCancel = NULL, MedioCobroPago = NULL") + where);
        command.Execute(keys);
    }
    transaction.Commit();
}

// Marks the bills as collected or paid, makes the accounting entry and links it to the header, all
// in one transaction. The right to the remittance card is checked before anything is read.
TResultadoAsiento PostRemittance(TfwConnection &connection, const TfwContext &context, TRemittanceSide side,
    const QString &numero, const TRemittancePosting &posting)
{
    CheckRight(context, QLatin1String(RemittanceCardCode(side)));
    QObject owner;
    TdcRemesas *header = createHeader(&owner, connection, context, side);
    TdcEfectos *efectos = createBills(&owner, connection, context, side);
    TfwTransaction transaction(connection);
    header->SelectByPKInCompanyOrRaise(context.Company, numero);
    if (header->Estado->AsInteger() != kRemittanceProcessed)
        throw EStop(QStringLiteral("Solo se puede contabilizar una remesa procesada."));
    // The list is read after the state check and serves twice: to update the bills here and, as
    // text, to tell the entry which bills it covers.
    const QList<int> bills = RemittanceBills(connection, context, side, numero);
    QStringList numbers;
    for (const int bill : bills) {
        numbers << QString::number(bill);
        efectos->SelectByPKInCompanyOrRaise(context.Company, bill);
        efectos->Edit();
        efectos->Estado->setAsInteger(3);
        efectos->FechaCobroPago->setAsDateTime(QDateTime(posting.Fecha, QTime(0, 0)));
        postBill(*efectos, billName(*efectos));
    }
    TResultadoAsiento resultado;
    if (side == TRemittanceSide::Collection) {
        TAsientoCobro asiento(nullptr, connection, context);
        asiento.Banco = header->Banco->AsString();
        asiento.Fecha = posting.Fecha;
        asiento.Remesa = numero;
        // For a collection the remittance date passed to the entry is the header's second date, or
        // the posting date when that one is not set.
        const QDateTime descuento = header->SecondDate->AsDateTime();
        asiento.FechaRemesa = dateSet(descuento) ? descuento.date() : posting.Fecha;
        asiento.AlDescuento = posting.AlDescuento;
        asiento.Efectos = numbers;
        asiento.Post();
        resultado = asiento.Resultado;
    } else {
        TAsientoPago asiento(nullptr, connection, context);
        asiento.Banco = header->Banco->AsString();
        asiento.Fecha = posting.Fecha;
        asiento.Remesa = numero;
        asiento.LineaBancoUnica = false;
        asiento.Efectos = numbers;
        asiento.Post();
        resultado = asiento.Resultado;
    }
    // The header comes last because it needs the year and number of the finished entry.
    // MoveRemittanceToDraft reads them back to undo that same entry.
    header->Edit();
    header->Estado->setAsInteger(kRemittancePosted);
    header->AsientoEjercicio->setAsInteger(resultado.Ejercicio);
    header->AsientoNumero->setAsInteger(resultado.Numero);
    header->Post();
    transaction.Commit();
    return resultado;
}

// Takes a posted remittance back in two steps, first to processed and then to draft. One that is
// just processed skips the first step, and one already in draft ends up unchanged.
void MoveRemittanceToDraft(
    TfwConnection &connection, const TfwContext &context, TRemittanceSide side, const QString &numero)
{
    QObject owner;
    TdcRemesas *header = createHeader(&owner, connection, context, side);
    TdcEfectos *efectos = createBills(&owner, connection, context, side);
    TfwTransaction transaction(connection);
    header->SelectByPKInCompanyOrRaise(context.Company, numero);
    if (header->Estado->AsInteger() == kRemittancePosted) {
        const QList<int> bills = RemittanceBills(connection, context, side, numero);
        QStringList numbers;
        for (const int bill : bills) {
            numbers << QString::number(bill);
            efectos->SelectByPKInCompanyOrRaise(context.Company, bill);
            efectos->Edit();
            // Back to 2, the state processing gave them, and without a collection or payment date;
            // SetRemittanceState then takes them from there to 1.
            efectos->Estado->setAsInteger(2);
            efectos->FechaCobroPago->Clear();
            postBill(*efectos, billName(*efectos));
        }
        // Read before the header's fields are cleared below, since they are what identifies the
        // entry to undo.
        const int ejercicio = header->AsientoEjercicio->AsInteger();
        const int asientoNumero = header->AsientoNumero->AsInteger();
        if (side == TRemittanceSide::Collection) {
            TAsientoCobro asiento(nullptr, connection, context);
            asiento.Efectos = numbers;
            asiento.Unpost(context.Company, ejercicio, asientoNumero);
        } else {
            TAsientoPago asiento(nullptr, connection, context);
            asiento.Efectos = numbers;
            asiento.Unpost(context.Company, ejercicio, asientoNumero);
        }
        header->Edit();
        header->Estado->setAsInteger(kRemittanceProcessed);
        header->AsientoEjercicio->Clear();
        header->AsientoNumero->Clear();
        header->Post();
    }
    // This opens its own transaction on the same connection, inside the one above. It reads the
    // header again through a component of its own, so the change to processed must already be
    // posted.
    SetRemittanceState(connection, context, side, numero, kRemittanceDraft);
    transaction.Commit();
}

} // namespace talvo
