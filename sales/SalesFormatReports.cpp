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
    return [](TfwConnection *connection, const TfwContext &) -> std::unique_ptr<reports::TfwQueryPageReport> {
        return reports::TfwQueryPageReport::Create<T>(nullptr, connection);
    };
}

} // namespace

void RegisterSalesFormatReports()
{
    reports::RegisterDocumentFormatReport(0, makerOf<TqrPresupuestosVentas>());
    reports::RegisterDocumentFormatReport(1, makerOf<TqrPedidosVentas>());
    reports::RegisterDocumentFormatReport(2, makerOf<TqrAlbaranesVentas>());
    reports::RegisterDocumentFormatReport(6, makerOf<TqrAlbaranesVentas>());
    reports::RegisterDocumentFormatReport(3, makerOf<TqrFacturasVentas>());
    reports::RegisterDocumentFormatReport(8, makerOf<TqrFacturasVentas>());
}

} // namespace talvo::sales
