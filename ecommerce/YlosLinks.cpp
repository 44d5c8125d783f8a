/*
 * Opens the back-office pages of products, customers and orders, and plugs those openers into the
 * sales and product services. Settings come in as source functions: the registered callbacks call
 * them at each use, so changed settings count without registering again. The kind of order page is
 * the exception, as RegisterShopLinks picks it once when it runs.
 */
#include "ecommerce/YlosLinks.h"

#include <QUrl>

#include "customers/CustomerCardRules.h"
#include "ecommerce/YlosSettings.h"
#include "framework/data/fwExceptions.h"
#include "framework/util/fwExecut.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/ProductECommerce.h"
#include "masterdata/WebShopParams.h"
#include "sales/SalesServices.h"
#include "sales/SalesWebOrders.h"

namespace talvo::ecommerce {

namespace {

void showPrestaShop(
    const TPrestaShopParams &shop, TPrestaShopArea area, const QVariant &eCommerceId, const QString &unlinked)
{
    // A typed null counts as no id just like an unset variant, whereas 0 is a value and goes on as
    // "0".
    if (!eCommerceId.isValid() || eCommerceId.isNull())
        throw EStop(unlinked);
    OpenPrestaShopPage(shop, area, eCommerceId.toString());
}

} // namespace

sales::TECommerceLinkSettings SalesLinkSettings(const TYlosLinkSettings &link)
{
    // Designated initializers must keep the order in which the struct declares its fields.
    return {.ConnectDatabase = link.ConnectDatabase,
        .PedidosSerieTalvo = link.PedidosSerieTalvo,
        .PedidosSerieYlos = link.PedidosSerieYlos,
        .URLBackoffice = link.URLBackoffice,
        .URLWebService = link.URLWebService};
}

QString YlosProductAddress(const TYlosLinkSettings &link, const QString &codigo)
{
    // Code "A&1#" becomes "A%261%23". The encoded bytes are plain ASCII, so fromLatin1 loses
    // nothing. The base is joined as it stands, so it must end where a query parameter can begin.
    return link.URLBackoffice + QStringLiteral("msg=ItemEdit&CODART=")
        + QString::fromLatin1(QUrl::toPercentEncoding(codigo));
}

void ShowYlosProduct(const TYlosLinkSettings &link, const QString &codigo)
{
    OpenByKind(lkWeb, YlosProductAddress(link, codigo));
}

void ShowYlosCustomer(const TYlosLinkSettings &link, int codigo)
{
    OpenByKind(lkWeb, customers::YlosCustomerAddress(link.URLBackoffice, codigo));
}

void ShowYlosOrder(const TYlosLinkSettings &link, const QString &numero)
{
    sales::OpenYlosOrder(numero, SalesLinkSettings(link));
}

void ShowPrestaShopProduct(const TPrestaShopParams &shop, const QVariant &eCommerceId)
{
    showPrestaShop(
        shop, TPrestaShopArea::Products, eCommerceId, QStringLiteral("Producto no vinculado con PrestaShop"));
}

void ShowPrestaShopCustomer(const TPrestaShopParams &shop, const QVariant &eCommerceId)
{
    showPrestaShop(shop, TPrestaShopArea::Customers, eCommerceId, customers::UnlinkedPrestaShopText());
}

void ShowPrestaShopOrder(const TPrestaShopParams &shop, const QVariant &eCommerceId)
{
    sales::OpenPrestaShopOrder(shop, eCommerceId);
}

TYlosECommerceLink::TYlosECommerceLink(TYlosLinkSource link)
    : m_link(std::move(link))
{
}

sales::TECommerceLinkSettings TYlosECommerceLink::Settings(int company)
{
    (void)company;
    return SalesLinkSettings(m_link());
}

void RegisterShopLinks(const TYlosLinkSource &link, const TPrestaShopSource &shop)
{
    // Works on a copy and puts it back whole, so the other document services survive the change.
    sales::TSalesDocumentServices documents = sales::SalesDocumentServices();
    documents.ECommerce = std::make_shared<TYlosECommerceLink>(link);
    sales::SalesServices::Replace(&sales::TSalesServices::documents, std::move(documents), "documents");
    TProductECommerceLink product = MasterDataServices::Get(&TMasterDataServices::productECommerceLink);
    // The lambdas capture copies of the sources, not the reference parameters, so they stay valid
    // after this function returns.
    product.openYlosProduct = [link](const QString &codigo) { ShowYlosProduct(link(), codigo); };
    product.openPrestaShopProduct = [shop](const QVariant &id) { ShowPrestaShopProduct(shop(), id); };
    // A database setting of blanks only counts as no connection.
    product.ylosPictures = [link] { return !link().ConnectDatabase.trimmed().isEmpty(); };
    RegisterProductECommerceLink(std::move(product));
    sales::TWebShopOrderPages pages;
    switch (ECommerceLinkKind()) {
    case TECommerceLinkKind::PrestaShop:
        pages.OpenWebShopOrderPage = [shop](const QVariant &id) { ShowPrestaShopOrder(shop(), id); };
        break;
    case TECommerceLinkKind::Ylos:
        pages.OpenYlosOrderPage = [link](const QString &numero) { ShowYlosOrder(link(), numero); };
        break;
    case TECommerceLinkKind::None:
        break;
    }
    // Runs for None as well, so pages set by an earlier registration do not linger.
    sales::SalesServices::Replace(&sales::TSalesServices::webShopOrderPages, std::move(pages), "webShopOrderPages");
}

} // namespace talvo::ecommerce
