#include "customisation/ui/CustomisationWindows.h"

#include "customisation/ui/kvGN060Base.h"
#include "customisation/ui/kvGN061.h"
#include "customisation/ui/kvModCustomerProcessRun.h"
#include "customisation/ui/kvModuleEditScriptText.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo {

void RegisterCustomisationWindows()
{
    RegisterModuleClass<TkvGN060>(
        QStringLiteral("TkvGN060"), {TfwModuleAccess::Catalogue, QStringLiteral("GN060"), {}});
    RegisterModuleClass<TkvGN061>(
        QStringLiteral("TkvGN061"), {TfwModuleAccess::Catalogue, QStringLiteral("GN061"), {}});
    // Opened by the processes list and the process editor on a process of theirs.
    RegisterModuleClass<TkvModCustomerProcessRun>(
        QStringLiteral("TkvModCustomerProcessRun"), {TfwModuleAccess::Free, {}, {}});
    // The editors open from the lists, which check every right first; on
    // their own they still ask for the design right.
    const TfwModuleAccessRule design {TfwModuleAccess::Free, {}, QStringLiteral("PermisoDisenyar")};
    RegisterModuleClass<TkvMCProcessEditScriptText>(QStringLiteral("TkvMCProcessEditScriptText"), design);
    RegisterModuleClass<TkvMCDCEventEditScriptText>(QStringLiteral("TkvMCDCEventEditScriptText"), design);
}

} // namespace talvo
