#include "customers/ui/CustomerWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo::customers {

void RegisterCustomerWindows()
{
}

} // namespace talvo::customers
