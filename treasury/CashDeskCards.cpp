/*
 * Holds the rules behind the cash cards as free functions without state of their own: they work on
 * the components the caller passes, and a lookup leaves such a component on the row it found. The
 * desk checks report a block for the window to ask about, while the account and method rules stop
 * bad input by raising. The fill functions write into the current row but do not post it, so
 * saving stays with the caller.
 */
#include "treasury/CashDeskCards.h"

#include "accounting/dmLDG.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "masterdata/dmConta.h"
#include "shell/core/AccountCodes.h"
#include "treasury/CashDeskMasters.h"
#include "treasury/CashDeskPosting.h"
#include "treasury/dmCajas.h"
#include "treasury/dmCajasMovimientos.h"

namespace talvo {

TCashDeskBlock CheckDeskForMovement(
    TkvHayArqueosSinRegistrar &abiertos, TkvHayArqueosRegistrados &registrados, int empresa, const QString &caja)
{
    TCashDeskBlock block;
    QString arqueo;
    // An open count is tested first, so a desk that has one is reported as OpenCount even if it
    // has no registered count either.
    if (abiertos.Execute(empresa, caja, arqueo)) {
        block.kind = TCashDeskBlock::Kind::OpenCount;
        block.numero = arqueo;
        block.question = CashDeskOpenCountText(caja, arqueo);
    } else if (!caja.trimmed().isEmpty() && !registrados.Execute(empresa, caja)) {
        // A blank desk is not asked for its first count; without this test a movement whose desk
        // is not chosen yet would be blocked.
        block.kind = TCashDeskBlock::Kind::NoFirstCount;
        block.question = CashDeskNoFirstCountText(caja);
    }
    return block;
}

TCashDeskBlock CheckDeskForCount(TkvHayMovimientosSinRegistrar &movimientos, TkvHayArqueosSinRegistrar &abiertos,
    int empresa, const QString &caja, const QString &arqueo)
{
    TCashDeskBlock block;
    QString numero;
    int tipo = -1;
    // An open movement wins over an open count, and its kind is kept so that CashMovementCardClass
    // can name the card to open.
    if (movimientos.Execute(empresa, caja, numero, tipo)) {
        block.kind = TCashDeskBlock::Kind::OpenMovement;
        block.numero = numero;
        block.tipoMovimiento = tipo;
        block.question = CashCountOpenMovementText(caja, numero);
        return block;
    }
    // Goes in as the count being worked on, so that it does not block itself, and comes out as the
    // number of the other open count.
    QString otro = arqueo;
    if (abiertos.Execute(empresa, caja, otro)) {
        block.kind = TCashDeskBlock::Kind::OpenCount;
        block.numero = otro;
        block.question = CashCountOtherOpenCountText(caja, otro);
    }
    return block;
}

QString CashMovementCardClass(int tipoMovimiento)
{
    switch (tipoMovimiento) {
    case kMovimientoCobro:
        return QStringLiteral("TkvCX011");
    case kMovimientoPago:
        return QStringLiteral("TkvCX012");
    case kMovimientoProceso:
        return QStringLiteral("TkvCX013");
    default:
        return QString();
    }
}

void SetCashAccountText(dataset::Field &field, const QString &text)
{
    if (text.trimmed().isEmpty()) {
        field.Clear();
        return;
    }
    // Expansion comes before the sub-account test, so a shortened code is judged by its full form,
    // and that form is what gets stored.
    const QString code = ExpandAccountCode(text);
    if (!IsSubaccountCode(code))
        ConfirmFieldOrAbort(&field, QStringLiteral("Valor Incorrecto"), 2);
    field.setAsString(code);
}

void RequireLedgerAccount(TdcLDGCuentas &cuentas, dataset::Field &field, dataset::Field *second)
{
    const QString cuenta = field.AsString();
    if (cuenta.trimmed().isEmpty() || cuentas.SelectByPK(cuenta))
        return;
    // The message function looks the account up again and returns an empty text for one that
    // exists, so it is called only after the lookup above has failed.
    RaiseFieldError(&field, MissingLedgerAccountText(cuentas, cuenta), second);
}

QString CashDrawerPrinter(TdcCajas &cajas, const QString &caja)
{
    if (caja.trimmed().isEmpty() || !cajas.SelectByPK(caja))
        return QString();
    const QString printer = cajas.DispositivoCajon->AsString();
    // Both conditions are needed: with CajonActivo 1 and a blank DispositivoCajon the result is
    // still empty.
    return cajas.CajonActivo->AsInteger() == 1 && !printer.trimmed().isEmpty() ? printer : QString();
}

void FillMovementFromDesk(TdcCajasMovimientos &movimiento, TdcCajas &cajas)
{
    if (movimiento.Caja->AsString().trimmed().isEmpty()) {
        movimiento.CuentaCaja->Clear();
        movimiento.Centro->Clear();
        return;
    }
    // Copied as values rather than text, and without a lookup here: a component standing on
    // another desk would give the movement that desk's account.
    movimiento.CuentaCaja->setValue(cajas.CuentaCaja->Value());
    movimiento.Centro->setValue(cajas.Centro->Value());
}

void FillMovementFromOperation(TdcCajasMovimientos &movimiento, TdcCajasOperaciones &operaciones)
{
    const QString codigo = movimiento.CodOperacion->AsString();
    // A code that is not found is treated like a blank one. TipoOperacion is then set to income
    // instead of cleared, so the movement still has a usable sign.
    if (codigo.trimmed().isEmpty() || !operaciones.SelectByPK(codigo)) {
        movimiento.CuentaContrapartida->Clear();
        movimiento.DescripcionOperacion->Clear();
        movimiento.TipoOperacion->setAsInteger(kOperacionIngreso);
        movimiento.ImporteMaximo->Clear();
        return;
    }
    movimiento.CuentaContrapartida->setValue(operaciones.Cuenta->Value());
    movimiento.DescripcionOperacion->setValue(operaciones.Descripcion->Value());
    movimiento.TipoOperacion->setAsInteger(operaciones.Operacion->AsInteger());
    movimiento.ImporteMaximo->setValue(operaciones.ImporteMaximo->Value());
}

void FillLineFromMethod(TdcCajasMovimientosFormasPago &linea, TdcCajasFormasPago &formasPago, const QString &cuentaCaja)
{
    const QString codigo = linea.FormaPago->AsString();
    if (codigo.trimmed().isEmpty())
        return;
    // Raises before the line is touched, so an unknown method leaves the previous account in
    // place, as a blank one does above.
    formasPago.SelectByPKOrRaise(codigo);
    const QString cuenta = formasPago.Cuenta->AsString();
    linea.Cuenta->setAsString(cuenta.trimmed().isEmpty() ? cuentaCaja : cuenta);
}

void FollowCountQuantity(TdcCajasMovimientosCierreLineas &linea)
{
    // Overwrites whatever amount the line had: Valor 0.50 with Cant 7 gives 3.50.
    linea.Importe->setAsCurrency(linea.Valor->AsCurrency().mulRoundEven(linea.Cant->AsCurrency().toDouble()));
}

QString NextCashNumber(TdcContadores &contadores, int codigo, const QDate &fecha)
{
    QString numero;
    contadores.NextNumber(codigo, 0, fecha, false, QString::fromLatin1(kContadorCajaInicial), 0, numero);
    return numero;
}

QString FirstCashMethod(TdcCajasFormasPago &formasPago)
{
    // Replaces the selection of the component passed in, so a caller must not count on its earlier
    // row afterwards.
    formasPago.SelectWhere(QStringLiteral("Tipo"), 1, QString(), kFormaPagoEfectivo, QStringLiteral("="));
    return formasPago.IsEmpty() ? QString() : formasPago.Codigo->AsString();
}

QString CashCountMethodRefusal(TdcCajasFormasPago &formasPago, const QString &formaPago)
{
    if (formaPago.trimmed().isEmpty())
        return QString();
    // The kind is read only once the row is found; a missing method and one of another kind end in
    // the same refusal.
    if (formasPago.SelectByPK(formaPago) && formasPago.Tipo->AsInteger() == kFormaPagoEfectivo)
        return QString();
    return CashCountMethodText(formaPago);
}

} // namespace talvo
