#pragma once

#include <QDate>
#include <QList>

#include "manufacturing/PlanningReport.h"

// "Detalle por Dia": day by day, what will move a product's stock (open
// sales and purchase orders, planned and launched production, supply
// orders) and a forecast of exits from an average per week, with the
// running balance of the stock.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcProductos;
} // namespace talvo

namespace talvo::manufacturing {

// One forecast row: exits expected up to that day.
struct TForecastRow {
    QDate Fecha;
    double Cantidad = 0;
    bool operator==(const TForecastRow &other) const = default;
};

// The forecast of `weekly` exits a week from `today` to `until`: a first row
// on the first Sunday after today (a week ahead on a Sunday), one a week
// after it while before `until`, and a last row on `until` for the days
// left. None when `weekly` is 0, `until` is null or before today.
QList<TForecastRow> ForecastRows(double weekly, const QDate &until, const QDate &today);

// The forecast rows as members of the detail's union, for one product code.
QString ForecastSql(const QString &product, const QList<TForecastRow> &rows);

class TqrPendientePlanificarDetalle : public TqrPlanningReport {
    Q_OBJECT
public:
    TqrPendientePlanificarDetalle(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
    TdcProductos *Productos = nullptr;
    // Simulated production orders count as well.
    bool IncluirSimuladas = false;
    // The day the forecast starts from; null: the current date.
    QDate Today;

    // The product of the filter on Productos.Codigo when it names one exact
    // code; empty otherwise.
    QString ExactProduct();
    // The balance of the line being built.
    Currency Balance() const { return m_balance; }

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *report) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;

protected:
    void DrillDownColumn(const QString &fieldName) override;

private:
    void buildCommands();
    QString detailSql();
    QVariant shortage() const;
    QString productText() const;

    TfwConnection *m_connection = nullptr;
    QString m_balanceProduct;
    Currency m_balance;
};

} // namespace talvo::manufacturing
