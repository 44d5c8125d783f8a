#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "framework/data/fwContext.h"
#include "platform/core/Currency.h"

class QPainter;
class QRect;

// The workshop planning calendar without a screen: the centre's planned
// operators, what each day cell shows (the centre's day, the appointments per
// order type, the holiday, the operators and hours available) and how a cell
// is painted.
namespace talvo {
class TfwConnection;
namespace hr {
class TdcRHEmpleados;
class TdcRHPresencia;
class TqpGetHorarios;
class TqpGetHorariosCentro;
} // namespace hr
} // namespace talvo

namespace talvo::workorders {

class TdcOTOperarios;
class TqpBuscarCitasOTDia;

// What one day cell shows.
struct TOTPlanningDay {
    bool Working = true;
    // The centre's day is one not worked (day type 2).
    bool NotWorked = false;
    // The day number's colour; invalid: the calendar's own.
    QColor DayColor = {};
    // The cell's fill; invalid: the calendar's own.
    QColor Fill = {};
    // "count: type" lines.
    QString Appointments = {};
    // The holiday's name.
    QString Holiday = {};
    // " n (h)"; empty: none.
    QString Capacity = {};
};

// The day list's join of each appointment to the work order made from it
// (alias OT), written after the header table.
QString AppointmentWorkOrderJoin();
// The phase of that work order, the day list's "Situación OT".
QString AppointmentWorkOrderPhase();
// The day list's columns of the appointment header, in order.
QStringList AppointmentDayColumns();

class TOTPlanningDays final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TOTPlanningDays)
public:
    TOTPlanningDays(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TOTPlanningDays() override;

    static const QColor NotWorkedFill;
    static const QColor TodayFill;
    static const QColor TodayColor;
    static const QColor WorkingStrip;

    // The calendar's centre: its planned operators are read again.
    void SetCentre(const QString &centre);
    QString Centre() const { return m_centre; }
    int PlannedOperators() const { return static_cast<int>(m_operators.size()); }
    // The next day read reads the centre's schedule and the appointments
    // again.
    void Reset();

    // The operators available on `day` and their hours.
    void Capacity(const QDate &day, int &count, Currency &hours);
    // The cell of `day` with `today` as today.
    TOTPlanningDay Day(const QDate &day, const QDate &today);

    // Paints a cell's figures over what the calendar drew; `textColor` takes
    // the day number's colour.
    static void Paint(QPainter &canvas, const QRect &rect, const TOTPlanningDay &day, QColor &textColor);

private:
    struct Planned {
        int employee = 0;
        hr::TqpGetHorarios *schedule = nullptr;
    };

    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    QString m_centre;
    TdcOTOperarios *m_operatorsTable = nullptr;
    hr::TdcRHEmpleados *m_employees = nullptr;
    hr::TdcRHPresencia *m_presence = nullptr;
    hr::TqpGetHorariosCentro *m_centreDays = nullptr;
    TqpBuscarCitasOTDia *m_appointments = nullptr;
    QList<Planned> m_operators;
};

} // namespace talvo::workorders
