#pragma once

#include "reports/fwQueryReport.h"

// "Listado de Productos": one row per product with its category; a row opens
// the product card.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcProductos;
class TdcProductosCategorias;
} // namespace talvo

namespace talvo::products {

// The product card on the row's product; nothing for a row without one.
void OpenProductCard(const QVariant &key);

namespace kvPR020 {

class TqrProductos : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    // `connection` none: the session's (the window gives its own).
    TqrProductos(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcProductos *Productos = nullptr;
    TdcProductosCategorias *Categorias = nullptr;

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

} // namespace kvPR020
} // namespace talvo::products
