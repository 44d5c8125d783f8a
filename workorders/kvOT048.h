#pragma once

#include "reports/fwQueryReport.h"

// The punch report: one line per punch with its operator, work order,
// production order, project, operation and task type, the punch's length in
// hours (up to the server's time while it is open) and a jump from a row to
// its punch card. The history, its detail twin and the anomaly list show it.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcOrdenesProduccionCab;
class TdcProyectos;
namespace hr {
class TdcRHEmpleados;
} // namespace hr
} // namespace talvo

namespace talvo::workorders {

class TdcOTMarcajes;
class TdcOTOrdenCab;
class TdcOTOperaciones;
class TdcOTTareasTipos;

// The punch's length in hours: to its end, or to the server's time while it
// is open.
extern const QString PunchLengthExpression;

namespace kvOT048 {

class TqrOT : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrOT(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcOTMarcajes *Marcajes = nullptr;
    hr::TdcRHEmpleados *Empleados = nullptr;
    TdcOTOrdenCab *Ordenes = nullptr;
    TdcOrdenesProduccionCab *OrdenesProduccion = nullptr;
    TdcProyectos *Proyectos = nullptr;
    TdcOTOperaciones *Operaciones = nullptr;
    TdcOTTareasTipos *TiposTareas = nullptr;

    bool SoloTotales() const;
    void SetSoloTotales(bool value);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    // Opens the punch card on the row's punch.
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

} // namespace kvOT048

} // namespace talvo::workorders
