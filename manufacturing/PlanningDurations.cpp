/*
 * Converts durations, held as a number of days with the time as a fraction, to and from text such
 * as "1 d 12:00", and from decimal hours. UseDurationText attaches both text conversions to a
 * field, so what FormatDuration shows can be typed back through ParseDuration.
 */
#include "manufacturing/PlanningDurations.h"

#include <QDateTime>
#include <QStringList>
#include <cmath>

#include "framework/data/fwFields.h"
#include "platform/core/Convert.h"

namespace talvo {

namespace {

constexpr qint64 kDurationMsecsPerDay = 86400000;
constexpr qint64 kDurationMsecsPerMinute = 60000;

// "h:n" or "h:n:s", a time of day: the fraction of a day it is.
bool readTimeOfDay(const QString &text, double *days)
{
    const QStringList parts = text.split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    // Hours stop at 23, so a full day is written "1 d 0:00" and not "24:00".
    const int limits[] = {23, 59, 59};
    qint64 seconds = 0;
    // Runs three times even for "h:n", so missing seconds count as 0: "1:30" gives 1, 90, then
    // 5400 seconds, or 0.0625 days.
    for (qsizetype i = 0; i < 3; ++i) {
        int value = 0;
        if (i < parts.size()) {
            const QString part = parts[i].trimmed();
            bool ok = false;
            value = part.toInt(&ok);
            if (part.isEmpty() || !ok || value < 0 || value > limits[i])
                return false;
        }
        seconds = seconds * 60 + value;
    }
    *days = double(seconds) / 86400.0;
    return true;
}

[[noreturn]] void refuseDuration(const QString &text)
{
    throw ConvertError(QStringLiteral("'%1' no es una hora válida").arg(text));
}

double readDurationTime(const QString &text)
{
    double days = 0;
    if (!readTimeOfDay(text, &days))
        refuseDuration(text);
    return days;
}

} // namespace

QString FormatDuration(double days)
{
    // Rounding to whole milliseconds keeps floating-point error from costing a minute. Seconds are
    // then cut off: 30 seconds show as "00:00", while zero gives empty text.
    const qint64 msecs = std::llround(days * double(kDurationMsecsPerDay));
    if (msecs == 0)
        return QString();
    const qint64 whole = msecs / kDurationMsecsPerDay;
    const qint64 minutes = (msecs % kDurationMsecsPerDay) / kDurationMsecsPerMinute;
    const QString time
        = QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    if (whole == 0)
        return time;
    return QString::number(whole) + QStringLiteral(" d ") + time;
}

double ParseDuration(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty())
        return 0;
    // "2 d 6:00" splits at the D into 2 and 0.25, giving 2.25. A time has to follow the D, so "2
    // d" alone is refused.
    const qsizetype d = t.indexOf(u'D');
    if (d < 0) {
        double days = 0;
        if (readTimeOfDay(t, &days))
            return days;
        QDateTime moment;
        if (!TryStrToDateTime(t, &moment))
            refuseDuration(text);
        // A full date and time is turned into its distance in days from this zero date.
        const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
        return double(zero.msecsTo(moment)) / double(kDurationMsecsPerDay);
    }
    const QString before = t.left(d).trimmed();
    bool ok = false;
    const int whole = before.toInt(&ok);
    if (!ok || whole < 0)
        refuseDuration(text);
    return whole + readDurationTime(t.mid(d + 1).trimmed());
}

double HoursToDuration(double hours)
{
    double h = std::round(std::trunc(hours));
    double m = std::nearbyint((hours - std::trunc(hours)) * 60);
    // The carry precedes the day split: 23.995 hours round to 23 h 60 min, become 24 h, and end as
    // exactly 1 day.
    if (m >= 60) {
        h += 1;
        m = 0;
    }
    double d = 0;
    if (h > 23) {
        d = std::trunc(h / 24);
        h = std::round((h / 24 - d) * 24);
    }
    return d + h / 24 + m / 1440;
}

void UseDurationText(TfwFloatField &field, bool typed)
{
    field.OnGetText
        = [](dataset::Field &f, QString &text, bool) { text = f.IsNull() ? QString() : FormatDuration(f.AsFloat()); };
    if (!typed)
        return;
    field.OnSetText = [](dataset::Field &f, const QString &text) {
        // Blank input is stored as null, not as 0, although both are shown as empty text.
        if (text.trimmed().isEmpty())
            f.Clear();
        else
            f.setAsFloat(ParseDuration(text));
    };
}

} // namespace talvo
