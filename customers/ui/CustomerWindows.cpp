#include "customers/ui/CustomerWindows.h"

#include "customers/ui/kvPY010.h"
#include "customers/ui/kvVE010.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo::customers {

void RegisterCustomerWindows()
{
    // Finders and listings: TkvVE010, TkvPY010.
    {
        const auto menu = [](const char *code) {
            return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
        };
        RegisterModuleClass<TkvVE010>(QStringLiteral("TkvVE010"), menu("VE010"));
        RegisterModuleClass<TkvPY010>(QStringLiteral("TkvPY010"), menu("PY010"));
    }
}

} // namespace talvo::customers
