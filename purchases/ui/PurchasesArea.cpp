#include "purchases/ui/PurchasesArea.h"

#include "purchases/kvPV295.h"
#include "purchases/ui/PurchaseWindows.h"

namespace talvo::purchases {

void RegisterArea()
{
    RegisterPurchaseWindows();
    // The sales orders' "Crear Pedido de Compra" writes through the appender.
    static TPurchaseOrderLinesService orderLines;
    sales::SetPurchaseOrderLines(&orderLines);
}

} // namespace talvo::purchases
