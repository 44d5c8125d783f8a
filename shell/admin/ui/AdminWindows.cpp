#include "shell/admin/ui/AdminWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo {

void RegisterAdministrationWindows()
{
    // Every administration window is added here, next to its access rule.
}

} // namespace talvo
