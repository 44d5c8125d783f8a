/*
 * Connects the sales orders to the purchases area: a request for one order line is handed to a
 * TkvPV295, and the number it reports goes back to the caller.
 */
#include "conversions/PurchaseOrderLinesService.h"

#include "purchases/kvPV295.h"
#include "sales/SalesServices.h"
#include "sales/dmDocumentosVentas.h"

namespace talvo::purchases {

QString TPurchaseOrderLinesService::AddOrderLine(
    const sales::TPurchaseOrderLineRequest &request, const sales::TdcDocumentosVentasLin &line)
{
    // Takes the connection and context of the sales line, so the purchase line is written within
    // whatever transaction the caller has open on that connection.
    TkvPV295 appender(nullptr, line.Connection(), line.Context());
    appender.AddOrderLine({.OrderNumber = request.Pedido,
        .Supplier = request.Proveedor,
        .Serie = request.Serie,
        .Fecha = request.Fecha,
        .FechaEntrega = request.FechaEntrega,
        .Proyecto = request.Proyecto,
        .Centro = request.Centro,
        .Almacen = request.Almacen,
        .Producto = request.Producto,
        .SalesLine = line.DataSet()});
    return appender.NewOrderNumber;
}

void InstallPurchaseOrderLinesService()
{
    sales::SalesServices::Replace(&sales::TSalesServices::purchaseOrderLines,
        std::make_shared<TPurchaseOrderLinesService>(), "purchaseOrderLines");
}

} // namespace talvo::purchases
