/*
 * Turns a date-time into text by walking a pattern from left to right and appending to one output
 * string. The public functions reject an invalid value, then give a Formatter the value and the
 * settings. Specifiers that stand for another format (ddddd, dddddd, t, c) call run again on the
 * pattern from the settings, so the nested text lands in place in the same output. The 12-hour
 * mode and the month-or-minutes choice belong to one run and do not pass between a pattern and the
 * formats nested in it.
 */
#include "platform/core/FormatDateTime.h"

#include <QDateTime>

namespace talvo {
namespace {

// Holds a reference to the settings, so they must outlive the object. One instance serves one
// result: run appends to m_out and nothing empties it.
class Formatter {
public:
    Formatter(const QDateTime &value, const FormatSettings &fs)
        : m_date(value.date())
        , m_time(value.time())
        , m_fs(fs)
    {
    }

    // depth is 0 for the caller's pattern and grows by one per nested format; levels 0 to 2
    // produce text.
    void run(const QString &format, int depth)
    {
        // The date formats of the settings may themselves name "ddddd": stop there.
        if (depth > 2)
            return;
        const QString f = format.isEmpty() ? QStringLiteral("c") : format;
        // Decided before the loop because the marker can stand after the hour it changes, as in
        // "h:mm am/pm".
        const bool twelveHour = f.contains(QLatin1String("am/pm"), Qt::CaseInsensitive)
            || f.contains(QLatin1String("a/p"), Qt::CaseInsensitive)
            || f.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
        // Set by an hour, so that the next m or mm means minutes. Separators, quoted text and the
        // am/pm markers leave it set: mm is minutes in "hh:mm" and in "hh'h'mm", but the month in
        // "dd/mm".
        bool afterHour = false;
        int i = 0;
        while (i < f.size()) {
            const QChar c = f[i];
            const QChar u = c.toUpper();
            const int count = runLength(f, i);
            if (c == u'\'' || c == u'"') {
                const int end = f.indexOf(c, i + 1);
                // An unclosed quote takes the rest of the pattern as literal text; i then passes
                // the end and the loop stops.
                const int stop = end < 0 ? f.size() : end;
                m_out += f.mid(i + 1, stop - i - 1);
                i = stop + 1;
                continue;
            }
            // The markers are matched before the switch, which would otherwise copy the a, print
            // the slash as the date separator and read the m as month or minutes.
            if (f.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
                ampm(f.mid(i, 5));
                i += 5;
                continue;
            }
            if (f.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
                ampm(f.mid(i, 3));
                i += 3;
                continue;
            }
            if (f.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
                const bool pm = m_time.hour() >= 12;
                const QString own = pm ? m_fs.timePMString : m_fs.timeAMString;
                m_out += own.isEmpty() ? (pm ? QStringLiteral("PM") : QStringLiteral("AM")) : own;
                i += 4;
                continue;
            }
            switch (u.unicode()) {
            case 'D':
                afterHour = false;
                // Qt numbers the days from Monday 1 to Sunday 7 and the name lists start on
                // Sunday, hence the % 7 below: Sunday gives entry 0, Wednesday entry 3.
                if (count <= 2)
                    number(m_date.day(), count);
                else if (count == 3)
                    m_out += m_fs.shortDayNames.value(m_date.dayOfWeek() % 7);
                else if (count == 4)
                    m_out += m_fs.longDayNames.value(m_date.dayOfWeek() % 7);
                else if (count == 5)
                    run(m_fs.shortDateFormat, depth + 1);
                else
                    run(m_fs.longDateFormat, depth + 1);
                // At most six letters are consumed: a seventh d starts a new specifier and prints
                // the day number.
                i += count > 6 ? 6 : count;
                continue;
            case 'M':
                if (count <= 2 && afterHour)
                    number(m_time.minute(), count);
                else if (count <= 2)
                    number(m_date.month(), count);
                else if (count == 3)
                    m_out += m_fs.shortMonthNames.value(m_date.month() - 1);
                else
                    m_out += m_fs.longMonthNames.value(m_date.month() - 1);
                afterHour = false;
                i += count > 4 ? 4 : count;
                continue;
            case 'Y':
                afterHour = false;
                // A single y also prints two digits; the padding keeps 2005 as 05.
                if (count <= 2)
                    number(m_date.year() % 100, 2);
                else
                    number(m_date.year(), 4);
                i += count;
                continue;
            case 'H': {
                int h = m_time.hour();
                if (twelveHour) {
                    // 0 and 12 both show as 12, and 13 shows as 1.
                    h %= 12;
                    if (h == 0)
                        h = 12;
                }
                number(h, count > 2 ? 2 : count);
                afterHour = true;
                i += count > 2 ? 2 : count;
                continue;
            }
            case 'N':
                number(m_time.minute(), count > 2 ? 2 : count);
                afterHour = false;
                i += count > 2 ? 2 : count;
                continue;
            case 'S':
                number(m_time.second(), count > 2 ? 2 : count);
                afterHour = false;
                i += count > 2 ? 2 : count;
                continue;
            case 'Z':
                // "zz" prints three digits like "zzz": without the leading zeros
                // 13:05:09.007 would read as 13:05:09:7. Only "z" drops them.
                number(m_time.msec(), count >= 2 ? 3 : 1);
                afterHour = false;
                i += count >= 3 ? 3 : count;
                continue;
            case 'T':
                run(count >= 2 ? m_fs.longTimeFormat : m_fs.shortTimeFormat, depth + 1);
                afterHour = false;
                i += count >= 2 ? 2 : 1;
                continue;
            case 'C':
                run(m_fs.shortDateFormat, depth + 1);
                // FormatDate passes midnight, so "c" on a plain date prints no time.
                if (m_time != QTime(0, 0)) {
                    m_out += u' ';
                    run(m_fs.longTimeFormat, depth + 1);
                }
                afterHour = false;
                i += 1;
                continue;
            case '/':
                m_out += m_fs.dateSeparator;
                break;
            case ':':
                m_out += m_fs.timeSeparator;
                break;
            default:
                m_out += c;
                // A letter that is no specifier ends a "h ... m" minute run.
                if (c.isLetter())
                    afterHour = false;
                break;
            }
            ++i;
        }
    }

    QString result() const { return m_out; }

private:
    // Counts the same letter from i onwards in either case: "dD" is a run of two.
    static int runLength(const QString &f, int i)
    {
        const QChar u = f[i].toUpper();
        int j = i;
        while (j < f.size() && f[j].toUpper() == u)
            ++j;
        return j - i;
    }

    // Pads but never truncates: 7 with width 2 gives 07, 12 with width 1 stays 12.
    void number(int value, int width) { m_out += QString::number(value).rightJustified(width, u'0'); }

    // The marker keeps the case of the pattern's own text.
    void ampm(const QString &pattern)
    {
        // In "A/P" the slash is at 1: hours before 12 give A, the others P.
        const int slash = pattern.indexOf(u'/');
        m_out += m_time.hour() >= 12 ? pattern.mid(slash + 1) : pattern.left(slash);
    }

    QDate m_date;
    QTime m_time;
    const FormatSettings &m_fs;
    QString m_out;
};

} // namespace

QString FormatDateTime(const QString &format, const QDateTime &value, const FormatSettings &settings)
{
    if (!value.isValid())
        return QString();
    Formatter f(value, settings);
    f.run(format, 0);
    return f.result();
}

QString FormatDate(const QString &format, const QDate &value, const FormatSettings &settings)
{
    if (!value.isValid())
        return QString();
    // UTC has no daylight-saving changes, so midnight exists on every date; in local time it can
    // fall into a skipped hour.
    return FormatDateTime(format, QDateTime(value, QTime(0, 0), Qt::UTC), settings);
}

QString DateToStr(const QDate &value, const FormatSettings &settings)
{
    return FormatDate(settings.shortDateFormat, value, settings);
}

QString DateTimeToStr(const QDateTime &value, const FormatSettings &settings)
{
    return FormatDateTime(QStringLiteral("c"), value, settings);
}

} // namespace talvo
