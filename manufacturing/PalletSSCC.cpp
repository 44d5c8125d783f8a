/*
 * Takes the next SSCC from the counter and records its number and day in the caller's
 * THeldSSCCNumber. The caller then ends the holding with KeepSSCCNumber or GiveBackSSCCNumber.
 */
#include "manufacturing/PalletSSCC.h"

#include "masterdata/dmConta.h"
#include "sales/DeliveryNotePackaging.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::manufacturing {

QString BuildSSCC(TdcContadores &counters, int company, int extension, const QDate &today, THeldSSCCNumber &held)
{
    const QString manufacturer
        = GetCompanyParameter(counters.Connection(), company, QStringLiteral("NumeroEANFabricante"));
    QString number;
    const QString sscc = sales::NextSSCC(counters, manufacturer, today, company, extension, number);
    // An exception from NextSSCC skips these lines and leaves the earlier holding unchanged.
    held.Number = number;
    held.Day = today;
    return sscc;
}

void KeepSSCCNumber(THeldSSCCNumber &held)
{
    held = THeldSSCCNumber {};
}

bool GiveBackSSCCNumber(TdcContadores &counters, int company, THeldSSCCNumber &held)
{
    if (!held.IsHeld())
        return false;
    // Cleared before the counter is called, so a repeated call returns false and cannot undo
    // twice.
    const THeldSSCCNumber taken = held;
    held = THeldSSCCNumber {};
    return counters.UndoLastNumber(sales::kCounterSSCC, 0, taken.Day, taken.Number, company);
}

} // namespace talvo::manufacturing
