#include "stock/ui/StockWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "stock/ui/StockDocumentCards.h"
#include "stock/ui/StockLinesReports.h"
#include "stock/ui/TkvGN014P.h"
#include "stock/ui/kvPR030.h"

namespace talvo {

void RegisterStockWindows()
{
    const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};
    RegisterModuleClass<TkvGN014P>(QStringLiteral("TkvGN014P"), free);
    RegisterModuleClass<TkvPR030>(QStringLiteral("TkvPR030")); // catalogue PR030
    RegisterModuleClass<TkvPR310>(QStringLiteral("TkvPR310")); // catalogue PR310
    RegisterModuleClass<TkvPR335>(QStringLiteral("TkvPR335")); // catalogue PR335
    RegisterModuleClass<TkvPR336>(QStringLiteral("TkvPR336")); // catalogue PR336
    RegisterModuleClass<TkvPR374>(QStringLiteral("TkvPR374")); // catalogue PR374
    RegisterModuleClass<TkvPR002H>(QStringLiteral("TkvPR002H"), free);
    RegisterModuleClass<TkvPR002S>(QStringLiteral("TkvPR002S"), free);
    RegisterModuleClass<TkvPR374DrillDown>(QStringLiteral("TkvPR374DrillDown"), free);
}

} // namespace talvo
