#include "customs/ui/CustomsArea.h"

#include "customers/CRMActivityLists.h"
#include "customs/dmGDA.h"
#include "customs/ui/DepositReportWindows.h"
#include "customs/ui/GdaPrintWindows.h"
#include "customs/ui/kvGD031M.h"
#include "customs/ui/kvPR601.h"
#include "customs/ui/kvPR601A.h"
#include "customs/ui/kvPR610.h"
#include "customs/ui/kvGD010.h"
#include "customs/ui/kvGD031.h"
#include "customs/ui/kvGD031I.h"
#include "customs/ui/kvGD041.h"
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
    // The container deposit: the masters with their cards and the lines grid,
    // the container file with its search, movements and stock per product.
    RegisterModuleClass<TkvGD010>(QStringLiteral("TkvGD010"), menu("GD010;GD031"));
    RegisterModuleClass<TkvGD011>(QStringLiteral("TkvGD011"), menu("GD010"));
    RegisterModuleClass<TkvGD020>(QStringLiteral("TkvGD020"), menu("GD020;GD031"));
    RegisterModuleClass<TkvGD021>(QStringLiteral("TkvGD021"), menu("GD020"));
    RegisterModuleClass<TkvGD021L>(QStringLiteral("TkvGD021L"), menu("GD020"));
    RegisterModuleClass<TkvGD012>(QStringLiteral("TkvGD012"), menu("GD012;GD031"));
    RegisterModuleClass<TkvGD031>(QStringLiteral("TkvGD031"), menu("GD031;GD030"));
    RegisterModuleClass<TkvGD030>(QStringLiteral("TkvGD030"), menu("GD030;GD031"));
    RegisterModuleClass<TkvGD031M>(QStringLiteral("TkvGD031M"), menu("GD031"));
    RegisterModuleClass<TkvGD031S>(QStringLiteral("TkvGD031S"), menu("GD031"));
    // The container's inspections, irregularities and billing lines.
    RegisterModuleClass<TkvGD031I>(QStringLiteral("TkvGD031I"), menu("GD031"));
    RegisterModuleClass<TkvGD031N>(QStringLiteral("TkvGD031N"), menu("GD031"));
    RegisterModuleClass<TkvGD031F>(QStringLiteral("TkvGD031F"), menu("GD031"));
    // The storage invoicing with its settings and the notes of a run.
    RegisterModuleClass<TkvGD041>(QStringLiteral("TkvGD041"), menu("GD041"));
    RegisterModuleClass<TkvGD041P>(QStringLiteral("TkvGD041P"), menu("GD041"));
    RegisterModuleClass<TkvGD041A>(QStringLiteral("TkvGD041A"), menu("GD041;GD031"));
    // The container's CRM activities work on a container component.
    RegisterCRMListMaster(QStringLiteral("TdcGDAContenedores"),
        [](QObject *owner, TfwConnection *connection, const TfwContext &context) -> TfwDataComponent * {
            return TfwDataComponent::Create<TdcGDAContenedores>(
                owner, QStringLiteral("GDAContenedores"), connection, context);
        });
    // The container listings; the statement opens from the inventory, the
    // movement prints and labels from the movement windows.
    RegisterModuleClass<TkvGD034>(QStringLiteral("TkvGD034"), menu("GD034"));
    RegisterModuleClass<TkvGD037>(QStringLiteral("TkvGD037"), menu("GD037"));
    RegisterModuleClass<TkvGD038>(QStringLiteral("TkvGD038"), menu("GD038"));
    const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};
    RegisterModuleClass<TkvGD037S>(QStringLiteral("TkvGD037S"), free);
    RegisterModuleClass<TkvGD031IE>(QStringLiteral("TkvGD031IE"), free);
    RegisterModuleClass<TkvGD031MEI>(QStringLiteral("TkvGD031MEI"), free);
    RegisterModuleClass<TkvGD031MSI>(QStringLiteral("TkvGD031MSI"), free);
    RegisterModuleClass<TkvGD031MSSI>(QStringLiteral("TkvGD031MSSI"), free);
    RegisterModuleClass<TkvGD031MSIA>(QStringLiteral("TkvGD031MSIA"), free);
    RegisterModuleClass<TkvGD031MSRI>(QStringLiteral("TkvGD031MSRI"), free);
    RegisterModuleClass<TkvGD031MSRSI>(QStringLiteral("TkvGD031MSRSI"), free);
    RegisterModuleClass<TkvGD031MERI>(QStringLiteral("TkvGD031MERI"), free);
    RegisterModuleClass<TkvGD031MERSI>(QStringLiteral("TkvGD031MERSI"), free);
    RegisterModuleClass<TkvGD031MTI>(QStringLiteral("TkvGD031MTI"), free);
    // The movement windows open from the container's movements grid.
    RegisterModuleClass<TkvGD031ME>(QStringLiteral("TkvGD031ME"), menu("GD031"));
    RegisterModuleClass<TkvGD031MS>(QStringLiteral("TkvGD031MS"), menu("GD031"));
    RegisterModuleClass<TkvGD031MSR>(QStringLiteral("TkvGD031MSR"), menu("GD031"));
    RegisterModuleClass<TkvGD031MER>(QStringLiteral("TkvGD031MER"), menu("GD031"));
    RegisterModuleClass<TkvGD031MT>(QStringLiteral("TkvGD031MT"), menu("GD031"));
}

} // namespace talvo::customs
