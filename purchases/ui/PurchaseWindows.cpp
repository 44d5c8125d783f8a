#include "purchases/ui/PurchaseWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "purchases/ui/PurchaseFinders.h"
#include "purchases/ui/PurchaseNoteConversionWindows.h"
#include "purchases/ui/PurchaseNotePrintWindows.h"
#include "purchases/ui/SupplierReports.h"
#include "purchases/ui/SupplierWindows.h"
#include "purchases/ui/kvPV002.h"
#include "purchases/ui/kvPV002E.h"
#include "purchases/ui/kvPV010.h"
#include "purchases/ui/kvPV015.h"
#include "purchases/ui/kvPV031.h"
#include "purchases/ui/kvPV102B.h"
#include "purchases/ui/kvPV202.h"
#include "purchases/ui/kvPV202B.h"
#include "purchases/ui/kvPV220.h"
#include "purchases/ui/kvPV291.h"
#include "purchases/ui/kvPV202C.h"
#include "purchases/ui/kvPV202L.h"
#include "purchases/ui/kvPV202X.h"
#include "purchases/ui/kvPV302.h"
#include "purchases/ui/kvPV302A.h"
#include "purchases/ui/kvPV302C.h"
#include "purchases/ui/kvPV302D.h"
#include "purchases/ui/kvPV391.h"
#include "purchases/ui/kvPV402.h"
#include "purchases/ui/kvPV405.h"
#include "purchases/ui/kvPV412.h"
#include "purchases/ui/kvPV413.h"
#include "purchases/ui/kvPV420.h"
#include "purchases/ui/kvPV402C.h"
#include "purchases/ui/kvPV302H.h"
#include "purchases/ui/kvPV302P.h"
#include "purchases/ui/kvPV330.h"
#include "purchases/ui/kvPV505.h"
#include "purchases/ui/kvPR002R.h"

namespace talvo::purchases {

void RegisterPurchaseWindows()
{
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};

    // Finders under their menu codes (the one filtering by line fields under
    // the orders'), the supplier history and the explorer under their own.
    RegisterModuleClass<TkvPV101>(QStringLiteral("TkvPV101"), menu("PV101"));
    RegisterModuleClass<TkvPV201>(QStringLiteral("TkvPV201"), menu("PV201"));
    RegisterModuleClass<TkvPV201L>(QStringLiteral("TkvPV201L"), menu("PV201"));
    RegisterModuleClass<TkvPV301>(QStringLiteral("TkvPV301"), menu("PV301"));
    RegisterModuleClass<TkvPV401>(QStringLiteral("TkvPV401"), menu("PV401"));
    RegisterModuleClass<TkvPV031>(QStringLiteral("TkvPV031"), menu("PV031"));
    RegisterModuleClass<TkvPV015>(QStringLiteral("TkvPV015"), menu("PV015"));
    // The supplier card, its model dialog and its pending bills.
    RegisterModuleClass<TkvPV002>(QStringLiteral("TkvPV002"), menu("PV002"));
    RegisterModuleClass<TkvPV002M>(QStringLiteral("TkvPV002M"), free);
    RegisterModuleClass<TkvPV002T>(QStringLiteral("TkvPV002T"), menu("PV002"));
    RegisterModuleClass<TkvPV010>(QStringLiteral("TkvPV010"), menu("PV010"));
    // The card's companion windows and the supplier categories (lookup
    // maintenance windows too): whoever may open the card may open them.
    RegisterModuleClass<TkvPV003>(QStringLiteral("TkvPV003"), menu("PV002"));
    RegisterModuleClass<TkvPV005>(QStringLiteral("TkvPV005"), menu("PV002"));
    RegisterModuleClass<TkvPV006>(QStringLiteral("TkvPV006"), menu("PV002"));
    RegisterModuleClass<TkvPV007>(QStringLiteral("TkvPV007"), menu("PV002"));
    RegisterModuleClass<TkvPV008>(QStringLiteral("TkvPV008"), menu("PV002"));
    RegisterModuleClass<TkvPV009>(QStringLiteral("TkvPV009"), menu("PV002"));
    // The supplier listing, labels and phytosanitary history under their
    // menu codes; the imports (no menu entry) need the card's right.
    RegisterModuleClass<TkvPV020>(QStringLiteral("TkvPV020"), menu("PV020"));
    RegisterModuleClass<TkvPV021>(QStringLiteral("TkvPV021"), menu("PV021"));
    RegisterModuleClass<TkvPV022>(QStringLiteral("TkvPV022"), menu("PV022"));
    RegisterModuleClass<TkvPV032>(QStringLiteral("TkvPV032"), menu("PV032"));
    RegisterModuleClass<TkvPV070>(QStringLiteral("TkvPV070"), menu("PV002"));
    RegisterModuleClass<TkvPV072>(QStringLiteral("TkvPV072"), menu("PV002"));
    // Opened from cards, controllers and other reports on their own data.
    RegisterModuleClass<TkvPV002H>(QStringLiteral("TkvPV002H"), free);
    RegisterModuleClass<TkvPV002E>(QStringLiteral("TkvPV002E"), free);
    RegisterModuleClass<TkvPR002R>(QStringLiteral("TkvPR002R"), free);
    RegisterModuleClass<TkvPV302H>(QStringLiteral("TkvPV302H"), free);
    RegisterModuleClass<TkvPV302C>(QStringLiteral("TkvPV302C"), free);
    RegisterModuleClass<TkvPV302P>(QStringLiteral("TkvPV302P"), free);
    // The invoice card with the finder's right (the menu reaches it through
    // the finder), and the VAT window it opens.
    RegisterModuleClass<TkvPV402>(QStringLiteral("TkvPV402"), menu("PV401"));
    RegisterModuleClass<TkvPV403>(QStringLiteral("TkvPV403"), free);
    // The invoice's payables, opened by its card.
    RegisterModuleClass<TkvPV405>(QStringLiteral("TkvPV405"), free);
    // Batch invoicing, roll-back and posting under their menu codes.
    RegisterModuleClass<TkvPV391>(QStringLiteral("TkvPV391"), menu("PV391"));
    RegisterModuleClass<TkvPV412>(QStringLiteral("TkvPV412"), menu("PV412"));
    RegisterModuleClass<TkvPV413>(QStringLiteral("TkvPV413"), menu("PV413"));
    // The invoicing and VAT journals.
    RegisterModuleClass<TkvPV420>(QStringLiteral("TkvPV420"), menu("PV420"));
    RegisterModuleClass<TkvPV421>(QStringLiteral("TkvPV421"), menu("PV421"));
    // The posting dialogs of a purchase invoice, opened by its card.
    RegisterModuleClass<TkvPV402C>(QStringLiteral("TkvPV402C"), free);
    RegisterModuleClass<TkvPV402D>(QStringLiteral("TkvPV402D"), free);
    // The quote and order cards.
    RegisterModuleClass<TkvPV102>(QStringLiteral("TkvPV102"), menu("PV102"));
    RegisterModuleClass<TkvPV202>(QStringLiteral("TkvPV202"), menu("PV202"));
    // The delivery-note card, and its line card and line analysis.
    RegisterModuleClass<TkvPV302>(QStringLiteral("TkvPV302"), menu("PV302"));
    RegisterModuleClass<TkvPV302D>(QStringLiteral("TkvPV302D"), free);
    RegisterModuleClass<TkvPV302A>(QStringLiteral("TkvPV302A"), free);
    // The card's conversions of its note, under the card's right.
    RegisterModuleClass<TkvPV302AV>(QStringLiteral("TkvPV302AV"), menu("PV302"));
    RegisterModuleClass<TkvPV302T>(QStringLiteral("TkvPV302T"), menu("PV302"));
    RegisterModuleClass<TkvPV302ED>(QStringLiteral("TkvPV302ED"), menu("PV302"));
    // The note's printouts under the card's right, the line listing its own.
    RegisterModuleClass<TkvPV302E>(QStringLiteral("TkvPV302E"), menu("PV302"));
    RegisterModuleClass<TkvPV302I>(QStringLiteral("TkvPV302I"), menu("PV302"));
    RegisterModuleClass<TkvPV302DI>(QStringLiteral("TkvPV302DI"), menu("PV302"));
    RegisterModuleClass<TkvPV320>(QStringLiteral("TkvPV320"), menu("PV320"));
    // The statistics by period, by product and by supplier.
    RegisterModuleClass<TkvPV505>(QStringLiteral("TkvPV505"), menu("PV505"));
    RegisterModuleClass<TkvPV506>(QStringLiteral("TkvPV506"), menu("PV506"));
    // The copy of another company's sales notes and the notes it made.
    RegisterModuleClass<TkvPV330>(QStringLiteral("TkvPV330"), menu("PV330"));
    RegisterModuleClass<TkvPV330A>(QStringLiteral("TkvPV330A"), menu("PV330"));
    // Their listings.
    RegisterModuleClass<TkvPV120>(QStringLiteral("TkvPV120"), menu("PV120"));
    RegisterModuleClass<TkvPV220>(QStringLiteral("TkvPV220"), menu("PV220"));
    // Delivery notes from a supplier's pending orders.
    RegisterModuleClass<TkvPV291>(QStringLiteral("TkvPV291"), menu("PV291"));
    // The print options the quote and order cards open.
    RegisterModuleClass<TkvPV102B>(QStringLiteral("TkvPV102B"), menu("PV102"));
    RegisterModuleClass<TkvPV202B>(QStringLiteral("TkvPV202B"), menu("PV202"));
    // The auxiliary windows of the quote and order cards and their controller.
    RegisterModuleClass<TkvPV202L>(QStringLiteral("TkvPV202L"), free);
    RegisterModuleClass<TkvPV202C>(QStringLiteral("TkvPV202C"), free);
    RegisterModuleClass<TkvPV202X>(QStringLiteral("TkvPV202X"), free);
}

} // namespace talvo::purchases
