#include "pos/ui/PosArea.h"

#include <memory>

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "pos/PosServices.h"
#include "pos/dmTarjetas.h"
#include "pos/kvVE302V.h"
#include "pos/ui/LoyaltyWindows.h"
#include "pos/ui/PosImportWindows.h"
#include "pos/ui/kvOv010.h"
#include "pos/ui/PosProgramPorts.h"
#include "pos/ui/kvTP010.h"
#include "pos/ui/kvTP011.h"
#include "pos/ui/kvTP303.h"
#include "pos/ui/kvTP303T.h"
#include "pos/ui/kvTP304.h"
#include "pos/ui/kvVE302FS.h"
#include "sales/SalesServices.h"
#include "treasury/dmCajas.h"

namespace talvo::pos {

namespace {

// The delivery note's customer display, the user's settings and ticket, and
// the cash desk with its payment window.
void installDeliveryNoteSeams()
{
    sales::TDeliveryNoteServices notes = sales::DeliveryNoteServices();
    notes.Display = std::make_shared<TVE302Visor>(RawPrinterDisplayPort(), ProgramPosSession());
    notes.PointOfSale = std::make_shared<TPosPointOfSale>(ProgramPosSession(), WindowAsk());
    notes.CashDesk = std::make_shared<TPosCashDesk>(ProgramPosSession(), &RunPaymentWindow);
    sales::SalesServices::Replace(&sales::TSalesServices::deliveryNotes, notes, "deliveryNotes");
}

} // namespace

void RegisterArea()
{
    installDeliveryNoteSeams();

    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};

    // The sale window under its menu entry.
    RegisterModuleClass<TkvTP303>(QStringLiteral("TkvTP303"), menu("TP303"));
    RegisterModuleClass<TkvTP303T>(QStringLiteral("TkvTP303T"), menu("TP303"));
    // The payment window (opened by the delivery-note controller from any
    // note card) and the options under the sale window's code.
    RegisterModuleClass<TkvTP304>(QStringLiteral("TkvTP304"), free);
    RegisterModuleClass<TkvVE302FS>(QStringLiteral("TkvVE302FS"), menu("TP303"));
    RegisterLookUpListClass(QStringLiteral("TluCajas"), &TluCajas::staticMetaObject);

    // Loyalty cards.
    RegisterLookUpListClass(QStringLiteral("TluTarjetasTipos"), &TluTarjetasTipos::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluTarjetasOperaciones"), &TluTarjetasOperaciones::staticMetaObject);
    RegisterModuleClass<TkvTAR001>(QStringLiteral("TkvTAR001"), menu("TAR001;TAR010"));
    RegisterModuleClass<TkvTAR002>(QStringLiteral("TkvTAR002"), menu("TAR001"));
    RegisterModuleClass<TkvTAR010>(QStringLiteral("TkvTAR010"), menu("TAR010;TAR011;TAR016;VE302"));
    RegisterModuleClass<TkvTAR010H>(QStringLiteral("TkvTAR010H"), menu("TAR010"));
    RegisterModuleClass<TkvTAR010A>(QStringLiteral("TkvTAR010A"), menu("TAR010"));
    RegisterModuleClass<TkvTAR011>(QStringLiteral("TkvTAR011"), menu("TAR011;TAR010"));
    RegisterModuleClass<TkvTAR015>(QStringLiteral("TkvTAR015"), menu("TAR010;TAR016"));
    RegisterModuleClass<TkvTAR016>(QStringLiteral("TkvTAR016"), menu("TAR016"));

    // The touch-button templates; the sale window opens the groups and the
    // groups the buttons.
    RegisterModuleClass<TkvOv010>(QStringLiteral("TkvOv010"), menu("OV010"));
    RegisterModuleClass<TkvOv010G>(QStringLiteral("TkvOv010G"), free);
    RegisterModuleClass<TkvOv010GB>(QStringLiteral("TkvOv010GB"), free);

    // The receptions of the shops' special orders, the handhelds' delivery
    // notes and the handheld sales system's documents and collections.
    RegisterModuleClass<TkvTP020>(QStringLiteral("TkvTP020"), menu("TP020"));
    RegisterModuleClass<TkvTP022>(QStringLiteral("TkvTP022"), menu("TP022"));
    RegisterModuleClass<TkvTP012>(QStringLiteral("TkvTP012"), menu("TP012"));
    // The sends to the shops' point-of-sale manager and to the handheld
    // devices.
    RegisterModuleClass<TkvTP010>(QStringLiteral("TkvTP010"), menu("TP010"));
    RegisterModuleClass<TkvTP011>(QStringLiteral("TkvTP011"), menu("TP011"));
}

} // namespace talvo::pos
