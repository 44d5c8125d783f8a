#pragma once

#include "reports/fwQueryReport.h"

// The sales area's listings: their sources, columns, filters and order.
// Their windows live in sales/ui.
namespace talvo {
struct TfwContext;
class TfwConnection;
} // namespace talvo

namespace talvo::sales {

class TdcDocumentosVentasCab;
class TdcDocumentosVentasLin;

// "Detalle Stock Pdt. Servir": the order lines with units left to serve
// ("Pdt. Servir", totalled), filtered by product, warehouse, state, delivery
// date and the line's attributes.
class TqrDetalleStockPdtServir : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrDetalleStockPdtServir(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
    TdcDocumentosVentasCab *Cabecera = nullptr;
    TdcDocumentosVentasLin *Lineas = nullptr;

protected:
    void DoSetupQuery(TfwQueryMaker *maker) override;
};

} // namespace talvo::sales
