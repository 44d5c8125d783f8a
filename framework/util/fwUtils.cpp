/*
 * Converts and tidies texts, dates, times and numbers, and answers a few questions about files,
 * the program and the session. Most functions depend only on their arguments. Those that read
 * typed dates and numbers also use the process's format settings, which InitFrameworkSettings()
 * installs, so it has to run before them. StrToken() keeps its place in thread-local variables
 * between calls. Bad input is handled function by function: some return a null date, zero or a
 * given default, while others throw.
 */
#include "framework/util/fwUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryFile>
#include <QUuid>

#include "framework/util/fwException.h"
#include "platform/core/Convert.h"
#include "platform/core/DecimalNumber.h"
#include "platform/core/FormatSettings.h"

namespace talvo {
namespace {

int g_defaultCurrencyDecimals = 2;

int textToInt(const QString &text, bool *ok)
{
    return text.trimmed().toInt(ok);
}

// The two texts of a pair match by position, so the fourth letter Ó becomes the fourth letter O.
// Small letters are touched only when lower is true.
QString replaceVowelAccents(QString s, bool acute, bool grave, bool diaeresis, bool lower)
{
    struct Map {
        const char16_t *from;
        const char16_t *to;
    };
    static const Map upper[] = {{u"ÁÉÍÓÚ", u"AEIOU"}, {u"ÀÈÌÒÙ", u"AEIOU"}, {u"ÄËÏÖÜ", u"AEIOU"}};
    static const Map small[] = {{u"áéíóú", u"aeiou"}, {u"àèìòù", u"aeiou"}, {u"äëïöü", u"aeiou"}};
    const bool use[] = {acute, grave, diaeresis};
    for (int k = 0; k < 3; ++k) {
        if (!use[k])
            continue;
        for (int i = 0; i < 5; ++i) {
            s.replace(QChar(upper[k].from[i]), QChar(upper[k].to[i]));
            if (lower)
                s.replace(QChar(small[k].from[i]), QChar(small[k].to[i]));
        }
    }
    return s;
}

// Replaces each rejected character with a blank, so the length stays the same. Small letters are
// rejected unless listed, which is why callers pass text already in upper case.
QString keepOnly(const QString &s, const QString &allowed)
{
    QString out = s;
    for (QChar &c : out) {
        const bool ok = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || allowed.contains(c);
        if (!ok)
            c = u' ';
    }
    return out;
}

// The text reduced to digits and its first decimal separator, with the sign.
QString cleanNumberText(const QString &text, QChar decimalSeparator)
{
    // With a comma as separator, "1.234,56-" becomes "-1234,56": the grouping point is dropped and
    // the closing minus moves to the front. A second comma is dropped too, so "1,2,3" becomes
    // "1,23".
    const QString t = text.trimmed();
    const bool negative = t.startsWith(u'-') || t.endsWith(u'-');
    QString out;
    bool separatorSeen = false;
    for (QChar c : t) {
        if (c >= u'0' && c <= u'9') {
            out += c;
        } else if (c == decimalSeparator && !separatorSeen) {
            separatorSeen = true;
            out += c;
        }
    }
    // A sign with nothing after it yields an empty text, which callers take as zero.
    if (negative && !out.isEmpty())
        out.prepend(u'-');
    return out;
}

QDate encodeOrThrow(int year, int month, int day)
{
    // QDate accepts years before 1, so they are turned away separately.
    if (!QDate::isValid(year, month, day) || year < 1)
        throw ConvertError(QStringLiteral("Argumento no válido para codificar fecha"));
    return QDate(year, month, day);
}

QDateTime parseUserDate(const QString &input, bool loose)
{
    QString t = input.trimmed();
    if (t.isEmpty())
        return QDateTime();
    const QDate today = QDate::currentDate();
    // One-letter shortcuts, in either case: H or T is today, M tomorrow and A yesterday, each at
    // midnight.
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
    // The three usual separators are made one, so "1/2.2024" becomes "1-2-2024" when the date
    // separator is a hyphen.
    for (QChar &c : t) {
        if (c == u'-' || c == u'/' || c == u'.')
            c = sep;
    }
    // Drops what a half-filled entry leaves at its end: "12-05-" becomes "12-05" and "12--"
    // becomes "12". If nothing remains, the result is an invalid date and no error.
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
    // Digits typed without separators are cut as day, month and year: "010224" becomes "01-02-24"
    // and "01022024" becomes "01-02-2024". Four digits give only day and month.
    if (!t.contains(sep)) {
        QString joined = t.left(2) + sep + t.mid(2, 2);
        if (t.size() > 4)
            joined += sep + t.mid(4, 4);
        t = joined;
    }
    return StrToDateTime(t, fs);
}

// The text StrToken() is working through and the place it has reached; each thread has its own,
// and -1 means no text is in progress.
thread_local QString t_tokenText;
thread_local int t_tokenPos = -1;

} // namespace

// Start-up, folders and files ---------------------------------------------

void InitFrameworkSettings()
{
    // Replaces the settings of the whole process. parseUserDate(), CleanStrToFloat() and
    // CleanStrToCurr() read them at each call.
    FormatSettings fs = FormatSettings::spanish();
    fs.dateSeparator = u'-';
    fs.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    fs.longTimeFormat = QStringLiteral("hh:mm:ss");
    fs.twoDigitYearCenturyWindow = 20;
    setFormatSettings(fs);
    g_defaultCurrencyDecimals = 2;
    // TempFolder() throws when there is no temporary folder, so start-up can fail here; mkpath()
    // accepts a folder that already exists.
    QDir().mkpath(TempFolder() + QStringLiteral("TALVO/"));
}

int DefaultCurrencyDecimals()
{
    return g_defaultCurrencyDecimals;
}

QString TempFolder()
{
    const QString path = QDir::tempPath();
    if (path.isEmpty() || !QFileInfo(path).isDir())
        throw EfwException(QStringLiteral("Error al buscar el el directorio temporal."));
    return IncludeBackslash(path);
}

QString NewTempFileName()
{
    const QString path = QDir::tempPath();
    if (path.isEmpty() || !QFileInfo(path).isDir())
        throw EfwException(QStringLiteral("Failed to get temporary path"));
    QTemporaryFile file(IncludeBackslash(path) + QStringLiteral("sbbXXXXXX.tmp"));
    // The empty file stays on disk after this object is gone, which keeps the name taken. Deleting
    // it is left to whoever asked for the name.
    file.setAutoRemove(false);
    if (!file.open())
        throw EfwException(QStringLiteral("Failed to generate a temporary file name"));
    return file.fileName();
}

// Either slash counts as an ending, but the one added is "/". An empty path stays empty, as adding
// a slash would turn it into the root folder.
QString IncludeBackslash(const QString &path)
{
    if (path.isEmpty() || path.endsWith(u'/') || path.endsWith(u'\\'))
        return path;
    return path + u'/';
}

// Takes off one slash at most, so the root "/" becomes an empty text.
QString ExcludeBackslash(const QString &path)
{
    if (path.endsWith(u'/') || path.endsWith(u'\\'))
        return path.left(path.size() - 1);
    return path;
}

QString CleanFileName(const QString &text)
{
    static const QString bad = QStringLiteral("\"*/:<>?\\|");
    QString out = text;
    for (QChar &c : out) {
        if (bad.contains(c))
            c = u' ';
    }
    return out;
}

QString FileNameWithoutExt(const QString &path)
{
    QString name = path;
    // Without any slash the position is -1, and the whole text is taken as the name. Only the last
    // extension goes: "/a/b.tar.gz" gives "b.tar".
    const int cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    name = name.mid(cut + 1);
    const int dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

// Dates -------------------------------------------------------------------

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
    QDateTime r = value;
    r.setTime(QTime(value.time().hour(), value.time().minute()));
    return r;
}

QDateTime ParseUserDate(const QString &text)
{
    return parseUserDate(text, false);
}

QDate ParseUserDateOnly(const QString &text)
{
    return ParseUserDate(text).date();
}

QDateTime ParseUserDateLoose(const QString &text)
{
    return parseUserDate(text, true);
}

// Parts that are not numbers fall back to day 1, month 1 and year 91. Unlike the two readers that
// follow, an impossible date such as "310224" gives a null date and no exception.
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
    // Two-digit years up to 90 belong to the 2000s: 90 becomes 2090 and 91 becomes 1991.
    y += y <= 90 ? 2000 : 1900;
    if (!QDate::isValid(y, m, d))
        return QDate();
    return QDate(y, m, d);
}

QDate YymmddToDate(const QString &text)
{
    bool ok;
    int y = textToInt(text.mid(0, 2), &ok);
    // An unreadable year becomes 1990 directly, without passing through the century rule, so an
    // empty text gives 1 January 1990.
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
    // Only all zeros stand for no date; another impossible value, such as "20240230", throws.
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
    // For a month outside 1 to 12, DaysInMonth() gives 0 and the resulting date is invalid.
    return QDate(year, month, DaysInMonth(year, month));
}

QDate EndOfQuarter(const QDate &date)
{
    // For a date in May the quarter is (5 - 1) / 3 + 1 = 2, so the last month is 6 and the result
    // 30 June.
    const int lastMonth = QuarterOfDate(date) * 3;
    return LastDayOfMonth(date.year(), lastMonth);
}

int QuarterOfDate(const QDate &date)
{
    return (date.month() - 1) / 3 + 1;
}

// Goes to the month after for a positive direction and to the one before for zero or less,
// crossing years by stepping one day over the month's edge.
QDate MonthStep(int direction, const QDate &date)
{
    const QDate other = direction > 0 ? LastDayOfMonth(date.year(), date.month()).addDays(1)
                                      : FirstDayOfMonth(date.year(), date.month()).addDays(-1);
    // The day is lowered to fit the new month: 31 January 2024 steps forward to 29 February.
    // Stepping back from there gives 29 January, as the original day is not remembered.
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
    // By this rule 2000 is a leap year and 1900 is not.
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
    // Qt numbers the days from 1 for Monday to 7 for Sunday.
    return date.dayOfWeek();
}

// Week 1 is the one holding 1 January, so its Monday may lie in the year before: 1 January 2025 is
// a Wednesday, 1 - 3 = -2, and the result is 30 December 2024.
QDate MondayOfWeek(int year, int week)
{
    const QDate first(year, 1, 1);
    return first.addDays(1 - first.dayOfWeek() + 7 * (week - 1));
}

int WeekOfYear(const QDate &date)
{
    int isoYear = 0;
    const int week = date.weekNumber(&isoYear);
    // The number is kept within the date's own year: 30 December 2024 lies in ISO week 1 of 2025
    // and gives 52, while 1 January 2023 lies in week 52 of 2022 and gives 1.
    if (isoYear > date.year())
        return 52;
    if (isoYear < date.year())
        return 1;
    return week;
}

// Skips Saturdays and Sundays but knows no holidays: one day after a Friday is Monday. A count of
// zero or less returns the date unchanged, even at a weekend.
QDate AddWorkingDays(int count, const QDate &date)
{
    QDate d = date;
    int counted = 0;
    while (counted < count) {
        d = d.addDays(1);
        if (d.dayOfWeek() <= 5)
            ++counted;
    }
    return d;
}

bool SameDateTime(const QDateTime &a, const QDateTime &b)
{
    // Two invalid values count as equal, an invalid and a valid one do not.
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return std::llabs(a.msecsTo(b)) < 1;
}

// Times -------------------------------------------------------------------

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
    // Comparing as text works because both sides have exactly two digits.
    return h >= QLatin1String("00") && h <= QLatin1String("23") && m >= QLatin1String("00") && m <= QLatin1String("59");
}

THourMinute HHMMToHourMinute(const QString &text)
{
    THourMinute r;
    // Invalid text gives a default THourMinute without any error.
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
    // 09:05 gives 905, which IntToHHMM() turns back into "0905".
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
    // A finish in an earlier hour is taken as the next day: 22:30 to 06:00 is 360 - 1350 + 1440 =
    // 450 minutes, or 7.5 hours.
    if (finish.Hour < start.Hour)
        minutes += 24 * 60;
    return Currency::fromInt(minutes).divRoundEven(60);
}

// Numbers -----------------------------------------------------------------

double RoundFloat(int decimals, double value)
{
    // Zero, infinities and NaN go back untouched; the decimal conversion below is for finite
    // values.
    if (value == 0 || !std::isfinite(value))
        return value;
    return DecimalNumber::fromDouble(value, 15).roundedToDecimals(std::max(decimals, 0)).toDouble();
}

Currency RoundCurrency(int decimals, Currency amount)
{
    // Currency counts ten-thousandths, so with four or more decimals there is nothing to round.
    if (amount.raw() == 0 || decimals >= 4)
        return amount;
    // Fifteen significant digits first, as the fixed-point text of the amount had.
    const DecimalNumber n
        = DecimalNumber::fromCurrency(amount).roundedToPrecision(15).roundedToDecimals(std::max(decimals, 0));
    return Currency::parse(n.toPlainString());
}

// 1.13 is 11300 ten-thousandths; divided by 500 that is 22.6, rounded to 23, and 23 * 500 gives
// 1.15. The tie 1.125 is 22.5, which goes to the even 22 and gives 1.10.
Currency RoundToFiveCents(Currency amount)
{
    if (amount.raw() == 0)
        return amount;
    // 0.05 is 500 ten-thousandths: the multiple is exact, with ties to even.
    return Currency::fromRaw(amount.divRoundEven(500).raw() * 500);
}

// Characters that are not part of a number are dropped first, so "12 EUR" gives 12. Text that
// still cannot be read gives 0, which callers cannot tell from a real zero.
double CleanStrToFloat(const QString &text)
{
    const FormatSettings &fs = formatSettings();
    const QString clean = cleanNumberText(text, fs.decimalSeparator);
    double v = 0;
    if (clean.isEmpty() || !TryStrToFloat(clean, &v, fs))
        return 0;
    return v;
}

Currency CleanStrToCurr(const QString &text)
{
    const FormatSettings &fs = formatSettings();
    QString clean = cleanNumberText(text, fs.decimalSeparator);
    // The cleaned text carries the separator of the settings, while the Currency parser is given a
    // point.
    clean.replace(fs.decimalSeparator, u'.');
    Currency v;
    if (clean.isEmpty() || !Currency::tryParse(clean, &v))
        return Currency();
    return v;
}

bool TryTextToFloat(const QString &text, double *value)
{
    if (text.isEmpty())
        return false;
    // Checks the characters, not their order: a lone "-" passes and gives 0. On false, *value is
    // left as it was.
    for (QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || c == u',' || c == u'-' || c == u'.'))
            return false;
    }
    *value = CleanStrToFloat(text);
    return true;
}

bool FloatsEqual(double a, double b)
{
    return std::fabs(a - b) < 0.00001;
}

int StrToIntOrZero(const QString &text)
{
    bool ok;
    const int v = textToInt(text, &ok);
    return ok ? v : 0;
}

int InRangeOrDefault(int value, int min, int max, int defaultValue)
{
    // Both limits at 0 mean no limits, so any value passes.
    if ((min == 0 && max == 0) || (min <= value && value <= max))
        return value;
    return defaultValue;
}

int Max(int a, int b)
{
    return a > b ? a : b;
}

bool IntToBool(int value)
{
    return value != 0;
}

bool IntToBoolean(int value)
{
    return value != 0;
}

int BoolToInt(bool value)
{
    return value ? 1 : 0;
}

// A text may be true or false in any case, or a number: "0" is false and "2.5" true. Missing, null
// and unreadable values give the default.
bool VariantToBoolDef(const QVariant &value, bool defaultValue)
{
    if (!value.isValid() || value.isNull())
        return defaultValue;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString: {
        const QString s = value.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok;
        const double d = s.toDouble(&ok);
        return ok ? d != 0 : defaultValue;
    }
    default: {
        bool ok;
        const double d = value.toDouble(&ok);
        return ok ? d != 0 : defaultValue;
    }
    }
}

// Width 4 turns 42 into "0042"; a longer number is not cut.
QString ZeroPadInt(int width, qint64 value)
{
    return LeadingSpacesToZeros(QString::number(value).rightJustified(width, u' '));
}

void SortIntegers(QList<int> &values)
{
    std::sort(values.begin(), values.end());
}

// Texts -------------------------------------------------------------------

QString LeftChars(const QString &text, int count)
{
    // QString::left() returns the whole text for a negative count, so the count is raised to 0 to
    // give an empty one.
    return text.left(std::max(count, 0));
}

QString RightChars(const QString &text, int count)
{
    return text.right(std::max(count, 0));
}

QString PadRight(int width, const QString &text)
{
    return text.leftJustified(std::max(width, 0), u' ', true);
}

QString PadLeft(int width, const QString &text)
{
    // Text wider than the field is cut, and its first characters are the ones kept: "abcdef" in
    // width 3 gives "abc".
    return text.rightJustified(std::max(width, 0), u' ', true);
}

QString Spaces(int count)
{
    return RepeatChar(count, u' ');
}

QString Zeros(int count)
{
    return RepeatChar(count, u'0');
}

QString RepeatChar(int count, QChar c)
{
    return count > 0 ? QString(count, c) : QString();
}

QString LeadingSpacesToZeros(const QString &text)
{
    QString s = text;
    for (QChar &c : s) {
        // Stops at the first other character, so blanks further on stay: " 4 2" becomes "04 2".
        if (c != u' ')
            break;
        c = u'0';
    }
    return s;
}

QString StripLeadingZeros(const QString &text)
{
    int i = 0;
    // Passes over everything that sorts below "1", so blanks, signs and points go as well as
    // zeros: "00.5" gives "5", and a text of zeros alone gives an empty one.
    while (i < text.size() && text[i] < u'1')
        ++i;
    return text.mid(i);
}

int CountChar(QChar c, const QString &text)
{
    return int(text.count(c));
}

// Empties the list first and returns the number of pieces. A gap between separators gives an empty
// piece, but a separator at the end gives none: "a;;b" has three pieces and "a;b;" two.
int SplitText(const QString &text, const QString &separator, QStringList &list)
{
    list.clear();
    if (separator.isEmpty()) {
        if (!text.isEmpty())
            list << text;
        return int(list.size());
    }
    int pos = 0;
    while (pos < text.size()) {
        const int next = text.indexOf(separator, pos);
        if (next < 0) {
            list << text.mid(pos);
            break;
        }
        list << text.mid(pos, next - pos);
        pos = next + int(separator.size());
    }
    return int(list.size());
}

// Passing a text starts it and returns its first piece; passing none goes on with the text in
// progress on this thread. For "a;b;" the calls return a, b and then none. Starting another text
// abandons the first, so two loops cannot be interleaved on one thread.
std::optional<QString> StrToken(const std::optional<QString> &text, const QString &delimiter)
{
    if (text) {
        t_tokenText = *text;
        t_tokenPos = 0;
    }
    if (t_tokenPos < 0 || t_tokenPos >= t_tokenText.size()) {
        t_tokenPos = -1;
        return std::nullopt;
    }
    const int next = delimiter.isEmpty() ? -1 : int(t_tokenText.indexOf(delimiter, t_tokenPos));
    QString piece;
    if (next < 0) {
        piece = t_tokenText.mid(t_tokenPos);
        t_tokenPos = int(t_tokenText.size());
    } else {
        piece = t_tokenText.mid(t_tokenPos, next - t_tokenPos);
        t_tokenPos = next + int(delimiter.size());
    }
    return piece;
}

// The caller holds the place, so several texts can be read in turn. For "a, b" position goes 0, 2,
// 4 while "a" and "b" are returned. An empty piece does not mark the end; position reaching the
// text's size does.
QString NextToken(const QString &text, int &position, QChar separator)
{
    if (text.isEmpty() || position >= text.size()) {
        position = int(text.size());
        return QString();
    }
    const int start = std::max(position, 0);
    const int next = int(text.indexOf(separator, start));
    if (next < 0) {
        position = int(text.size());
        return text.mid(start).trimmed();
    }
    position = next + 1;
    return text.mid(start, next - start).trimmed();
}

bool IsValidIdent(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        // A digit is accepted anywhere but first, and accented letters are refused.
        if (!(letter || (i > 0 && digit)))
            return false;
    }
    return true;
}

QString StripAmpersand(const QString &text)
{
    QString s = text;
    const int i = int(s.indexOf(u'&'));
    // Removes only the first one: "&File" becomes "File" and "A && B" becomes "A & B".
    if (i >= 0)
        s.remove(i, 1);
    return s;
}

QString ReplaceAll(const QString &text, const QString &oldText, const QString &newText)
{
    // The guard on oldText matters, since QString::replace() would insert newText between the
    // characters when asked to replace an empty text.
    if (text.isEmpty() || oldText.isEmpty())
        return text;
    QString s = text;
    return s.replace(oldText, newText, Qt::CaseSensitive);
}

QString ReplaceChar(const QString &text, QChar oldChar, QChar newChar)
{
    QString s = text;
    return s.replace(oldChar, newChar);
}

QString RemoveChar(const QString &text, QChar c)
{
    QString s = text;
    return s.remove(c);
}

QString RemoveTrailingDot(const QString &text)
{
    return text.endsWith(u'.') ? text.left(text.size() - 1) : text;
}

bool IsDigitsOnly(const QString &text)
{
    if (text.isEmpty())
        return false;
    // Compares with 0 to 9 rather than using QChar::isDigit(), which also accepts the digits of
    // other scripts.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString CapitalizeFirst(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

QString DefaultIfBlank(const QString &text, const QString &defaultValue)
{
    return text.trimmed().isEmpty() ? defaultValue : text;
}

QByteArray AnsiToOem(const QString &text)
{
    QStringEncoder encoder("IBM850");
    return encoder.encode(text);
}

QString OemToAnsi(const QByteArray &oem)
{
    QStringDecoder decoder("IBM850");
    return decoder.decode(oem);
}

// Gives one character for each QChar, so the length does not change; one without an ASCII base,
// such as €, becomes "?".
QString ToAscii7(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() < 128) {
            out += c;
            continue;
        }
        // The compatibility decomposition gives the base letter (á -> a, ª -> a).
        const QString d = QString(c).normalized(QString::NormalizationForm_KD);
        QChar base = u'?';
        if (!d.isEmpty() && d[0].unicode() < 128)
            base = d[0];
        out += base;
    }
    return out;
}

QString XmlEscape(const QString &text)
{
    QString s = text;
    // The ampersand goes first; later it would also change the ones the other replacements bring
    // in, making "&lt;" into "&amp;lt;".
    s.replace(u'&', QLatin1String("&amp;"));
    s.replace(u'<', QLatin1String("&lt;"));
    s.replace(u'>', QLatin1String("&gt;"));
    s.replace(u'"', QLatin1String("&quot;"));
    s.replace(u'\'', QLatin1String("&apos;"));
    return s;
}

QString PlainUpperText(const QString &text)
{
    QString s = replaceVowelAccents(text.toUpper(), true, true, true, false);
    s.replace(u'·', u'.');
    s = keepOnly(s, QStringLiteral(" ,.ÇÑ"));
    // Also joins inner runs of blanks: "Peña & Cía." becomes "PEÑA   CIA." once the & is blanked,
    // and then "PEÑA CIA.".
    return s.simplified();
}

QString StripForeignAccents(const QString &text)
{
    // Acute accents are left alone, so Á stays while À and Ä become A.
    QString s = replaceVowelAccents(text.trimmed(), false, true, true, false);
    s.replace(u'·', u'.');
    s.replace(u'\u201C', u'"');
    s.replace(u'\u201D', u'"');
    return s;
}

QString SepaText(const QString &text)
{
    QString s = replaceVowelAccents(text.toUpper(), true, true, true, false);
    s.replace(u'·', u'.');
    // Ñ and Ç must be replaced before keepOnly(), which would turn them into blanks: "Muñoz_1"
    // gives "MUNOZ 1".
    s.replace(u'Ñ', u'N');
    s.replace(u'Ç', u'C');
    s = keepOnly(s, QStringLiteral(" '(),-./:?"));
    return s.trimmed();
}

QString XmlSafeText(const QString &text)
{
    // Escaping comes before the filter, which accepts & and ; so that the entities survive: "A<B"
    // ends as "A&lt;B". After the filter the < would already be a blank.
    QString s = replaceVowelAccents(XmlEscape(text), true, true, true, true);
    s.replace(u'·', u'.');
    s.replace(u'Ñ', u'N');
    s.replace(u'Ç', u'C');
    s.replace(u'ñ', u'n');
    s.replace(u'ç', u'c');
    for (QChar &c : s) {
        const bool ok = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
            || QStringLiteral(" &(),-./:;?").contains(c);
        if (!ok)
            c = u' ';
    }
    return s.trimmed();
}

// Program and system ------------------------------------------------------

QString ProgramVersionText()
{
    const QStringList parts = QCoreApplication::applicationVersion().split(u'.', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral("Error al buscar la Versión");
    return parts.value(0) + u'.' + parts.value(1, QStringLiteral("0")) + u'.' + parts.value(2, QStringLiteral("0"))
        + QStringLiteral(" Build: ") + parts.value(3, QStringLiteral("0"));
}

QString NewGuidText(bool strip)
{
    const QUuid id = QUuid::createUuid();
    if (id.isNull())
        throw EfwException(QStringLiteral("Error al crear un GUID"));
    // Stripped, the text is 32 hexadecimal digits; otherwise it has hyphens and braces.
    const QString s = id.toString(strip ? QUuid::Id128 : QUuid::WithBraces).toUpper();
    return s;
}

bool IsRemoteSession()
{
    // Relies on the variables that SSH and xrdp sessions set, so it tells how this process was
    // started.
    return !qEnvironmentVariableIsEmpty("SSH_CONNECTION") || !qEnvironmentVariableIsEmpty("XRDP_SESSION");
}

// Writes left, top, width and height in the order FormBoundsFromText() reads them, with negative
// positions raised to 0.
QString FormBoundsText(const QRect &bounds)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(std::max(bounds.left(), 0))
        .arg(std::max(bounds.top(), 0))
        .arg(bounds.width())
        .arg(bounds.height());
}

// Missing or unreadable parts become 0 and are then raised to their minimum. "-5 20 300 40" gives
// left 0, top 20, width 300 and height 60.
QRect FormBoundsFromText(const QString &text)
{
    const QStringList parts = text.split(u' ');
    int left = std::max(StrToIntOrZero(parts.value(0)), 0);
    int top = 0;
    int width = 10;
    int height = 10;
    for (int i = 1; i < parts.size() && i <= 3; ++i) {
        const int v = StrToIntOrZero(parts[i]);
        if (i == 1)
            top = std::max(v, 0);
        else if (i == 2)
            width = std::max(v, 10);
        else
            height = std::max(v, 10);
        // Once a second part is read, a height of 50 or less is too small to show.
        if (height <= 50)
            height = 60;
    }
    return QRect(left, top, width, height);
}

} // namespace talvo
