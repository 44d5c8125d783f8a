#include "sales/ui/SalesWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "sales/ui/kvVE413.h"

namespace talvo::sales {

void RegisterSalesWindows()
{
    // Posting of sales invoices and its accounts.
    {
        RegisterModuleClass<TkvVE413>(
            QStringLiteral("TkvVE413"), TfwModuleAccessRule {TfwModuleAccess::Catalogue, QStringLiteral("VE413"), {}});
        RegisterModuleClass<TkvVE413B>(
            QStringLiteral("TkvVE413B"), TfwModuleAccessRule {TfwModuleAccess::Free, {}, {}});
    }
}

} // namespace talvo::sales
