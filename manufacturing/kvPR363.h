#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwRuleNotes.h"
#include "manufacturing/PlanningReport.h"
#include "platform/core/Currency.h"

// "Informe Stock a Reponer": per product the stock against its minimum and,
// when asked, against the sales forecast from a historical period up to a
// calculation date, stretched to the usual supplier's lead time.
namespace talvo {

class TfwConnection;
class TdcProductos;
class TdcProductosCategorias;
class TdcProveedores;

namespace manufacturing {

// The run's horizon: H days from today to the calculation date (both
// included), its weeks and the ratio R of the historical range to it.
struct TReplenishmentHorizon {
    int Days = 0; // H
    Currency Weeks; // H / 7, four decimals
    Currency Ratio; // R, four decimals
    bool Forecasts = false;
};
// H = D - T + 1 when D is after T, else 0; R = (L - F) / (D - T) with forecasts on.
TReplenishmentHorizon ReplenishmentHorizon(
    const QDate &today, const QDate &until, const QDate &from, const QDate &to, bool forecasts);
// The last day of the calendar quarter after the one of `today`.
QDate NextQuarterEnd(const QDate &today);

// The figures a line reads.
struct TReplenishmentFigures {
    Currency StockActual = {}, StockMinimo = {}, PdteRecibir = {}, PdteServir = {};
    Currency CantNecesaria = {}, CantConsumida = {}, CantAProducir = {}, CantProducida = {}, CantPlanificada = {};
    Currency PdteOrdenesAprovision = {};
    Currency SalidasPeriodo = {}; // S; 0 when the product sold nothing
    int PlazoEntrega = 0; // P, days
};
// What a line shows.
struct TReplenishmentLine {
    Currency PdteConsumo = {}, PdteDeProducir = {}, StockDisponible = {};
    Currency StockAReponerUrgente = {}, StockAReponerPrevisto = {};
    Currency SalidasPrevistas = {}, MediaSalidasSemanales = {};
};
TReplenishmentLine ComputeReplenishmentLine(const TReplenishmentFigures &f, const TReplenishmentHorizon &h);
// "Mostrar": 0 lines to replenish, 1 those or with sales in the historical
// range, 2 every line.
bool KeepReplenishmentLine(int mostrar, const TReplenishmentLine &line, bool soldInPeriod);

class TqrStockAReponerBase : public TqrPlanningReport {
    Q_OBJECT
public:
    // Works on `connection` (the program's own) for the context's company.
    TqrStockAReponerBase(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
    ~TqrStockAReponerBase() override;

    TdcProductos *Productos = nullptr;
    TdcProductosCategorias *ProductosCategorias = nullptr;
    TdcProveedores *Proveedores = nullptr;
    // Questions of the run and of the automatic orders; without one the
    // cautious answer (No, Cancel).
    TfwAsk Ask;
    // The day the run counts from; the system's when null.
    QDate Today;
    // The logged-in user's work centre, for the automatic orders.
    QString UserCentre;

    const TReplenishmentHorizon &Horizon() const { return m_horizon; }
    const QString &HistoryText() const { return m_historyText; }
    const TReplenishmentLine &Line() const { return m_line; }

    // The statement of "#CALCULO_STOCK" for the company; `warehouse` and
    // `until` give each sub-query's condition (" AND (...)") on its column.
    using TColumnCondition = std::function<QString(const QString &column)>;
    static QString StockFiguresText(int company, const TColumnCondition &warehouse, const TColumnCondition &until);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoPrepareColumns() override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    void DoBeforeGenerate(reports::TLineReport *report) override;
    void DoBeforeConfigure() override;

    // "Crear Pedido Compra (Automático)" from the selected line of the
    // preview to the last: the orders created, one per supplier; opens the
    // list of orders (or the order card for one).
    QStringList CreateAutomaticOrders();
    // The quantity to order of the selected line.
    QVariant LineQuantity() const;

protected:
    void DrillDownColumn(const QString &fieldName) override;

private:
    void addCommands();
    QDate today() const { return Today.isValid() ? Today : QDate::currentDate(); }
    Currency selected(const QString &name) const;

    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    TReplenishmentHorizon m_horizon;
    TReplenishmentLine m_line;
    QString m_historyText;
};

// The report the window shows.
class TqrStockAReponer : public TqrStockAReponerBase {
    Q_OBJECT
public:
    using TqrStockAReponerBase::TqrStockAReponerBase;
};

} // namespace manufacturing
} // namespace talvo
