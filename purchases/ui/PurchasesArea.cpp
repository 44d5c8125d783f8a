#include "purchases/ui/PurchasesArea.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "purchases/ui/kvPV015.h"

namespace talvo::purchases {

void RegisterArea()
{
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    RegisterModuleClass<TkvPV015>(QStringLiteral("TkvPV015"), menu("PV015"));
}

} // namespace talvo::purchases
