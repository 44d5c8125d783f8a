/*
 * Sets up the excursion sales listing in its constructor: data source, calculated columns, option,
 * starting design and filters. ExcursionReportColumns is the one table behind both the expressions
 * and the design's totalled columns, so a row added there reaches both. At each run
 * DoBeforeGenerate hands the option's value to the report, and DoDrillDown opens the entry of the
 * chosen line.
 */
#include "pos/ExcursionReport.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "pos/dmTravia.h"

namespace talvo::pos {

namespace {

const QString kSales = QStringLiteral("Sales");
const QString kTotalsOnly = QStringLiteral("SoloTotales");
const QString kAmountFormat = QStringLiteral("#,##0.00;; ");

} // namespace

const QList<TExcursionReportColumn> &ExcursionReportColumns()
{
    // The expressions use the sale's stored fields, not one another, so Beneficio repeats both
    // sums: sales of 100 with costs of 60 give 40.
    static const QList<TExcursionReportColumn> columns = {
        {"TotalPax", "(Adult+Child+Infant)", "Total Pax"},
        {"TotalCoste", "(TotalCostPriceAdult + TotalCostPriceChild + TotalCostPriceInfant)", "Total Coste"},
        {"TotalImporteVenta", "(TotalSalesPriceAdult + TotalSalesPriceChild + TotalSalesPriceInfant)",
            "Total (sin IVA)"},
        {"Beneficio",
            "((TotalSalesPriceAdult + TotalSalesPriceChild + TotalSalesPriceInfant) - (TotalCostPriceAdult + "
            "TotalCostPriceChild + TotalCostPriceInfant))",
            "Beneficio Bruto"},
    };
    return columns;
}

TqrEXReport::TqrEXReport(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    auto *connection = new TfwConnection(this);
    connection->Open();
    GetSources().Add(TfwDataComponent::Create<TdcSales>(this, kSales, connection, context));
    // The line's key and its drill-down value are the same pair, year and then number.
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()})
        for (const char *f : {"AccountingEntryYear", "AccountingEntryNo"})
            cols->Add(kSales, QLatin1String(f));
    Options()->Add(QStringLiteral("Solo Totales"), kTotalsOnly, TfwInputField::vtBoolean)->SetValue(false);
    for (const TExcursionReportColumn &c : ExcursionReportColumns())
        ExpressionColumns()->AddExpression(QLatin1String(c.Name), QLatin1String(c.Expression),
            QString::fromUtf8(c.Title), FilterFieldType::Currency, kAmountFormat);
    // The view until the user designs one.
    DesignTitle << QStringLiteral("Informes Ventas");
    for (const char *f : {"ZReport", "SalesDate", "Guide", "OnlineVoucher", "TourName", "Total"})
        DesignColumns()->Add(QLatin1String(f), kSales);
    // Added by name alone, without the Sales source, because these are the expressions registered
    // above.
    for (const TExcursionReportColumn &c : ExcursionReportColumns())
        DesignColumns()->Add(QLatin1String(c.Name))->Total = true;
    for (const char *f : {"ZReport", "SalesDate", "Guide", "TourName"})
        Filters()->Add(kSales, QLatin1String(f));
}

void TqrEXReport::DoBeforeGenerate(reports::TLineReport *)
{
    // If the option is not found, the report is generated with its detail lines.
    const TfwInputField *f = Options()->FindField(kTotalsOnly);
    SetTotalsOnly(f && f->GetValue().toBool());
}

void TqrEXReport::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    // Bands and lines without a key have no single entry to open.
    if (band || !key.isValid() || key.isNull())
        return;
    OpenModuleWindow(QStringLiteral("TkvLDG521"), key, false);
}

} // namespace talvo::pos
