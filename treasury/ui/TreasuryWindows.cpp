#include "treasury/ui/TreasuryWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo::treasury {

void RegisterTreasuryWindows()
{
}

} // namespace talvo::treasury
