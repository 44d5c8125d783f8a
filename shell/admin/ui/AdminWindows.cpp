#include "shell/admin/ui/AdminWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/admin/ui/TkvGN907.h"

namespace talvo {

void RegisterAdministrationWindows()
{
    // Every administration window is added here, next to its access rule.
    RegisterModuleClass<TkvGN907>(QStringLiteral("TkvGN907")); // catalogue GN907
}

} // namespace talvo
