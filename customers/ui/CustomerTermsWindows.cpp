/*
 * Ties four window classes to the class names they are created by, giving each a catalogue access
 * rule under its own menu code, so a class, its name string and its code have to be changed
 * together.
 */
#include "customers/ui/CustomerTermsWindows.h"

#include "customers/ui/kvVE021E.h"
#include "customers/ui/kvVE022.h"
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
    RegisterModuleClass<TkvVE022>(QStringLiteral("TkvVE022"), menu("VE022"));
    RegisterModuleClass<TkvVE023>(QStringLiteral("TkvVE023"), menu("VE023"));
    RegisterModuleClass<TkvVE024>(QStringLiteral("TkvVE024"), menu("VE024"));
}

} // namespace talvo::customers
