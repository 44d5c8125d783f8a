/*
 * Ties the fields of a plan header together through handlers that the constructor installs.
 * FechaInicio and DiasAPlanificar drive FechaFin, while FechaFin drives DiasAPlanificar; m_dating
 * is shared by both directions, so one edit does not bounce back. CodMaquina copies the machine's
 * data into the header, including its Centro, and Centro in turn supplies Almacen. The plan,
 * machine and centre lookups run on separate companion objects, so they never move the header
 * itself.
 */
#include "manufacturing/kvPR576.h"

#include <QScopedValueRollback>
#include <QTime>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "manufacturing/dmProduccionMaquinas.h"
#include "masterdata/qmCentros.h"

namespace talvo {

namespace {

bool planHeaderMomentSet(const dataset::Field *field)
{
    return !field->IsNull() && field->AsDateTime().isValid();
}

} // namespace

TMachinePlanHeader::TMachinePlanHeader(QObject *owner, TdcProduccionPlanificacionMaquinasCab *header)
    : QObject(owner)
    , m_header(header)
{
    Now = [] { return QDateTime::currentDateTime(); };
    m_plans = header->CreateCompanion<TdcProduccionPlanificacionMaquinasCab>(this, QStringLiteral("LatestPlans"));
    m_plans->DisableControls();
    m_machines = header->CreateCompanion<TdcProduccionMaquinas>(this, QStringLiteral("PlanMachine"));
    m_centre = new TkvBuscarDatosCentro(this, header->Connection(), header->Company());

    TdcProduccionPlanificacionMaquinasCab &h = *header;
    h.OnNewRecord = [this](TfwDataComponent &) { m_header->FechaInicio->setAsDateTime(ProposeStart()); };
    h.FechaInicio->OnChange = [this](dataset::Field &) { endFromDays(); };
    h.DiasAPlanificar->OnChange = [this](dataset::Field &) { endFromDays(); };
    h.FechaFin->OnChange = [this](dataset::Field &) { daysFromEnd(); };
    h.CodMaquina->OnValidate = [this](dataset::Field &field) { m_machines->SelectByPK(field.AsString()); };
    h.CodMaquina->OnChange = [this](dataset::Field &field) {
        // OnValidate has normally left m_machines on this machine, so the record is read again
        // only when it does not match. If it cannot be found, the header keeps its earlier values.
        if (!m_machines->Active() || m_machines->IsEmpty()
            || m_machines->Codigo->AsString().compare(field.AsString(), Qt::CaseInsensitive) != 0) {
            if (!m_machines->SelectByPK(field.AsString()))
                return;
        }
        m_header->DescripcionMaquina->setAsString(m_machines->Descripcion->AsString());
        m_header->UnidadesHora->setAsFloat(m_machines->UnidadesHora->AsFloat());
        m_header->MargenTiempo->setAsFloat(m_machines->MargenTiempo->AsFloat());
        m_header->Centro->setAsString(m_machines->Centro->AsString());
    };
    h.Centro->OnValidate = [this](dataset::Field &field) {
        const QString code = field.AsString().trimmed();
        m_centreWarehouse.clear();
        if (code.isEmpty())
            return;
        m_centre->Centro = code;
        // An empty code was accepted above; a code that finds no centre is refused here with an
        // exception.
        if (!m_centre->Execute(false))
            throw EfwDCRecordNotFound::forKey({code}, QStringLiteral("Centros"));
        m_centreWarehouse = m_centre->Almacen;
    };
    h.Centro->OnChange = [this](dataset::Field &field) {
        const QString code = field.AsString().trimmed();
        if (code.isEmpty())
            return;
        m_centre->Centro = code;
        if (m_centre->Execute(false))
            m_header->Almacen->setAsString(m_centre->Almacen);
    };
}

TMachinePlanHeader::~TMachinePlanHeader() = default;

QDateTime TMachinePlanHeader::ProposeStart()
{
    const QDateTime none(QDate(1900, 1, 1), QTime(0, 0));
    // Sorting by FechaFin downwards and taking one row yields the latest end; the 1900 bound
    // leaves out rows without a date. An end of 13:59 proposes 14:00.
    if (m_plans->SelectWhere(QStringLiteral("FechaFin"), 1, QStringLiteral("FechaFin DESC"), none, QStringLiteral(">"))
        && planHeaderMomentSet(m_plans->FechaFin))
        return m_plans->FechaFin->AsDateTime().addSecs(60);
    const QDateTime now = Now();
    // Seconds are dropped: 08:15:42 becomes 08:15:00.
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()));
}

void TMachinePlanHeader::endFromDays()
{
    if (m_dating || !planHeaderMomentSet(m_header->FechaInicio))
        return;
    // Writing FechaFin fires daysFromEnd, which returns at once while this is set. Otherwise the 5
    // days in the example below would be overwritten with 4, since 07:59 falls short of the fifth
    // full day.
    const QScopedValueRollback<bool> dating(m_dating, true);
    const QDateTime start = m_header->FechaInicio->AsDateTime();
    // The plan ends one minute before the same time of day: 5 days from 1 March 08:00 end on 6
    // March at 07:59.
    m_header->FechaFin->setAsDateTime(start.addDays(m_header->DiasAPlanificar->AsInteger()).addSecs(-60));
}

void TMachinePlanHeader::daysFromEnd()
{
    if (m_dating || !planHeaderMomentSet(m_header->FechaInicio) || !planHeaderMomentSet(m_header->FechaFin))
        return;
    const QScopedValueRollback<bool> dating(m_dating, true);
    // Whole days on the calendar, the fraction dropped towards zero.
    const QDateTime start = m_header->FechaInicio->AsDateTime();
    const QDateTime end = m_header->FechaFin->AsDateTime();
    qint64 days = start.date().daysTo(end.date());
    // From 1 March 08:00 to 4 March 07:00 is three dates apart but only 2 whole days; the next
    // branch mirrors this for an end before the start.
    if (days > 0 && end.time() < start.time())
        --days;
    else if (days < 0 && end.time() > start.time())
        ++days;
    m_header->DiasAPlanificar->setAsInteger(int(days));
}

} // namespace talvo
