#pragma once

#include "reports/fwQueryReport.h"

// "Listado de EAN's": one row per unit of measure of each product (with that
// unit's barcode), a product without units once; a row opens the product card.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcProductos;
class TdcProductosUnidadesMed;
} // namespace talvo

namespace talvo::products::kvPR021 {

class TqrProductos : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    // `connection` none: the session's (the window gives its own).
    TqrProductos(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcProductos *Productos = nullptr;
    TdcProductosUnidadesMed *Unidades = nullptr;

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

} // namespace talvo::products::kvPR021
