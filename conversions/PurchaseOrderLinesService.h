#pragma once

#include "sales/SalesPurchaseOrders.h"

// The sales orders' "Crear Pedido de Compra" through the purchases area's
// order-line appender (TkvPV295).
namespace talvo::purchases {

// Appends on the connection of the lines it is given.
class TPurchaseOrderLinesService final : public sales::IPurchaseOrderLines {
public:
    QString AddOrderLine(
        const sales::TPurchaseOrderLineRequest &request, const sales::TdcDocumentosVentasLin &line) override;
};

// Makes the appender the one the sales orders write through (the purchases
// area's registration calls it).
void InstallPurchaseOrderLinesService();

} // namespace talvo::purchases
