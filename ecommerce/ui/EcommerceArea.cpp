#include "ecommerce/ui/EcommerceArea.h"

#include "ecommerce/YlosLinks.h"
#include "ecommerce/YlosPlatform.h"
#include "ecommerce/YlosSettings.h"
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
    RegisterShopLinks(sessionLink, sessionShop);
    RegisterYlosPlatform(sessionLink, YlosWebServiceSite);
}

} // namespace talvo::ecommerce
