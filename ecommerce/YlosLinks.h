#pragma once

#include <QString>
#include <QVariant>
#include <functional>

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

// Where the settings come from, read at every call: the session's link
// settings and shop settings of the open company.
using TYlosLinkSource = std::function<TYlosLinkSettings()>;
using TPrestaShopSource = std::function<TPrestaShopParams()>;

// The link's settings for the sales documents, from the source.
class TYlosECommerceLink final : public sales::IECommerceLink {
public:
    explicit TYlosECommerceLink(TYlosLinkSource link);
    // The link is the installation's: the same for every company.
    sales::TECommerceLinkSettings Settings(int company) override;

private:
    TYlosLinkSource m_link;
};

// Puts the link behind the cards: the sales documents' link settings
// (TSalesDocumentServices::ECommerce), the product master's two pages (the
// rest of its link is kept as it stands; the product card picks one by the
// installation's link kind) and the delivery-note card's order page of the
// installation's kind (sales::TWebShopOrderPages; none without a link).
void RegisterShopLinks(const TYlosLinkSource &link, const TPrestaShopSource &shop);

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
