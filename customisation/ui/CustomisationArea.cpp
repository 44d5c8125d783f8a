#include "customisation/ui/CustomisationArea.h"

#include "customisation/ui/kvCustomerForms.h"
#include "customisation/ui/kvGN060Base.h"
#include "customisation/ui/kvGN061.h"
#include "customisation/ui/kvGN062.h"
#include "customisation/modules/kvCustomerQueryLineReport.h"
#include "customisation/ui/kvModCustomerProcessRun.h"
#include "customisation/ui/kvModCustomerQueryLineReport.h"
#include "customisation/ui/kvModuleEditScriptText.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo::customisation {

void RegisterArea()
{
    RegisterModuleClass<TkvGN060>(
        QStringLiteral("TkvGN060"), {TfwModuleAccess::Catalogue, QStringLiteral("GN060"), {}});
    RegisterModuleClass<TkvGN061>(
        QStringLiteral("TkvGN061"), {TfwModuleAccess::Catalogue, QStringLiteral("GN061"), {}});
    RegisterModuleClass<TkvGN062>(
        QStringLiteral("TkvGN062"), {TfwModuleAccess::Catalogue, QStringLiteral("GN062"), {}});
    RegisterModuleClass<TkvGN063>(
        QStringLiteral("TkvGN063"), {TfwModuleAccess::Catalogue, QStringLiteral("GN063"), {}});
    // The customer forms open from their list (or a field's lookup) by class.
    RegisterModuleClass<TkvModCustomerFormGrid>(
        QStringLiteral("TkvModCustomerFormGrid"), {TfwModuleAccess::Free, {}, {}});
    RegisterModuleClass<TkvModCustomerFormCard>(
        QStringLiteral("TkvModCustomerFormCard"), {TfwModuleAccess::Free, {}, {}});
    RegisterModuleClass<TkvLookupGeneric>(QStringLiteral("TkvLookupGeneric"), {TfwModuleAccess::Free, {}, {}});
    RegisterModuleClass<TkvModulCustomerForm>(
        QStringLiteral("TkvModulCustomerForm"), {TfwModuleAccess::Free, {}, QStringLiteral("PermisoDisenyar")});
    // The fields and events of the table list's current table.
    const TfwModuleAccessRule tableDesign {TfwModuleAccess::Free, {}, QStringLiteral("PermisoDisenyar")};
    RegisterModuleClass<TkvGN062F>(QStringLiteral("TkvGN062F"), tableDesign);
    RegisterModuleClass<TkvGN062E>(QStringLiteral("TkvGN062E"), tableDesign);
    // Opened by the processes list and the process editor on a process of theirs.
    RegisterModuleClass<TkvModCustomerProcessRun>(
        QStringLiteral("TkvModCustomerProcessRun"), {TfwModuleAccess::Free, {}, {}});
    // Opened by the reports list on a report of its own; the design
    // commands inside check both design rights.
    RegisterModuleClass<TkvModuleCustomerQueryReport>(
        QStringLiteral("TkvModuleCustomerQueryReport"), {TfwModuleAccess::Free, {}, {}});
    RegisterLookUpListClass(
        QStringLiteral("TluCustomerQueryLineReport"), &TluCustomerQueryLineReport::staticMetaObject);
    InstallCustomerReportPreview();
    // The editors open from the lists, which check every right first; on
    // their own they still ask for the design right.
    const TfwModuleAccessRule design {TfwModuleAccess::Free, {}, QStringLiteral("PermisoDisenyar")};
    RegisterModuleClass<TkvMCProcessEditScriptText>(QStringLiteral("TkvMCProcessEditScriptText"), design);
    RegisterModuleClass<TkvMCDCEventEditScriptText>(QStringLiteral("TkvMCDCEventEditScriptText"), design);
}

} // namespace talvo::customisation
