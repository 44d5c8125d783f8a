#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "framework/data/fwContext.h"
#include "framework/util/fwUtilsDates.h"
#include "platform/core/Currency.h"

class QObject;

namespace talvo {
class TfwConnection;
class TfwQuery;
} // namespace talvo

// Which schedule applies to an employee or a work centre on a date, what that
// day looks like, and the presence arithmetic on a day's punches: worked
// hours, unpunctual punches and overtime.
namespace talvo::hr {

class TdcRHCentros;
class TdcRHEmpleados;
class TdcRHMarcajes;

// Day kinds of a schedule day, a holiday and a presence day.
enum TDayKind : quint8 { dkLaboral = 0, dkLaboralFestivo = 1, dkNoLaboral = 2 };

// The resolved schedule of one day.
struct THorariosDia {
    bool Encontrado = false; // a schedule day or a holiday was found
    QString Horario; // the employee's (or the centre's) schedule, even when nothing was found
    quint8 Tipo = dkNoLaboral;
    QString HorarioAplicado; // the schedule used, when a schedule day was found
    THourMinute HoraEntrada1;
    THourMinute HoraSalida1;
    THourMinute HoraEntrada2;
    THourMinute HoraSalida2;
    Currency TotalHoras;
    QString DescripcionFiesta;
    int NumMarcajes = 0; // the punches the day expects: how many of the four times are set
    int MargenEntrada = 0;
    int MargenPuntualidad = 0;
    bool CalcularHorasExtras = false;
    int MargenExtraCortesia = 0;
    int MargenExtraCalculo = 0;
    int MargenExtraTramos = 0;
    int MinutosPausa1 = 0;
    int MinutosPausa2 = 0;
};

// The schedule rows and the holidays both resolvers read, each kept until the
// schedule code (or the year) changes or the cache is reset.
class TqpScheduleDays : public QObject {
    Q_OBJECT
public:
    ~TqpScheduleDays() override;

protected:
    TqpScheduleDays(QObject *owner, TfwConnection *connection, const TfwContext &context);

    TfwConnection *connection() const { return m_connection; }
    const TfwContext &context() const { return m_context; }
    void resetRows();
    // Steps 5 to 8 of a day's resolution: the schedule day of `schedule` in
    // force on `date`, then the holidays of `centre` (or of every centre).
    void resolve(THorariosDia &day, const QString &schedule, const QString &centre, const QDate &date);

private:
    struct ScheduleRow {
        QDate from;
        QDate to; // null: open
        int weekday = 0; // 0: a period without days
        int kind = 0;
        QString in1, out1, in2, out2, pause1, pause2;
        Currency hours;
        int entryMargin = 0, punctualityMargin = 0, overtime = 0, courtesy = 0, minimum = 0, blocks = 0;
    };
    struct Holiday {
        QDate date;
        QString centre;
        QString description;
        int kind = 0;
    };
    void loadSchedule(const QString &schedule);
    void loadHolidays(int year);

    TfwContext m_context;
    TfwConnection *m_connection = nullptr;
    TfwConnection *m_ownConnection = nullptr;
    TfwQuery *m_scheduleQuery = nullptr;
    TfwQuery *m_holidayQuery = nullptr;
    QString m_schedule;
    int m_year = 65535;
    QList<ScheduleRow> m_rows;
    QList<Holiday> m_holidays;
};

// The day of an employee. Callers that edit employees, schedules or holidays
// between two calls reset the cache first.
class TqpGetHorarios : public TqpScheduleDays {
    Q_OBJECT
public:
    // No connection: it opens one of its own.
    TqpGetHorarios(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TqpGetHorarios() override;

    void GetDay(int employee, THorariosDia &day, const QDate &date);
    void ResetCache();

private:
    TdcRHEmpleados *m_employee = nullptr;
    int m_employeeCode = -999;
};

// The day of a work centre by its workshop schedule: no status or contract
// check; holidays of every centre and of that one.
class TqpGetHorariosCentro : public TqpScheduleDays {
    Q_OBJECT
public:
    TqpGetHorariosCentro(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TqpGetHorariosCentro() override;

    void GetDay(const QString &centre, THorariosDia &day, const QDate &date);
    void ResetCache();

private:
    TdcRHCentros *m_centre = nullptr;
    QString m_centreCode;
};

// ---- time routines on THourMinute

bool IsEmptyTime(THourMinute time);
bool DayHasNoTimes(const THorariosDia &day);
// The entry margin as hours with four decimals; 0 when the day was not found.
Currency AllowedUnjustifiedHours(const THorariosDia &day);
// Hour and minute of four digits with no range test (2575: 25:75); 0:00 otherwise.
THourMinute HHMMToHourMinuteLoose(const QString &text);
QString HourMinuteToText(THourMinute time, const QString &separator);
// A clock time's minutes turned into hundredths of an hour (8:30 to 8:50).
THourMinute MinutesToHundredths(THourMinute time);
THourMinute HundredthsToMinutes(THourMinute time);
// a − b in minutes, each side taken as a 16-bit unsigned word.
int MinutesBetween(THourMinute a, THourMinute b);

// ---- punch routines: `punches` holds the punches of one employee and working
// day ordered by Fecha and Hora; each leaves it on its last row.

// Entry-to-exit spans in hours; an unmatched last punch adds nothing.
Currency WorkedHoursFromPunches(TdcRHMarcajes &punches);
// Marks each punch punctual or not against the day (posting only changes)
// and returns how many were unpunctual.
int EvaluatePunctuality(TdcRHMarcajes &punches, const THorariosDia &day);
// The part of the worked hours beyond the scheduled ones that counts as overtime.
Currency OvertimeHours(TdcRHMarcajes &punches, const THorariosDia &day, Currency scheduled, Currency worked);

} // namespace talvo::hr
