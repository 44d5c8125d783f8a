#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

#include "hr/WorkSchedule.h"
#include "platform/core/Currency.h"
#include "reports/fwQueryReport.h"

// The presence and punch reports: the absences list, the presence history
// (also the detail report), the punch incidents and the punch history; and
// what the overtime reports share with them: the steps every presence report
// takes and the punch column.
namespace talvo {
class TfwConnection;
class TfwDBCommand;
class TfwQueryCol;
class TfwQueryOrder;
struct TfwContext;
namespace dataset {
class DataSet;
class Field;
} // namespace dataset
} // namespace talvo

namespace talvo::hr {

class TdcRHEmpleados;
class TdcRHMarcajes;
class TdcRHPresencia;

// ---- pieces the presence reports share

// The value of the report's option `name`; invalid when it has none.
QVariant ReportOption(const reports::TfwQueryLineReport &report, const QString &name);

// One punch of the punch column: entry (true) or exit and its time.
struct TPunchMark {
    bool entry = true;
    THourMinute time;
};
// Groups the query by `table`.`field`, by the report's group-by columns and
// by every selected column that is not an aggregate.
void GroupByLineColumns(
    TfwQueryMaker &maker, const reports::TfwQueryLineReport &report, const QString &table, const QString &field);
// A money column the report computes (right aligned, its title too).
reports::TfwQueryReportCol *AmountColumn(reports::TfwQueryLineReport &report, const QString &name, const QString &title,
    const QString &format, int width = 0);
// part × 100 / base to four decimals; 0 for a zero base.
Currency PercentOf(Currency part, Currency base);
// Runs `each` on every row of the run of consecutive rows whose `key` is
// the current row's, and leaves the rows on the last of them (the engine
// prints the line there; the next line starts at the row after).
void ForEachLineRow(dataset::DataSet &rows, const dataset::Field &key, const std::function<void()> &each);
// A line made of consecutive rows needs them one after another: orders the
// query by the report's groups, then by `table`.`field`, then by the user's
// order, which is kept in `viewOrder` (the caller puts it back once the
// query is open).
void KeepLineRowsTogether(TfwQueryMaker &maker, const reports::TfwQueryLineReport &report, const QString &table,
    const QString &field, TfwQueryOrder &viewOrder);
// Two blanks, then "E(08:00); S(13:00)".
QString PunchMarksText(const QList<TPunchMark> &punches);
// Hours as h:mm:ss with `separator` (1.5 gives 1:30:00); negative hours keep
// their sign.
QString AbsenceTimeText(Currency hours, const QString &separator = QStringLiteral(":"));
// A period text as its first and last day. Blank, unreadable or open at
// either end: a clear message (RaiseStop); a bounded period only, so a run
// never walks to the parser's far defaults.
std::pair<QDate, QDate> BoundedPeriod(const QString &period, const QString &blankMessage);

// The punch column "_Marcajes" of a report: the punches of the line's
// employee and working day, read on the report's connection.
class TPunchColumn {
public:
    // `line` gives the employee and day of the line being printed.
    TPunchColumn(reports::TfwQueryLineReport &report, TfwConnection *connection, const TfwContext &context,
        std::function<std::pair<int, QDate>()> line);
    QString Text(int employee, const QDate &day) const;

private:
    TdcRHMarcajes *m_punches = nullptr;
    std::function<std::pair<int, QDate>()> m_line;
};

// The sources, extra columns, options and steps of the presence reports
// (absences list, presence history and the overtime report with the
// employees' prices): week numbers from Monday on the report's connection,
// the five joins from the employee and the "Solo Totales" option.
class TqrPresenceReportBase : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TdcRHPresencia *Presence() const { return m_presence; }
    TfwConnection *Connection() const { return m_connection; }
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

protected:
    TqrPresenceReportBase(const TfwContext &context, QObject *owner);
    // Week numbers of the report's connection start on Monday.
    void setWeeksFromMonday();
    // The year, month, week and quarter of the presence day.
    void addPeriodColumns();
    void addPresenceSources(const TfwContext &context);
    void addTotalsOption();
    void addPunchColumn(const TfwContext &context);
    // The presence key as the drill-down key.
    void usePresenceKey();

private:
    TfwConnection *m_connection = nullptr;
    TfwDBCommand *m_command = nullptr;
    TdcRHPresencia *m_presence = nullptr;
    std::unique_ptr<TPunchColumn> m_punches;
};

// Opens the presence card on an employee and day without waiting.
void OpenPresenceDay(int employee, const QDate &day);

} // namespace talvo::hr

namespace talvo::hr::kvPE011 {

// "Lista de Ausencias": days with absence hours.
class TqrReport : public TqrPresenceReportBase {
    Q_OBJECT
public:
    explicit TqrReport(const TfwContext &context, QObject *owner = nullptr);
    void DoSetupQuery(TfwQueryMaker *maker) override;
};

} // namespace talvo::hr::kvPE011

namespace talvo::hr::kvPE301 {

// "Informe Histórico Presencia" and its detail: every presence day.
class TqrReport : public TqrPresenceReportBase {
    Q_OBJECT
public:
    explicit TqrReport(const TfwContext &context, QObject *owner = nullptr);
};

} // namespace talvo::hr::kvPE301

namespace talvo::hr::kvPE302 {

// The incidence text of a resolved day and its presence row; a null
// `scheduled` means the day has no presence row.
QString IncidenceText(
    const THorariosDia &day, const QVariant &scheduled, Currency present, Currency absent, const QString &reason);

// "Informe Incidencias Marcajes": one line per employee and day of the
// period, with the punches the day expects and those it has.
class TqrEmpleados : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrEmpleados(const TfwContext &context, QObject *owner = nullptr);
    ~TqrEmpleados() override;

    // The calendar of the period as a derived table of the area's function.
    static QString CalendarJoin(int company, const QDate &from, const QDate &to);

    void DoPrepareColumns() override;
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    QVariant value(const QString &table, const QString &field) const;
    QString incidences() const;

    TfwConnection *m_connection = nullptr;
    TqpGetHorarios *m_days = nullptr;
    std::unique_ptr<TPunchColumn> m_punches;
    QDate m_from;
    QDate m_to;
    THorariosDia m_day;
};

} // namespace talvo::hr::kvPE302

namespace talvo::hr::kvPE304 {

// "Informe Histórico Marcajes": every punch.
class TqrReport : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrReport(const TfwContext &context, QObject *owner = nullptr);
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

} // namespace talvo::hr::kvPE304
