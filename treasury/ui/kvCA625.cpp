/*
 * Installs one statistic report for both windows, with 0 for receivables and 1 for payables;
 * Statistic() can cast the report because both install the same class.
 */
#include "treasury/ui/kvCA625.h"

#include "framework/data/fwContext.h"
#include "treasury/kvCA625.h"

namespace talvo::treasury {

TqrEstadistica *TkvCA625::Statistic() const
{
    return static_cast<TqrEstadistica *>(Report());
}

void TkvCA625::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Riesgo en Cobros"));
    SetReport(new TqrEstadistica(0, SessionContext(), nullptr, this));
}

void TkvCA425::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Previsión de Pagos"));
    SetReport(new TqrEstadistica(1, SessionContext(), nullptr, this));
}

} // namespace talvo::treasury
