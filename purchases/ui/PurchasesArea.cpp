#include "purchases/ui/PurchasesArea.h"

#include "purchases/PurchaseFormatReports.h"
#include "purchases/kvPV295.h"
#include "purchases/ui/PurchaseWindows.h"

namespace talvo::purchases {

void RegisterArea()
{
    // The designer of document layouts gets this area's page reports.
    RegisterPurchaseFormatReports();
    RegisterPurchaseWindows();
    // The sales orders' "Crear Pedido de Compra" writes through the appender.
    static TPurchaseOrderLinesService orderLines;
    sales::SetPurchaseOrderLines(&orderLines);
}

} // namespace talvo::purchases
