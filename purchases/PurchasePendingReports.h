#pragma once

#include "framework/data/fwContext.h"
#include "reports/fwQueryReport.h"

// The open purchase-order lines behind a stock's "Pdt. Recibir".
namespace talvo {

class TfwConnection;

namespace purchases {

class TdcDocumentosComprasCab;
class TdcDocumentosComprasLin;

// "Detalle Stock Pdt. Recibir": the lines of purchase orders not yet
// received in full (header state below 2), filtered by product, delivery
// date and warehouse.
class TqrDetalleStockPdtRecibir : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrDetalleStockPdtRecibir(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
    TdcDocumentosComprasCab *Cabecera = nullptr;
    TdcDocumentosComprasLin *Lineas = nullptr;

protected:
    void DoSetupQuery(TfwQueryMaker *maker) override;
};

} // namespace purchases
} // namespace talvo
