/*
 * Defines a report that lists plan headers joined to their lines. The constructor registers both
 * sources, the row key, the columns and the filters, and DoSetupQuery adds the join and a fallback
 * order when the query is built. The row key links the listing to DoDrillDown, which opens the
 * plan from its first value.
 */
#include "manufacturing/kvPR576I.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "manufacturing/dmProduccionMaquinas.h"
#include "reports/QueryReportColumns.h"

namespace talvo {

namespace {

const QString kPlanListHeaders = QStringLiteral("ProduccionPlanificacionMaquinasCab");
const QString kPlanListLines = QStringLiteral("ProduccionPlanificacionMaquinasLin");

} // namespace

TqrPlanificacionMaquinas::TqrPlanificacionMaquinas(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Cabecera
        = TfwDataComponent::Create<TdcProduccionPlanificacionMaquinasCab>(this, kPlanListHeaders, connection, context);
    Lineas = TfwDataComponent::Create<TdcProduccionPlanificacionMaquinasLin>(this, kPlanListLines, connection, context);
    GetSources().Add(Cabecera);
    GetSources().Add(Lineas);
    // Numero must stay the first key column, because DoDrillDown reads only the first key value as
    // the plan number.
    GetKeyCols().Add(kPlanListLines, QStringLiteral("Numero"));
    GetKeyCols().Add(kPlanListLines, QStringLiteral("Linea"));
    DesignTitle << QStringLiteral("Listado Planificación Máquinas");

    // The double conversion cuts off the time of day on the server: a start on 10 May at 14:30
    // becomes 10 May 00:00, so lines of one day share one value.
    reports::TfwQueryReportCol *day = reports::AddServerColumn(*this, QStringLiteral("FechaPlanificacion"),
        QStringLiteral("CONVERT(datetime, CONVERT(date, ProduccionPlanificacionMaquinasLin.FechaInicio))"),
        QStringLiteral("Fecha Planificación"), FilterFieldType::Date);
    day->Format = QStringLiteral("dddd-mm-yyyy");

    for (const char *f : {"Numero", "CodMaquina", "DescripcionMaquina", "Titulo"})
        DesignColumns()->Add(QLatin1String(f), kPlanListHeaders);
    reports::AddDesignColumn(*this, QStringLiteral("FechaPlanificacion"), QStringLiteral("Fecha Planificación"));
    for (const char *f :
        {"Linea", "TipoLinea", "Codigo", "Descripcion", "Cant", "FechaInicio", "FechaFinPrevista", "FechaFinReal"})
        DesignColumns()->Add(QLatin1String(f), kPlanListLines);

    for (const char *f : {"Numero", "CodMaquina", "Centro", "FechaInicio"})
        Filters()->Add(kPlanListHeaders, QLatin1String(f));
    Filters()->Add(kPlanListLines, QStringLiteral("Codigo"));
}

void TqrPlanificacionMaquinas::DoSetupQuery(TfwQueryMaker *maker)
{
    // The left join keeps plans that have no lines.
    maker->Joins().Add(kPlanListHeaders, QStringLiteral("Numero"), kPlanListLines, QStringLiteral("Numero"), jtLeft);
    // An order that is already set wins; plan and line number apply only when there is none.
    if (maker->Order().Count() == 0) {
        maker->Order().Add(kPlanListHeaders, QStringLiteral("Numero"));
        maker->Order().Add(kPlanListLines, QStringLiteral("Linea"));
    }
}

void TqrPlanificacionMaquinas::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    const QVariant numero = FirstKeyValue(key);
    if (numero.isValid() && !numero.isNull() && !numero.toString().isEmpty())
        OpenModuleWindow(QStringLiteral("TkvPR576"), numero);
}

} // namespace talvo
