/*
 * Builds and draws the day cells of a workshop planning calendar. SetCentre gathers the operators
 * planned for one centre and must run before Day, which joins the centre's calendar, the day's
 * appointments and the operators' capacity into one cell. Paint draws such a cell without querying
 * anything. Reset covers the centre calendar and the appointments but not the operator list, which
 * only SetCentre rebuilds.
 */
#include "workorders/kvOT008.h"

#include <QPainter>
#include <QRect>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "hr/WorkSchedule.h"
#include "hr/dmPersonal.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSet.h"
#include "workorders/dmOT.h"
#include "workorders/qmOT.h"

namespace talvo::workorders {

const QColor TOTPlanningDays::NotWorkedFill = QColor(225, 225, 240);
const QColor TOTPlanningDays::TodayFill = QColor(255, 255, 128);
const QColor TOTPlanningDays::TodayColor = QColor(0, 0, 128);
const QColor TOTPlanningDays::WorkingStrip = QColor(210, 255, 210);

// Joins the header table to itself under the alias OT. The LEFT JOIN keeps appointments that have
// no work order yet; their OT columns come back null.
QString AppointmentWorkOrderJoin()
{
    return QStringLiteral("LEFT JOIN OTOrdenCab as OT ON (OTOrdenCab.Empresa = OT.Empresa) AND  "
                          "(OTOrdenCab.OTDestino = OT.Numero AND OT.Clase = 2)");
}

// Valid only in a query that includes AppointmentWorkOrderJoin, which defines the alias OT.
QString AppointmentWorkOrderPhase()
{
    return QStringLiteral("OT.Entregado");
}

QStringList AppointmentDayColumns()
{
    return {QStringLiteral("Clase"), QStringLiteral("Numero"), QStringLiteral("Estado"),
        QStringLiteral("FechaPrevista"), QStringLiteral("HoraPrevista"), QStringLiteral("VenNombre"),
        QStringLiteral("Expediente"), QStringLiteral("Matricula"), QStringLiteral("Descripcion"),
        QStringLiteral("Marca"), QStringLiteral("Modelo"), QStringLiteral("Version"), QStringLiteral("Color"),
        QStringLiteral("TipoExpediente"), QStringLiteral("Comentario"), QStringLiteral("TipoOT"),
        QStringLiteral("VenCliente"), QStringLiteral("VenResponsable"), QStringLiteral("VenTelefono"),
        QStringLiteral("RequerimientosCliente"), QStringLiteral("NivelUrgencia"), QStringLiteral("Asesor"),
        QStringLiteral("OTDestino"), QStringLiteral("SiniestroCia"), QStringLiteral("SiniestroExpediente")};
}

TOTPlanningDays::TOTPlanningDays(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
{
    m_operatorsTable
        = TfwDataComponent::Create<TdcOTOperarios>(this, QStringLiteral("OTOperarios"), connection, context);
    m_employees
        = TfwDataComponent::Create<hr::TdcRHEmpleados>(this, QStringLiteral("RHEmpleados"), connection, context);
    m_presence = TfwDataComponent::Create<hr::TdcRHPresencia>(this, QStringLiteral("RHPresencia"), connection, context);
    m_centreDays = new hr::TqpGetHorariosCentro(this, connection, context);
    m_appointments = new TqpBuscarCitasOTDia(this, connection, context);
}

TOTPlanningDays::~TOTPlanningDays() = default;

void TOTPlanningDays::SetCentre(const QString &centre)
{
    m_centre = centre;
    // Each entry holds a raw pointer to its own schedule object, so these are deleted before the
    // list is cleared; clearing alone would lose the pointers.
    for (const Planned &p : std::as_const(m_operators))
        delete p.schedule;
    m_operators.clear();
    m_operatorsTable->SelectAll(m_context.Company);
    for (m_operatorsTable->First(); !m_operatorsTable->Eof(); m_operatorsTable->Next()) {
        // An operator is kept only if marked for planning, found among the employees and assigned
        // to this centre. Case is ignored, so "norte" matches "NORTE".
        if (m_operatorsTable->Planificar->AsInteger() != 1)
            continue;
        const int employee = m_operatorsTable->Empleado->AsInteger();
        if (!m_employees->SelectByPK(employee))
            continue;
        if (m_employees->Centro->AsString().compare(centre, Qt::CaseInsensitive) != 0)
            continue;
        Planned p {.employee = employee, .schedule = new hr::TqpGetHorarios(this, m_connection, m_context)};
        hr::THorariosDia day;
        p.schedule->GetDay(employee, day, QDate::currentDate());
        m_operators.append(p);
    }
    m_operatorsTable->Close();
}

void TOTPlanningDays::Reset()
{
    m_centreDays->ResetCache();
    m_appointments->Reset();
}

// An operator's presence record takes precedence over the scheduled hours. With 8 scheduled hours,
// a record of 8 hours and 3 of absence adds 5 hours and one operator; 8 of absence adds neither.
// Without a record the full 8 hours count. A day off in the operator's own schedule is passed over
// before presence is looked up.
void TOTPlanningDays::Capacity(const QDate &day, int &count, Currency &hours)
{
    count = 0;
    hours = Currency();
    for (const Planned &p : std::as_const(m_operators)) {
        hr::THorariosDia schedule;
        p.schedule->GetDay(p.employee, schedule, day);
        if (schedule.Tipo == hr::dkNoLaboral)
            continue;
        if (m_presence->SelectByPK(QVariantList {p.employee, QDateTime(day, QTime(0, 0))})) {
            const Currency present = m_presence->HorasJornada->AsCurrency() - m_presence->HorasAusencia->AsCurrency();
            hours += present;
            if (present > Currency())
                ++count;
        } else {
            hours += schedule.TotalHoras;
            ++count;
        }
    }
}

TOTPlanningDay TOTPlanningDays::Day(const QDate &day, const QDate &today)
{
    TOTPlanningDay cell;
    hr::THorariosDia centreDay;
    m_centreDays->GetDay(m_centre, centreDay, day);
    if (centreDay.Tipo == hr::dkNoLaboral) {
        cell.Working = false;
        cell.NotWorked = true;
        cell.DayColor = Qt::red;
        cell.Fill = NotWorkedFill;
    } else if (day < today) {
        // A past day shares the fill of a day off but leaves NotWorked false, so its capacity
        // still shows and a holiday name is not drawn in red.
        cell.Working = false;
        cell.Fill = NotWorkedFill;
    }
    // Checked after the branches above so that today's colours win. If today is a day off, only
    // the colours change; Working and NotWorked keep their values.
    if (day == today) {
        cell.DayColor = TodayColor;
        cell.Fill = TodayFill;
    }
    m_appointments->LoadFrom(m_centre, day);
    m_appointments->DayText(cell.Appointments, day);
    cell.Holiday = centreDay.DescripcionFiesta;
    int count = 0;
    Currency hours;
    Capacity(day, count, hours);
    // The text is left out only when the centre is closed and nobody has hours. A closed day with
    // hours still shows them, and a working day without operators shows a count of 0.
    if (!(cell.NotWorked && hours == Currency()))
        cell.Capacity = QStringLiteral(" %1 (%2h)").arg(count).arg(CurrToStr(hours));
    return cell;
}

// Changes textColor only when the cell has a colour of its own; otherwise the caller's value
// stands. The painter's state is saved and restored around the drawing.
void TOTPlanningDays::Paint(QPainter &canvas, const QRect &rect, const TOTPlanningDay &day, QColor &textColor)
{
    canvas.save();
    if (day.Fill.isValid())
        canvas.fillRect(rect, day.Fill);
    if (day.DayColor.isValid())
        textColor = day.DayColor;
    canvas.setPen(Qt::black);
    if (!day.Appointments.isEmpty()) {
        // Leaves the top of the cell to the capacity strip: with a cell top of 100, the strip
        // fills 100 to 114, its line lies at 115 and the appointments start at 126.
        const QRect text(rect.left() + 4, rect.top() + 26, rect.width() - 4, rect.height() - 26);
        canvas.drawText(text, Qt::AlignLeft | Qt::AlignTop,
            QString(day.Appointments).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    if (!day.Holiday.isEmpty()) {
        // Red marks a holiday on which the centre is closed, black one on which it works.
        canvas.setPen(day.NotWorked ? QColor(Qt::red) : QColor(Qt::black));
        const QRect text(rect.left() + 23, rect.top(), rect.width() - 23, rect.height());
        canvas.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, day.Holiday);
    }
    if (!day.Capacity.isEmpty()) {
        // Past days and days off get the capacity text without the green strip.
        if (day.Working)
            canvas.fillRect(QRect(rect.left(), rect.top(), rect.width(), 15), WorkingStrip);
        canvas.setPen(QColor(192, 192, 192));
        canvas.drawLine(rect.left(), rect.top() + 15, rect.right(), rect.top() + 15);
        canvas.setPen(Qt::gray);
        canvas.drawText(
            QRect(rect.left(), rect.top(), rect.width(), 15), Qt::AlignHCenter | Qt::AlignVCenter, day.Capacity);
    }
    canvas.restore();
}

} // namespace talvo::workorders
