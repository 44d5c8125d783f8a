/*
 * Reads single members of the area's service table on behalf of business code. Nothing is cached
 * here: each call goes back to SalesServices::Get.
 */
#include "sales/SalesServices.h"

#include "sales/SalesPurchaseOrders.h"
#include "sales/SalesWebOrders.h"

namespace talvo::sales {

TSalesDocumentServices SalesDocumentServices()
{
    return SalesServices::Get(&TSalesServices::documents);
}

TDeliveryNoteServices DeliveryNoteServices()
{
    return SalesServices::Get(&TSalesServices::deliveryNotes);
}

TWebShopOrderPages WebShopOrderPages()
{
    return SalesServices::Get(&TSalesServices::webShopOrderPages);
}

bool RunFacturaeExport(const QString &numero)
{
    // The local copy makes the test and the call use the same exporter. False means either that
    // none is installed or that the exporter itself returned false.
    const TFacturaeExporter exporter = SalesServices::Get(&TSalesServices::facturaeExport);
    return exporter ? exporter(numero) : false;
}

std::shared_ptr<IPurchaseOrderLines> PurchaseOrderLines()
{
    return SalesServices::Get(&TSalesServices::purchaseOrderLines);
}

std::shared_ptr<IYlosPlatform> YlosPlatform()
{
    return SalesServices::Get(&TSalesServices::ylosPlatform);
}

} // namespace talvo::sales
