#include "manufacturing/ui/ManufacturingArea.h"

#include <QMenu>

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwModules.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/dmProduccionMaquinas.h"
#include "manufacturing/ui/OrderDialogs.h"
#include "manufacturing/ui/ReplenishmentWindows.h"
#include "manufacturing/ui/kvPR511.h"
#include "manufacturing/ui/kvPR550.h"
#include "manufacturing/ui/kvPR550DC.h"
#include "manufacturing/ui/kvPR550C.h"
#include "manufacturing/ui/kvPR550E.h"
#include "manufacturing/ui/kvPR550I.h"
#include "manufacturing/ui/kvPR550M.h"
#include "manufacturing/ui/kvPR551.h"
#include "manufacturing/ui/kvPR551O.h"
#include "manufacturing/ui/kvPR552.h"
#include "manufacturing/ui/kvPR552L.h"
#include "manufacturing/ui/kvPR552LD.h"
#include "manufacturing/ui/kvPR580.h"
#include "manufacturing/ui/kvPR581DD.h"
#include "manufacturing/ui/kvPR585.h"
#include "manufacturing/ui/kvPR590.h"
#include "manufacturing/ui/kvPR591.h"
#include "manufacturing/ui/kvPR570.h"
#include "manufacturing/ui/kvPR576.h"
#include "manufacturing/ui/kvPR576B.h"
#include "manufacturing/ui/kvPR576I.h"
#include "manufacturing/ui/kvPR576L.h"
#include "manufacturing/ui/kvPR338.h"
#include "manufacturing/ui/kvPR553.h"
#include "manufacturing/ui/kvPR553I.h"
#include "manufacturing/ui/kvPR553EX.h"
#include "manufacturing/ui/kvPR550ET.h"
#include "manufacturing/ui/kvPR554.h"
#include "manufacturing/ui/ProductionReportWindows.h"

namespace talvo::manufacturing {

void RegisterArea()
{
    // The suggestion lists of the order tables' free texts.
    RegisterLookUpListClass(QStringLiteral("TluDescripcionCab"), &TluDescripcionCab::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluLibreTexto1Cab"), &TluLibreTexto1Cab::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluLibreTexto2Cab"), &TluLibreTexto2Cab::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluLibreClave1Cab"), &TluLibreClave1Cab::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluLibreClave2Cab"), &TluLibreClave2Cab::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluIncidencias"), &TluIncidencias::staticMetaObject);
    // Sections and the machine-planning masters.
    RegisterLookUpListClass(QStringLiteral("TluSecciones"), &TluSecciones::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluProduccionMaquinas"), &TluProduccionMaquinas::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluProduccionIncidencias"), &TluProduccionIncidencias::staticMetaObject);

    // The order finders: the menu's, and the launched orders' the shop floor
    // picks from (whoever may find or enter orders).
    RegisterModuleClass<TkvPR511>(
        QStringLiteral("TkvPR511"), {TfwModuleAccess::Catalogue, QStringLiteral("PR511"), {}});
    RegisterModuleClass<TkvPR511D>(
        QStringLiteral("TkvPR511D"), {TfwModuleAccess::Catalogue, QStringLiteral("PR511;PR550"), {}});
    // The order card, and the order's components it opens.
    RegisterModuleClass<TkvPR550>(
        QStringLiteral("TkvPR550"), {TfwModuleAccess::Catalogue, QStringLiteral("PR550"), {}});
    RegisterModuleClass<TkvPR550DC>(
        QStringLiteral("TkvPR550DC"), {TfwModuleAccess::Catalogue, QStringLiteral("PR550"), {}});
    // The order's consumption and output grids, embedded in the order windows.
    RegisterModuleClass<TkvPR550C>(QStringLiteral("TkvPR550C"),
        TfwModuleAccessRule {TfwModuleAccess::Catalogue, QStringLiteral("PR550;PR551;PR551E"), {}});
    RegisterModuleClass<TkvPR550E>(QStringLiteral("TkvPR550E"),
        TfwModuleAccessRule {TfwModuleAccess::Catalogue, QStringLiteral("PR550;PR554"), {}});
    // Orders from a sales order line and by duplication, the consumption
    // transfer, and purchase orders for a missing component.
    RegisterModuleClass<TkvVE202OP>(
        QStringLiteral("TkvVE202OP"), {TfwModuleAccess::Catalogue, QStringLiteral("VE202;PR550"), {}});
    RegisterModuleClass<TkvPR550D>(
        QStringLiteral("TkvPR550D"), {TfwModuleAccess::Catalogue, QStringLiteral("PR550"), {}});
    RegisterModuleClass<TkvPR550T>(
        QStringLiteral("TkvPR550T"), {TfwModuleAccess::Catalogue, QStringLiteral("PR550"), {}});
    RegisterModuleClass<TkvPR516PC>(QStringLiteral("TkvPR516PC"),
        TfwModuleAccessRule {TfwModuleAccess::Catalogue, QStringLiteral("PR550;PR551;PR551E"), {}});
    RegisterModuleClass<TkvPR516Lista>(
        QStringLiteral("TkvPR516Lista"), TfwModuleAccessRule {TfwModuleAccess::Free, {}, {}});

    // The order's incidences, hours and time punches, opened from the card.
    RegisterModuleClass<TkvPR550I>(
        QStringLiteral("TkvPR550I"), {TfwModuleAccess::Catalogue, QStringLiteral("PR550"), {}});
    RegisterModuleClass<TkvPR550H>(
        QStringLiteral("TkvPR550H"), {TfwModuleAccess::Catalogue, QStringLiteral("PR550"), {}});
    RegisterModuleClass<TkvPR550M>(
        QStringLiteral("TkvPR550M"), {TfwModuleAccess::Catalogue, QStringLiteral("PR550"), {}});
    // The shop-floor stations: preparation (one class, two stations, each
    // with its own layout and settings) and processing, with their options.
    RegisterModuleClass<TkvPR551>(
        QStringLiteral("TkvPR551"), {TfwModuleAccess::Catalogue, QStringLiteral("PR551"), {}});
    RegisterModuleClass<TkvPR551>(
        QStringLiteral("TkvPR551E"), {TfwModuleAccess::Catalogue, QStringLiteral("PR551E"), {}});
    RegisterModuleClass<TkvPR551O>(
        QStringLiteral("TkvPR551O"), {TfwModuleAccess::Catalogue, QStringLiteral("PR551;PR551E;PR552"), {}});
    RegisterModuleClass<TkvPR552>(
        QStringLiteral("TkvPR552"), {TfwModuleAccess::Catalogue, QStringLiteral("PR552"), {}});
    RegisterModuleClass<TkvPR552L>(
        QStringLiteral("TkvPR552L"), {TfwModuleAccess::Catalogue, QStringLiteral("PR552"), {}});
    RegisterModuleClass<TkvPR552LD>(
        QStringLiteral("TkvPR552LD"), {TfwModuleAccess::Catalogue, QStringLiteral("PR552"), {}});
    RegisterModuleClass<TkvPR552LDC>(
        QStringLiteral("TkvPR552LDC"), {TfwModuleAccess::Catalogue, QStringLiteral("PR552"), {}});
    // Supply orders: the card with its links and history, and the finders
    // (the one joined with the links serves the production order card).
    RegisterModuleClass<TkvPR590>(
        QStringLiteral("TkvPR590"), {TfwModuleAccess::Catalogue, QStringLiteral("PR590"), {}});
    RegisterModuleClass<TkvPR590L>(
        QStringLiteral("TkvPR590L"), {TfwModuleAccess::Catalogue, QStringLiteral("PR590"), {}});
    RegisterModuleClass<TkvPR590H>(
        QStringLiteral("TkvPR590H"), {TfwModuleAccess::Catalogue, QStringLiteral("PR590"), {}});
    RegisterModuleClass<TkvPR591>(
        QStringLiteral("TkvPR591"), {TfwModuleAccess::Catalogue, QStringLiteral("PR591;PR590"), {}});
    RegisterModuleClass<TkvPR591A>(
        QStringLiteral("TkvPR591A"), {TfwModuleAccess::Catalogue, QStringLiteral("PR591;PR550"), {}});
    // The production order lists of the stock screens and the calendar.
    const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};
    RegisterModuleClass<TkvPR581DD>(QStringLiteral("TkvPR581DD"), free);
    RegisterModuleClass<TkvPR582DD>(QStringLiteral("TkvPR582DD"), free);
    // The production planning calendar.
    RegisterModuleClass<TkvPR585>(
        QStringLiteral("TkvPR585"), {TfwModuleAccess::Catalogue, QStringLiteral("PR585;PR590"), {}});
    // Machine planning: the masters, the plan card with its lines grid and
    // the windows it opens.
    RegisterModuleClass<TkvPR570>(
        QStringLiteral("TkvPR570"), {TfwModuleAccess::Catalogue, QStringLiteral("PR570"), {}});
    RegisterModuleClass<TkvPR571>(
        QStringLiteral("TkvPR571"), {TfwModuleAccess::Catalogue, QStringLiteral("PR571"), {}});
    RegisterModuleClass<TkvPR575>(
        QStringLiteral("TkvPR575"), {TfwModuleAccess::Catalogue, QStringLiteral("PR575"), {}});
    RegisterModuleClass<TkvPR575B>(
        QStringLiteral("TkvPR575B"), {TfwModuleAccess::Catalogue, QStringLiteral("PR575;PR576"), {}});
    RegisterModuleClass<TkvPR576>(
        QStringLiteral("TkvPR576"), {TfwModuleAccess::Catalogue, QStringLiteral("PR576"), {}});
    RegisterModuleClass<TkvPR576L>(
        QStringLiteral("TkvPR576L"), {TfwModuleAccess::Catalogue, QStringLiteral("PR576"), {}});
    RegisterModuleClass<TkvPR576LI>(
        QStringLiteral("TkvPR576LI"), {TfwModuleAccess::Catalogue, QStringLiteral("PR576"), {}});
    RegisterModuleClass<TkvPR576OP>(
        QStringLiteral("TkvPR576OP"), {TfwModuleAccess::Catalogue, QStringLiteral("PR576"), {}});
    RegisterModuleClass<TkvPR576B>(
        QStringLiteral("TkvPR576B"), {TfwModuleAccess::Catalogue, QStringLiteral("PR576"), {}});
    RegisterModuleClass<TkvPR576I>(
        QStringLiteral("TkvPR576I"), {TfwModuleAccess::Catalogue, QStringLiteral("PR576"), {}});
    // Orders from a sales order line and by duplication, the consumption
    // transfer, and purchase orders for a missing component.
    RegisterModuleClass<TkvVE202OP>(
        QStringLiteral("TkvVE202OP"), {TfwModuleAccess::Catalogue, QStringLiteral("VE202;PR550"), {}});
    RegisterModuleClass<TkvPR550D>(
        QStringLiteral("TkvPR550D"), {TfwModuleAccess::Catalogue, QStringLiteral("PR550"), {}});
    RegisterModuleClass<TkvPR550T>(
        QStringLiteral("TkvPR550T"), {TfwModuleAccess::Catalogue, QStringLiteral("PR550"), {}});
    RegisterModuleClass<TkvPR516PC>(QStringLiteral("TkvPR516PC"),
        TfwModuleAccessRule {TfwModuleAccess::Catalogue, QStringLiteral("PR550;PR551;PR551E"), {}});
    RegisterModuleClass<TkvPR516Lista>(
        QStringLiteral("TkvPR516Lista"), TfwModuleAccessRule {TfwModuleAccess::Free, {}, {}});
    // The pallets of an output line and their label and list windows.
    RegisterModuleClass<TkvPR553>(QStringLiteral("TkvPR553"),
        TfwModuleAccessRule {TfwModuleAccess::Catalogue, QStringLiteral("PR550;PR554"), {}});
    RegisterModuleClass<TkvPR553I>(QStringLiteral("TkvPR553I"),
        TfwModuleAccessRule {TfwModuleAccess::Catalogue, QStringLiteral("PR550;PR554;PR338"), {}});
    RegisterModuleClass<TkvPR553IL>(QStringLiteral("TkvPR553IL"),
        TfwModuleAccessRule {TfwModuleAccess::Catalogue, QStringLiteral("PR550;PR554"), {}});
    // The pallets window's spreadsheet and transfer dialogs.
    RegisterModuleClass<TkvPR553EX>(QStringLiteral("TkvPR553EX"),
        TfwModuleAccessRule {TfwModuleAccess::Catalogue, QStringLiteral("PR550;PR554"), {}});
    RegisterModuleClass<TkvPR553EXC>(QStringLiteral("TkvPR553EXC"),
        TfwModuleAccessRule {TfwModuleAccess::Catalogue, QStringLiteral("PR550;PR554"), {}});
    RegisterModuleClass<TkvPR553T>(QStringLiteral("TkvPR553T"),
        TfwModuleAccessRule {TfwModuleAccess::Catalogue, QStringLiteral("PR550;PR554"), {}});
    // The labels of the order's output and consumption lines.
    RegisterModuleClass<TkvPR550ET>(
        QStringLiteral("TkvPR550ET"), TfwModuleAccessRule {TfwModuleAccess::Catalogue, QStringLiteral("PR550"), {}});
    RegisterModuleClass<TkvPR551ET>(QStringLiteral("TkvPR551ET"),
        TfwModuleAccessRule {TfwModuleAccess::Catalogue, QStringLiteral("PR550;PR551;PR551E"), {}});
    RegisterModuleClass<TkvPR551ES>(QStringLiteral("TkvPR551ES"),
        TfwModuleAccessRule {TfwModuleAccess::Catalogue, QStringLiteral("PR550;PR551;PR551E"), {}});
    // "Reimprimir Etiqueta Palet" of the production menu.
    RegisterModuleClass<TkvPR338>(
        QStringLiteral("TkvPR338"), {TfwModuleAccess::Catalogue, QStringLiteral("PR338"), {}});
    // "Paletización" of the shop floor.
    RegisterModuleClass<TkvPR554>(
        QStringLiteral("TkvPR554"), {TfwModuleAccess::Catalogue, QStringLiteral("PR554"), {}});

    // The order's printouts and the sections table its hours pick from,
    // opened from the order card; the production listings and analyses.
    const auto rule = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    RegisterModuleClass<TkvPR510P>(QStringLiteral("TkvPR510P"), rule("PR550"));
    RegisterModuleClass<TkvPR510E>(QStringLiteral("TkvPR510E"), rule("PR550"));
    RegisterModuleClass<TkvPR519>(QStringLiteral("TkvPR519"), rule("PR550"));
    RegisterModuleClass<TkvPR514>(QStringLiteral("TkvPR514"), rule("PR514"));
    RegisterModuleClass<TkvPR518>(QStringLiteral("TkvPR518"), rule("PR518"));
    RegisterModuleClass<TkvPR535>(QStringLiteral("TkvPR535"), rule("PR535"));
    RegisterModuleClass<TkvPR536>(QStringLiteral("TkvPR536"), rule("PR536"));
    RegisterModuleClass<TkvPR538>(QStringLiteral("TkvPR538"), rule("PR538"));
    RegisterModuleClass<TkvPR540>(QStringLiteral("TkvPR540"), rule("PR540"));

    // Material planning: pending sales (the menu's), the daily detail and the
    // component needs, with the one-order form the order card opens; the
    // windows they open come by class name through the planning opener.
    RegisterModuleClass<TkvPR580>(
        QStringLiteral("TkvPR580"), {TfwModuleAccess::Catalogue, QStringLiteral("PR580"), {}});
    RegisterModuleClass<TkvPR580D>(QStringLiteral("TkvPR580D"), {TfwModuleAccess::Free, {}, {}});
    RegisterModuleClass<TkvPR583>(
        QStringLiteral("TkvPR583"), {TfwModuleAccess::Catalogue, QStringLiteral("PR583;PR580"), {}});
    RegisterModuleClass<TkvPR583_OP>(
        QStringLiteral("TkvPR583_OP"), {TfwModuleAccess::Catalogue, QStringLiteral("PR583;PR550"), {}});
    InstallPlanningWindowOpener();
    // Stock to replenish, the sales needs and the production list; movements
    // per period and the one-document needs open by class name.
    RegisterModuleClass<TkvPR363>(
        QStringLiteral("TkvPR363"), {TfwModuleAccess::Catalogue, QStringLiteral("PR363"), {}});
    RegisterModuleClass<TkvVE221>(
        QStringLiteral("TkvVE221"), {TfwModuleAccess::Catalogue, QStringLiteral("VE221"), {}});
    RegisterModuleClass<TkvPR361>(
        QStringLiteral("TkvPR361"), {TfwModuleAccess::Catalogue, QStringLiteral("PR361"), {}});
    RegisterModuleClass<TkvVE221D>(QStringLiteral("TkvVE221D"), free);
    RegisterModuleClass<TkvVE221P>(QStringLiteral("TkvVE221P"), free);
    RegisterModuleClass<TkvPR586>(QStringLiteral("TkvPR586"), free);
    RegisterModuleClass<TkvPR586DD>(QStringLiteral("TkvPR586DD"), free);
}

} // namespace talvo::manufacturing
