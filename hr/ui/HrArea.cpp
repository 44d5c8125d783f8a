#include "hr/ui/HrArea.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwModules.h"
#include "hr/dmPersonal.h"
#include "hr/ui/kvPE002.h"
#include "hr/ui/kvPE010.h"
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
