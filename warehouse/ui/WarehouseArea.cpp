#include "warehouse/ui/WarehouseArea.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "warehouse/ui/kvPR910.h"
#include "warehouse/ui/kvPR910L.h"

namespace talvo::warehouse {

void RegisterArea()
{
    // The parameter window under its menu entry; the run window opens from it.
    RegisterModuleClass<TkvPR910>(
        QStringLiteral("TkvPR910"), TfwModuleAccessRule {TfwModuleAccess::Catalogue, QStringLiteral("PR910"), {}});
    RegisterModuleClass<TkvPR910L>(QLatin1String(RunWindowClass), TfwModuleAccessRule {TfwModuleAccess::Free, {}, {}});
}

} // namespace talvo::warehouse
