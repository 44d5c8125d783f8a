#include "interchange/ui/InterchangeArea.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "interchange/ui/kvTP020A.h"
#include "interchange/ui/kvTP021.h"
#include "interchange/ui/kvGN201.h"
#include "interchange/ui/kvLDG529.h"
#include "interchange/ui/kvLDG589.h"
#include "interchange/ui/kvVE414.h"
#include "interchange/ui/kvVE432.h"
#include "interchange/ui/kvVE433.h"
#include "interchange/ui/kvVE434.h"
#include "interchange/ui/kvVE435.h"

namespace talvo::interchange {

void RegisterArea()
{
    // The EDI windows register here as they are built.
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };

    // The order reception and its list of the orders made.
    RegisterModuleClass<TkvVE433>(QStringLiteral("TkvVE433"), menu("VE433"));
    RegisterModuleClass<TkvVE433A>(QStringLiteral("TkvVE433A"), menu("VE433"));

    // The invoice sends.
    RegisterModuleClass<TkvVE435>(QStringLiteral("TkvVE435"), menu("VE435"));
    RegisterModuleClass<TkvVE431>(QStringLiteral("TkvVE431"), menu("VE431"));

    // The despatch advices.
    RegisterModuleClass<TkvVE434>(QStringLiteral("TkvVE434"), menu("VE434"));

    // The sales report reception and its list of generated notes; the
    // journal-entry and Factura-e exports of sales invoices.
    RegisterModuleClass<TkvVE432>(QStringLiteral("TkvVE432"), menu("VE432"));
    RegisterModuleClass<TkvVE432A>(QStringLiteral("TkvVE432A"), menu("VE432"));
    RegisterModuleClass<TkvVE414>(QStringLiteral("TkvVE414"), menu("VE414"));
    RegisterModuleClass<TkvVE415>(QStringLiteral("TkvVE415"), menu("VE415"));

    // The point-of-sale closings reception, its accounts and the list of the
    // documents made, which the point-of-sale order reception shares.
    RegisterModuleClass<TkvTP021>(QStringLiteral("TkvTP021"), menu("TP021"));
    RegisterModuleClass<TkvTP021B>(QStringLiteral("TkvTP021B"), menu("TP021"));
    RegisterModuleClass<TkvTP020A>(QStringLiteral("TkvTP020A"), menu("TP020;TP021;TP022;TP012"));
    // The Intrastat declaration and the grid of its rows.
    RegisterModuleClass<TkvGN201>(QStringLiteral("TkvGN201"), menu("GN201"));
    RegisterModuleClass<TkvGN201D>(QStringLiteral("TkvGN201D"), menu("GN201"));
    // The accounting imports: the chooser of the formats and their windows.
    RegisterModuleClass<TkvLDG529>(QStringLiteral("TkvLDG529"), menu("LDG529"));
    RegisterModuleClass<TkvLDG529E>(QStringLiteral("TkvLDG529E"), menu("LDG529"));
    RegisterModuleClass<TkvLDG529CP>(QStringLiteral("TkvLDG529CP"), menu("LDG529"));
    RegisterModuleClass<TkvLDG529A3>(QStringLiteral("TkvLDG529A3"), menu("LDG529"));
    RegisterModuleClass<TkvLDG529SF>(QStringLiteral("TkvLDG529SF"), menu("LDG529"));
    RegisterModuleClass<TkvLDG529PC>(QStringLiteral("TkvLDG529PC"), menu("LDG529"));
    RegisterModuleClass<TkvLDG529DI>(QStringLiteral("TkvLDG529DI"), menu("LDG529"));
    // The export of a company's year to A3.
    RegisterModuleClass<TkvLDG589>(QStringLiteral("TkvLDG589"), menu("LDG589"));
}

} // namespace talvo::interchange
