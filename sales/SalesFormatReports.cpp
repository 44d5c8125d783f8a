/*
 * Ties each layout kind number to a maker function that builds the matching page report.
 * Registration builds no report: a maker gets its connection and context when it is called and
 * hands back a new report.
 */
#include "sales/SalesFormatReports.h"

#include "reports/DocumentFormatReports.h"
#include "sales/kvVE130.h"
#include "sales/kvVE230.h"
#include "sales/kvVE330.h"
#include "sales/kvVE410.h"

namespace talvo::sales {

namespace {

template<class T> reports::TDocumentFormatReportMaker makerOf()
{
    return [](TfwConnection *connection, const TfwContext &context) -> std::unique_ptr<reports::TfwQueryPageReport> {
        // Created without an owner, so the returned pointer alone decides how long the report
        // lives.
        return reports::TfwQueryPageReport::Create<T>(nullptr, connection, context);
    };
}

reports::TDocumentFormatReportMaker invoiceMaker(const TfwAsk &ask)
{
    // `ask` is captured by copy because the maker is kept after this call, when the caller's
    // reference may be gone.
    return [ask](TfwConnection *connection, const TfwContext &context) -> std::unique_ptr<reports::TfwQueryPageReport> {
        auto report = reports::TfwQueryPageReport::Create<TqrFacturasVentas>(nullptr, connection, context);
        report->Ask = ask;
        return report;
    };
}

} // namespace

void RegisterSalesFormatReports(const TfwAsk &ask)
{
    reports::RegisterDocumentFormatReport(0, makerOf<TqrPresupuestosVentas>());
    reports::RegisterDocumentFormatReport(1, makerOf<TqrPedidosVentas>());
    reports::RegisterDocumentFormatReport(2, makerOf<TqrAlbaranesVentas>());
    reports::RegisterDocumentFormatReport(6, makerOf<TqrAlbaranesVentas>());
    reports::RegisterDocumentFormatReport(3, invoiceMaker(ask));
    reports::RegisterDocumentFormatReport(8, invoiceMaker(ask));
}

} // namespace talvo::sales
