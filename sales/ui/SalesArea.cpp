#include "sales/ui/SalesArea.h"

#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "products/ProductsServices.h"
#include "sales/SalesFormatReports.h"
#include "sales/SalesParameters.h"
#include "sales/SalesServices.h"
#include "sales/SalesViews.h"
#include "sales/SampleBilling.h"
#include "sales/kvVE415.h"
#include "sales/ui/SalesWindows.h"

namespace talvo::sales {

void RegisterArea()
{
    RegisterSalesParameters();
    // The rebuilds of its summaries and the recalculation of its amounts with VAT.
    RegisterSalesViewRegenerations();
    // The designer of document layouts gets this area's page reports.
    RegisterSalesFormatReports(WindowAsk());
    RegisterSalesWindows();
    SalesServices::Replace(
        &TSalesServices::facturaeExport,
        [](const QString &numero) { return ExportInvoiceFacturae(numero, WindowAsk()); }, "facturaeExport");
    // Laboratory samples bill their analyses through delivery notes.
    ProductsServices::Replace(
        &TProductsServices::sampleBilling, std::make_shared<TSampleDeliveryNotes>(), "sampleBilling");
}

} // namespace talvo::sales
