/*
 * Ties this group of windows into the program at start-up. Each class is registered under its
 * name, some with an access rule; two general-table windows get extra menu actions, and the
 * company window gets its function for choosing analytic groups. Nothing is shown here: the
 * windows behind the menu actions open only when an action is triggered.
 */
#include "masterdata/ui/CarrierCurrencyWarehouseWindows.h"

#include <QMenu>

#include "framework/forms/ui/fwModules.h"
#include "masterdata/WebShopParams.h"
#include "masterdata/ui/kvGN002T.h"
#include "masterdata/ui/kvGN012A.h"
#include "masterdata/ui/kvGN014.h"
#include "masterdata/ui/kvGN071.h"
#include "masterdata/ui/kvGeneralTables.h"
#include "masterdata/ui/kvLDG592F.h"
#include "shell/core/CompanyCreation.h"

namespace talvo {

namespace {

// Builds the rule that links a window to a catalogue code. Several windows may share one code, as
// TkvGN014I and TkvGN014A do with GN014.
TfwModuleAccessRule catalogue(const char *code)
{
    return {TfwModuleAccess::Catalogue, QString::fromLatin1(code), QString()};
}

const TfwModuleAccessRule kFree {TfwModuleAccess::Free, QString(), QString()};

} // namespace

void RegisterCarrierCurrencyWarehouseWindows()
{
    // The text must be kept equal to the class name by hand, as nothing here derives one from the
    // other.
    RegisterModuleClass<TkvGN002T>(QStringLiteral("TkvGN002T"), catalogue("GN002"));
    RegisterModuleClass<TkvGN002S>(QStringLiteral("TkvGN002S"), kFree); // the delivery notes' price picker
    RegisterModuleClass<TkvGN012A>(QStringLiteral("TkvGN012A"), catalogue("GN012"));
    RegisterModuleClass<TkvGN013>(QStringLiteral("TkvGN013"));
    RegisterModuleClass<TkvGN013A>(QStringLiteral("TkvGN013A"), catalogue("GN013"));
    RegisterModuleClass<TkvGN014>(QStringLiteral("TkvGN014"));
    RegisterModuleClass<TkvGN014B>(QStringLiteral("TkvGN014B"), kFree); // the warehouse picker of other windows
    RegisterModuleClass<TkvGN014I>(QStringLiteral("TkvGN014I"), catalogue("GN014"));
    RegisterModuleClass<TkvGN014A>(QStringLiteral("TkvGN014A"), catalogue("GN014"));
    RegisterModuleClass<TkvGN015>(QStringLiteral("TkvGN015"), kFree); // multi-warehouse fields
    RegisterModuleClass<TkvGN071>(QStringLiteral("TkvGN071"));
    RegisterModuleClass<TkvLDGGruposAnaliticos>(QStringLiteral("TkvLDGGruposAnaliticos"), kFree);
    RegisterModuleClass<TkvLDG592>(QStringLiteral("TkvLDG592"));

    // The inner lambda holds the window by reference and runs later, when the action is triggered,
    // so the action must not outlive the window.
    RegisterGeneralTableAddition(
        QStringLiteral("GN002"), QStringLiteral("CarrierCurrencyWarehouse"), [](TkvGeneralTable &w) {
            w.AddAction(QStringLiteral("&Tarifas"), w.ModuleMenu(), 0, -1, QStringLiteral("TarifasItem"), QString(),
                [&w](QAction *) { ShowCarrierTariffs(w); });
        });
    RegisterGeneralTableAddition(
        QStringLiteral("GN012"), QStringLiteral("CarrierCurrencyWarehouse"), [](TkvGeneralTable &w) {
            QMenu *menu = w.AddMenu(QStringLiteral("Monedas"), QStringLiteral("MonedasItem"));
            w.AddAction(QStringLiteral("Fracciones"), menu, 0, -1, QStringLiteral("FraccionesItem"), QString(),
                [&w](QAction *) { ShowCurrencyFractions(w); });
        });

    // A plain function pointer in a shared slot: a later assignment would replace this one.
    CompanyWindowSlots().chooseAnalyticGroups = &ChooseAnalyticGroups;
    RegisterWebShopSettingsPublisher();
}

} // namespace talvo
