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
#include "workorders/ui/kvOT001.h"
#include "workorders/ui/kvOT002.h"
#include "workorders/ui/kvOT002A.h"
#include "workorders/ui/kvOT002CP.h"
#include "workorders/ui/kvOT002D.h"
#include "workorders/ui/kvOT002M.h"
#include "workorders/ui/kvOT002I.h"
#include "workorders/ui/kvOT002O.h"
#include "workorders/ui/kvOT002P.h"
#include "workorders/ui/kvOT002PC.h"
#include "workorders/ui/kvOT005.h"
#include "workorders/ui/kvOT006.h"
#include "workorders/ui/kvOT007.h"
#include "workorders/ui/kvOT008.h"
#include "workorders/ui/kvOT010.h"
#include "workorders/ui/kvOT016.h"
#include "workorders/ui/kvOT020.h"
#include "workorders/ui/kvOT025H.h"
#include "workorders/ui/kvOT044.h"
#include "workorders/ui/kvOT045.h"
#include "workorders/ui/kvOT048.h"
#include "workorders/ui/kvPY002.h"
#include "workorders/ui/kvPY006.h"
#include "workorders/ui/kvPY015.h"
#include "workorders/ui/kvOT031.h"
#include "workorders/ui/kvOT040.h"
#include "workorders/ui/kvOT050.h"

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

    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    // The find screens (field modules and the cards' Find open them by name
    // too), the listing with the windows the purchase cards and the
    // work-order card open by name, and the history (the CRM activity card
    // opens its file's).
    RegisterModuleClass<TkvOT001>(QStringLiteral("TkvOT001"), menu("OT001"));
    RegisterModuleClass<TkvOT002>(QStringLiteral("TkvOT002"), menu("OT002"));
    RegisterModuleClass<TkvOT002D>(QStringLiteral("TkvOT002D"), menu("OT002"));
    RegisterModuleClass<TkvOT002A>(QStringLiteral("TkvOT002A"), menu("OT002"));
    RegisterModuleClass<TkvOT002I>(QStringLiteral("TkvOT002I"), menu("OT002"));
    RegisterModuleClass<TkvOT002IE>(QStringLiteral("TkvOT002IE"), menu("OT002"));
    RegisterModuleClass<TkvOT002O>(QStringLiteral("TkvOT002O"), menu("OT002"));
    RegisterModuleClass<TkvOT002P>(QStringLiteral("TkvOT002P"), menu("OT002"));
    RegisterModuleClass<TkvOT002PC>(QStringLiteral("TkvOT002PC"), menu("OT002"));
    RegisterModuleClass<TkvOT002CP>(QStringLiteral("TkvOT002CP"), menu("OT002"));
    RegisterModuleClass<TkvOT006>(QStringLiteral("TkvOT006"), menu("OT006"));
    RegisterModuleClass<TkvOT016>(QStringLiteral("TkvOT016"), menu("OT016"));
    RegisterModuleClass<TkvOT010>(QStringLiteral("TkvOT010"), menu("OT010"));
    RegisterModuleClass<TkvOT010Directo>(QStringLiteral("TkvOT010Directo"), menu("OT010"));
    RegisterModuleClass<TkvOT010Totales>(QStringLiteral("TkvOT010Totales"), menu("OT010;OT002"));
    RegisterModuleClass<TkvOT025>(QStringLiteral("TkvOT025"), menu("OT025"));
    RegisterModuleClass<TkvOT025H>(QStringLiteral("TkvOT025H"), menu("OT025"));

    // The punches: the clocks with their lists of operators at work, the
    // punch card (the order's list, the production order's and the reports
    // open it by name), the history and the anomalies; the factory menu's
    // entries are the same windows under names of their own.
    RegisterModuleClass<TkvOT002M>(QStringLiteral("TkvOT002M"), menu("OT002"));
    RegisterModuleClass<TkvOT002MR>(QStringLiteral("TkvOT002MR"), menu("OT002"));
    RegisterModuleClass<TkvOT045>(QStringLiteral("TkvOT045"), menu("OT045"));
    RegisterModuleClass<TkvOT046>(QStringLiteral("TkvOT046"), menu("OT045"));
    RegisterModuleClass<TkvPR560>(QStringLiteral("TkvPR560"), menu("PR560"));
    RegisterModuleClass<TkvPR560M>(QStringLiteral("TkvPR560M"), menu("PR560"));
    RegisterModuleClass<TkvOT044>(QStringLiteral("TkvOT044"), menu("OT048;OT049;OT002;OT045;OT050;PR550"));
    RegisterModuleClass<TkvPR564>(QStringLiteral("TkvPR564"), menu("PR561;PR563;PR560"));
    RegisterModuleClass<TkvOT048>(QStringLiteral("TkvOT048"), menu("OT048"));
    RegisterModuleClass<TkvOT048D>(QStringLiteral("TkvOT048D"), menu("OT050;OT048"));
    RegisterModuleClass<TkvOT049>(QStringLiteral("TkvOT049"), menu("OT049"));
    RegisterModuleClass<TkvOT049A>(QStringLiteral("TkvOT049A"), menu("OT049"));
    RegisterModuleClass<TkvPR561>(QStringLiteral("TkvPR561"), menu("PR561"));
    RegisterModuleClass<TkvPR561A>(QStringLiteral("TkvPR561A"), menu("PR561"));
    RegisterModuleClass<TkvPR563>(QStringLiteral("TkvPR563"), menu("PR563"));
    // The projects: the card, the explorer and the listing from the menu;
    // the card opens its products, links and transfers reconciliation.
    RegisterModuleClass<TkvPY002>(QStringLiteral("TkvPY002"), menu("PY002"));
    RegisterModuleClass<TkvPY006>(QStringLiteral("TkvPY006"), menu("PY002"));
    RegisterModuleClass<TkvPY008>(QStringLiteral("TkvPY008"), menu("PY002"));
    RegisterModuleClass<TkvPY022>(QStringLiteral("TkvPY022"), menu("PY002"));
    RegisterModuleClass<TkvPY015>(QStringLiteral("TkvPY015"), menu("PY015"));
    RegisterModuleClass<TkvPY020>(QStringLiteral("TkvPY020"), menu("PY020"));
    // The operations catalogue, the master grids (also opened by the
    // maintenance button of their lookups) and the punch listings.
    RegisterModuleClass<TkvOT030>(QStringLiteral("TkvOT030"), menu("OT030"));
    RegisterModuleClass<TkvOT031>(QStringLiteral("TkvOT031"), menu("OT031"));
    RegisterModuleClass<TkvOT032>(QStringLiteral("TkvOT032"), menu("OT032"));
    RegisterModuleClass<TkvOT035>(QStringLiteral("TkvOT035"), menu("OT035"));
    RegisterModuleClass<TkvOT040>(QStringLiteral("TkvOT040"), menu("OT040"));
    RegisterModuleClass<TkvOT041>(QStringLiteral("TkvOT041"), menu("OT041"));
    RegisterModuleClass<TkvOT043>(QStringLiteral("TkvOT043"), menu("OT043"));
    RegisterModuleClass<TkvOT080>(QStringLiteral("TkvOT080"), menu("OT080"));
    RegisterModuleClass<TkvOT086>(QStringLiteral("TkvOT086"), menu("OT086"));
    RegisterModuleClass<TkvOT087>(QStringLiteral("TkvOT087"), menu("OT087"));
    RegisterModuleClass<TkvOT088>(QStringLiteral("TkvOT088"), menu("OT088"));
    RegisterModuleClass<TkvOT089>(QStringLiteral("TkvOT089"), menu("OT089"));
    RegisterModuleClass<TkvOT050>(QStringLiteral("TkvOT050"), menu("OT050"));
    RegisterModuleClass<TkvOT051>(QStringLiteral("TkvOT051"), menu("OT051"));
    RegisterModuleClass<TkvOT051D>(QStringLiteral("TkvOT051D"), menu("OT051"));
    // Appointments, the planning and quotes; the files, whose find screen,
    // card and customer list the CRM and customer windows open by name.
    RegisterModuleClass<TkvOT005>(QStringLiteral("TkvOT005"), menu("OT005"));
    RegisterModuleClass<TkvOT005I>(QStringLiteral("TkvOT005I"), menu("OT005"));
    RegisterModuleClass<TkvOT007>(QStringLiteral("TkvOT007"), menu("OT007"));
    RegisterModuleClass<TkvOT008>(QStringLiteral("TkvOT008"), menu("OT008"));
    RegisterModuleClass<TkvOT015>(QStringLiteral("TkvOT015"), menu("OT015"));
    RegisterModuleClass<TkvOT015I>(QStringLiteral("TkvOT015I"), menu("OT015"));
    RegisterModuleClass<TkvOT017>(QStringLiteral("TkvOT017"), menu("OT017"));
    RegisterModuleClass<TkvOT020>(QStringLiteral("TkvOT020"), menu("OT020"));
    RegisterModuleClass<TkvOT021>(QStringLiteral("TkvOT021"), menu("OT021"));
    RegisterModuleClass<TkvOT022>(QStringLiteral("TkvOT022"), menu("OT022"));
    RegisterModuleClass<TkvOT023>(QStringLiteral("TkvOT023"), menu("OT021"));
}

} // namespace talvo::workorders
