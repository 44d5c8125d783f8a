#pragma once

#include <QString>
#include <QVariant>

#include "masterdata/MasterDataServices.h"

// The product master's link to the e-commerce platform. The e-commerce
// synchronisation registers its product job here; until it does, the link
// counts as off and nothing is pushed.
namespace talvo {

// Installs the link in the master data's services (an empty one switches it
// off) and with it the product master's push hooks (TProductServices);
// returns the one before. The product master counts the link active while
// the online setting is on.
TProductECommerceLink RegisterProductECommerceLink(TProductECommerceLink link);

// The status text of one push to the platform (a product's or a customer's),
// shown while the object lives and cleared when it goes
// (TMasterDataServices::eCommerceStatus).
class TECommercePushStatus final {
public:
    explicit TECommercePushStatus(const QString &text);
    ~TECommercePushStatus();
    TECommercePushStatus(const TECommercePushStatus &) = delete;
    TECommercePushStatus &operator=(const TECommercePushStatus &) = delete;
};

// The back-office pages through the registered link; false when the link
// does not offer the call (the command stays off).
bool CanOpenYlosProduct();
bool CanOpenPrestaShopProduct();
// Whether the product card shows the Ylos platform's pictures instead of
// the company's picture files.
bool ShowsYlosProductPictures();
// A product without a shop id stops with "Producto no vinculado con PrestaShop".
void OpenYlosProduct(const QString &codigo);
void OpenPrestaShopProduct(const QVariant &eCommerceId);

// Push one product after a local change. A failure of the platform is told
// as a warning through the master data's ask (TMasterDataServices::ask) and
// never undoes the local change; without a registered job nothing happens.
void SaveProductToECommerce(TfwConnection *connection, const QString &codigo);
void DeleteProductFromECommerce(TfwConnection *connection, const QString &codigo);

} // namespace talvo
