#include "customers/ui/CustomerTermsWindows.h"

#include "customers/ui/kvVE021E.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo::customers {

void RegisterCustomerTermsWindows()
{
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    // The customer card opens the quick label with the customer's code.
    RegisterModuleClass<TkvVE021E>(QStringLiteral("TkvVE021E"), menu("VE021E"));
}

} // namespace talvo::customers
