#pragma once

#include "customers/SalesAnalysis.h"
#include "reports/fwQueryReport.h"

// The accumulated sales of a period per customer or per product beside the
// same figures of a comparison period, with their variation and gross
// margin ("Ventas Clientes", "Ventas Productos"). Each report works on a
// connection of its own.
namespace talvo {

class TfwConnection;
struct TfwContext;
class TfwQueryCol;
class TdcClientes;
class TdcClientesCategorias;
class TdcProductos;
class TdcProductosCategorias;
class TdcZonas;

namespace sales {
class TdcAlbaranesVentasCab;
class TdcAlbaranesVentasLin;
} // namespace sales

namespace customers {

// The statistics tables' sources, by customer or by product.
TSalesStatisticsSpec CustomerStatisticsSpec();
TSalesStatisticsSpec ProductStatisticsSpec();

class TqrSalesStatisticsBase : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    ~TqrSalesStatisticsBase() override;

    TfwConnection *Connection() const { return m_connection; }
    sales::TdcAlbaranesVentasCab *Cabecera = nullptr;
    sales::TdcAlbaranesVentasLin *Lineas = nullptr;

    // Whether the last run compared two periods.
    bool Comparing() const { return m_comparing; }
    // The statistics table of the last run.
    QString StatisticsText() const { return m_statistics; }
    // The table for the current options (parsed as a run would).
    QString BuildStatisticsText();

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

protected:
    TqrSalesStatisticsBase(bool products, const TfwContext &context, QObject *owner);
    // The figure of the current row (0 when absent).
    Currency figure(const QString &name) const;
    reports::TfwQueryReportCol *addFixed(
        const QString &name, const QString &title, const QString &format, bool comparison, bool percent);
    void addValue(const QString &name, const QString &title, const QString &statistic, bool comparison);
    void addDifference(
        const QString &name, const QString &title, const QString &minuend, const QString &subtrahend, bool comparison);
    void addMargin(const QString &name, const QString &title, bool comparison);
    void addVariation(const QString &name, const QString &title, bool units);

private:
    QString keyTable() const;
    bool m_products;
    bool m_comparing = false;
    QString m_statistics;
    TfwConnection *m_connection = nullptr;
    TfwFieldFilterParser m_parser;
    QList<TfwQueryCol *> m_figures;
    // [current, comparison] x [sales, cost, units].
    TSalesLevelSums m_sums[2][3];
};

// "Ventas Clientes".
class TqrEstadisticasClientes : public TqrSalesStatisticsBase {
    Q_OBJECT
public:
    explicit TqrEstadisticasClientes(const TfwContext &context, QObject *owner = nullptr);
    TdcClientes *Clientes = nullptr;
    TdcClientesCategorias *ClientesCategorias = nullptr;
    TdcZonas *Zonas = nullptr;
};

// "Ventas Productos".
class TqrEstadisticasProductos : public TqrSalesStatisticsBase {
    Q_OBJECT
public:
    explicit TqrEstadisticasProductos(const TfwContext &context, QObject *owner = nullptr);
    TdcProductos *Productos = nullptr;
    TdcProductosCategorias *ProductosCategorias = nullptr;
};

} // namespace customers
} // namespace talvo
