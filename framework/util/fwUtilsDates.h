#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include "platform/core/Currency.h"

// Dates and times of day as the program reads, writes and steps them; reached through fwUtils.h.
namespace talvo {

QDate Today();
QDate DateOnly(const QDateTime &value);
QDateTime TruncateToMinute(const QDateTime &value);
// What the field being read holds, for the message of a text that is none:
// "no es una fecha válida" or "no es una fecha y hora válida".
enum class TfwDateTextKind : quint8 { Date, DateTime };
// What a user may type in a date field: "H"/"T" today, "M" tomorrow, "A"
// yesterday, "ddmm[yy[yy]]" without separators, or a date with "-", "/" or "."
// between its parts (and an optional time). Empty gives an invalid value (no
// date); an unreadable text throws ConvertError.
QDateTime ParseUserDate(const QString &text, TfwDateTextKind kind = TfwDateTextKind::DateTime);
QDate ParseUserDateOnly(const QString &text);
// The same for a half-typed date: "12-03-" or "12/03//" read as 12 March.
QDateTime ParseUserDateLoose(const QString &text, TfwDateTextKind kind = TfwDateTextKind::DateTime);
// Whether a date-time display format writes a time of day ("hh:nn",
// "t"...). The general format "c" shows a date, its time only when set.
bool ShowsTimeOfDay(const QString &displayFormat);
// Compact dates of imported files; a null QDate stands for "no date".
QDate DdmmyyToDate(const QString &text);
QDate YymmddToDate(const QString &text);
QDate YyyymmddToDate(const QString &text);
QString DateToISO(const QDate &date);
QDate FirstDayOfMonth(int year, int month);
QDate LastDayOfMonth(int year, int month);
QDate EndOfQuarter(const QDate &date);
int QuarterOfDate(const QDate &date);
// The same day one month on (+1) or back (-1), capped at the month's last day.
QDate MonthStep(int direction, const QDate &date);
int DaysInMonth(int year, int month);
bool IsLeapYear(int year);
int YearOfDate(const QDate &date);
int MonthOfDate(const QDate &date);
int DayOfDate(const QDate &date);
int DayOfWeekMondayFirst(const QDate &date);
// Weeks start on Monday and week 1 holds 1 January.
QDate MondayOfWeek(int year, int week);
// The week of the date in its own year as MondayOfWeek counts them (SQL
// Server's DATEPART(wk) under SET DATEFIRST 1): 1 to 53, or 54 for 31
// December of a leap year that began on a Sunday.
int MondayWeekOfYear(const QDate &date);
// The ISO week, kept inside the date's own year (52 for a date in week 1 of
// the next year, 1 for a date in the last week of the previous one).
int WeekOfYear(const QDate &date);
QDate AddWorkingDays(int count, const QDate &date);
// Steps back from `date` until `count` Monday-to-Friday days were stepped onto;
// the last of them (the date itself for a count of 0 or less).
QDate WorkingDaysBefore(int count, const QDate &date);
bool SameDateTime(const QDateTime &a, const QDateTime &b);

// Times -------------------------------------------------------------------

struct THourMinute {
    quint16 Hour = 0;
    quint16 Minute = 0;
};

bool IsValidHHMM(const QString &text);
THourMinute HHMMToHourMinute(const QString &text);
QString IntToHHMM(int value);
int TimeToHHMMInt(const QTime &time);
QTime HourMinuteToTime(THourMinute value);
int HourMinuteToMinutes(THourMinute value);
// Hours from start to finish; a finish hour below the start hour is on the next day.
Currency HoursBetween(THourMinute start, THourMinute finish);

} // namespace talvo
