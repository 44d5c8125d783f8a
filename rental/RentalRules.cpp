#include "rental/RentalRules.h"

#include <cmath>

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
    return kDayZero.addDays(qint64(std::floor(dayNumber)));
}

QString RentalDayNumberSql(const QString &dateExpression)
{
    return QStringLiteral("DATEDIFF(day, CONVERT(DATETIME, '1899.12.30', 102), ") + dateExpression
        + QStringLiteral(")");
}

} // namespace talvo::rental
