#include "stock/ui/StockWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "stock/ui/TkvGN014P.h"
#include "stock/ui/TkvPR002F.h"
#include "stock/ui/TkvPR032.h"
#include "stock/ui/TkvPR901.h"

namespace talvo {

void RegisterStockWindows()
{
    const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};
    RegisterModuleClass<TkvGN014P>(QStringLiteral("TkvGN014P"), free);
    RegisterModuleClass<TkvPR002F>(QStringLiteral("TkvPR002F"), free);
    RegisterModuleClass<TkvPR032>(QStringLiteral("TkvPR032"), free);
    RegisterModuleClass<TkvPR032E>(QStringLiteral("TkvPR032E"), free);
    RegisterModuleClass<TkvPR032L>(QStringLiteral("TkvPR032L"), free);
    RegisterModuleClass<TkvPR032V>(QStringLiteral("TkvPR032V"), free);
    // Menu windows open under their menu code.
    RegisterModuleClass<TkvPR901>(
        QStringLiteral("TkvPR901"), {TfwModuleAccess::Catalogue, QStringLiteral("PR901"), {}});
}

} // namespace talvo
