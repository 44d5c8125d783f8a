#pragma once

#include <QString>
#include <QVariant>

#include "sales/SalesDocumentServices.h"

namespace talvo {
struct TPrestaShopParams;
}

// The records' back-office pages, opened in the default browser: the ylos
// pages hang from the link's `URLBackoffice`, the PrestaShop ones from the
// shop's settings (TPrestaShopParams). Every value a page's query takes is
// percent-encoded, so a code keeps each of its characters ("&" and "#"
// among them).
namespace talvo::ecommerce {

struct TYlosLinkSettings;

// What the sales documents read of the link (IECommerceLink::Settings).
sales::TECommerceLinkSettings SalesLinkSettings(const TYlosLinkSettings &link);

// URLBackoffice + "msg=ItemEdit&CODART=" + the code.
QString YlosProductAddress(const TYlosLinkSettings &link, const QString &codigo);

void ShowYlosProduct(const TYlosLinkSettings &link, const QString &codigo);
void ShowYlosCustomer(const TYlosLinkSettings &link, int codigo);
// The order page of a web order's program number (sales::YlosOrderAddress).
void ShowYlosOrder(const TYlosLinkSettings &link, const QString &numero);
// A null `eCommerceId` stops with "Producto no vinculado con PrestaShop",
// "Cliente ..." or "Pedido ..."; a failure to open names the page without
// its token.
void ShowPrestaShopProduct(const TPrestaShopParams &shop, const QVariant &eCommerceId);
void ShowPrestaShopCustomer(const TPrestaShopParams &shop, const QVariant &eCommerceId);
void ShowPrestaShopOrder(const TPrestaShopParams &shop, const QVariant &eCommerceId);

} // namespace talvo::ecommerce
