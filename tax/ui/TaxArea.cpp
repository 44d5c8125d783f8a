/*
 * Starts the tax area in a fixed order: parameters first, then book services, then windows.
 */
#include "tax/ui/TaxArea.h"

#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "tax/TaxBookServices.h"
#include "tax/TaxParameters.h"
#include "tax/ui/TaxWindows.h"

namespace talvo::tax {

void RegisterArea()
{
    RegisterTaxParameters();
    InstallTaxBookServices(WindowAsk());
    RegisterTaxWindows();
}

} // namespace talvo::tax
