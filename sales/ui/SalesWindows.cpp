#include "sales/ui/SalesWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "sales/ui/kvVE392.h"
#include "sales/ui/kvVE403.h"
#include "sales/ui/kvVE404.h"
#include "sales/ui/kvVE405.h"
#include "sales/ui/kvVE412.h"

namespace talvo::sales {

void RegisterSalesWindows()
{
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };

    // Invoice roll-back, the invoice's VAT, commission and bill grids (opened
    // by whoever may find invoices) and delivery notes to history.
    {
        RegisterModuleClass<TkvVE412>(QStringLiteral("TkvVE412"), menu("VE412"));
        RegisterModuleClass<TkvVE412A>(QStringLiteral("TkvVE412A"), menu("VE412"));
        const TfwModuleAccessRule invoice = menu("VE401");
        RegisterModuleClass<TkvVE403>(QStringLiteral("TkvVE403"), invoice);
        RegisterModuleClass<TkvVE404>(QStringLiteral("TkvVE404"), invoice);
        RegisterModuleClass<TkvVE405>(QStringLiteral("TkvVE405"), invoice);
        RegisterModuleClass<TkvVE392>(QStringLiteral("TkvVE392"), menu("VE392"));
    }
}

} // namespace talvo::sales
