/*
 * Checks account rules for the cash masters and returns the refusal as text, where an empty string
 * means the row passes; only the drawer rule changes the row.
 */
#include "treasury/CashDeskMasters.h"

#include "accounting/dmLDG.h"
#include "framework/data/fwExceptions.h"
#include "treasury/dmCajas.h"

namespace talvo {

QString CashMethodAccountRuleText(int tipo, const QString &cuenta)
{
    const bool none = cuenta.trimmed().isEmpty();
    if (tipo == kFormaPagoEfectivo || tipo == kFormaPagoCredito)
        return none
            ? QString()
            : QStringLiteral("Las formas de pago tipo \"Efectivo\" o \"Credito\" no pueden tener ninguna cuenta "
                             "asignada. Borre la cuenta");
    return none ? QStringLiteral("Debe asignar una Cuenta Contable") : QString();
}

QString MissingLedgerAccountText(TdcLDGCuentas &cuentas, const QString &cuenta)
{
    if (cuenta.trimmed().isEmpty() || cuentas.SelectByPK(cuenta))
        return QString();
    // Borrows the text of the framework's exception without throwing it, so a window can show it
    // and RequireLedgerAccount can raise it on a field.
    return EfwDCRecordNotFound::forKey({cuenta}, cuentas.GetCaption()).message();
}

void FollowDrawerDevice(TdcCajas &caja)
{
    caja.CajonActivo->setAsInteger(caja.DispositivoCajon->AsString().trimmed().isEmpty() ? 0 : 1);
}

} // namespace talvo
