#pragma once

#include "manufacturing/PlanningReport.h"

// "Planificación Producción": for every kit, its stock against open sales
// orders, the minimum stock, launched and planned production and the
// components launched orders still take, with the quantity still to plan.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcProductos;
class TdcProductosCategorias;
} // namespace talvo

namespace talvo::manufacturing {

class TqrPendientePlanificar : public TqrPlanningReport {
    Q_OBJECT
public:
    // On `connection`, or without one on a connection of its own.
    TqrPendientePlanificar(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
    TdcProductos *Productos = nullptr;
    TdcProductosCategorias *ProductosCategorias = nullptr;

    // The selected line's quantity to plan: its "Pdte. Planificar" when the
    // view shows it, else a negative "Stock Virtual" turned positive, else 0.
    Currency QuantityToPlan() const;

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *report) override;

protected:
    void DrillDownColumn(const QString &fieldName) override;

private:
    void buildCommands();
    TfwConnection *m_connection = nullptr;
};

} // namespace talvo::manufacturing
