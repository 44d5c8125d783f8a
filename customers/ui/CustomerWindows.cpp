#include "customers/ui/CustomerWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "customers/ui/kvVE002.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo::customers {

void RegisterCustomerWindows()
{
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};

    // The customer card and its model-customer dialog.
    RegisterModuleClass<TkvVE002>(QStringLiteral("TkvVE002"), menu("VE002"));
    RegisterModuleClass<TkvVE002M>(QStringLiteral("TkvVE002M"), free);
}

} // namespace talvo::customers
