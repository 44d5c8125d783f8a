#pragma once

#include <QString>
#include <functional>

#include "platform/core/Currency.h"

namespace talvo {

class TfwConnection;
class TdcProductos;

// What other parts of the product master supply: the kit price with VAT,
// the product's plant-protection classes text and the e-commerce link of
// products. Kept in the master data's services (TMasterDataServices::product);
// each is empty until its owner fills it.
struct TProductServices {
    std::function<Currency(TdcProductos &product)> kitPriceWithVAT;
    std::function<QString(TdcProductos &product)> phytosanitaryClasses;
    // Whether the online update of products (OnLineProductos) is on.
    std::function<bool()> eCommerceProductsOnline;
    std::function<void(TfwConnection *connection, const QString &code)> saveProductToECommerce;
    std::function<void(TfwConnection *connection, const QString &code)> deleteProductFromECommerce;
};
// A copy of the installed ones.
TProductServices ProductServices();
// True when the product link is on and a push may be made.
bool ProductECommerceLinkActive();

} // namespace talvo
