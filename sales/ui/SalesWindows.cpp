#include "sales/ui/SalesWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "sales/ui/SalesFinders.h"
#include "sales/ui/kvPR002P.h"
#include "sales/ui/kvVE002E.h"
#include "sales/ui/kvVE302K.h"
#include "sales/ui/kvVE413.h"

namespace talvo::sales {

void RegisterSalesWindows()
{
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};

    // Finders under their menu codes; the customer statistics, the price
    // history and the pending-to-serve detail, opened from other windows.
    RegisterModuleClass<TkvVE101>(QStringLiteral("TkvVE101"), menu("VE101"));
    RegisterModuleClass<TkvVE201>(QStringLiteral("TkvVE201"), menu("VE201"));
    RegisterModuleClass<TkvVE301>(QStringLiteral("TkvVE301"), menu("VE301"));
    RegisterModuleClass<TkvVE401>(QStringLiteral("TkvVE401"), menu("VE401"));
    RegisterModuleClass<TkvVE002E>(QStringLiteral("TkvVE002E"), free);
    RegisterModuleClass<TkvVE302K>(QStringLiteral("TkvVE302K"), free);
    RegisterModuleClass<TkvPR002P>(QStringLiteral("TkvPR002P"), free);

    // Posting of sales invoices and its accounts.
    RegisterModuleClass<TkvVE413>(QStringLiteral("TkvVE413"), menu("VE413"));
    RegisterModuleClass<TkvVE413B>(QStringLiteral("TkvVE413B"), free);
}

} // namespace talvo::sales
