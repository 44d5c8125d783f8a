#pragma once

#include <array>

#include "platform/core/Currency.h"
#include "reports/fwQueryReport.h"

// "Listado Albaranes Compras": delivery-note lines with their note, supplier
// and product, the amount in local currency and two average net prices (over
// the quantity to invoice and over the quantity), which a total band takes
// from its own sums; a line opens the note's card on that line.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcProductos;
class TdcProveedores;
} // namespace talvo

namespace talvo::purchases {

class TdcAlbaranesComprasCab;
class TdcAlbaranesComprasLin;

// Importe / divisor to four decimals; 0 for a 0 divisor.
Currency PurchaseAveragePrice(Currency importe, Currency divisor);

class TqrAlbaranesCompras : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrAlbaranesCompras(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcAlbaranesComprasCab *Cabecera = nullptr;
    TdcAlbaranesComprasLin *Lineas = nullptr;
    TdcProveedores *Proveedores = nullptr;
    TdcProductos *Productos = nullptr;

    bool SoloTotales() const;
    void SetSoloTotales(bool value);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;
    // Opens the delivery-note card on the line; nothing for a total line.
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    struct Sums {
        Currency importeDL;
        Currency cantAFacturar;
        Currency cantidad;
    };
    Sums lineValues() const;

    std::array<Sums, 6> m_sums {};
};

} // namespace talvo::purchases
