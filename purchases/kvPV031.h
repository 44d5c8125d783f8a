#pragma once

#include "reports/fwQueryReport.h"

// "Histórico Proveedores": purchase delivery-note lines with their note,
// supplier and product, each with its amount in local currency; a line opens
// the note's card.
namespace talvo {

class TfwConnection;
struct TfwContext;
class TdcProductos;
class TdcProveedores;

namespace purchases {

class TdcAlbaranesComprasCab;
class TdcAlbaranesComprasLin;

// The option "Solo Totales" leaves only the total bands.
class TqrLineReport : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrLineReport(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcAlbaranesComprasCab *Cabecera = nullptr;
    TdcProveedores *Proveedores = nullptr;
    TdcAlbaranesComprasLin *Lineas = nullptr;
    TdcProductos *Productos = nullptr;

    bool SoloTotales() const;
    void SetSoloTotales(bool value);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoAfterConfigure() override;
    // Opens the delivery-note card on the line's note; nothing for a line
    // without a key (the totals).
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

} // namespace purchases
} // namespace talvo
