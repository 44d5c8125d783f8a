#include "manufacturing/ui/ManufacturingArea.h"

#include <QMenu>

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwModules.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/dmProduccionMaquinas.h"
#include "manufacturing/ui/kvPR511.h"
#include "manufacturing/ui/kvPR550.h"
#include "manufacturing/ui/kvPR550DC.h"
#include "manufacturing/ui/kvPR550C.h"
#include "manufacturing/ui/kvPR550E.h"
#include "manufacturing/ui/kvPR338.h"
#include "manufacturing/ui/kvPR553.h"
#include "manufacturing/ui/kvPR553I.h"
#include "manufacturing/ui/kvPR554.h"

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
    // The pallets of an output line and their label and list windows.
    RegisterModuleClass<TkvPR553>(QStringLiteral("TkvPR553"),
        TfwModuleAccessRule {TfwModuleAccess::Catalogue, QStringLiteral("PR550;PR554"), {}});
    RegisterModuleClass<TkvPR553I>(QStringLiteral("TkvPR553I"),
        TfwModuleAccessRule {TfwModuleAccess::Catalogue, QStringLiteral("PR550;PR554;PR338"), {}});
    RegisterModuleClass<TkvPR553IL>(QStringLiteral("TkvPR553IL"),
        TfwModuleAccessRule {TfwModuleAccess::Catalogue, QStringLiteral("PR550;PR554"), {}});
    // "Reimprimir Etiqueta Palet" of the production menu.
    RegisterModuleClass<TkvPR338>(
        QStringLiteral("TkvPR338"), {TfwModuleAccess::Catalogue, QStringLiteral("PR338"), {}});
    // "Paletización" of the shop floor.
    RegisterModuleClass<TkvPR554>(
        QStringLiteral("TkvPR554"), {TfwModuleAccess::Catalogue, QStringLiteral("PR554"), {}});
}

} // namespace talvo::manufacturing
