#include "ecommerce/ui/EcommerceArea.h"

#include "ecommerce/YlosSettings.h"
#include "ecommerce/ui/kvYL099.h"
#include "ecommerce/ui/ylosCustomerLink.h"
#include "ecommerce/ui/ylosSyncWindows.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo::ecommerce {

void RegisterArea()
{
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    // The link settings: the window, and their copy at every company open.
    RegisterModuleClass<TkvYL099>(QStringLiteral("TkvYL099"), menu("YL099"));
    RegisterYlosSettingsPublisher();
    // The product and customer masters' online pushes.
    RegisterYlosProductLink();
    RegisterCustomerECommerceLink();
}

} // namespace talvo::ecommerce
