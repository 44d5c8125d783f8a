#pragma once

#include "reports/fwQueryReport.h"

// The listing of the excursion sales with their persons, cost, net sale and
// gross profit; a line opens the sale's journal entry.
namespace talvo {
struct TfwContext;
}

namespace talvo::pos {

class TqrEXReport : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrEXReport(const TfwContext &context, QObject *owner = nullptr);

    void DoBeforeGenerate(reports::TLineReport *report) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

// The calculated columns' names, expressions and titles.
struct TExcursionReportColumn {
    const char *Name;
    const char *Expression;
    const char *Title;
};
const QList<TExcursionReportColumn> &ExcursionReportColumns();

} // namespace talvo::pos
