#include "rental/RentalServices.h"
#include "rental/ui/RentalArea.h"

#include <QMenu>

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwModules.h"
#include "rental/RentalQueries.h"
#include "rental/dmALquiler.h"
#include "rental/dmALquilerDocumentos.h"
#include "rental/ui/kvAL001.h"
#include "rental/ui/kvAL011.h"
#include "rental/ui/kvAL016.h"
#include "rental/ui/kvAL301I.h"
#include "rental/ui/kvAL301L.h"
#include "rental/ui/kvAL310.h"
#include "rental/ui/kvAL201.h"
#include "rental/ui/kvAL205.h"
#include "rental/ui/kvAL301.h"
#include "rental/ui/kvAL301F.h"
#include "rental/ui/RentalReportWindows.h"

namespace talvo::rental {

void RegisterArea()
{
    // The summaries' regenerations and the contract header of the CRM lists.
    RegisterRentalServices();

    // The lookup lists other windows name by class.
    RegisterLookUpListClass(QStringLiteral("TluALContadores"), &TluALContadores::staticMetaObject);
    RegisterLookUpListClass(
        QStringLiteral("TluALProductosTablaCaracteristicas"), &TluALProductosTablaCaracteristicas::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluALTarifasCategorias"), &TluALTarifasCategorias::staticMetaObject);

    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    // Tariffs: the card and its prices, the finder (the Tarifa fields' too),
    // the categories (the category list's edit module) and the listing.
    RegisterModuleClass<TkvAL001>(QStringLiteral("TkvAL001"), menu("AL001;AL005;AL011"));
    RegisterModuleClass<TkvAL001L>(QStringLiteral("TkvAL001L"), menu("AL001"));
    RegisterModuleClass<TkvAL002>(QStringLiteral("TkvAL002"), menu("AL002;AL001;AL011"));
    RegisterModuleClass<TkvAL004>(QStringLiteral("TkvAL004"), menu("AL004;AL001"));
    RegisterModuleClass<TkvAL005>(QStringLiteral("TkvAL005"), menu("AL005"));
    // The product card and the grids of a product, which act for it.
    RegisterModuleClass<TkvAL011>(QStringLiteral("TkvAL011"), menu("AL011"));
    RegisterModuleClass<TkvAL011C>(QStringLiteral("TkvAL011C"), menu("AL011"));
    RegisterModuleClass<TkvAL011V>(QStringLiteral("TkvAL011V"), menu("AL011"));
    RegisterModuleClass<TkvAL011R>(QStringLiteral("TkvAL011R"), menu("AL011"));
    RegisterModuleClass<TkvAL011RE>(QStringLiteral("TkvAL011RE"), menu("AL011"));
    RegisterModuleClass<TkvAL011B>(QStringLiteral("TkvAL011B"), menu("AL011"));
    RegisterModuleClass<TkvAL011AC>(QStringLiteral("TkvAL011AC"), menu("AL011"));
    RegisterModuleClass<TkvAL011CA>(QStringLiteral("TkvAL011CA"), menu("AL011"));
    RegisterModuleClass<TkvAL011CO>(QStringLiteral("TkvAL011CO"), menu("AL011"));
    // The small tables, the services and the holiday calendar.
    RegisterModuleClass<TkvAL016>(QStringLiteral("TkvAL016"), menu("AL016;AL011"));
    RegisterModuleClass<TkvAL017>(QStringLiteral("TkvAL017"), menu("AL017"));
    RegisterModuleClass<TkvAL020>(QStringLiteral("TkvAL020"), menu("AL020;AL011"));
    RegisterModuleClass<TkvAL021>(QStringLiteral("TkvAL021"), menu("AL021;AL025"));
    RegisterModuleClass<TkvAL022>(QStringLiteral("TkvAL022"), menu("AL022;AL021"));
    RegisterModuleClass<TkvAL025>(QStringLiteral("TkvAL025"), menu("AL025"));
    RegisterModuleClass<TkvAL080>(QStringLiteral("TkvAL080"), menu("AL080"));
    // The invoicing run, its texts and the notes it wrote (the card's
    // confirmation and finish show those too).
    RegisterModuleClass<TkvAL310>(QStringLiteral("TkvAL310"), menu("AL310"));
    RegisterModuleClass<TkvAL310P>(QStringLiteral("TkvAL310P"), menu("AL310"));
    RegisterModuleClass<TkvAL310A>(QStringLiteral("TkvAL310A"), menu("AL310;AL301"));

    // The contract card, its return, line review and change of conditions.
    RegisterModuleClass<TkvAL301>(QStringLiteral("TkvAL301"), menu("AL301;AL302;AL310"));
    RegisterModuleClass<TkvAL301F>(QStringLiteral("TkvAL301F"), menu("AL301"));
    RegisterModuleClass<TkvAL301FL>(QStringLiteral("TkvAL301FL"), menu("AL301"));
    RegisterModuleClass<TkvAL301CC>(QStringLiteral("TkvAL301CC"), menu("AL301"));
    // The grids of a contract, which act for its card.
    RegisterModuleClass<TkvAL301L>(QStringLiteral("TkvAL301L"), menu("AL301"));
    RegisterModuleClass<TkvAL301S>(QStringLiteral("TkvAL301S"), menu("AL301"));
    RegisterModuleClass<TkvAL301CO>(QStringLiteral("TkvAL301CO"), menu("AL301"));
    RegisterModuleClass<TkvAL301LA>(QStringLiteral("TkvAL301LA"), menu("AL301"));
    // The contract's printouts.
    RegisterModuleClass<TkvAL301I>(QStringLiteral("TkvAL301I"), menu("AL301"));
    RegisterModuleClass<TkvAL301FI>(QStringLiteral("TkvAL301FI"), menu("AL301"));

    // Quotes: the card and its grids, the acceptance, the print, the listing.
    RegisterModuleClass<TkvAL201>(QStringLiteral("TkvAL201"), menu("AL201;AL202;AL205"));
    RegisterModuleClass<TkvAL201L>(QStringLiteral("TkvAL201L"), menu("AL201"));
    RegisterModuleClass<TkvAL201S>(QStringLiteral("TkvAL201S"), menu("AL201"));
    RegisterModuleClass<TkvAL201A>(QStringLiteral("TkvAL201A"), menu("AL201"));
    RegisterModuleClass<TkvAL201I>(QStringLiteral("TkvAL201I"), menu("AL201"));
    RegisterModuleClass<TkvAL205>(QStringLiteral("TkvAL205"), menu("AL205"));

    // The finders, listings and reports.
    RegisterRentalReportWindows();
}

} // namespace talvo::rental
