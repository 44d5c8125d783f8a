#include "sales/ui/SalesWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo::sales {

void RegisterSalesWindows()
{
}

} // namespace talvo::sales
