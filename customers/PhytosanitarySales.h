#pragma once

#include "reports/fwQueryReport.h"

// The sales history of phytosanitary products: delivery-note lines with
// their customer, product and the product's usual supplier, and the
// product's phytosanitary classifications. A line opens its delivery note.
namespace talvo {

class TfwConnection;
struct TfwContext;
class TdcClientes;
class TdcProductos;
class TdcProveedores;

namespace sales {
class TdcAlbaranesVentasCab;
class TdcAlbaranesVentasLin;
} // namespace sales

namespace customers::kvVE032 {

// "Histórico Ventas Fitosanitarios a Clientes": the views' filters choose
// the lines; "ClasificacionFitosanitario" holds the product's
// classifications in ascending order, each followed by ";".
class TqrLineReport : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrLineReport(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    sales::TdcAlbaranesVentasCab *Cabecera = nullptr;
    TdcClientes *Clientes = nullptr;
    sales::TdcAlbaranesVentasLin *Lineas = nullptr;
    TdcProductos *Productos = nullptr;
    TdcProveedores *Proveedores = nullptr;

    void DoSetupQuery(TfwQueryMaker *maker) override;
    // The note's card, modally, on the line's number and line.
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

} // namespace customers::kvVE032
} // namespace talvo
