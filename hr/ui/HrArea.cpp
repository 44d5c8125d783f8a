#include "hr/ui/HrArea.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwModules.h"
#include "hr/dmPersonal.h"
#include "hr/ui/kvPE002.h"
#include "hr/ui/kvPE009.h"
#include "hr/ui/kvPE010.h"
#include "hr/ui/kvPE300.h"
#include "hr/ui/kvPE101.h"
#include "hr/ui/kvPE201.h"
#include "hr/ui/kvPE401.h"
#include "hr/ui/kvPE402.h"
#include "hr/ui/kvPE405.h"
#include "hr/ui/kvPETables.h"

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

    // Presence: the calendar (opened by the card and the presence query), the
    // query, the mass absence change and the presence, punch, overtime and
    // absence reports; the detail report is opened by the absences report.
    RegisterModuleClass<TkvPE009>(QStringLiteral("TkvPE009"), {TfwModuleAccess::Free, {}, {}});
    RegisterModuleClass<TkvPE030>(QStringLiteral("TkvPE030"), menu("PE030"));
    RegisterModuleClass<TkvPE040>(QStringLiteral("TkvPE040"), menu("PE040"));
    RegisterModuleClass<TkvPE011>(QStringLiteral("TkvPE011"), menu("PE002"));
    RegisterModuleClass<TkvPE301>(QStringLiteral("TkvPE301"), menu("PE301"));
    RegisterModuleClass<TkvPE301D>(QStringLiteral("TkvPE301D"), menu("PE305"));
    RegisterModuleClass<TkvPE302>(QStringLiteral("TkvPE302"), menu("PE302"));
    RegisterModuleClass<TkvPE304>(QStringLiteral("TkvPE304"), menu("PE304"));
    RegisterModuleClass<TkvPE303>(QStringLiteral("TkvPE303"), menu("PE303"));
    RegisterModuleClass<TkvPE330>(QStringLiteral("TkvPE330"), menu("PE330"));
    RegisterModuleClass<TkvPE305>(QStringLiteral("TkvPE305"), menu("PE305"));
    RegisterLookUpListClass(QStringLiteral("TluRHMotivosAusencia"), &TluRHMotivosAusencia::staticMetaObject);
    // Work schedules and holidays; the schedule list is also the employee
    // card's schedule window. The presence day and its punches are opened by
    // the calendar and the reports.
    RegisterModuleClass<TkvPE201>(QStringLiteral("TkvPE201"), menu("PE201"));
    RegisterModuleClass<TkvPE201D>(QStringLiteral("TkvPE201D"), menu("PE201"));
    RegisterModuleClass<TkvPE201DU>(QStringLiteral("TkvPE201DU"), menu("PE201"));
    RegisterModuleClass<TkvPE210>(QStringLiteral("TkvPE210"), menu("PE201;PE002"));
    RegisterModuleClass<TkvPE220>(QStringLiteral("TkvPE220"), menu("PE220"));
    const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};
    RegisterModuleClass<TkvPE101>(QStringLiteral("TkvPE101"), free);
    RegisterModuleClass<TkvPE101M>(QStringLiteral("TkvPE101M"), free);
    RegisterModuleClass<TkvPE101P>(QStringLiteral("TkvPE101P"), free);
    // The terminals and their punches; the picker and the reception's log
    // act for the windows that open them.
    RegisterModuleClass<TkvPE401>(QStringLiteral("TkvPE401"), menu("PE401;PE402"));
    RegisterModuleClass<TkvPE401M>(QStringLiteral("TkvPE401M"), menu("PE404"));
    RegisterModuleClass<TkvPE402>(QStringLiteral("TkvPE402"), menu("PE402"));
    RegisterModuleClass<TkvPE403>(QStringLiteral("TkvPE403"), menu("PE403"));
    RegisterModuleClass<TkvPE404>(QStringLiteral("TkvPE404"), menu("PE404"));
    RegisterModuleClass<TkvPE405>(QStringLiteral("TkvPE405"), menu("PE405"));
    RegisterModuleClass<TkvPE405L>(QStringLiteral("TkvPE405L"), menu("PE405"));
    RegisterModuleClass<TkvPE501>(QStringLiteral("TkvPE501"), menu("PE501"));
    RegisterModuleClass<TkvPE502>(QStringLiteral("TkvPE502"), menu("PE502"));

    // The lists other areas name by text (the users window's employee).
    RegisterLookUpListClass(QStringLiteral("TluRHEmpleados"), &TluRHEmpleados::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluRHCentros"), &TluRHCentros::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluRHTerminales"), &TluRHTerminales::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluRHHorariosCab"), &TluRHHorariosCab::staticMetaObject);
}

} // namespace talvo::hr
