#include "shell/admin/ui/AdminWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/admin/ui/TMenuAccess.h"

namespace talvo {

void RegisterAdministrationWindows()
{
    // The rights editor is part of the groups window (GN085): the same right.
    RegisterModuleClass<TMenuAccess>(
        QStringLiteral("TMenuAccess"), {TfwModuleAccess::Catalogue, QStringLiteral("GN085"), {}});
}

} // namespace talvo
