#pragma once

#include "reports/fwQueryReport.h"

// "Listado Planificación Máquinas": the plan headers with their lines, each
// line with the day it is planned for; a line opens its plan's card.
namespace talvo {

class TfwConnection;
struct TfwContext;
class TdcProduccionPlanificacionMaquinasCab;
class TdcProduccionPlanificacionMaquinasLin;

class TqrPlanificacionMaquinas : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrPlanificacionMaquinas(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcProduccionPlanificacionMaquinasCab *Cabecera = nullptr;
    TdcProduccionPlanificacionMaquinasLin *Lineas = nullptr;

    void DoSetupQuery(TfwQueryMaker *maker) override;
    // Opens the plan's card; nothing for a row without a key.
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

} // namespace talvo
