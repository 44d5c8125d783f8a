/*
 * Turns rental periods, typed times and revision dates into their stored or shown forms.
 * Out-of-range periods give empty text, while a bad time raises a stop. The C++ and SQL day counts
 * share one origin, so a report can compare stored meter dates with days computed by the server.
 */
#include "rental/RentalRules.h"

#include <cmath>

#include "framework/data/fwExceptions.h"

namespace talvo::rental {

namespace {

const QDate kDayZero(1899, 12, 30);

const char *const kPeriods[RentalPeriodCount]
    = {"Día", "Semana", "Mes", "Bimestre", "Trimestre", "Cuatrimestre", "Semestre", "Año"};
const char *const kPeriodsPlural[RentalPeriodCount]
    = {"Días", "Semanas", "Meses", "Bimestres", "Trimestres", "Cuatrimestres", "Semestres", "Años"};

} // namespace

QString RentalPeriodText(int period)
{
    return period >= 0 && period < RentalPeriodCount ? QString::fromUtf8(kPeriods[period]) : QString();
}

QString RentalPeriodPluralText(int period)
{
    return period >= 0 && period < RentalPeriodCount ? QString::fromUtf8(kPeriodsPlural[period]) : QString();
}

int RentalTimeOfText(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char(':'));
    digits = digits.trimmed();
    bool ok = !digits.isEmpty() && digits.size() <= 4;
    for (const QChar ch : digits)
        ok = ok && ch.isDigit() && ch.unicode() < 128;
    const int value = ok ? digits.toInt() : -1;
    // "09:30" has become 930 here: 930 / 100 = 9 hours and 930 % 100 = 30 minutes. "12:60" gives
    // 1260 and is refused for its 60 minutes.
    if (!ok || value / 100 > 23 || value % 100 > 59)
        RaiseStop(QStringLiteral("La Hora no es válida: ") + text);
    return value;
}

QStringList RentalPeriodTexts()
{
    QStringList texts;
    for (int period = 0; period < RentalPeriodCount; ++period)
        texts << RentalPeriodText(period);
    return texts;
}

double RentalDayNumber(const QDate &date)
{
    return date.isValid() ? double(kDayZero.daysTo(date)) : 0.0;
}

QDate RentalDateOfDayNumber(double dayNumber)
{
    // Floor drops any time of day: 2.75 becomes day 2, 1 January 1900.
    return kDayZero.addDays(qint64(std::floor(dayNumber)));
}

QString RentalDayNumberSql(const QString &dateExpression)
{
    return QStringLiteral("DATEDIFF(day, CONVERT(DATETIME, '1899.12.30', 102), ") + dateExpression
        + QStringLiteral(")");
}

} // namespace talvo::rental
