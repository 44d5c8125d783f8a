#include "pos/ui/PosArea.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "pos/ui/kvOv010.h"

namespace talvo::pos {

void RegisterArea()
{
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};

    // The touch-button templates; the sale window opens the groups and the
    // groups the buttons.
    RegisterModuleClass<TkvOv010>(QStringLiteral("TkvOv010"), menu("OV010"));
    RegisterModuleClass<TkvOv010G>(QStringLiteral("TkvOv010G"), free);
    RegisterModuleClass<TkvOv010GB>(QStringLiteral("TkvOv010GB"), free);
}

} // namespace talvo::pos
