#include "purchases/ui/PurchasesArea.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "purchases/ui/kvPV102B.h"
#include "purchases/ui/kvPV202B.h"

namespace talvo::purchases {

void RegisterArea()
{
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    // The print options the quote and order cards open.
    RegisterModuleClass<TkvPV102B>(QStringLiteral("TkvPV102B"), menu("PV102"));
    RegisterModuleClass<TkvPV202B>(QStringLiteral("TkvPV202B"), menu("PV202"));
}

} // namespace talvo::purchases
