#include "pos/ui/PosArea.h"

#include <memory>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "pos/PosServices.h"
#include "pos/dmTravia.h"
#include "pos/dmTarjetas.h"
#include "pos/kvVE302V.h"
#include "pos/ui/ExcursionWindows.h"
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
#include "shell/core/MenuTree.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/ShellServices.h"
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

// With the installation's excursion switch on (the one the menu reads), the
// excursion tables are checked on every connection of the main window; a
// failure is shown and the program goes on.
void installExcursionCheck()
{
    ShellServices::Replace(
        &TShellServices::afterDatabaseConnect,
        [](TfwConnection &connection) {
            if (!ReadMenuSwitches(InstallationKey()).VerticalTravia)
                return;
            const QString warning = OpenExcursionDatabase(connection);
            if (!warning.isEmpty())
                ShowWarning(warning);
        },
        "afterDatabaseConnect");
}

} // namespace

void RegisterArea()
{
    installDeliveryNoteSeams();
    installExcursionCheck();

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
    // Excursion sales: each window under the menu's class name (OD001 to
    // OD005) and under its own, which the lookups and the import open; the
    // import's listing under the import's code.
    RegisterLookUpListClass(QStringLiteral("TluGuides"), &TluGuides::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluTours"), &TluTours::staticMetaObject);
    RegisterModuleClass<TkvEX001>(QStringLiteral("TkvOD001"), menu("OD001"));
    RegisterModuleClass<TkvEX001>(QStringLiteral("TkvEX001"), menu("OD001"));
    RegisterModuleClass<TkvEX002>(QStringLiteral("TkvOD002"), menu("OD002"));
    RegisterModuleClass<TkvEX002>(QStringLiteral("TkvEX002"), menu("OD002"));
    RegisterModuleClass<TkvEX003>(QStringLiteral("TkvOD003"), menu("OD003"));
    RegisterModuleClass<TkvEX003>(QStringLiteral("TkvEX003"), menu("OD003"));
    RegisterModuleClass<TkvEX004>(QStringLiteral("TkvOD004"), menu("OD004"));
    RegisterModuleClass<TkvEX004>(QStringLiteral("TkvEX004"), menu("OD004"));
    RegisterModuleClass<TkvEX004D>(QStringLiteral("TkvEX004D"), menu("OD003"));
    RegisterModuleClass<TkvEX005>(QStringLiteral("TkvOD005"), menu("OD005"));
    RegisterModuleClass<TkvEX005>(QStringLiteral("TkvEX005"), menu("OD005"));
}

} // namespace talvo::pos
