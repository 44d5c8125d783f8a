/*
 * Registers under number 4 a maker of TqrEdicionRecibos reports, which uses only the context it is
 * given and ignores the connection passed with it.
 */
#include "treasury/ReceiptFormatReport.h"

#include "reports/DocumentFormatReports.h"
#include "treasury/RemittanceReports.h"

namespace talvo::treasury {

void RegisterReceiptFormatReport()
{
    // The receipts read on the session's connection.
    reports::RegisterDocumentFormatReport(
        4, [](TfwConnection *, const TfwContext &context) -> std::unique_ptr<reports::TfwQueryPageReport> {
            return reports::TfwQueryPageReport::Create<TqrEdicionRecibos>(context, nullptr);
        });
}

} // namespace talvo::treasury
