/*
 * Puts a server-computed column into a listing under one name: first as a select expression, then
 * as a calculated column flagged as query-backed. A design column, added separately, places a
 * column in the default view.
 */
#include "reports/QueryReportColumns.h"

#include "framework/data/fwQuery.h"
#include "reports/fwQueryReport.h"

namespace talvo::reports {

TfwQueryReportCol *AddServerColumn(TfwQueryLineReport &report, const QString &name, const QString &expression,
    const QString &caption, FilterFieldType type)
{
    report.SelectColumns()->AddExpression(name, expression, caption, type);
    TfwQueryReportCol *column = report.CalculatedColumns()->Add(name);
    column->Title()->SetCaption(caption);
    column->QueryBacked = true;
    // Money formatting goes with the BCD type alone; columns of other types keep the settings they
    // were added with.
    if (type == FilterFieldType::BCD) {
        column->ContentsType = TLineContentsType::ctCurrency;
        column->Alignment = TTextAlignment::taRightJustify;
        column->Format = QStringLiteral("#,##0.00");
    }
    return column;
}

TfwQueryReportCol *AddDesignColumn(TfwQueryLineReport &report, const QString &name, const QString &caption)
{
    TfwQueryReportCol *column = report.DesignColumns()->Add(name);
    column->Title()->SetCaption(caption);
    return column;
}

} // namespace talvo::reports
