#pragma once

#include "framework/data/fwRuleNotes.h"
#include "manufacturing/PlanningReport.h"
#include "manufacturing/kvPlanificacionesSimularOP.h"

// "Necesidades de Componentes para Producción ": what launched orders still
// need of each component against its stock, minimum, open purchase and
// sales orders and its own production, the shortage and what it costs.
// Planned orders may be counted by launching simulated copies of them for
// the length of the run.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TfwScriptProgress;
class TdcProductos;
class TdcProveedores;
class TdcProductosCategorias;
} // namespace talvo

namespace talvo::manufacturing {

class TqrNecesidadesProduccionComponentes : public TqrPlanningReport {
    Q_OBJECT
public:
    // The simulated orders are written for `user`, on `connection`.
    TqrNecesidadesProduccionComponentes(
        TfwConnection *connection, const TfwContext &context, const TSimulationUser &user, QObject *owner = nullptr);
    TdcProductos *Productos = nullptr;
    TdcProveedores *Proveedores = nullptr;
    TdcProductosCategorias *ProductosCategorias = nullptr;
    TPlanificacionesSimularOP *Simulacion = nullptr;
    // The phases of the simulated orders' creation; may be left out.
    TfwScriptProgress *Progress = nullptr;

    // The report of one production order: "Nº OP" shown, "Hasta Fecha" and
    // "Incluir OP Planificadas" hidden.
    void SetOrderMode(bool on);
    void SetNumeroOP(const QString &numero);
    // An option set from a caller's text, which a saved view then leaves as it is.
    void SetOptionText(const QString &name, const QString &text);

    // The selected line's quantity for "Planificar" and "Crear Pedido
    // Compra": its "Faltas" when the view shows it, else a negative "Stock
    // Virtual" turned positive, else 0; null when the line gives no value.
    QVariant LineQuantity() const;

    // The run: the check of simulated orders left by another run, the
    // delivery-date check, the simulated orders when planned ones are
    // included, and their removal on every way out.
    void Execute() override;
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *report) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;

    // The per-line figures of the line being built.
    struct TLineFigures {
        Currency PdteSalir;
        Currency PdteEntrar;
        Currency StockVirtual;
        Currency Faltas; // 0 without shortage
        bool Shortage = false;
        double UltimoCoste = 0;
        double CosteNeto = 0;
        Currency Necesaria;
    };
    const TLineFigures &Figures() const { return m_figures; }

protected:
    void DrillDownColumn(const QString &fieldName) override;

private:
    void buildCommands();
    void addComputed(const QString &name, const QString &caption, bool money,
        std::function<void(reports::TLineReportCol &)> value, quint8 red = 0);
    QString numeroOP() const;

    TfwConnection *m_connection = nullptr;
    TLineFigures m_figures;
    bool m_orderMode = false;
};

} // namespace talvo::manufacturing
