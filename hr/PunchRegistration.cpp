#include "hr/PunchRegistration.h"

#include <QDateTime>
#include <QVariant>

#include "framework/data/fwDB.h"
#include "hr/WorkSchedule.h"
#include "hr/dmPersonal.h"

namespace talvo::hr {

namespace {

QDateTime registrationDay(const QDate &date)
{
    return QDateTime(date, QTime(0, 0));
}

// The punches of one employee and working day, by Fecha and Hora.
void selectWorkingDay(TdcRHMarcajes &punches, int employee, const QDate &date)
{
    punches.SelectWhere(QStringList {QStringLiteral("Empleado"), QStringLiteral("FechaJornada")}, 0,
        QStringLiteral("Fecha, Hora"), QVariantList {employee, registrationDay(date)},
        QStringList {QStringLiteral("="), QStringLiteral("=")});
}

} // namespace

TkvMarcajes::TkvMarcajes(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_context(context)
    , m_connection(connection)
{
    if (!m_connection) {
        m_ownConnection = new TfwConnection(this);
        m_ownConnection->SetMode(1);
        m_connection = m_ownConnection;
    }
}

TkvMarcajes::~TkvMarcajes() = default;

void TkvMarcajes::openConnection()
{
    if (m_ownConnection && !m_ownConnection->Connected())
        m_ownConnection->Open();
    if (m_punches)
        return;
    m_punches = TfwDataComponent::Create<TdcRHMarcajes>(this, QString(), m_connection, m_context);
    m_day = TfwDataComponent::Create<TdcRHMarcajes>(this, QString(), m_connection, m_context);
    m_presence = TfwDataComponent::Create<TdcRHPresencia>(this, QString(), m_connection, m_context);
    m_terminals = TfwDataComponent::Create<TdcRHTerminales>(this, QString(), m_connection, m_context);
    m_schedules = new TqpGetHorarios(this, m_connection, m_context);
    m_byTerminal = new TqpGetEmpleadoCodigo(this, m_connection, m_context.Company);
    m_byCode = new TqpGetEmpleadoNombre(this, m_connection, m_context.Company);
}

void TkvMarcajes::ResetDates()
{
    FechaMinima = QDate();
    FechaMaxima = QDate();
    SkippedUsers.clear();
    SkippedTerminals.clear();
}

void TkvMarcajes::note(const QDate &date)
{
    if (!FechaMinima.isValid() || date < FechaMinima)
        FechaMinima = date;
    if (!FechaMaxima.isValid() || date > FechaMaxima)
        FechaMaxima = date;
}

int TkvMarcajes::employeeOf(const TMarcaje &punch)
{
    if (punch.Empleado != 0 && m_byCode->FindByCode(punch.Empleado))
        return punch.Empleado;
    if (m_byTerminal->FindByTerminalID(punch.IDUsuario))
        return m_byTerminal->Codigo;
    // A user given up on in this run is not asked for again.
    if (!AssignTerminalUser || SkippedUsers.contains(punch.IDUsuario))
        return 0;
    QString terminal;
    if (m_terminals->SelectByPK(punch.IDTerminal))
        terminal = m_terminals->Descripcion->AsString();
    if (AssignTerminalUser(punch.Empleado, punch.IDUsuario, terminal, QString())
        && m_byTerminal->FindByTerminalID(punch.IDUsuario))
        return m_byTerminal->Codigo;
    return 0;
}

void TkvMarcajes::Register(const TMarcajes &punches)
{
    openConnection();
    if (m_punches->IsEditing())
        m_punches->Cancel();
    for (const TMarcaje &punch : punches) {
        const int employee = employeeOf(punch);
        if (employee == 0) {
            SkippedUsers.insert(punch.IDUsuario);
            SkippedTerminals.insert(punch.IDTerminal);
            if (OnStep)
                OnStep();
            continue;
        }
        const QString time = punch.Hora.toString(QStringLiteral("hhmm"));
        const QDateTime day = registrationDay(punch.Fecha);
        try {
            bool changed = false;
            if (m_punches->SelectByPK(QVariantList {employee, day, time})) {
                if (m_punches->Incidencia->AsInteger() != punch.Incidencia) {
                    m_punches->Edit();
                    m_punches->Incidencia->setAsInteger(punch.Incidencia);
                    m_punches->Post();
                    changed = true;
                }
            } else {
                m_punches->Append();
                m_punches->Empleado->setAsInteger(employee);
                m_punches->Fecha->setAsDateTime(day);
                m_punches->Hora->setAsString(time);
                m_punches->IDTerminal->setAsInteger(punch.IDTerminal);
                m_punches->IDUsuario->setAsInteger(punch.IDUsuario);
                m_punches->FechaJornada->setAsDateTime(day);
                m_punches->FechaTerminal->setAsDateTime(
                    QDateTime(punch.Fecha, QTime(punch.Hora.hour(), punch.Hora.minute())));
                m_punches->Operacion->setAsInteger(0);
                m_punches->Modo->setAsInteger(punch.Modo);
                m_punches->Incidencia->setAsInteger(punch.Incidencia);
                if (punch.Longitud != 0 && punch.Latitud != 0) {
                    m_punches->Longitud->setAsFloat(punch.Longitud);
                    m_punches->Latitud->setAsFloat(punch.Latitud);
                    m_punches->IP->setAsString(punch.IP);
                    m_punches->Direccion->setAsString(punch.Direccion);
                }
                m_punches->Post();
                changed = true;
            }
            if (changed) {
                RecomputeDay(employee, punch.Fecha);
                note(punch.Fecha);
            }
        } catch (...) {
            for (TfwDataComponent *dc : {static_cast<TfwDataComponent *>(m_punches),
                     static_cast<TfwDataComponent *>(m_day), static_cast<TfwDataComponent *>(m_presence)}) {
                if (dc->IsEditing())
                    dc->Cancel();
            }
            throw;
        }
        if (OnStep)
            OnStep();
    }
}

void TkvMarcajes::RecomputeDay(int employee, const QDate &date)
{
    openConnection();
    THorariosDia day;
    m_schedules->GetDay(employee, day, date);

    selectWorkingDay(*m_day, employee, date);
    int count = 0;
    for (m_day->First(); !m_day->Eof(); m_day->Next()) {
        const int operation = count % 2;
        if (m_day->Operacion->IsNull() || m_day->Operacion->AsInteger() != operation) {
            m_day->Edit();
            m_day->Operacion->setAsInteger(operation);
            m_day->Post();
        }
        ++count;
    }
    selectWorkingDay(*m_day, employee, date);
    const Currency worked = count > 0 && count % 2 == 0 ? WorkedHoursFromPunches(*m_day) : Currency();

    TdcRHPresencia &p = *m_presence;
    if (p.SelectByPK(QVariantList {employee, registrationDay(date)})) {
        p.Edit();
    } else {
        p.Append();
        p.Empleado->setAsInteger(employee);
        p.Fecha->setAsDateTime(registrationDay(date));
    }
    if (day.Encontrado) {
        p.HorarioAplicado->setAsString(day.HorarioAplicado);
        p.HorasJornada->setAsCurrency(day.TotalHoras);
        if (day.Tipo == dkNoLaboral || day.Tipo == dkLaboralFestivo)
            p.Tipo->setAsInteger(day.Tipo);
    } else if (!day.Horario.isEmpty()) {
        p.Tipo->setAsInteger(dkNoLaboral);
    }
    const Currency scheduled = p.HorasJornada->AsCurrency();
    p.HorasReales->setAsCurrency(worked);
    p.HorasExtras->setAsCurrency(Currency());
    p.HorasAusencia->setAsCurrency(Currency());
    if (scheduled < worked)
        p.HorasExtras->setAsCurrency(OvertimeHours(*m_day, day, scheduled, worked));
    else if (scheduled > worked)
        p.HorasAusencia->setAsCurrency(scheduled - worked);
    p.FaltasPuntualidad->setAsInteger(EvaluatePunctuality(*m_day, day));
    p.Post();
}

} // namespace talvo::hr
