#pragma once

#include <QString>

// The rules the cash-desk master windows apply to a row before it is saved.
namespace talvo {

class TdcCajas;
class TdcLDGCuentas;

// The refusal of a method's account for its kind; empty when it is right:
// cash and credit take none, every other kind needs one.
QString CashMethodAccountRuleText(int tipo, const QString &cuenta);
// The framework's missing-key text for an account absent from the chart;
// empty when the account is blank or exists.
QString MissingLedgerAccountText(TdcLDGCuentas &cuentas, const QString &cuenta);
// A desk's drawer is attached exactly when it names a printer.
void FollowDrawerDevice(TdcCajas &caja);

} // namespace talvo
