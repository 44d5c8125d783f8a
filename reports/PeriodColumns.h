#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The period columns of the statistics by period: the server's period key of
// a date column ("2024/ 3": the year, "/", and two-character parts), the
// column's name and title, and the dates a key stands for.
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

} // namespace talvo::reports
