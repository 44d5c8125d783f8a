#pragma once

#include <functional>

#include "customers/SalesAnalysis.h"
#include "reports/fwQueryReport.h"

// The consumption analysis: what each customer took of each product in a
// period (quantities delivered, invoiced and free, units, sales, discounts,
// cost, gross profit and margin) beside a comparison period, with the
// deviation of sales and units.
namespace talvo {

class TfwQueryCol;
struct TfwContext;
class TdcClientes;
class TdcClientesCategorias;
class TdcProductos;
class TdcProductosCategorias;
class TdcZonas;

namespace customers {

// The statistics table by customer and product (product first: by product
// and customer).
TSalesStatisticsSpec ConsumptionStatisticsSpec(bool productFirst);

class TqrAnalisisConsumos : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrAnalisisConsumos(const TfwContext &context, QObject *owner = nullptr);
    ~TqrAnalisisConsumos() override;

    TdcClientes *Clientes = nullptr;
    TdcProductos *Productos = nullptr;
    TdcProductosCategorias *ProductosCategorias = nullptr;
    TdcClientesCategorias *ClientesCategorias = nullptr;
    TdcZonas *Zonas = nullptr;

    // Rows by product, then customer; drill-down to the product history.
    bool ProductFirst = false;

    bool Comparing() const { return m_comparing; }
    QString StatisticsText() const { return m_statistics; }

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    Currency figure(const QString &name) const;
    void addColumn(const QString &name, const QString &title, bool comparison, const QString &format,
        std::function<Currency(bool comparison)> value);
    void addMargin(const QString &name, const QString &title, bool comparison);
    void addDeviation(const QString &name, const QString &title, int sum);

    bool m_comparing = false;
    QString m_statistics;
    TfwFieldFilterParser m_parser;
    QList<TfwQueryCol *> m_figures;
    // [current, comparison] x [sales, cost, units].
    TSalesLevelSums m_sums[2][3];
};

} // namespace customers
} // namespace talvo
