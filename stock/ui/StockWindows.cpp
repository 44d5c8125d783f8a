#include "stock/ui/StockWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "stock/ui/TkvGN014P.h"

namespace talvo {

void RegisterStockWindows()
{
    const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};
    RegisterModuleClass<TkvGN014P>(QStringLiteral("TkvGN014P"), free);
}

} // namespace talvo
