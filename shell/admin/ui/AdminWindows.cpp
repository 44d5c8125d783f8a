#include "shell/admin/ui/AdminWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/admin/ui/TMenuAccess.h"
#include "shell/admin/ui/TkvGN081.h"
#include "shell/admin/ui/TkvGN085.h"

namespace talvo {

void RegisterAdministrationWindows()
{
    // Users: the list is a restricted catalogue entry; its dialog shares its
    // right. The plain grid has no entry: administrators only.
    RegisterModuleClass<TkvGN081>(QStringLiteral("TkvGN081"));
    RegisterModuleClass<TkvGN081A>(
        QStringLiteral("TkvGN081A"), {TfwModuleAccess::Catalogue, QStringLiteral("GN081"), {}});
    RegisterModuleClass<TkvGN080>(QStringLiteral("TkvGN080"));
    // Groups (a restricted catalogue entry) and the company access they open.
    RegisterModuleClass<TkvGN085>(QStringLiteral("TkvGN085"));
    RegisterModuleClass<TkvGN086>(
        QStringLiteral("TkvGN086"), {TfwModuleAccess::Catalogue, QStringLiteral("GN085"), {}});
    // The rights editor is part of the groups window (GN085): the same right.
    RegisterModuleClass<TMenuAccess>(
        QStringLiteral("TMenuAccess"), {TfwModuleAccess::Catalogue, QStringLiteral("GN085"), {}});
}

} // namespace talvo
