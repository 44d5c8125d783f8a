#include "purchases/ui/PurchasesArea.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "purchases/ui/kvPV015.h"
#include "purchases/ui/kvPV402C.h"

namespace talvo::purchases {

void RegisterArea()
{
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};
    RegisterModuleClass<TkvPV015>(QStringLiteral("TkvPV015"), menu("PV015"));
    // The posting dialogs of a purchase invoice, opened by its card.
    RegisterModuleClass<TkvPV402C>(QStringLiteral("TkvPV402C"), free);
    RegisterModuleClass<TkvPV402D>(QStringLiteral("TkvPV402D"), free);
}

} // namespace talvo::purchases
