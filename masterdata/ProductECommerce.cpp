/*
 * Connects the product master to the e-commerce link that another area registers. Registration
 * stores the link and sets or clears the product services' push functions; a push later fetches
 * the link again, creates a job and runs one call on it under a status text and an hourglass. The
 * remaining functions tell whether the product pages and pictures are available, and open the
 * pages.
 */
#include "masterdata/ProductECommerce.h"

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwCursor.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/dmProductos.h"
#include "platform/core/MessageError.h"

namespace talvo {

namespace {

TProductECommerceLink currentLink()
{
    return MasterDataServices::Get(&TMasterDataServices::productECommerceLink);
}

void showStatus(const QString &text)
{
    // With no sink installed the text is dropped.
    if (const auto sink = MasterDataServices::Get(&TMasterDataServices::eCommerceStatus))
        sink(text);
}

// The status text and hourglass of one push, given back on every exit path.
class PushFeedback final {
public:
    explicit PushFeedback(const QString &text)
        : m_status(text)
    {
    }

private:
    TECommercePushStatus m_status;
    TfwHourglass m_hourglass;
};

template<class Call>
void push(const QString &status, const QString &warningPrefix, TfwConnection *connection, Call call)
{
    const TProductECommerceLink link = currentLink();
    // Leaves before any status text or hourglass appears when the link is off.
    if (!link.createJob)
        return;
    // Declared outside the try, so the status text is still up while a failure is told and is
    // cleared on leaving, also when another type of exception passes through.
    PushFeedback feedback(status);
    try {
        // The job is created as not interactive, so failures are told by the handler below; a null
        // job ends the push quietly.
        std::unique_ptr<TProductECommerceJob> job = link.createJob(connection, false);
        if (job)
            call(*job);
    } catch (const MessageError &e) {
        // A MessageError stops here and becomes a message, so a failed push does not interrupt the
        // caller's own work on the product.
        Tell(MasterDataAsk(), warningPrefix + e.message());
    }
}

} // namespace

TProductECommerceLink RegisterProductECommerceLink(TProductECommerceLink link)
{
    // Works on a copy of the current services, so the kit price and phytosanitary members are kept
    // whichever side registers first.
    TProductServices services = ProductServices();
    if (link.createJob) {
        services.eCommerceProductsOnline = link.onLineProductos;
        services.saveProductToECommerce = SaveProductToECommerce;
        services.deleteProductFromECommerce = DeleteProductFromECommerce;
    } else {
        // Clearing all three keeps the product component from holding push functions of a link
        // that has no job.
        services.eCommerceProductsOnline = nullptr;
        services.saveProductToECommerce = nullptr;
        services.deleteProductFromECommerce = nullptr;
    }
    MasterDataServices::Replace(&TMasterDataServices::product, std::move(services), "product");
    // The link is moved last, because its members are read above.
    return MasterDataServices::Replace(
        &TMasterDataServices::productECommerceLink, std::move(link), "productECommerceLink");
}

TECommercePushStatus::TECommercePushStatus(const QString &text)
{
    showStatus(text);
}

// Clears the status text; a text shown before the push is not brought back.
TECommercePushStatus::~TECommercePushStatus()
{
    showStatus(QString());
}

void SaveProductToECommerce(TfwConnection *connection, const QString &codigo)
{
    push(QStringLiteral("Guardando cambios Producto en ylos..."), QStringLiteral("Error Guardando Producto en ylos: "),
        connection, [&](TProductECommerceJob &job) { job.SaveProduct(codigo); });
}

void DeleteProductFromECommerce(TfwConnection *connection, const QString &codigo)
{
    push(QStringLiteral("Borrando Producto en ylos..."), QStringLiteral("Error Borrando Producto en ylos: "),
        connection, [&](TProductECommerceJob &job) { job.DeleteProduct(codigo, true); });
}

bool CanOpenYlosProduct()
{
    return bool(currentLink().openYlosProduct);
}

bool ShowsYlosProductPictures()
{
    const auto pictures = currentLink().ylosPictures;
    // False both when the link supplies no such function and when the function itself answers no.
    return pictures && pictures();
}

bool CanOpenPrestaShopProduct()
{
    return bool(currentLink().openPrestaShopProduct);
}

void OpenYlosProduct(const QString &codigo)
{
    if (const auto open = currentLink().openYlosProduct)
        open(codigo);
}

void OpenPrestaShopProduct(const QVariant &eCommerceId)
{
    // The id is checked before the link, so a product without one raises the stop even when no
    // page opener is installed.
    if (!eCommerceId.isValid() || eCommerceId.isNull())
        RaiseStop(QStringLiteral("Producto no vinculado con PrestaShop"));
    if (const auto open = currentLink().openPrestaShopProduct)
        open(eCommerceId);
}

} // namespace talvo
