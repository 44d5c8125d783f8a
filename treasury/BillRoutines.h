#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"

// What the bill card and the other windows do to one bill: settle it (pay a
// payable, collect a receivable), default a collected receivable, leave a
// settled bill pending again, the question asked before touching a settled,
// remitted or posted bill, and the receipt on account of an order or a
// delivery note.
//
// Settling and defaulting run as one unit of work on the given connection (a
// transaction, or a savepoint inside the caller's): the bill's changes and
// the journal entry are kept together or not at all. The bill is changed
// through the caller's component, whose update compares the values it read:
// a bill another user settled, defaulted or changed in between is refused
// with BillChangedText and nothing of the action stays; the component is
// then read again so it shows the bill as it is.
namespace talvo {

class TdcEfectos;
class TfwConnection;
struct TfwContext;

// The refusal of a bill changed by another user since it was read.
QString BillChangedText();

// A collection or payment: the bank that receives or pays the money and the
// date of the entry.
struct TBillSettlement {
    QString Banco {};
    QDateTime Fecha {};
};

// The catalogue entries whose right a settlement needs: the payables card
// pays a bill, the receivables card collects one.
inline constexpr const char *kPayablesCardCode = "CA401";
inline constexpr const char *kReceivablesCardCode = "CA601";

// Settles the payable `efectos` stands on (Cancelado 1, FechaCancel now,
// Banco, FechaCobroPago = Fecha, Estado 3) and posts its payment entry;
// stores the entry in CancelacionAsientoEjercicio/Numero. A user without the
// right of kPayablesCardCode is refused (NoRightText) before anything is
// done. Errors (a missing bank, the ledger's checks, the cash-basis VAT)
// pass on after the unit of work was undone.
void PayBill(TfwConnection &connection, const TfwContext &context, TdcEfectos &efectos, const TBillSettlement &pago);

// The same for the receivable `efectos` stands on, with its collection
// entry and the right of kReceivablesCardCode; FechaCancel is the
// settlement's date.
void CollectBill(
    TfwConnection &connection, const TfwContext &context, TdcEfectos &efectos, const TBillSettlement &cobro);

// The default of a collected receivable: the bank that returns it, its
// charges and the date.
struct TBillDefault {
    QString Banco {};
    QString CuentaGastos {}; // the charges' account when the customer is not charged
    bool CargarGastosCliente = false; // the charges are added to the customer's debt
    Currency Gastos {}; // 0: none
    QDateTime Fecha {};
};

// Defaults the receivable `efectos` stands on: FechaImpago and Situacion 1,
// posts the default entry (stored in ImpagoAsientoEjercicio/Numero) and
// creates the re-opened bill, a copy with Situacion 1 pointing back through
// ImpagoAnteriorEfecto (its amount with the charges when they are charged to
// the customer); the defaulted bill points to it through ImpagoNuevoEfecto.
// Returns the new bill's number. `efectos` stays on the defaulted bill.
int DefaultBill(TfwConnection &connection, const TfwContext &context, TdcEfectos &efectos, const TBillDefault &impago);

// The confirmation text of a bill that is settled, remitted or posted:
// "Efecto " with "Remesado"/"Contabilizado" and " y " "Cancelado" as they
// apply; empty when the bill can be changed without asking.
QString BillChangeText(int cancelado, int estado);

// Asks (through `ask`, "No" preselected; none: refused) before a settled,
// remitted or posted bill is touched: BillChangeText, a blank and
// `question`, captioned "Efecto : " + Documento. True at once for a bill
// that needs no question; otherwise true only when "Si" is accepted.
bool ConfirmBillChange(TdcEfectos &efectos, const QString &question, const TfwAsk &ask);

// Leaves the settled bill `efectos` stands on pending again (Cancelado 0,
// FechaCancel and Remesa cleared, Estado 1) after ConfirmBillChange; false
// when the user refused. It removes neither the settlement entry nor a
// cash-basis VAT record: callers use it where there is none or remove them
// first. A bill changed by another user since it was read is refused.
bool ReopenBill(TdcEfectos &efectos, const TfwAsk &ask);

// The order or delivery note a receipt on account belongs to.
struct TReceiptOnAccount {
    QString Titulo {}; // "Pedido" or "Albarán"
    QString Cuenta {}; // the customer's ledger account
    int Cliente = 0; // the customer's Codigo
    QString Nombre {}; // the customer's Nombre
    QDate Fecha {};
    QString Documento {};
};

// The receivables card's class and what it is opened with by
// CreateOrOpenReceiptOnAccount (through OpenModuleWindow, modal):
// - an existing receipt: the bill number (int) as key;
// - a new receipt: a QVariantMap key holding "Nuevo", the map of field name
//   to value the card gives the new bill it appends (the user types the
//   amount).
// The card closes with a QVariantMap result: "Numero" (its bill),
// "Guardado" (saved since it opened) and "Borrado" (deleted since it
// opened). A null result changes nothing.
inline constexpr const char *kReceivablesCardClass = "TkvCA601";

// The field values of a new receipt on account: ClienteProveedor, Cuenta,
// Nombre, NumeroVto 1, Documento, FechaFra and FechaVto, Situacion 3 and
// Comentario "Importe a Cuenta del " + Titulo + ": " + Documento.
QVariantMap ReceiptOnAccountFields(const TReceiptOnAccount &receipt);

// `efecto` not 0: opens the receivables card on it; a receipt deleted there
// gives 0. `efecto` 0: asks through `ask` "¿Desea crear un Recibo a Cuenta?"
// ("&Si" preselected); "&Si" opens the card on a new receipt and a saved one
// gives its number; "&No" or cancel (or no `ask`) do nothing.
void CreateOrOpenReceiptOnAccount(const TReceiptOnAccount &receipt, int &efecto, const TfwAsk &ask);

} // namespace talvo
