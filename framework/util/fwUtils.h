#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <optional>

#include "platform/core/Currency.h"

namespace talvo {

// Start-up, folders and files ---------------------------------------------

// The program-wide number and date settings (dates as 16-12-2026, two-digit
// years from 20 years back) and the program's temporary folder.
void InitFrameworkSettings();
// Decimals a currency or decimal field shows when its annex says nothing.
int DefaultCurrencyDecimals();

// The system temporary folder, with a final "/".
QString TempFolder();
// A new, empty, uniquely named file "sbb..." in the temporary folder.
QString NewTempFileName();
// Paths on this system end folders with "/"; a final "\" of an old path text
// is taken as a separator too.
QString IncludeBackslash(const QString &path);
QString ExcludeBackslash(const QString &path);
// The characters a file name may not hold become blanks.
QString CleanFileName(const QString &text);
QString FileNameWithoutExt(const QString &path);

// Dates -------------------------------------------------------------------

QDate Today();
QDate DateOnly(const QDateTime &value);
QDateTime TruncateToMinute(const QDateTime &value);
// What a user may type in a date field: "H"/"T" today, "M" tomorrow, "A"
// yesterday, "ddmm[yy[yy]]" without separators, or a date with "-", "/" or "."
// between its parts (and an optional time). Empty gives an invalid value (no
// date); an unreadable text throws ConvertError.
QDateTime ParseUserDate(const QString &text);
QDate ParseUserDateOnly(const QString &text);
// The same for a half-typed date: "12-03-" or "12/03//" read as 12 March.
QDateTime ParseUserDateLoose(const QString &text);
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
// The ISO week, kept inside the date's own year (52 for a date in week 1 of
// the next year, 1 for a date in the last week of the previous one).
int WeekOfYear(const QDate &date);
QDate AddWorkingDays(int count, const QDate &date);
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

// Numbers -----------------------------------------------------------------

// Rounded half away from zero at `decimals`, on the value's 15 significant digits.
double RoundFloat(int decimals, double value);
Currency RoundCurrency(int decimals, Currency amount);
// The nearest multiple of 0.05, ties to the even multiple.
Currency RoundToFiveCents(Currency amount);
// Tolerant readers: a "-" at either end makes the value negative; only digits
// and the first decimal separator count. Unreadable text gives 0.
double CleanStrToFloat(const QString &text);
Currency CleanStrToCurr(const QString &text);
// As CleanStrToFloat, but false for an empty text or one with any character
// other than digits, ",", "-" and ".".
bool TryTextToFloat(const QString &text, double *value);
bool FloatsEqual(double a, double b);
int StrToIntOrZero(const QString &text);
int InRangeOrDefault(int value, int min, int max, int defaultValue);
int Max(int a, int b);
bool IntToBool(int value);
bool IntToBoolean(int value);
int BoolToInt(bool value);
bool VariantToBoolDef(const QVariant &value, bool defaultValue);
QString ZeroPadInt(int width, qint64 value);
void SortIntegers(QList<int> &values);

// Texts -------------------------------------------------------------------

QString LeftChars(const QString &text, int count);
QString RightChars(const QString &text, int count);
QString PadRight(int width, const QString &text);
QString PadLeft(int width, const QString &text);
QString Spaces(int count);
QString Zeros(int count);
QString RepeatChar(int count, QChar c);
QString LeadingSpacesToZeros(const QString &text);
QString StripLeadingZeros(const QString &text);
int CountChar(QChar c, const QString &text);
// Pieces between separators; an empty piece between two separators counts,
// none follows a final separator.
int SplitText(const QString &text, const QString &separator, QStringList &list);
// A tokenizer with one remembered position (per thread): a text starts a new
// scan, no text continues the last one; no value once exhausted.
std::optional<QString> StrToken(const std::optional<QString> &text, const QString &delimiter);
// The trimmed text from `position` (from 0) to the next separator; `position`
// moves past that separator, or to the end.
QString NextToken(const QString &text, int &position, QChar separator);
// A letter or "_", then letters, digits or "_" (ASCII only).
bool IsValidIdent(const QString &name);
QString StripAmpersand(const QString &text);
QString ReplaceAll(const QString &text, const QString &oldText, const QString &newText);
QString ReplaceChar(const QString &text, QChar oldChar, QChar newChar);
QString RemoveChar(const QString &text, QChar c);
QString RemoveTrailingDot(const QString &text);
bool IsDigitsOnly(const QString &text);
QString CapitalizeFirst(const QString &text);
QString DefaultIfBlank(const QString &text, const QString &defaultValue);
// Text to and from the OEM code page (850) of old DOS-era files.
QByteArray AnsiToOem(const QString &text);
QString OemToAnsi(const QByteArray &oem);
// Plain 7-bit ASCII: accented letters lose their accents, the rest becomes "?".
QString ToAscii7(const QString &text);
QString XmlEscape(const QString &text);
// Clean-up rules of tax files, tax-agency services, bank text and bank XML files.
QString PlainUpperText(const QString &text);
QString StripForeignAccents(const QString &text);
QString SepaText(const QString &text);
QString XmlSafeText(const QString &text);

// Program and system ------------------------------------------------------

// "major.minor.release Build: build" of the program's version.
QString ProgramVersionText();
QString NewGuidText(bool strip);
bool IsRemoteSession();
// A window's bounds as "left top width height" and back (a window applies it).
QString FormBoundsText(const QRect &bounds);
QRect FormBoundsFromText(const QString &text);

} // namespace talvo
