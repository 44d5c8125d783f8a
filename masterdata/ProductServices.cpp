#include "masterdata/ProductServices.h"

namespace talvo {

namespace {

TProductServices &productServices()
{
    static TProductServices services;
    return services;
}

} // namespace

TProductServices SetProductServices(TProductServices services)
{
    TProductServices previous = productServices();
    productServices() = std::move(services);
    return previous;
}

const TProductServices &ProductServices()
{
    return productServices();
}

bool ProductECommerceLinkActive()
{
    const TProductServices &s = productServices();
    return s.eCommerceProductsOnline && s.eCommerceProductsOnline();
}

} // namespace talvo
