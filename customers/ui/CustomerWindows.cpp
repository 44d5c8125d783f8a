#include "customers/ui/CustomerWindows.h"

#include "customers/ui/kvPY010.h"
#include "customers/ui/kvVE002RGPD.h"
#include "customers/ui/kvVE010.h"
#include "customers/ui/kvVE020.h"
#include "customers/ui/kvVE021.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo::customers {

void RegisterCustomerWindows()
{
    // Finders and listings: TkvVE010, TkvPY010, TkvVE020, TkvVE021, TkvVE002RGPD.
    {
        const auto menu = [](const char *code) {
            return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
        };
        const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};
        RegisterModuleClass<TkvVE010>(QStringLiteral("TkvVE010"), menu("VE010"));
        RegisterModuleClass<TkvPY010>(QStringLiteral("TkvPY010"), menu("PY010"));
        RegisterModuleClass<TkvVE020>(QStringLiteral("TkvVE020"), menu("VE020"));
        RegisterModuleClass<TkvVE021>(QStringLiteral("TkvVE021"), menu("VE021"));
        RegisterModuleClass<TkvVE002RGPD>(QStringLiteral("TkvVE002RGPD"), free);
    }
}

} // namespace talvo::customers
