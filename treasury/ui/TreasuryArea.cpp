#include "treasury/ui/TreasuryArea.h"

#include "treasury/ui/TreasuryWindows.h"

namespace talvo::treasury {

void RegisterArea()
{
    RegisterTreasuryWindows();
}

} // namespace talvo::treasury
