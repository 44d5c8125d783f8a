/*
 * Turns typed text, compact digit strings and HHMM texts into Qt dates and times, and does the
 * calendar arithmetic around them. User input goes through one parser, which rewrites it to the
 * configured separators before converting it, while the compact forms are cut by position and fall
 * back to default parts. A null or invalid value means "no date", and ConvertError reports text
 * that cannot be a date. Month, quarter and week functions build on each other and keep no state
 * between calls.
 */
#include "framework/util/fwUtilsDates.h"

#include "framework/util/fwUtilsNumbers.h"
#include "framework/util/fwUtilsTexts.h"
#include "platform/core/Convert.h"
#include "platform/core/FormatSettings.h"

namespace talvo {

namespace {

int textToInt(const QString &text, bool *ok)
{
    // Blank or missing digits clear ok. A text too short for its format therefore gets the
    // caller's default for that part, since mid() past the end yields an empty string.
    return text.trimmed().toInt(ok);
}

QDate encodeOrThrow(int year, int month, int day)
{
    // QDate accepts negative years, so the year is checked separately.
    if (!QDate::isValid(year, month, day) || year < 1)
        throw ConvertError(QStringLiteral("Argumento no válido para codificar fecha"));
    return QDate(year, month, day);
}

QDateTime parseUserDate(const QString &input, bool loose, TfwDateTextKind kind)
{
    QString t = input.trimmed();
    if (t.isEmpty())
        return QDateTime();
    const QDate today = QDate::currentDate();
    // Any other single character falls through to normal parsing.
    if (t.size() == 1) {
        const QChar c = t[0].toUpper();
        if (c == u'H' || c == u'T')
            return QDateTime(today, QTime(0, 0));
        if (c == u'M')
            return QDateTime(today.addDays(1), QTime(0, 0));
        if (c == u'A')
            return QDateTime(today.addDays(-1), QTime(0, 0));
    }
    const FormatSettings &fs = formatSettings();
    const QChar sep = fs.dateSeparator;
    // Must run before the steps below, which look only for the configured separator.
    for (QChar &c : t) {
        if (c == u'-' || c == u'/' || c == u'.')
            c = sep;
    }
    if (loose) {
        if (t.endsWith(fs.timeSeparator))
            t.chop(1);
        if (t.endsWith(sep)) {
            t.chop(1);
            if (t.endsWith(sep))
                t.chop(1);
        }
        if (t.isEmpty())
            return QDateTime();
    }
    // Bare digits are cut by position: with "/" as separator, "1203" becomes "12/03" and
    // "12032024" becomes "12/03/2024". At most four characters are taken for the year.
    if (!t.contains(sep)) {
        QString joined = t.left(2) + sep + t.mid(2, 2);
        if (t.size() > 4)
            joined += sep + t.mid(4, 4);
        t = joined;
    }
    QDateTime value;
    // The message quotes the rewritten text, which can differ from what was typed.
    if (!TryStrToDateTime(t, &value, fs))
        throw ConvertError(kind == TfwDateTextKind::Date ? QStringLiteral("'%1' no es una fecha válida").arg(t)
                                                         : QStringLiteral("'%1' no es una fecha y hora válida").arg(t));
    return value;
}

} // namespace

QDate Today()
{
    return QDate::currentDate();
}

QDate DateOnly(const QDateTime &value)
{
    return value.date();
}

QDateTime TruncateToMinute(const QDateTime &value)
{
    if (!value.isValid())
        return value;
    // Changing a copy keeps the time zone of the value, which a QDateTime built from date and time
    // alone would lose.
    QDateTime r = value;
    r.setTime(QTime(value.time().hour(), value.time().minute()));
    return r;
}

QDateTime ParseUserDate(const QString &text, TfwDateTextKind kind)
{
    return parseUserDate(text, false, kind);
}

QDate ParseUserDateOnly(const QString &text)
{
    return ParseUserDate(text, TfwDateTextKind::Date).date();
}

QDateTime ParseUserDateLoose(const QString &text, TfwDateTextKind kind)
{
    return parseUserDate(text, true, kind);
}

bool ShowsTimeOfDay(const QString &displayFormat)
{
    // A null quote means outside a literal. Only the same mark closes it, so the h in "dd 'h'"
    // does not count as an hour. The letter m is left out of the list below because it also stands
    // for the month.
    QChar quote;
    for (const QChar c : displayFormat) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        switch (c.toLower().unicode()) {
        case u'h':
        case u'n':
        case u's':
        case u't':
        case u'z':
            return true;
        default:
            break;
        }
    }
    return false;
}

// Impossible dates give a null date here, whereas the other two compact readers throw.
QDate DdmmyyToDate(const QString &text)
{
    if (text == QLatin1String("000000"))
        return QDate();
    bool ok;
    int d = textToInt(text.mid(0, 2), &ok);
    if (!ok)
        d = 1;
    int m = textToInt(text.mid(2, 2), &ok);
    if (!ok)
        m = 1;
    int y = textToInt(text.mid(4, 2), &ok);
    if (!ok)
        y = 91;
    // Two-digit years pivot at 90: "90" is 2090 and "91" is 1991. The default of 91 passes through
    // here too and becomes 1991.
    y += y <= 90 ? 2000 : 1900;
    if (!QDate::isValid(y, m, d))
        return QDate();
    return QDate(y, m, d);
}

QDate YymmddToDate(const QString &text)
{
    bool ok;
    int y = textToInt(text.mid(0, 2), &ok);
    // The default is already a full year, so it must not get the century added.
    y = ok ? y + (y <= 90 ? 2000 : 1900) : 1990;
    int m = textToInt(text.mid(2, 2), &ok);
    if (!ok)
        m = 1;
    int d = textToInt(text.mid(4, 2), &ok);
    if (!ok)
        d = 1;
    return encodeOrThrow(y, m, d);
}

QDate YyyymmddToDate(const QString &text)
{
    // Tested first because year 0 would otherwise throw in encodeOrThrow.
    if (text == QLatin1String("00000000"))
        return QDate();
    bool ok;
    int y = textToInt(text.mid(0, 4), &ok);
    if (!ok)
        y = 1990;
    int m = textToInt(text.mid(4, 2), &ok);
    if (!ok)
        m = 1;
    int d = textToInt(text.mid(6, 2), &ok);
    if (!ok)
        d = 1;
    return encodeOrThrow(y, m, d);
}

QString DateToISO(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate FirstDayOfMonth(int year, int month)
{
    return QDate(year, month, 1);
}

QDate LastDayOfMonth(int year, int month)
{
    // A month outside 1 to 12 has 0 days, so the result is an invalid date.
    return QDate(year, month, DaysInMonth(year, month));
}

QDate EndOfQuarter(const QDate &date)
{
    // May is in quarter 2, so the last month is 6 and the result 30 June.
    const int lastMonth = QuarterOfDate(date) * 3;
    return LastDayOfMonth(date.year(), lastMonth);
}

int QuarterOfDate(const QDate &date)
{
    return (date.month() - 1) / 3 + 1;
}

QDate MonthStep(int direction, const QDate &date)
{
    // Stepping over the month's edge carries the year along. From 31 January 2023 this gives 1
    // February, and the day is then capped at 28. Stepping back from there gives 28 January, so
    // the cap is not undone. A direction of 0 counts as back.
    const QDate other = direction > 0 ? LastDayOfMonth(date.year(), date.month()).addDays(1)
                                      : FirstDayOfMonth(date.year(), date.month()).addDays(-1);
    const int day = std::min(date.day(), DaysInMonth(other.year(), other.month()));
    return QDate(other.year(), other.month(), day);
}

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return days[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int YearOfDate(const QDate &date)
{
    return date.year();
}

int MonthOfDate(const QDate &date)
{
    return date.month();
}

int DayOfDate(const QDate &date)
{
    return date.day();
}

int DayOfWeekMondayFirst(const QDate &date)
{
    return date.dayOfWeek();
}

QDate MondayOfWeek(int year, int week)
{
    const QDate first(year, 1, 1);
    // Week 1 may begin in the previous year: 1 January 2025 is a Wednesday (3), so its Monday is 1
    // - 3 = -2 days away, 30 December 2024.
    return first.addDays(1 - first.dayOfWeek() + 7 * (week - 1));
}

int MondayWeekOfYear(const QDate &date)
{
    const QDate first(date.year(), 1, 1);
    // Adding the weekday offset of 1 January aligns the count to Mondays: 6 January 2025 gives (5
    // + 2) / 7 + 1 = 2.
    return (date.dayOfYear() - 1 + first.dayOfWeek() - 1) / 7 + 1;
}

int WeekOfYear(const QDate &date)
{
    int isoYear = 0;
    const int week = date.weekNumber(&isoYear);
    // 30 December 2024 is in ISO week 1 of 2025 and gives 52; 1 January 2023 is in ISO week 52 of
    // 2022 and gives 1.
    if (isoYear > date.year())
        return 52;
    if (isoYear < date.year())
        return 1;
    return week;
}

QDate AddWorkingDays(int count, const QDate &date)
{
    QDate d = date;
    int counted = 0;
    // The start date is not counted, so one day from a Friday is Monday. Holidays count as working
    // days, and a count of 0 or less returns the date unchanged, even at a weekend.
    while (counted < count) {
        d = d.addDays(1);
        if (d.dayOfWeek() <= 5)
            ++counted;
    }
    return d;
}

QDate WorkingDaysBefore(int count, const QDate &date)
{
    QDate d = date;
    int counted = 0;
    while (counted < count) {
        d = d.addDays(-1);
        if (d.dayOfWeek() <= 5)
            ++counted;
    }
    return d;
}

bool SameDateTime(const QDateTime &a, const QDateTime &b)
{
    // Two invalid values are equal; an invalid one never equals a valid one.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return std::llabs(a.msecsTo(b)) < 1;
}

bool IsValidHHMM(const QString &text)
{
    if (text.size() != 4)
        return false;
    // Only digits: separators sort below "0" and would let "1.30" or "123."
    // through the text comparisons below.
    if (!IsDigitsOnly(text))
        return false;
    const QString h = text.left(2);
    const QString m = text.mid(2, 2);
    // Comparing as text matches numeric order because both sides have two digits.
    return h >= QLatin1String("00") && h <= QLatin1String("23") && m >= QLatin1String("00") && m <= QLatin1String("59");
}

THourMinute HHMMToHourMinute(const QString &text)
{
    THourMinute r;
    // Invalid text gives 00:00, the same as "0000"; call IsValidHHMM first where the difference
    // matters.
    if (!IsValidHHMM(text))
        return r;
    r.Hour = quint16(text.left(2).toInt());
    r.Minute = quint16(text.mid(2, 2).toInt());
    return r;
}

QString IntToHHMM(int value)
{
    return ZeroPadInt(4, value);
}

int TimeToHHMMInt(const QTime &time)
{
    // The digits are packed, not counted in minutes: 09:30 gives 930 and 00:05 gives 5, so
    // subtracting two results does not give a duration.
    return time.hour() * 100 + time.minute();
}

QTime HourMinuteToTime(THourMinute value)
{
    return QTime(value.Hour, value.Minute);
}

int HourMinuteToMinutes(THourMinute value)
{
    return value.Hour * 60 + value.Minute;
}

Currency HoursBetween(THourMinute start, THourMinute finish)
{
    int minutes = HourMinuteToMinutes(finish) - HourMinuteToMinutes(start);
    // 22:00 to 06:30 is 390 - 1320 = -930 minutes, plus 1440 makes 510. Dividing as Currency keeps
    // the fraction, 8.5 hours, where integer division would give 8.
    if (finish.Hour < start.Hour)
        minutes += 24 * 60;
    return Currency::fromInt(minutes).divRoundEven(60);
}

} // namespace talvo
