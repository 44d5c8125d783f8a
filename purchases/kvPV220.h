#pragma once

#include "reports/fwQueryReport.h"

// The purchase document listings ("Lista Pedidos Compra", "Listado
// Presupuestos Compra"): quote or order lines with their header, supplier
// and product, the amount in local currency, weights and volume; a line
// opens its document's card on that line.
namespace talvo {

class TfwConnection;
struct TfwContext;
class TdcProductos;
class TdcProveedores;

namespace purchases {

class TdcDocumentosComprasCab;
class TdcDocumentosComprasLin;

class TqrDocumentosCompras : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrDocumentosCompras(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcDocumentosComprasCab *Cabecera = nullptr;
    TdcDocumentosComprasLin *Lineas = nullptr;
    TdcProveedores *Proveedores = nullptr;
    TdcProductos *Productos = nullptr;

    // 1 quotes, 2 orders.
    void SetDocumentType(int kind);
    int DocumentType() const { return m_kind; }
    bool SoloTotales() const;
    void SetSoloTotales(bool value);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoAfterConfigure() override;
    // Opens the quote or order card on the line; nothing for a total line.
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    int m_kind = 2;
};

} // namespace purchases
} // namespace talvo
