/*
 * Wraps the account check report in a lines-report window and gives the report the window's way of
 * asking before installing it.
 */
#include "treasury/ui/kvCA426.h"

#include "framework/data/fwContext.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "treasury/kvCA426.h"

namespace talvo::treasury {

void TkvCA426::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Cuadre Cartera con Cuentas"));
    auto *report = new TqrCACuadre(SessionContext(), nullptr, this);
    report->Ask = WindowAsk();
    SetReport(report);
}

} // namespace talvo::treasury
