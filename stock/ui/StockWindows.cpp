/*
 * Ties each stock window class to the name it is opened by and to an access rule. Two rules are
 * used: one shared free rule, and one built per window from its menu code by a small lambda. The
 * names are plain strings that openers repeat, such as the page names in TkvPR032, so renaming one
 * here means changing its openers as well.
 */
#include "stock/ui/StockWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "stock/ui/StockDocumentCards.h"
#include "stock/ui/StockLinesReports.h"
#include "stock/ui/TkvGN014P.h"
#include "stock/ui/TkvPR002F.h"
#include "stock/ui/TkvPR032.h"
#include "stock/ui/TkvPR901.h"
#include "stock/ui/kvPR030.h"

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
    RegisterModuleClass<TkvPR002H>(QStringLiteral("TkvPR002H"), free);
    RegisterModuleClass<TkvPR002S>(QStringLiteral("TkvPR002S"), free);
    // The drill-down class adds no behaviour to TkvPR374, but its own name lets the same inventory
    // window open as free here while TkvPR374 itself goes under PR374.
    RegisterModuleClass<TkvPR374DrillDown>(QStringLiteral("TkvPR374DrillDown"), free);
    // Menu windows open under their menu code.
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    RegisterModuleClass<TkvPR901>(QStringLiteral("TkvPR901"), menu("PR901"));
    RegisterModuleClass<TkvPR030>(QStringLiteral("TkvPR030"), menu("PR030"));
    RegisterModuleClass<TkvPR310>(QStringLiteral("TkvPR310"), menu("PR310"));
    RegisterModuleClass<TkvPR320>(QStringLiteral("TkvPR320"), menu("PR320"));
    RegisterModuleClass<TkvPR335>(QStringLiteral("TkvPR335"), menu("PR335"));
    RegisterModuleClass<TkvPR336>(QStringLiteral("TkvPR336"), menu("PR336"));
    RegisterModuleClass<TkvPR374>(QStringLiteral("TkvPR374"), menu("PR374"));
}

} // namespace talvo
