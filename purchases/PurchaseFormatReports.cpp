/*
 * Registers the makers of the order and quote reports. Both build a TqrPedidosCompras and differ
 * in the mode that the lambda captures by value, so it remains valid after purchaseReport has
 * returned and is applied to each new report.
 */
#include "purchases/PurchaseFormatReports.h"

#include "purchases/kvPV230.h"
#include "reports/DocumentFormatReports.h"

namespace talvo::purchases {

namespace {

// Mode 2 orders, 1 quotes.
reports::TDocumentFormatReportMaker purchaseReport(int mode)
{
    return
        [mode](TfwConnection *connection, const TfwContext &context) -> std::unique_ptr<reports::TfwQueryPageReport> {
            auto report = reports::TfwQueryPageReport::Create<TqrPedidosCompras>(nullptr, connection, context);
            report->SetKind(mode);
            return report;
        };
}

} // namespace

void RegisterPurchaseFormatReports()
{
    reports::RegisterDocumentFormatReport(5, purchaseReport(2));
    reports::RegisterDocumentFormatReport(7, purchaseReport(1));
}

} // namespace talvo::purchases
