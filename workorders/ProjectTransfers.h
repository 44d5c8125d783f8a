#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "customers/CustomerExplorer.h"
#include "platform/core/Currency.h"
#include "reports/fwQueryReport.h"

// "Cuadre Traspasos": per project, product and warehouse, the units
// delivered to the customer against those brought to the project's
// warehouse by transfers, purchases and production, with three differences.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcMovimientos;
class TdcProductos;
class TdcProyectos;
} // namespace talvo

namespace talvo::workorders {

// The units of one line, added per movement origin.
struct TProjectTransferTotals {
    Currency Traspasos;
    Currency Ventas;
    Currency Compras;
    Currency Produccion;

    // Transfers count negated for exits (`tipo` 1); sales, purchases and
    // production as they come; other origins add nothing.
    void Add(int origen, int tipo, Currency unidades);
    Currency DiferenciaTraspasos() const { return Ventas - Compras; }
    Currency DiferenciaCompras() const { return Ventas - Traspasos; }
    Currency DiferenciaTotal() const { return Ventas - Traspasos - Compras - Produccion; }
};

// A line's key: product and warehouse trimmed, joined by ":", upper-cased.
QString ProjectTransferKey(const QString &producto, const QString &almacen);

// The window behind a detail cell (project, warehouse, product), or none
// for a column without one.
std::optional<customers::TCustomerExplorerDetail> ProjectTransferDrillDetail(
    const QString &column, const QString &proyecto, const QString &almacen, const QString &producto);
QString ProjectTransferDrillHint();

namespace kvPY022 {

class TqrCuadreTraspasos : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    // On a connection of its own.
    explicit TqrCuadreTraspasos(const TfwContext &context, QObject *owner = nullptr);
    ~TqrCuadreTraspasos() override;

    TdcMovimientos *Movimientos = nullptr;
    TdcProyectos *Proyectos = nullptr;
    TdcProductos *Productos = nullptr;

    const TProjectTransferTotals &Current() const { return m_current; }

    // The window of a drill-down (shown modally); the hint for other
    // columns. Empty: through the module opener / nothing shown.
    std::function<void(const customers::TCustomerExplorerDetail &)> OpenDetail;
    std::function<void(const QString &)> Inform;

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoAfterOpenQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    TfwConnection *m_connection = nullptr;
    TProjectTransferTotals m_current;
};

} // namespace kvPY022

} // namespace talvo::workorders
