#include "tax/ui/TaxArea.h"

#include "tax/TaxBookServices.h"
#include "tax/ui/TaxWindows.h"

namespace talvo::tax {

void RegisterArea()
{
    InstallTaxBookServices();
    RegisterTaxWindows();
}

} // namespace talvo::tax
