/*
 * Keeps one report maker per document kind in the shared reports' services, where registration and
 * creation meet.
 */
#include "reports/DocumentFormatReports.h"

#include <QHash>

#include "reports/ReportsServices.h"
#include "reports/fwQueryPageReport.h"

namespace talvo::reports {

void RegisterDocumentFormatReport(int documentType, TDocumentFormatReportMaker maker)
{
    // The table is copied, changed and put back whole; a second maker for the same kind takes the
    // place of the first.
    QHash<int, TDocumentFormatReportMaker> makers = ReportsServices::Get(&TReportsServices::documentFormatReports);
    if (maker)
        makers.insert(documentType, std::move(maker));
    else
        makers.remove(documentType);
    ReportsServices::Replace(&TReportsServices::documentFormatReports, std::move(makers), "a document format report");
}

std::unique_ptr<TfwQueryPageReport> MakeDocumentFormatReport(
    int documentType, TfwConnection *connection, const TfwContext &context)
{
    // An unknown kind yields an empty maker, hence the null result.
    const TDocumentFormatReportMaker maker
        = ReportsServices::Get(&TReportsServices::documentFormatReports).value(documentType);
    return maker ? maker(connection, context) : nullptr;
}

} // namespace talvo::reports
