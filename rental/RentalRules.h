#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The small rules of the rental area every table and report follows: the
// rental periods and their texts, and the day numbers the revision meters
// keep their dates in.
namespace talvo::rental {

// Rental periods (tariff prices, contract and quote lines).
enum TRentalPeriod : int {
    rpDia = 0,
    rpSemana = 1,
    rpMes = 2,
    rpBimestre = 3,
    rpTrimestre = 4,
    rpCuatrimestre = 5,
    rpSemestre = 6,
    rpAnyo = 7,
};
constexpr int RentalPeriodCount = 8;

// "Día" ... "Año"; empty out of range.
QString RentalPeriodText(int period);
// "Días" ... "Años"; empty out of range.
QString RentalPeriodPluralText(int period);
// The eight singular texts, for the period fields' enumeration.
QStringList RentalPeriodTexts();
// A time of day typed as "hh:mm" in the contract's form hours x 100 +
// minutes ("09:30" gives 930); EStop for a text that is no such time.
int RentalTimeOfText(const QString &text);

// A revision meter's date as the day number it is kept in: days since
// 30/12/1899 (the day 0 of the program's dates). Null dates give 0.
double RentalDayNumber(const QDate &date);
// The date of a day number (its whole part).
QDate RentalDateOfDayNumber(double dayNumber);
// The SQL (the program's dialect) of the day number of a date expression,
// the same count as RentalDayNumber: for reports that compare a meter's
// stored date with a day.
QString RentalDayNumberSql(const QString &dateExpression);

} // namespace talvo::rental
