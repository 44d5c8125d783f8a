/*
 * Reads the product services anew on each call and counts a link without an online hook as off.
 */
#include "masterdata/ProductServices.h"

#include "masterdata/MasterDataServices.h"

namespace talvo {

TProductServices ProductServices()
{
    return MasterDataServices::Get(&TMasterDataServices::product);
}

bool ProductECommerceLinkActive()
{
    const auto online = ProductServices().eCommerceProductsOnline;
    return online && online();
}

} // namespace talvo
