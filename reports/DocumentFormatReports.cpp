#include "reports/DocumentFormatReports.h"

#include <QHash>

#include "reports/fwQueryPageReport.h"

namespace talvo::reports {

namespace {

QHash<int, TDocumentFormatReportMaker> &makers()
{
    static QHash<int, TDocumentFormatReportMaker> registered;
    return registered;
}

} // namespace

void RegisterDocumentFormatReport(int documentType, TDocumentFormatReportMaker maker)
{
    if (maker)
        makers().insert(documentType, std::move(maker));
    else
        makers().remove(documentType);
}

std::unique_ptr<TfwQueryPageReport> MakeDocumentFormatReport(
    int documentType, TfwConnection *connection, const TfwContext &context)
{
    const auto it = makers().constFind(documentType);
    if (it == makers().constEnd())
        return nullptr;
    return it.value()(connection, context);
}

} // namespace talvo::reports
