#include "customs/ui/CustomsArea.h"

#include "customs/ui/DepositReportWindows.h"
#include "customs/ui/kvPR601.h"
#include "customs/ui/kvPR601A.h"
#include "customs/ui/kvPR610.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo::customs {

void RegisterArea()
{
    // The deposit windows register here as they are built.
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    // The card (the reports' drill-down opens it too), its search, the two
    // reports; the invoicing values, labels and letters open from the card.
    RegisterModuleClass<TkvPR601>(QStringLiteral("TkvPR601"), menu("PR601;PR610;PR631"));
    RegisterModuleClass<TkvPR610>(QStringLiteral("TkvPR610"), menu("PR610;PR601"));
    RegisterModuleClass<TkvPR631>(QStringLiteral("TkvPR631"), menu("PR631"));
    RegisterModuleClass<TkvPR652>(QStringLiteral("TkvPR652"), menu("PR652"));
    RegisterModuleClass<TkvPR601A>(QStringLiteral("TkvPR601A"), menu("PR601"));
    RegisterModuleClass<TkvPR601E>(QStringLiteral("TkvPR601E"), menu("PR601"));
    RegisterModuleClass<TkvPR601C>(QStringLiteral("TkvPR601C"), menu("PR601"));
}

} // namespace talvo::customs
