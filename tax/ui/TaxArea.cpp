#include "tax/ui/TaxArea.h"

#include "tax/TaxBookServices.h"
#include "tax/TaxParameters.h"
#include "tax/ui/TaxWindows.h"

namespace talvo::tax {

void RegisterArea()
{
    RegisterTaxParameters();
    InstallTaxBookServices();
    RegisterTaxWindows();
}

} // namespace talvo::tax
