#include "manufacturing/kvPR576LI.h"

#include <QScopedValueRollback>
#include <QStringList>
#include <QTime>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "manufacturing/PlanningDurations.h"
#include "manufacturing/ProductionQueries.h"
#include "manufacturing/dmProduccionMaquinas.h"

namespace talvo {

namespace {

bool incidenceMomentSet(const dataset::Field *field)
{
    return !field->IsNull() && field->AsDateTime().isValid();
}

enum IncidenceTime { StartOrPlanned, PlannedEnd, RealEnd };

} // namespace

TMachinePlanLineIncidences::TMachinePlanLineIncidences(QObject *owner, TdcProduccionPlanificacionMaquinasLin *line)
    : QObject(owner)
    , m_line(line)
{
    Now = [] { return QDateTime::currentDateTime(); };
    m_incidences = line->CreateCompanion<TdcProduccionPlanificacionMaquinasLinIncidencias>(
        this, QStringLiteral("ProduccionPlanificacionMaquinasLinIncidencias"));
    m_incidences->SetMasterDataSet(line->DataSet());
    m_incidences->SetMasterFields(QStringLiteral("Numero;Linea"));
    m_incidences->OnMasterChange = [this](TfwDataComponent &) {
        if (!m_incidences->Reposting())
            SelectIncidences();
    };
    // The line's next incidence number.
    m_next = new TfwQuery(this);
    m_next->SetDBConnection(line->Connection());
    m_next->SetSQLText(QStringLiteral("SELECT COALESCE(MAX(NumIncidencia), 0) + 1 AS Siguiente"
                                      " FROM ProduccionPlanificacionMaquinasLinIncidencias"
                                      " WHERE Empresa = :PARAM_EMPRESA AND Numero = :NUMERO AND Linea = :LINEA"));
    m_types = line->CreateCompanion<TdcProduccionIncidencias>(this, QStringLiteral("IncidenceTypes"));

    using dataset::DataSetEvent;
    dataset::DataSet *ds = m_incidences->DataSet();
    for (DataSetEvent event : {DataSetEvent::BeforeInsert, DataSetEvent::BeforeEdit, DataSetEvent::BeforeDelete})
        ds->setEvent(event, [this](dataset::DataSet &) { repostLine(); });
    ds->setEvent(DataSetEvent::BeforePost, [this](dataset::DataSet &) { beforePost(); });
    m_incidences->OnNewRecord = [this](TfwDataComponent &) {
        m_next->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_line->Company());
        m_next->ParamByName(QStringLiteral("NUMERO"))->setValue(m_line->Numero->AsInteger());
        m_next->ParamByName(QStringLiteral("LINEA"))->setValue(m_line->Linea->AsInteger());
        RerunProductionQuery(*m_next);
        m_incidences->NumIncidencia->setAsInteger(m_next->FieldByName(QStringLiteral("Siguiente"))->AsInteger());
        const QDateTime now = Now();
        m_incidences->FechaInicio->setAsDateTime(QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())));
    };

    TdcProduccionPlanificacionMaquinasLinIncidencias &i = *m_incidences;
    UseDurationText(*i.TiempoPrevisto, true);
    UseDurationText(*i.TiempoReal, false);
    i.CodIncidencia->OnValidate = [this](dataset::Field &field) {
        if (!field.AsString().trimmed().isEmpty())
            m_types->SelectByPKOrRaise(field.AsString());
    };
    i.CodIncidencia->OnChange = [this](dataset::Field &field) {
        if (m_types->SelectByPK(field.AsString()))
            m_incidences->Descripcion->setAsString(m_types->Descripcion->AsString());
    };
    i.FechaInicio->OnChange = [this](dataset::Field &) { timesChanged(StartOrPlanned); };
    i.TiempoPrevisto->OnChange = [this](dataset::Field &) { timesChanged(StartOrPlanned); };
    i.FechaFinPrevista->OnChange = [this](dataset::Field &) { timesChanged(PlannedEnd); };
    i.FechaFinReal->OnChange = [this](dataset::Field &) { timesChanged(RealEnd); };
}

TMachinePlanLineIncidences::~TMachinePlanLineIncidences() = default;

void TMachinePlanLineIncidences::SelectIncidences()
{
    if (!m_line->Active() || m_line->IsEmpty())
        return;
    m_incidences->SelectWhere(m_incidences->Company(), QStringList {QStringLiteral("Numero"), QStringLiteral("Linea")},
        0, QStringLiteral("FechaInicio"), QVariantList {m_line->Numero->AsInteger(), m_line->Linea->AsInteger()},
        QStringList {QStringLiteral("="), QStringLiteral("=")});
}

void TMachinePlanLineIncidences::repostLine()
{
    m_incidences->RepostMaster();
}

void TMachinePlanLineIncidences::beforePost()
{
    if (m_line->IsEditing())
        m_line->Post();
    TdcProduccionPlanificacionMaquinasLinIncidencias &i = *m_incidences;
    if (incidenceMomentSet(i.FechaInicio) && incidenceMomentSet(m_line->FechaInicio)
        && i.FechaInicio->AsDateTime() < m_line->FechaInicio->AsDateTime())
        RaiseFieldError(i.FechaInicio,
            QStringLiteral("El valor de este campo no puede ser inferior al campo %1")
                .arg(m_line->FechaInicio->DisplayLabel() + QStringLiteral(" de la Línea Origen")),
            m_line->Numero);
}

void TMachinePlanLineIncidences::timesChanged(int which)
{
    if (m_timing)
        return;
    const QScopedValueRollback<bool> timing(m_timing, true);
    TdcProduccionPlanificacionMaquinasLinIncidencias &i = *m_incidences;
    if (which == StartOrPlanned && incidenceMomentSet(i.FechaInicio))
        i.CalcFechaFinPrevista();
    else if (which == PlannedEnd && incidenceMomentSet(i.FechaInicio) && incidenceMomentSet(i.FechaFinPrevista))
        i.CalcTiempoPrevisto();
    i.CalcTiempoReal();
}

} // namespace talvo
