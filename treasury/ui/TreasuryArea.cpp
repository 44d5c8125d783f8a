#include "treasury/ui/TreasuryArea.h"

#include "treasury/dmCajas.h"
#include "treasury/ui/TreasuryWindows.h"

namespace talvo::treasury {

void RegisterArea()
{
    RegisterTreasuryWindows();
    RegisterCashDeskCompanyCreation();
}

} // namespace talvo::treasury
