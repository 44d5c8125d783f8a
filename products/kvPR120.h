#pragma once

#include "platform/core/Currency.h"
#include "products/ProductListingParts.h"
#include "reports/fwQueryReport.h"

// The cost breakdown of kits ("Escandallos", "Imprimir Conjunto"): each
// component line with its costs, amounts and margins; on the first grouping
// level the kit's own stored costs and tariff beside its components' sums.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcProductos;
class TdcProductosCategorias;
class TdcProductosConjuntos;
} // namespace talvo

namespace talvo::products {

// The derived table of the kit's own product row.
inline const QString kKitTable = QStringLiteral("__Conjunto");

// The kit's product row as the listings read it, of `company`: with its net
// cost computed (and the special tax in it when `ipvAsCost`) for the cost
// breakdown, as stored for the allergen report.
QString KitCostSubQuery(int company, bool ipvAsCost);
QString KitAllergenSubQuery(int company);

// The kit columns offered to the views (table __Conjunto), captioned after
// the product fields with " Conjunto"; `withCosts` adds the costs, tariff,
// free keys and the restriction.
void AddKitColumns(reports::TfwQueryLineReport &report, TdcProductos &products, bool withCosts);

class TqrConjuntosEscandallo : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    // `connection` none: the session's.
    TqrConjuntosEscandallo(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcProductosConjuntos *Conjuntos = nullptr;
    TdcProductos *Productos = nullptr;
    TdcProductosCategorias *Categorias = nullptr;

    bool SoloTotales() const;
    void SetSoloTotales(bool value);

    void DoPrepareColumns() override;
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;
    // The kit card on the line's kit.
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

    // The component's last cost: UltimoCoste, or its net cost when 0.
    Currency ComponentLastCost() const;

private:
    struct Line {
        Currency netCost, lastCost, tariff;
        double quantity = 0;
        double netAmount() const { return quantity * netCost.toDouble(); }
        double lastAmount() const { return quantity * lastCost.toDouble(); }
        Currency tariffAmount() const;
    };
    struct Kit {
        QString code;
        Currency netCost, lastCost, tariff;
    };
    Line currentLine() const;
    Kit currentKit() const;
    Currency selectValue(const QString &table, const QString &field) const;
    void addColumns();

    TdcProductos *m_kitProduct = nullptr;
    Kit m_kit;
    TLevelSums<double> m_netSums;
    TLevelSums<double> m_lastSums;
    TLevelSums<Currency> m_tariffSums;
};

} // namespace talvo::products
