#include "customers/ui/CustomerWindows.h"

#include "customers/ui/CommissionWindows.h"
#include "customers/ui/OrderListingWindows.h"
#include "customers/ui/PromotionWindows.h"
#include "customers/ui/kvCRM001.h"
#include "customers/ui/kvCRM002.h"
#include "customers/ui/kvCRM003.h"
#include "customers/ui/kvCRM004.h"
#include "customers/ui/kvCRM005.h"
#include "customers/ui/kvCRM020.h"
#include "customers/ui/kvCRM021.h"
#include "customers/ui/kvCRM070.h"
#include "customers/ui/kvOT028.h"
#include "customers/ui/kvOT028A.h"
#include "customers/ui/kvPY010.h"
#include "customers/ui/kvVE002.h"
#include "customers/ui/kvVE002A.h"
#include "customers/ui/kvVE002F.h"
#include "customers/ui/kvVE002RGPD.h"
#include "customers/ui/kvVE002T.h"
#include "customers/ui/kvVE003.h"
#include "customers/ui/kvVE004.h"
#include "customers/ui/kvVE004B.h"
#include "customers/ui/kvVE005.h"
#include "customers/ui/kvVE006.h"
#include "customers/ui/kvVE007.h"
#include "customers/ui/kvVE008.h"
#include "customers/ui/kvVE009.h"
#include "customers/ui/kvVE010.h"
#include "customers/ui/kvVE011.h"
#include "customers/ui/kvVE012.h"
#include "customers/ui/kvVE013.h"
#include "customers/ui/kvVE015.h"
#include "customers/ui/kvVE020.h"
#include "customers/ui/kvVE021.h"
#include "customers/ui/kvVE031.h"
#include "customers/ui/kvVE501.h"
#include "customers/ui/kvVE505.h"
#include "customers/ui/kvVE508.h"
#include "customers/ui/kvVE511.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo::customers {

void RegisterCustomerWindows()
{
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};

    // The customer card and its model-customer dialog.
    RegisterModuleClass<TkvVE002>(QStringLiteral("TkvVE002"), menu("VE002"));
    RegisterModuleClass<TkvVE002M>(QStringLiteral("TkvVE002M"), free);

    // The customer card's sub-windows (notes, contacts, links, prices,
    // discounts, operation prices) and its documents (delivery notes,
    // invoices, bills): whoever may open the card may open them. The
    // customer categories and the customer selection under their own codes.
    const TfwModuleAccessRule card = menu("VE002");
    RegisterModuleClass<TkvVE003>(QStringLiteral("TkvVE003"), card);
    RegisterModuleClass<TkvVE007>(QStringLiteral("TkvVE007"), card);
    RegisterModuleClass<TkvVE008>(QStringLiteral("TkvVE008"), card);
    RegisterModuleClass<TkvVE009>(QStringLiteral("TkvVE009"), card);
    RegisterModuleClass<TkvVE011>(QStringLiteral("TkvVE011"), card);
    RegisterModuleClass<TkvVE011S>(QStringLiteral("TkvVE011S"), card);
    RegisterModuleClass<TkvVE013>(QStringLiteral("TkvVE013"), card);
    RegisterModuleClass<TkvVE002A>(QStringLiteral("TkvVE002A"), card);
    RegisterModuleClass<TkvVE002F>(QStringLiteral("TkvVE002F"), card);
    RegisterModuleClass<TkvVE002T>(QStringLiteral("TkvVE002T"), card);
    RegisterModuleClass<TkvVE006>(QStringLiteral("TkvVE006"));
    RegisterModuleClass<TkvVE012>(QStringLiteral("TkvVE012"));

    // Finders, the explorer and listings: TkvVE010, TkvVE015, TkvPY010, TkvVE020, TkvVE021, TkvVE002RGPD.
    RegisterModuleClass<TkvVE010>(QStringLiteral("TkvVE010"), menu("VE010"));
    RegisterModuleClass<TkvVE015>(QStringLiteral("TkvVE015"), menu("VE015"));
    RegisterModuleClass<TkvPY010>(QStringLiteral("TkvPY010"), menu("PY010"));
    RegisterModuleClass<TkvVE020>(QStringLiteral("TkvVE020"), menu("VE020"));
    RegisterModuleClass<TkvVE021>(QStringLiteral("TkvVE021"), menu("VE021"));
    RegisterModuleClass<TkvVE002RGPD>(QStringLiteral("TkvVE002RGPD"), free);

    // Bank accounts, mandate letters and ship-to addresses: opened from the
    // customer card; the address search is the picker of the documents.
    RegisterModuleClass<TkvVE005>(QStringLiteral("TkvVE005"), card);
    RegisterModuleClass<TkvVE005SEPA_Directo>(QStringLiteral("TkvVE005SEPA_Directo"), card);
    RegisterModuleClass<TkvVE005SEPA_B2B>(QStringLiteral("TkvVE005SEPA_B2B"), card);
    RegisterModuleClass<TkvVE004>(QStringLiteral("TkvVE004"), card);
    RegisterModuleClass<TkvVE004B>(QStringLiteral("TkvVE004B"), free);

    // CRM: the activity card and the code tables; a type's results are
    // opened from the types.
    RegisterModuleClass<TkvCRM001>(QStringLiteral("TkvCRM001"), menu("CRM001"));
    RegisterModuleClass<TkvCRM003>(QStringLiteral("TkvCRM003"), menu("CRM003"));
    RegisterCRMActivityLists();
    RegisterModuleClass<TkvCRM004>(QStringLiteral("TkvCRM004"), menu("CRM004"));
    // The listings; the analysis's cells open the activity listing.
    RegisterModuleClass<TkvCRM005>(QStringLiteral("TkvCRM005"), menu("CRM005"));
    RegisterModuleClass<TkvCRM005D>(QStringLiteral("TkvCRM005D"), menu("CRM030"));
    RegisterModuleClass<TkvCRM016>(QStringLiteral("TkvCRM016"), menu("CRM016"));
    RegisterModuleClass<TkvCRM030>(QStringLiteral("TkvCRM030"), menu("CRM030"));
    RegisterModuleClass<TkvCRM010>(QStringLiteral("TkvCRM010"), menu("CRM010"));
    RegisterModuleClass<TkvCRM020>(QStringLiteral("TkvCRM020"), menu("CRM020"));
    RegisterModuleClass<TkvCRM020A>(QStringLiteral("TkvCRM020A"), menu("CRM020"));
    RegisterModuleClass<TkvCRM020F>(QStringLiteral("TkvCRM020F"), menu("CRM020"));
    RegisterModuleClass<TkvCRM021>(QStringLiteral("TkvCRM021"), menu("CRM021"));
    RegisterModuleClass<TkvCRM070>(QStringLiteral("TkvCRM070"), menu("CRM070"));
    // Campaigns: the card embeds its members' list.
    RegisterModuleClass<TkvOT028>(QStringLiteral("TkvOT028"), menu("OT028"));
    RegisterModuleClass<TkvOT028L>(QStringLiteral("TkvOT028L"), menu("OT028"));
    RegisterModuleClass<TkvOT028B>(QStringLiteral("TkvOT028B"), menu("OT028B"));
    RegisterModuleClass<TkvOT028A>(QStringLiteral("TkvOT028A"), menu("OT028"));
    RegisterModuleClass<TkvOT028AE>(QStringLiteral("TkvOT028AE"), menu("OT028"));
    RegisterModuleClass<TkvOT028E>(QStringLiteral("TkvOT028E"), menu("OT028"));
    RegisterModuleClass<TkvCRM071>(QStringLiteral("TkvCRM071"), menu("CRM070"));
    RegisterModuleClass<TkvCRM072>(QStringLiteral("TkvCRM072"), menu("CRM072"));

    // Sales analysis: the histories, the statistics and the consumption
    // under their menu codes; their pre-filtered forms are opened by class
    // from cards, editors and the analyses' drill-downs.
    RegisterModuleClass<TkvVE031>(QStringLiteral("TkvVE031"), menu("VE031"));
    RegisterModuleClass<TkvPR033>(QStringLiteral("TkvPR033"), menu("PR033"));
    RegisterModuleClass<TkvVE002H>(QStringLiteral("TkvVE002H"), free);
    RegisterModuleClass<TkvPR002V>(QStringLiteral("TkvPR002V"), free);
    RegisterModuleClass<TkvVE501>(QStringLiteral("TkvVE501"), menu("VE501"));
    RegisterModuleClass<TkvVE504>(QStringLiteral("TkvVE504"), menu("VE504"));
    RegisterModuleClass<TkvVE502>(QStringLiteral("TkvVE502"), menu("VE502"));
    RegisterModuleClass<TkvVE503>(QStringLiteral("TkvVE503"), menu("VE503"));
    RegisterModuleClass<TkvVE002C>(QStringLiteral("TkvVE002C"), free);
    RegisterModuleClass<TkvPR002C>(QStringLiteral("TkvPR002C"), free);
    // The products a customer bought, picked into a sales document.
    RegisterModuleClass<TkvVE508>(QStringLiteral("TkvVE508"), free);
    // The statistics by period and the returns.
    RegisterModuleClass<TkvVE505>(QStringLiteral("TkvVE505"), menu("VE505"));
    RegisterModuleClass<TkvVE506>(QStringLiteral("TkvVE506"), menu("VE506"));
    RegisterModuleClass<TkvVE507>(QStringLiteral("TkvVE507"), menu("VE507"));
    // The days since the last sale; TkvVE801 is opened by name only.
    RegisterModuleClass<TkvVE511>(QStringLiteral("TkvVE511"), menu("VE511"));
    RegisterModuleClass<TkvVE512>(QStringLiteral("TkvVE512"), menu("VE512"));
    RegisterModuleClass<TkvVE514>(QStringLiteral("TkvVE514"), menu("VE514"));
    RegisterModuleClass<TkvVE801>(QStringLiteral("TkvVE801"), free);
    // The sales journals, agents and commissions; the promotion listings.
    RegisterCommissionWindows();
    RegisterPromotionWindows();
    // The quote and order listings, the route list and the lead times.
    RegisterOrderListingWindows();
}

} // namespace talvo::customers
