#include "purchases/ui/PurchasesArea.h"

#include "purchases/PurchaseFormatReports.h"
#include "purchases/PurchasesParameters.h"
#include "purchases/kvOCompras.h"
#include "purchases/ui/PurchaseWindows.h"
#include "conversions/PurchaseOrderLinesService.h"

namespace talvo::purchases {

void RegisterArea()
{
    RegisterPurchasesParameters();
    // The rebuilds of its summaries.
    RegisterPurchaseViewRegenerations();
    // The designer of document layouts gets this area's page reports.
    RegisterPurchaseFormatReports();
    RegisterPurchaseWindows();
    // The sales orders' "Crear Pedido de Compra" writes through the appender.
    InstallPurchaseOrderLinesService();
}

} // namespace talvo::purchases
