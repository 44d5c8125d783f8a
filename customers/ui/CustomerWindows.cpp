#include "customers/ui/CustomerWindows.h"

#include "customers/ui/kvVE004.h"
#include "customers/ui/kvVE004B.h"
#include "customers/ui/kvVE005.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo::customers {

void RegisterCustomerWindows()
{
    // Bank accounts, mandate letters and ship-to addresses: opened from the
    // customer card; the address search is the picker of the documents.
    const TfwModuleAccessRule card {TfwModuleAccess::Catalogue, QStringLiteral("VE002"), QString()};
    RegisterModuleClass<TkvVE005>(QStringLiteral("TkvVE005"), card);
    RegisterModuleClass<TkvVE005SEPA_Directo>(QStringLiteral("TkvVE005SEPA_Directo"), card);
    RegisterModuleClass<TkvVE005SEPA_B2B>(QStringLiteral("TkvVE005SEPA_B2B"), card);
    RegisterModuleClass<TkvVE004>(QStringLiteral("TkvVE004"), card);
    RegisterModuleClass<TkvVE004B>(QStringLiteral("TkvVE004B"), {TfwModuleAccess::Free, QString(), QString()});
}

} // namespace talvo::customers
