#include "shell/admin/ui/AdminWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/admin/ui/TMenuAccess.h"
#include "shell/admin/ui/TkvGN085.h"

namespace talvo {

void RegisterAdministrationWindows()
{
    // Groups (a restricted catalogue entry) and the company access they open.
    RegisterModuleClass<TkvGN085>(QStringLiteral("TkvGN085"));
    RegisterModuleClass<TkvGN086>(
        QStringLiteral("TkvGN086"), {TfwModuleAccess::Catalogue, QStringLiteral("GN085"), {}});
    // The rights editor is part of the groups window (GN085): the same right.
    RegisterModuleClass<TMenuAccess>(
        QStringLiteral("TMenuAccess"), {TfwModuleAccess::Catalogue, QStringLiteral("GN085"), {}});
}

} // namespace talvo
