#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "platform/core/Currency.h"

// Rounding, tolerant number readers and small integer helpers; reached through fwUtils.h.
namespace talvo {

// Rounded half away from zero at `decimals`, on the value's 15 significant digits.
double RoundFloat(int decimals, double value);
Currency RoundCurrency(int decimals, Currency amount);
// The amount rounded to `decimals` (0 to 4; more raise EfwException
// "Demasiados Decimales"), in units of 10^-decimals without sign, right-aligned
// in `width` positions with leading zeros (1234.56 at 10 and 2: 0000123456).
// A width of 0 or less gives an empty text; a longer number is not cut.
QString CurrencyToDigits(Currency amount, int width, int decimals);
// Amount / divisor to four decimals (an average price); 0 for a 0 divisor.
Currency QuotientOrZero(Currency amount, Currency divisor);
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

} // namespace talvo
