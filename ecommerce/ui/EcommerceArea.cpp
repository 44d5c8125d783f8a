#include "ecommerce/ui/EcommerceArea.h"

#include "ecommerce/YlosLinks.h"
#include "ecommerce/YlosPlatform.h"
#include "ecommerce/YlosSettings.h"
#include "ecommerce/ui/kvPR008IyLos.h"
#include "ecommerce/ui/kvYL010.h"
#include "ecommerce/ui/kvYL020.h"
#include "ecommerce/ui/kvYL099.h"
#include "ecommerce/ui/ylosCustomerLink.h"
#include "ecommerce/ui/ylosSyncWindows.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/WebShopParams.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::ecommerce {

namespace {

// The open company's copies, read when a page or a state is asked for.
TYlosLinkSettings sessionLink()
{
    return YlosLinkSettingsOf(kvRegistroEmpresaActiva());
}

TPrestaShopParams sessionShop()
{
    return WebShopParamsOf(kvRegistroEmpresaActiva());
}

} // namespace

void RegisterArea()
{
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    // The link settings: the window, and their copy at every company open.
    RegisterModuleClass<TkvYL099>(QStringLiteral("TkvYL099"), menu("YL099"));
    // The everyday reception and the hand-run exchanges.
    RegisterModuleClass<TkvYL010>(QStringLiteral("TkvYL010"), menu("YL010"));
    RegisterModuleClass<TkvYL020>(QStringLiteral("TkvYL020"), menu("YL020"));
    RegisterModuleClass<TkvYL021>(QStringLiteral("TkvYL021"), menu("YL021"));
    RegisterModuleClass<TkvYL022>(QStringLiteral("TkvYL022"), menu("YL022"));
    RegisterYlosSettingsPublisher();
    // The shop's pictures of a product, opened by the product card.
    RegisterModuleClass<TkvPR008IyLos>(QStringLiteral("TkvPR008IyLos"));
    // The product and customer masters' online pushes.
    RegisterYlosProductLink();
    RegisterShopLinks(sessionLink, sessionShop);
    RegisterYlosPlatform(sessionLink, YlosWebServiceSite);
    RegisterCustomerECommerceLink();
}

} // namespace talvo::ecommerce
