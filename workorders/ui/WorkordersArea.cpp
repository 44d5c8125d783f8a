#include "workorders/ui/WorkordersArea.h"

#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "shell/core/RestrictedArea.h"
#include "shell/core/ViewRegeneration.h"
#include "workorders/WorkshopSeams.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {

void RegisterArea()
{
    // The lists other areas' columns name by text.
    RegisterLookUpListClass(QStringLiteral("TluOTMarcas"), &TluOTMarcas::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluOTModelos"), &TluOTModelos::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluOTColores"), &TluOTColores::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluOTExpedientesTipos"), &TluOTExpedientesTipos::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluOTExpedientesSituacion"), &TluOTExpedientesSituacion::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluOTOperarios"), &TluOTOperarios::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluOTAsesores"), &TluOTAsesores::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluOTOrdenTipos"), &TluOTOrdenTipos::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluOTOperacionesTipos"), &TluOTOperacionesTipos::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluOTTareasTipos"), &TluOTTareasTipos::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluOTOrdenLinTareas"), &TluOTOrdenLinTareas::staticMetaObject);

    // The CRM activity card's files and the CRM lists' masters, on the
    // session's connection for the open company.
    InstallWorkshopSeams({.connection = [] { return static_cast<TfwConnection *>(SessionConnection); },
        .context = [] { return SessionContext(); },
        .ask = WindowAsk(),
        .restrictedAreaRight = [] { return CurrentUserHoldsRestrictedAreaRight(); }});

    RegisterViewRegeneration(TViewRegeneration::RegenerateWorkOrderCustomerView,
        [](TfwConnection &connection) { RegenerateVistaOTClientes(&connection); });

    // The workshop's windows other areas open by class name (purchase cards
    // "TkvOT010Directo", the CRM activity card "TkvOT025H", field modules
    // "TkvOT001", "TkvOT006", "TkvOT016") are registered here with them.
}

} // namespace talvo::workorders
