#include "customers/ui/CustomersArea.h"

#include "customers/CustomersServices.h"
#include "customers/dmCRM.h"
#include "customers/qmCRM.h"
#include "customers/ui/CustomerTermsWindows.h"
#include "customers/ui/CustomerWindows.h"
#include "customers/ui/DeliveryNoteListingWindows.h"
#include "customers/ui/kvVE025.h"
#include "customers/ui/kvVE032.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/core/ProgramStart.h"

namespace talvo::customers {

void RegisterArea()
{
    RegisterCustomerWindows();
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    RegisterModuleClass<TkvVE025>(QStringLiteral("TkvVE025"), menu("VE025"));
    RegisterModuleClass<TkvVE032>(QStringLiteral("TkvVE032"), menu("VE032"));
    RegisterDeliveryNoteListingWindows();
    // The price, discount and credit listings and the quick label.
    RegisterCustomerTermsWindows();
    // Read before any activity component defines its fields.
    CustomersServices::Replace(&TCustomersServices::crmActivitiesByRoute, ReadCRMActividadesPorRuta(InstallationKey()),
        "crmActivitiesByRoute");
    // Registered again with each main window: a check already installed
    // (a test's double) stays.
    if (!CRMOverdueCheck())
        InstallCRMOverdueCheck();
}

} // namespace talvo::customers
