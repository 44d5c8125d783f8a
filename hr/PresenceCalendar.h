#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "framework/data/fwContext.h"
#include "hr/WorkSchedule.h"
#include "platform/core/Currency.h"

// The presence calendar's painting of a day and the mass absence change:
// one reason and a number of absence hours written into the presence days of
// many employees at once.
namespace talvo {
class TfwConnection;
}

namespace talvo::hr {

class TdcRHPresencia;

// Fills of a calendar day, as Windows colour values (blue, green, red).
constexpr int kPresenceComplete = 13828050; // light green, #D2FFD2
constexpr int kPresenceShort = 8454143; // light yellow, #FFFF80
constexpr int kPresenceFuture = 11786751; // light orange, #FFD9B3
constexpr int kPresenceNonWorkingNumber = 255; // red

// The presence row of a day, as the calendar reads it.
struct TPresenceDayRow {
    Currency scheduled; // HorasJornada
    Currency present; // HorasReales
    Currency absent; // HorasAusencia
    QString reason;
    QString comment;
};

// What a day cell shows: invalid colours leave the calendar's own.
struct TPresenceDayCell {
    QColor background;
    QColor dayNumber;
    QString text; // reason and comment, from 18 px below the top, centred
    QString holiday; // from 23 px right of the left edge
    QColor holidayColor;
};
TPresenceDayCell PresenceDayCell(
    const THorariosDia &day, const std::optional<TPresenceDayRow> &row, const QDate &date, const QDate &today);

// The presence row of (employee, date) through `presence`.
std::optional<TPresenceDayRow> ReadPresenceDay(TdcRHPresencia &presence, int employee, const QDate &date);

// ---- mass absence change

// The 17 items of "Horas".
QStringList MassAbsenceHoursItems();
// The absence hours of a day by the "Horas" item: the whole day, the first or
// the second shift, or half hours from 0:30 to 7:00; never more than the
// day's hours, so the present hours of a new row never go below 0.
Currency MassAbsenceHours(int item, const THorariosDia &day);

struct TMassAbsenceChange {
    QString reason; // MotivoAusencia
    QDate from;
    QDate to;
    int hours = 0; // item of "Horas"
    QString comment;
};

// Writes the change into every working day (type 0 or 1) of the period of
// each employee, in one transaction on `connection`: all or nothing.
// `task` gets each employee's alias before its days, `step` runs after each;
// an employee that does not exist stops the run with the key message.
class TMassAbsenceWriter {
public:
    TMassAbsenceWriter(TfwConnection *connection, const TfwContext &context);
    ~TMassAbsenceWriter();

    std::function<void(const QString &alias)> task;
    std::function<void()> step;
    void Apply(const QList<int> &employees, const TMassAbsenceChange &change);

private:
    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
};

} // namespace talvo::hr
