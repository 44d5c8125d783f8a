#include "hr/ui/HrArea.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwModules.h"
#include "hr/dmPersonal.h"
#include "hr/ui/kvPE002.h"
#include "hr/ui/kvPE010.h"
#include "hr/ui/kvPETables.h"
#include "hr/dmNominas.h"
#include "hr/ui/kvPE151.h"
#include "hr/ui/kvPE153.h"
#include "hr/ui/kvPE161.h"

namespace talvo::hr {

void RegisterArea()
{
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };

    // The employee card and its companions, which act for it; the finder
    // (the card's Find too) and the listing.
    RegisterModuleClass<TkvPE002>(QStringLiteral("TkvPE002"), menu("PE002"));
    RegisterModuleClass<TkvPE002C>(QStringLiteral("TkvPE002C"), menu("PE002"));
    RegisterModuleClass<TkvPE003>(QStringLiteral("TkvPE003"), menu("PE002"));
    RegisterModuleClass<TkvPE006>(QStringLiteral("TkvPE006"), menu("PE002"));
    RegisterModuleClass<TkvPE007>(QStringLiteral("TkvPE007"), menu("PE002"));
    RegisterModuleClass<TkvPE008>(QStringLiteral("TkvPE008"), menu("PE002"));
    RegisterModuleClass<TkvPE010>(QStringLiteral("TkvPE010"), menu("PE010;PE002"));
    RegisterModuleClass<TkvPE020>(QStringLiteral("TkvPE020"), menu("PE020"));

    // The small tables.
    RegisterModuleClass<TkvPE014>(QStringLiteral("TkvPE014"), menu("PE014"));
    RegisterModuleClass<TkvPE015>(QStringLiteral("TkvPE015"), menu("PE015"));
    RegisterModuleClass<TkvPE016>(QStringLiteral("TkvPE016"), menu("PE016"));
    RegisterModuleClass<TkvPE017>(QStringLiteral("TkvPE017"), menu("PE017"));
    RegisterModuleClass<TkvPE050>(QStringLiteral("TkvPE050"), menu("PE050"));
    RegisterModuleClass<TkvPE051>(QStringLiteral("TkvPE051"), menu("PE051"));

    // Payrolls and their remittances; the windows a card opens act for it.
    RegisterModuleClass<TkvPE151>(QStringLiteral("TkvPE151"), menu("PE151"));
    RegisterModuleClass<TkvPE151L>(QStringLiteral("TkvPE151L"), menu("PE151"));
    RegisterModuleClass<TkvPE151D>(QStringLiteral("TkvPE151D"), menu("PE151"));
    RegisterModuleClass<TkvPE151R>(QStringLiteral("TkvPE151R"), menu("PE151"));
    RegisterModuleClass<TkvPE153D>(QStringLiteral("TkvPE153D"), menu("PE151"));
    RegisterModuleClass<TkvPE152>(QStringLiteral("TkvPE152"), menu("PE152;PE151"));
    RegisterModuleClass<TkvPE153>(QStringLiteral("TkvPE153"), menu("PE153;PE154"));
    RegisterModuleClass<TkvPE154>(QStringLiteral("TkvPE154"), menu("PE154"));
    RegisterModuleClass<TkvPE161>(QStringLiteral("TkvPE161"), menu("PE161;PE151"));
    RegisterModuleClass<TkvPE161L>(QStringLiteral("TkvPE161L"), menu("PE161;PE151"));
    RegisterModuleClass<TkvPE161LB>(QStringLiteral("TkvPE161LB"), menu("PE161;PE151"));
    RegisterModuleClass<TkvPE162>(QStringLiteral("TkvPE162"), menu("PE162;PE161"));
    RegisterModuleClass<TkvPE163>(QStringLiteral("TkvPE163"), menu("PE163;PE161"));
    RegisterModuleClass<TkvPE161I>(QStringLiteral("TkvPE161I"), menu("PE161"));
    RegisterModuleClass<TkvPE171>(QStringLiteral("TkvPE171"), menu("PE171"));
    RegisterModuleClass<TkvPE172>(QStringLiteral("TkvPE172"), menu("PE172"));
    RegisterLookUpListClass(QStringLiteral("TluRHFormasPago"), &TluRHFormasPago::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluRHBancos"), &TluRHBancos::staticMetaObject);

    // The lists other areas name by text (the users window's employee).
    RegisterLookUpListClass(QStringLiteral("TluRHEmpleados"), &TluRHEmpleados::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluRHCentros"), &TluRHCentros::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluRHHorariosCab"), &TluRHHorariosCab::staticMetaObject);
}

} // namespace talvo::hr
