/*
 * Keeps the rules for settling bills at a cash desk: free functions that fill and check document
 * and payment lines on the components handed to them, and a class that checks and registers the
 * whole movement. A bill goes through CheckBillForMovement first, which leaves the bill component
 * on the record FillDocumentFromBill copies from. Check writes nothing and returns the amount a
 * single overpaid line must be cut to; the caller passes that to Register, which makes the change
 * inside its transaction. Refusals are raised with the texts defined at the top.
 */
#include "treasury/CashSettlement.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwFindRules.h"
#include "shell/core/AccountCodes.h"
#include "treasury/CashDeskPosting.h"
#include "treasury/dmCajas.h"
#include "treasury/dmCajasMovimientos.h"
#include "treasury/dmEfectos.h"
#include "treasury/kvCaja.h"

namespace talvo {

QString CashSettlementNoLinesText()
{
    return QStringLiteral("No hay líneas a liquidar");
}

QString CashSettlementAccountsText()
{
    return QStringLiteral("Todas las línieas deben tener el mismo número de cuenta");
}

QString CashSettlementShortText()
{
    return QStringLiteral("El total de importe entregado no puede ser inferior al total del importe a liquidar.  Si "
                          "es necesario puede modificar el \"Importe a Liquidar\" de los Documentos");
}

QString CashSettlementOverText()
{
    return QStringLiteral(
        "El importe entregado no puede ser superior al importe a liquidar con esta(s) forma(s) de pago");
}

QString CashBillCancelledText()
{
    return QStringLiteral("Este efecto esta Cancelado");
}

QString CashBillWrongSideText()
{
    return QStringLiteral("Este Efecto no es correcto para este movimiento");
}

QString CashDeskAccountBlankText()
{
    return QStringLiteral("La cuenta de la caja esta en blanco. ¿Ha rellenado el campo \"Caja\"?");
}

QString CashMethodLimitText(const QString &formaPago, const QString &limite)
{
    return QStringLiteral("El límite para ") + formaPago + QStringLiteral(" es de ") + limite;
}

QString CashMovementKindName(int tipoMovimiento)
{
    // The position in the list is the kind's number, so the order must not change. A number
    // outside it, such as 5 or -1, gives an empty name.
    static const QStringList names {QStringLiteral("Cobro"), QStringLiteral("Pago"), QStringLiteral("Proceso"),
        QStringLiteral("Arqueo"), QStringLiteral("Diferencias Arqueo")};
    return names.value(tipoMovimiento);
}

QString CashAccountGroupQuestion(const QString &cuenta, int tipoMovimiento)
{
    return QStringLiteral("La Cuenta: ") + cuenta + QStringLiteral(" no pertenece al grupo previsto para ")
        + CashMovementKindName(tipoMovimiento) + QStringLiteral(". ¿Confirma la Cuenta?");
}

bool CashAccountInGroup(int tipoMovimiento, const QString &cuenta)
{
    switch (tipoMovimiento) {
    case kMovimientoCobro:
        return IsCustomerAccount(cuenta);
    case kMovimientoPago:
        return IsSupplierAccount(cuenta);
    default:
        return true;
    }
}

void CheckBillForMovement(TdcEfectos &efectos, int efecto, int tipoMovimiento)
{
    efectos.SelectByPKOrRaise(efecto);
    if (efectos.Cancelado->AsInteger() == 1)
        RaiseStop(CashBillCancelledText());
    // Cartera 0 goes only with a collection and 1 only with a payment, so a bill with Cartera 0 on
    // a payment is refused.
    const int cartera = efectos.Cartera->AsInteger();
    if ((cartera == 0 && tipoMovimiento != kMovimientoCobro) || (cartera == 1 && tipoMovimiento != kMovimientoPago))
        RaiseStop(CashBillWrongSideText());
}

void FillDocumentFromBill(TdcCajasMovimientosDocumentos &linea, TdcEfectos &efectos)
{
    // A line without a bill loses whatever an earlier bill left in it, so no old account or amount
    // stays behind.
    if (linea.Efecto->AsInteger() == 0) {
        for (dataset::Field *f : std::initializer_list<dataset::Field *> {
                 linea.Documento, linea.Cuenta, linea.Nombre, linea.ImportePdte, linea.ImporteALiquidar, linea.Serie})
            f->Clear();
        return;
    }
    linea.Documento->setValue(efectos.Documento->Value());
    linea.Cuenta->setValue(efectos.Cuenta->Value());
    linea.Nombre->setValue(efectos.Nombre->Value());
    linea.ImportePdte->setAsCurrency(efectos.ImportePdte->AsCurrency());
    // The line starts by settling the whole pending amount, which CheckAmountToSettle accepts
    // because equal amounts pass; the user may lower it afterwards.
    linea.ImporteALiquidar->setAsCurrency(efectos.ImportePdte->AsCurrency());
    linea.Serie->setValue(efectos.Serie->Value());
}

void CheckAmountToSettle(TdcCajasMovimientosDocumentos &linea)
{
    if (linea.Efecto->AsInteger() == 0)
        return;
    if (linea.ImporteALiquidar->AsCurrency() > linea.ImportePdte->AsCurrency())
        RaiseStop(linea.ImporteALiquidar->DisplayLabel() + QStringLiteral(" no puede ser superior a ")
            + linea.ImportePdte->DisplayLabel());
}

void CheckMethodLimit(TdcCajasFormasPago &formasPago, TdcCajasMovimientosFormasPago &linea)
{
    const QString codigo = linea.FormaPago->AsString();
    // A blank or unknown method has no limit to apply, so the line passes.
    if (codigo.trimmed().isEmpty() || !formasPago.SelectByPK(codigo))
        return;
    const Currency limite = formasPago.Limite->AsCurrency();
    // A limit of zero means no limit. With a limit of 1000, an amount of 1000 passes and 1000.01
    // is refused.
    if (limite != Currency() && limite < linea.Importe->AsCurrency())
        RaiseStop(CashMethodLimitText(codigo, formasPago.Limite->DisplayText()));
}

std::optional<Currency> ProposedPaymentAmount(Currency total, Currency pagado)
{
    // Absolute amounts let negative totals work too: for -100 with -30 paid it proposes -70. A
    // signed comparison would take -30 as already covering -100 and propose nothing.
    const auto abs = [](Currency c) { return c < Currency() ? -c : c; };
    if (abs(pagado) < abs(total))
        return total - pagado;
    return std::nullopt;
}

void FillPaymentAccounts(
    TdcCajasMovimientosFormasPago &lineas, TdcCajasFormasPago &formasPago, const QString &cuentaCaja)
{
    for (lineas.First(); !lineas.Eof(); lineas.Next()) {
        const QString codigo = lineas.FormaPago->AsString();
        // A line whose method has an account of its own is left untouched. An unknown method
        // counts as having none, and the desk's account then replaces whatever the line held. The
        // loop leaves `lineas` at its end.
        if (formasPago.SelectByPK(codigo) && !formasPago.Cuenta->AsString().trimmed().isEmpty())
            continue;
        lineas.Edit();
        lineas.Cuenta->setAsString(cuentaCaja);
        lineas.Post();
    }
}

TCashTypedAccount CashTypedAccount(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (!trimmed.at(0).isDigit())
        return {.code = trimmed, .find = true};
    const QString code = ExpandAccountCode(trimmed);
    // The length is tested after expansion, so a short form that expands to a full sub-account is
    // taken as it is, and only a code still too short opens the finder.
    return {.code = code, .find = code.size() < AccountParameters().subaccountLength};
}

QString CashBillSearchCondition(const QString &text, std::optional<Currency> &amount)
{
    // Cleared first so that an amount from an earlier search cannot outlive it. The condition
    // names the parameter only when `amount` ends up set, so the caller must bind it in that case
    // alone.
    amount.reset();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    const QString typed = SimpleSearchCondition(
        {{QStringLiteral("Efectos.Cuenta")}, {QStringLiteral("Efectos.Nombre")}, {QStringLiteral("Efectos.Documento")}},
        trimmed, true);
    Currency value;
    if (!Currency::tryParse(trimmed, &value))
        return u'(' + typed + u')';
    amount = value;
    // The outer parentheses keep the OR together when the condition is joined to others with AND.
    return u'(' + typed + QStringLiteral(" OR Efectos.ImportePdte = :") + QLatin1String(kCashBillAmountParam) + u')';
}

QString CashMovementKindCondition(int tipoMovimiento)
{
    return QStringLiteral("TipoMovimiento = ") + QString::number(tipoMovimiento);
}

int CashPrintoutCopies(int copias)
{
    // Out of range falls back to 1, not to the nearest bound: 101 prints one copy, not 100.
    return copias < 1 || copias > 100 ? 1 : copias;
}

// ---- TkvLiquidacionCaja

TkvLiquidacionCaja::TkvLiquidacionCaja(QObject *owner, TfwConnection &connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
{
    // The components share the caller's connection, so what they read and write in Register
    // belongs to its transaction.
    m_cajas = TfwDataComponent::Create<TdcCajas>(this, QStringLiteral("dcLiquidacionCajas"), &connection, context);
    m_efectos
        = TfwDataComponent::Create<TdcEfectos>(this, QStringLiteral("dcLiquidacionEfectos"), &connection, context);
    m_documentos = TfwDataComponent::Create<TdcCajasMovimientosDocumentos>(
        this, QStringLiteral("dcLiquidacionDocumentos"), &connection, context);
    m_formasPago = TfwDataComponent::Create<TdcCajasMovimientosFormasPago>(
        this, QStringLiteral("dcLiquidacionFormasPago"), &connection, context);
    m_totalDocumentos = new TkvGetTotalesDocumentosALiquidar(this, &connection);
    m_totalFormasPago = new TkvGetTotalesFormasPago(this, &connection);
    m_registrar = new TkvCajaRegistar(this);
}

TkvLiquidacionCaja::~TkvLiquidacionCaja() = default;

TCashSettlementTotals TkvLiquidacionCaja::Totals(int empresa, const QString &numero)
{
    return {.ImporteTotal = m_totalDocumentos->Execute(empresa, numero),
        .ImporteEntregado = m_totalFormasPago->Execute(empresa, numero)};
}

std::optional<Currency> TkvLiquidacionCaja::Check(TdcCajasMovimientos &movimiento)
{
    const QString numero = movimiento.Numero->AsString();
    m_documentos->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    if (m_documentos->IsEmpty())
        RaiseStop(CashSettlementNoLinesText());
    m_documentos->First();
    const QString cuenta = m_documentos->Cuenta->AsString();
    // Accounts are compared as exact text with the first line's.
    for (; !m_documentos->Eof(); m_documentos->Next())
        if (m_documentos->Cuenta->AsString() != cuenta)
            RaiseStop(CashSettlementAccountsText());
    const TCashSettlementTotals totals = Totals(movimiento.GetCompanyField()->AsInteger(), numero);
    if (totals.ImporteTotal > totals.ImporteEntregado)
        RaiseStop(CashSettlementShortText());
    if (totals.ImporteTotal == totals.ImporteEntregado)
        return std::nullopt;
    m_formasPago->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("FormaPago"), numero, QStringLiteral("="));
    // An excess can be cut only from a single line. For a total of 80, one line of 100 returns 80
    // and the other 20 is change, while lines of 60 and 40 are refused.
    if (m_formasPago->DataSet()->RecordCount() > 1)
        RaiseStop(CashSettlementOverText());
    // The one line tendered more than the total: the rest is change, given
    // back whichever way the money went.
    return totals.ImporteTotal;
}

void TkvLiquidacionCaja::Register(
    const TfwContext &context, TdcCajasMovimientos &movimiento, std::optional<Currency> cambio)
{
    const int tipo = movimiento.TipoMovimiento->AsInteger();
    // Checked before the transaction starts, so a user without the right locks nothing. Payments
    // have their own code; every other kind uses the collection's.
    CheckRight(context, tipo == kMovimientoPago ? QStringLiteral("CX012") : QStringLiteral("CX011"));
    const int empresa = movimiento.GetCompanyField()->AsInteger();
    const QString numero = movimiento.Numero->AsString();
    const QString caja = movimiento.Caja->AsString();
    TfwTransaction transaction(m_connection);
    try {
        // The desk is locked before the movement, the same first step as the other registrations
        // of a desk. Keep this order: taking the two locks the other way round could deadlock with
        // them.
        LockCashDesk(m_connection, empresa, caja);
        // The state is read under the lock, not from `movimiento`, which may have been loaded
        // before someone else registered it.
        if (LockCashMovement(m_connection, empresa, numero) > kCajaEdicion)
            RaiseStop(CashMovementRegisteredText());
        TkvUsuarioConPermisoParaCaja permiso(nullptr, &m_connection);
        permiso.Check(empresa, caja, context.User);
        m_formasPago->SelectWhere(
            QStringLiteral("Numero"), 0, QStringLiteral("FormaPago"), numero, QStringLiteral("="));
        // The lines were just read again, and the cut is made only if there is still exactly one.
        // It must come before the registration below, which receives these payment lines.
        if (cambio && m_formasPago->DataSet()->RecordCount() == 1) {
            m_formasPago->First();
            m_formasPago->Edit();
            m_formasPago->Importe->setAsCurrency(*cambio);
            m_formasPago->Post();
        }
        m_cajas->SelectByPKOrRaise(caja);
        const bool contabilizar = m_cajas->Contabilizar->AsInteger() == 1;
        m_registrar->Register(contabilizar, movimiento, *m_efectos, *m_formasPago, *m_documentos);
        transaction.Commit();
    } catch (...) {
        // Leaving without a commit undoes the database work, but not the edit state of the
        // caller's component, so a pending edit is cancelled here before the same exception goes
        // on.
        if (movimiento.State() != dataset::DataSetState::Browse)
            movimiento.Cancel();
        throw;
    }
}

} // namespace talvo
