#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

#include "framework/data/fwRuleNotes.h"
#include "hr/WorkSchedule.h"

// One employee's working day: the checks of a presence row before it is
// saved, the reason rule, the load of a day (prefilled from the schedule when
// it has no row yet), the punches of the day on a 60- or 100-minute clock
// and the rebuild of the row from them.
namespace talvo::hr {

class TdcRHMarcajes;
class TdcRHPresencia;

// The clock the punch times are shown and typed on (FormatoRejoj).
enum TPunchClock : int { pcSixtyMinutes = 0, pcHundredMinutes = 1 };

// A stored HHMM time as shown on `clock` ("1745" on the 100-minute clock:
// "17:75"); `separator` ":" for display, empty for editing.
QString PunchTimeText(const QString &stored, int clock, const QString &separator);
// The HHMM stored for a time typed on `clock` ("1775" on the 100-minute
// clock: "1745").
QString PunchTimeStored(const QString &typed, int clock);
// The map search of a punch's position: the host of the installation's map
// search followed by "/maps/search/?api=1&query=lat,lng" ("." decimals, up
// to eight of them).
QString PunchMapAddress(double latitude, double longitude);

// The punches of one presence day: they follow the row by Empleado and
// FechaJornada, a new punch is an exit after an entry and an entry
// otherwise, a typed time is checked (and the punch becomes a manual one)
// and shown on the clock, and any post or delete marks the day changed.
class TPunchDayRules final : public QObject {
    Q_OBJECT
public:
    TPunchDayRules(QObject *owner, TdcRHMarcajes &punches, TdcRHPresencia &presence, int clock);

    TdcRHMarcajes &Punches() const { return m_punches; }
    int Clock() const { return m_clock; }
    // Shows the punches on another clock (the caller selects them again).
    void SetClock(int clock) { m_clock = clock; }
    bool Changed() const { return m_changed; }
    void SelectPunches();
    // The operation of the next new punch (0 Entrada, 1 Salida).
    int NextOperation() const;
    // Appends the schedule's up to four punches; a punch that cannot be
    // posted is cancelled and skipped. Answers how many were posted.
    int SeedFromSchedule(const THorariosDia &day);

private:
    TdcRHMarcajes &m_punches;
    TdcRHPresencia &m_presence;
    int m_clock = pcSixtyMinutes;
    int m_nextOperation = 0;
    bool m_changed = false;
};

// What the rebuild asks of the punch window: show it (modal) and say
// whether a punch was posted or deleted there.
class IPunchDayWindow {
public:
    virtual ~IPunchDayWindow() = default;
    virtual TPunchDayRules &Rules() = 0;
    virtual void ShowModal() = 0;
};

class TPresenceDayRules final : public QObject {
    Q_OBJECT
public:
    TPresenceDayRules(QObject *owner, TdcRHPresencia &presence, TqpGetHorarios &schedules);

    static QString ExtrasOverPresenceText();
    static QString ReasonWithoutHoursText();
    static QString NonWorkingDayText();
    static QString ReasonNeededText();
    static QString SumQuestionText();
    static QString AbsenceOverDayText();

    // Questions of the checks; without one the question stops the post.
    TfwAsk Ask;
    // The day the checks of past days compare with.
    std::function<QDate()> Today = [] { return QDate::currentDate(); };
    bool Recalculating() const { return m_recalculating; }

    // Choosing a reason on a day without absence hours makes the whole day
    // absent.
    void InstallFieldRules();
    // The before-post checks; a refusal stops with its text, the sum
    // question answered No stops silently.
    void ValidatePresence();
    // The schedule's day for the current employee and the row's date, the
    // caches read again.
    THorariosDia ResolveDay();
    // The row of (employee, date): selected, or a new one prefilled from the
    // schedule and left in insert. `date` may be a date or its text.
    void LoadDay(int employee, const QVariant &date);
    // The employee's latest day.
    void LoadLatestDay(int employee);
    // Opens the punches (seeded from the schedule on a day without any) and,
    // when a punch was posted or deleted there, rebuilds the row from them
    // and leaves it in edit. `saveChanges` saves the card's pending edits.
    void RecalculateFromPunches(
        const std::function<IPunchDayWindow *()> &openWindow, const std::function<void()> &saveChanges);
    // The rebuild itself, from the day's punches.
    void RebuildFromPunches(TdcRHMarcajes &punches, const THorariosDia &day);

private:
    TdcRHPresencia &m_presence;
    TqpGetHorarios &m_schedules;
    bool m_recalculating = false;
};

} // namespace talvo::hr
