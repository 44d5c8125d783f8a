#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwDocument.h"
#include "framework/data/fwRuleNotes.h"

// The editing of work schedules: the schedule as a document of headers and
// periods, its controller, the rules of a period's day rows and the copy of
// a schedule's periods into another schedule.
namespace talvo {
class TfwConnection;
namespace dataset {
class DataSet;
}
} // namespace talvo

namespace talvo::hr {

class TdcRHHorariosCab;
class TdcRHHorariosLin;
class TdcRHHorariosLinDia;

// A schedule: RHHorariosCab by Codigo, stored alone before its first
// period and posted again before every period change; its periods are
// selected by their start date. Deleting it deletes its periods first, in
// one transaction (their day rows go with them).
class TScheduleDocument final : public TfwDocument {
    Q_OBJECT
public:
    TScheduleDocument(QObject *owner, TdcRHHorariosCab *header, TdcRHHorariosLin *periods, TfwConnection &connection,
        const TfwContext &context);
};

class TpcEdicionHorarios final : public TfwProcedureComponent {
    Q_OBJECT
public:
    // No connection: it opens one of its own.
    TpcEdicionHorarios(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TpcEdicionHorarios() override;

    TdcRHHorariosCab *Cab = nullptr;
    TdcRHHorariosLin *Lin = nullptr;
    TScheduleDocument *Document() const { return m_document; }
    TfwConnection *Connection() const { return m_connection; }

    // The day rows of the current period (the card opens its window); the
    // period's weekly text is worked out again afterwards.
    std::function<void()> OnOpenPeriodDays;
    // Saves the card's pending edits before the day rows open.
    std::function<void()> SaveChanges;
    // The header-with-lines question for a number of periods.
    std::function<QString(int lines)> HeaderDeleteText;

    bool SelectSchedule(const QVariant &key);
    void SelectPeriods();
    // False when there is no further header (the card beeps).
    bool NavigateSchedule(int direction);
    void OpenPeriodDays();
    void DeleteConfirmText(dataset::DataSet *ds, QString &text) const;
    // The number of periods of the current header.
    int PeriodCount() const;

private:
    TfwConnection *m_connection = nullptr;
    TScheduleDocument *m_document = nullptr;
};

// The rules of a period's day rows: a new row takes the times, pauses and
// hours of the row it was inserted from and the next day of the week; a
// time must be a valid HHMM (or empty) and every time or pause change
// works out TotalHoras again; the period is saved before a day row is
// begun or posted.
class TScheduleDayRows final : public QObject {
    Q_OBJECT
public:
    TScheduleDayRows(QObject *owner, TdcRHHorariosLinDia &days, TdcRHHorariosLin &period);

    // Selects the period's day rows by Dia.
    void SelectDays();

private:
    struct Remembered {
        QString times[6];
        QVariant total;
        int day = 0;
    };
    void remember();
    void newRow();
    void postPeriod();

    TdcRHHorariosLinDia &m_days;
    TdcRHHorariosLin &m_period;
    Remembered m_remembered;
};

// The copy of a schedule's periods from a date into another schedule, in
// one transaction: a failure anywhere leaves the destination as it was.
class TScheduleCopy final : public QObject {
    Q_OBJECT
public:
    TScheduleCopy(QObject *owner, TfwConnection &connection, const TfwContext &context);

    TdcRHHorariosCab *SourceCab = nullptr;
    TdcRHHorariosLin *SourcePeriods = nullptr;
    TdcRHHorariosLinDia *SourceDays = nullptr;
    TdcRHHorariosCab *TargetCab = nullptr;
    TdcRHHorariosLin *TargetPeriods = nullptr;
    TdcRHHorariosLinDia *TargetDays = nullptr;

    static QString NoTargetText();
    static QString ReplaceQuestion(const QString &target, const QDate &from);

    // Copies the periods of the source header (selected) from `from` into
    // `target`. Stops with NoTargetText for a blank target; false when the
    // replacement question is answered No (nothing written).
    bool CopySchedule(const QString &target, const QDate &from, const TfwAsk &ask);

private:
    TfwConnection &m_connection;
    TfwContext m_context;
};

class TdcRHCalendarioFiestas;

// Moves the selected holidays (in date order) to the first dated `today` or
// later; to the last when every one is past.
void GoToFirstHolidayFrom(TdcRHCalendarioFiestas &holidays, const QDate &today);

} // namespace talvo::hr
