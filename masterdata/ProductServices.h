#pragma once

#include <QString>
#include <functional>

#include "platform/core/Currency.h"

namespace talvo {

class TfwConnection;
class TdcProductos;

// What other parts of the product master install here: the kit price with
// VAT, the product's plant-protection classes text and the e-commerce link of
// products. Each is empty until its owner installs it.
struct TProductServices {
    std::function<Currency(TdcProductos &product)> kitPriceWithVAT;
    std::function<QString(TdcProductos &product)> phytosanitaryClasses;
    // Whether the online update of products (OnLineProductos) is on.
    std::function<bool()> eCommerceProductsOnline;
    std::function<void(TfwConnection *connection, const QString &code)> saveProductToECommerce;
    std::function<void(TfwConnection *connection, const QString &code)> deleteProductFromECommerce;
};
// Installs the services; returns the previous ones. An owner sets only its
// own members: copy ProductServices(), fill them, install the copy.
TProductServices SetProductServices(TProductServices services);
const TProductServices &ProductServices();
// True when the product link is on and a push may be made.
bool ProductECommerceLinkActive();

} // namespace talvo
