#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "accounting/kvLDGAsiento.h"
#include "masterdata/CounterCodes.h"

// What the remittance cards do to a remittance and its bills: number it,
// add and exclude bills, process it (the bills count as settled through the
// bank), post its entry and move it back to draft. Every change of more than
// one row runs as one unit of work on the given connection (a transaction,
// or a savepoint inside the caller's) and is undone whole on any error.
namespace talvo {

class TfwConnection;
struct TfwContext;

// A collection remittance (RemesasCobros, receivables) or a payment
// remittance (RemesasPagos, payables); the value is the bills' Cartera.
enum class TRemittanceSide : int { Collection = 0, Payment = 1 };

// Counter codes of the two kinds of remittance.
inline constexpr int kCollectionRemittanceCounter = ccRemesaCobros;
inline constexpr int kPaymentRemittanceCounter = ccRemesaPagos;

// Remittance states (Estado of the header).
inline constexpr int kRemittanceDraft = 0;
inline constexpr int kRemittanceProcessed = 1;
inline constexpr int kRemittancePosted = 2;

// The refusal of a remittance without series.
QString RemittanceSeriesMissingText();

// The next number of the remittance counter for `serie` at `fecha` in the
// context's company (written back to the counter). Serie 0 stops with
// RemittanceSeriesMissingText.
QString NextRemittanceNumber(
    TfwConnection &connection, const TfwContext &context, TRemittanceSide side, int serie, const QDate &fecha);

// The remittance's bills in the order its lines show them: by due date,
// then by bill number.
QList<int> RemittanceBills(
    TfwConnection &connection, const TfwContext &context, TRemittanceSide side, const QString &numero);

// The whole days from the remittance's date to the bill's due date: from
// the second date (discount date) when it is set, else from Fecha.
int RemittanceDaysToDue(const QDate &fecha, const QDate &secondDate, const QDate &fechaVto);

// Puts the bills into the remittance, in one unit of work. Each bill is read
// again inside it and must be of the remittance's side, not settled, not
// remitted or posted (Estado below 2) and in no remittance; its write
// compares the values it read, so of two sessions adding one bill to two
// remittances exactly one succeeds. Any refusal names the bill and undoes
// the whole addition.
void AddBillsToRemittance(TfwConnection &connection, const TfwContext &context, TRemittanceSide side,
    const QString &numero, const QList<int> &bills);

// Takes the bill out of the remittance (Remesa cleared). A missing bill
// raises the record-not-found error.
void ExcludeBillFromRemittance(TfwConnection &connection, const TfwContext &context, int bill);

// Moves the header to `estado` and its bills with it, header and bills in
// one unit of work; nothing when the header already has that state.
// To processed: bills Estado 2 with the remittance's bank, then settled now
// (Cancelado 1, FechaCancel) through the bank (MedioCobroPago 0), or by
// cheque (1) for a payment remittance of Tipo 0. To draft: bills Estado 1
// without bank, pending again. Other states change no bill.
void SetRemittanceState(
    TfwConnection &connection, const TfwContext &context, TRemittanceSide side, const QString &numero, int estado);

// The posting of a processed remittance.
struct TRemittancePosting {
    QDate Fecha {}; // the entry's date
    bool AlDescuento = false; // collections only: the discounted-bills lines
};

// The catalogue entry of the side's remittance card, whose right posting a
// remittance needs: "CA640" (collections) or "CA340" (payments).
constexpr const char *RemittanceCardCode(TRemittanceSide side)
{
    return side == TRemittanceSide::Collection ? "CA640" : "CA340";
}

// Posts the processed remittance's entry (collection or payment, one bank
// line per bill for payments): its bills get Estado 3 and FechaCobroPago the
// entry's date, the header Estado 2 and the entry's year and number. One unit
// of work; returns the entry written. A user without the right of the side's
// card is refused (NoRightText) before anything is read.
TResultadoAsiento PostRemittance(TfwConnection &connection, const TfwContext &context, TRemittanceSide side,
    const QString &numero, const TRemittancePosting &posting);

// Moves a processed or posted remittance back to draft, undoing the posting
// first when there is one (bills back to Estado 2 without FechaCobroPago,
// the entry deleted, the header without entry), then SetRemittanceState to
// draft; all in one unit of work. A bill defaulted since the posting stops
// in the entry builder and nothing changes.
void MoveRemittanceToDraft(
    TfwConnection &connection, const TfwContext &context, TRemittanceSide side, const QString &numero);

} // namespace talvo
