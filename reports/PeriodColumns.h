#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/core/Currency.h"

// The period columns of the statistics by period: the server's period key of
// a date column ("2024/ 3": the year, "/", and two-character parts), the
// column's name and title, and the dates a key stands for.
namespace talvo {
class TfwQueryCols;
class TfwQueryMaker;
class TfwQueryOrder;
} // namespace talvo

namespace talvo::dataset {
class DataSet;
} // namespace talvo::dataset

namespace talvo::reports {

// "Intervalo Periodos".
enum class TPeriodInterval { Days = 0, Weeks = 1, Months = 2, Quarters = 3, Years = 4 };

// The period of `date` (a column such as "Efectos.FechaVto") as the server
// writes it, in SQL Server's dialect; weeks as DATEPART(wk) counts them.
QString PeriodExpression(TPeriodInterval interval, const QString &date);
// The column name of a period key: its numbers formatted again ("%2d"), so
// that it equals the key.
QString PeriodColumnName(const QString &key, TPeriodInterval interval);
// The column title of a period key (Spanish month and day names of the
// program's formats).
QString PeriodTitle(const QString &key, TPeriodInterval interval);
// The first and last day of a period key; false for a key of no date.
bool PeriodDateRange(const QString &key, TPeriodInterval interval, QDate &from, QDate &to);
// The period key of `date` ("2024/ 3"), as the server's expression gives it
// for that day under SET DATEFIRST 1 (weeks: MondayWeekOfYear).
QString PeriodKeyOfDate(const QDate &date, TPeriodInterval interval);
// The period keys of a statistic's rows, each sorted and once: those within
// the current range and those within the comparison range. Not `ranged`,
// every key is a current one.
struct TPeriodKeyLists {
    QStringList current;
    QStringList comparison;
};
TPeriodKeyLists SplitPeriodKeys(const QStringList &keys, TPeriodInterval interval, bool ranged, const QDate &from,
    const QDate &to, const QDate &compFrom, const QDate &compTo);

// The same day a year earlier (29 February: 28 February); a date before
// 1901 or null stays null.
QDate PeriodYearBefore(const QDate &date);
// The key of the same period a year earlier ("2026/ 3": "2025/ 3").
QString PeriodKeyYearBefore(const QString &key);

// The range of a statistic's "Periodo" text (a named period resolved) and,
// when comparing, the same range a year earlier; `filter` is the date filter
// of both ("current|previous"). A blank text leaves all empty.
struct TPeriodRanges {
    QDate from;
    QDate to;
    QDate compFrom;
    QDate compTo;
    QString filter;
    // The comparison range has both ends.
    bool Ranged() const;
};
TPeriodRanges PeriodRangesOf(const QString &periodo, bool comparing);

// Groups a statistic's query by the view's groups, the line's key, the
// period and every other selected column that is no aggregate, and orders
// it by the view's groups, the key and the period, so that one key's rows
// come one after another (FoldLineRows). The order the maker had is given
// back, for the caller to restore once the query has opened.
void GroupPeriodRowsByLine(TfwQueryMaker &maker, const TfwQueryCols &viewGroups, const QString &keyTable,
    const QString &keyField, const QString &periodName, const QString &periodExpression, TfwQueryOrder &viewOrder);

// The rows of one line: from the current row while `keyField` holds `key`,
// each row's period and value handed to `add`; the rows are left on the
// last row of the line, so that the report's next step reaches the next.
void FoldLineRows(dataset::DataSet &rows, const QString &keyField, const QString &key, const QString &periodField,
    const QString &valueField, const std::function<void(const QString &period, const Currency &value)> &add);

} // namespace talvo::reports
