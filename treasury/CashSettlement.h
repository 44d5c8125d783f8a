#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "platform/core/Currency.h"

// The collections and payments at a desk (movement kinds 0 and 1) without
// their windows: what the document and payment lines take from a bill or a
// method and refuse, the movement's totals, the checks before it registers
// and its registration in one transaction, the bill finder's search and the
// movement search's kind, and the copies of the movement printout.
namespace talvo {

namespace dataset {
class Field;
}

class TdcCajas;
class TdcCajasFormasPago;
class TdcCajasMovimientos;
class TdcCajasMovimientosDocumentos;
class TdcCajasMovimientosFormasPago;
class TdcEfectos;
class TfwConnection;
struct TfwContext;
class TkvCajaRegistar;
class TkvGetTotalesDocumentosALiquidar;
class TkvGetTotalesFormasPago;

QString CashSettlementNoLinesText();
QString CashSettlementAccountsText();
QString CashSettlementShortText();
QString CashSettlementOverText();
QString CashBillCancelledText();
QString CashBillWrongSideText();
QString CashDeskAccountBlankText();
// "El límite para <method> es de <limit as shown>".
QString CashMethodLimitText(const QString &formaPago, const QString &limite);
// The question of an account outside the group the movement's kind expects.
QString CashAccountGroupQuestion(const QString &cuenta, int tipoMovimiento);
// The name of a movement kind ("Cobro", "Pago" ...); empty for none.
QString CashMovementKindName(int tipoMovimiento);

// A collection takes customer accounts, a payment supplier accounts; other
// kinds take any.
bool CashAccountInGroup(int tipoMovimiento, const QString &cuenta);

// The bill a document line names must exist, be pending and be of the
// movement's side (receivables for a collection, payables for a payment).
// `efectos` is left on it. Raises EStop otherwise.
void CheckBillForMovement(TdcEfectos &efectos, int efecto, int tipoMovimiento);
// A line's bill copies its document, account, name, pending amount (also as
// the amount to settle) and series; no bill clears them. `efectos` must
// stand on the bill when `linea.Efecto` names one.
void FillDocumentFromBill(TdcCajasMovimientosDocumentos &linea, TdcEfectos &efectos);
// A line of a bill settles at most what the bill has pending.
void CheckAmountToSettle(TdcCajasMovimientosDocumentos &linea);
// A method with a limit takes no more than it. Raises EStop.
void CheckMethodLimit(TdcCajasFormasPago &formasPago, TdcCajasMovimientosFormasPago &linea);
// What a new payment line proposes: the part of the total still unpaid
// (compared as absolute amounts); nothing when the total is covered.
std::optional<Currency> ProposedPaymentAmount(Currency total, Currency pagado);
// Every payment line whose method has no account takes the desk's account.
void FillPaymentAccounts(
    TdcCajasMovimientosFormasPago &lineas, TdcCajasFormasPago &formasPago, const QString &cuentaCaja);

// An account typed into a document line: blank clears it; digits are
// expanded, and what stays shorter than a sub-account (or is no number)
// goes to the account finder with the typed text.
struct TCashTypedAccount {
    QString code = {};
    bool find = false;
};
TCashTypedAccount CashTypedAccount(const QString &text);

// The totals shown on the movement card.
struct TCashSettlementTotals {
    Currency ImporteTotal = {}; // what the documents settle
    Currency ImporteEntregado = {}; // the payment lines but credit
    Currency Cambio() const { return ImporteEntregado - ImporteTotal; }
};

// The simple search of the bill finder over account, name and document: the
// typed text as LIKE literals, and when it reads as an amount the pending
// amount compared with the parameter kCashBillAmountParam, whose value goes
// in `amount`. Empty for a blank text.
inline constexpr const char *kCashBillAmountParam = "PARAM_IMPORTE";
QString CashBillSearchCondition(const QString &text, std::optional<Currency> &amount);

// The movement search's condition for a kind.
QString CashMovementKindCondition(int tipoMovimiento);
// The copies of the movement printout: 1 to 100, anything else 1.
int CashPrintoutCopies(int copias);

// The collection or payment movement of a desk.
class TkvLiquidacionCaja final : public QObject {
    Q_OBJECT
public:
    TkvLiquidacionCaja(QObject *owner, TfwConnection &connection, const TfwContext &context);
    ~TkvLiquidacionCaja() override;

    TCashSettlementTotals Totals(int empresa, const QString &numero);
    // What must hold before the movement registers, in order: document
    // lines, one account for all, the money tendered covering the total and,
    // beyond it, a single payment line. Raises EStop. Changes nothing: the
    // amount the single line is cut down to is returned, for Register.
    std::optional<Currency> Check(TdcCajasMovimientos &movimiento);
    // Registers the movement in one transaction on the connection: the
    // desk's and the movement's rows locked (a movement registered meanwhile
    // is refused), the card's right and the desk's permission checked, the
    // single payment line cut to `cambio`'s amount, the bills settled or
    // reduced and the entry posted when the desk posts. An error leaves
    // everything as it was and the movement unedited.
    void Register(const TfwContext &context, TdcCajasMovimientos &movimiento, std::optional<Currency> cambio);

private:
    TfwConnection &m_connection;
    TdcCajas *m_cajas = nullptr;
    TdcEfectos *m_efectos = nullptr;
    TdcCajasMovimientosDocumentos *m_documentos = nullptr;
    TdcCajasMovimientosFormasPago *m_formasPago = nullptr;
    TkvGetTotalesDocumentosALiquidar *m_totalDocumentos = nullptr;
    TkvGetTotalesFormasPago *m_totalFormasPago = nullptr;
    TkvCajaRegistar *m_registrar = nullptr;
};

} // namespace talvo
