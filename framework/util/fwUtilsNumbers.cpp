/*
 * Rounds amounts and floats in decimal arithmetic and turns loose text into numbers. Currency's
 * raw value counts ten-thousandths, which is why four decimals is the limit throughout. The text
 * readers share cleanNumberText and take the decimal separator from the program-wide
 * FormatSettings, so the same text can read differently after those change. Unreadable input ends
 * as zero or a default; only CurrencyToDigits raises, for decimals out of range.
 */
#include "framework/util/fwUtilsNumbers.h"

#include <algorithm>
#include <cmath>

#include "framework/util/fwException.h"
#include "framework/util/fwUtilsTexts.h"
#include "platform/core/Convert.h"
#include "platform/core/DecimalNumber.h"
#include "platform/core/FormatSettings.h"

namespace talvo {

namespace {

// The text reduced to digits and its first decimal separator, with the sign.
QString cleanNumberText(const QString &text, QChar decimalSeparator)
{
    const QString t = text.trimmed();
    // The sign is taken from the ends before filtering, so with "," as separator "1.234,56-"
    // becomes "-1234,56", while a "-" in the middle is dropped like any other character: "12-3"
    // reads as 123.
    const bool negative = t.startsWith(u'-') || t.endsWith(u'-');
    QString out;
    bool separatorSeen = false;
    for (QChar c : t) {
        if (c >= u'0' && c <= u'9') {
            out += c;
        } else if (c == decimalSeparator && !separatorSeen) {
            // Later separators are dropped but their digits stay: "1,2,3" becomes "1,23".
            separatorSeen = true;
            out += c;
        }
    }
    if (negative && !out.isEmpty())
        out.prepend(u'-');
    return out;
}

} // namespace

double RoundFloat(int decimals, double value)
{
    if (value == 0 || !std::isfinite(value))
        return value;
    // Going through 15 significant digits removes the binary error first: 1.005 is stored slightly
    // below its value, yet rounds to 1.01 at two decimals.
    return DecimalNumber::fromDouble(value, 15).roundedToDecimals(std::max(decimals, 0)).toDouble();
}

Currency RoundCurrency(int decimals, Currency amount)
{
    if (amount.raw() == 0 || decimals >= 4)
        return amount;
    // Fifteen significant digits first, as the fixed-point text of the amount had.
    const DecimalNumber n
        = DecimalNumber::fromCurrency(amount).roundedToPrecision(15).roundedToDecimals(std::max(decimals, 0));
    return Currency::parse(n.toPlainString());
}

QString CurrencyToDigits(Currency amount, int width, int decimals)
{
    if (decimals < 0 || decimals > 4)
        throw EfwException(QStringLiteral("Demasiados Decimales"));
    if (width <= 0)
        return QString();
    // Rounding comes before the division, which then drops only zeros: 1234.565 at 2 decimals is
    // raw 12345650, rounded to 12345700, and two divisions by ten leave 123457.
    std::int64_t units = RoundCurrency(decimals, amount).raw();
    for (int i = decimals; i < 4; ++i)
        units /= 10;
    if (units < 0)
        units = -units;
    return QString::number(units).rightJustified(width, u'0');
}

Currency QuotientOrZero(Currency amount, Currency divisor)
{
    if (divisor.raw() == 0)
        return Currency();
    return Currency::fromDouble(amount.toDouble() / divisor.toDouble());
}

Currency RoundToFiveCents(Currency amount)
{
    // For 1.025 the raw 10250 / 500 is 20.5, which goes to 20 and gives 1.00; for 1.075 it is
    // 21.5, which goes to 22 and gives 1.10.
    if (amount.raw() == 0)
        return amount;
    // 0.05 is 500 ten-thousandths: the multiple is exact, with ties to even.
    return Currency::fromRaw(amount.divRoundEven(500).raw() * 500);
}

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
    // The parser is handed "." whatever separator the settings use.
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
    // Only the characters are checked, not their order, so "-" alone passes and gives 0. On false,
    // *value is left untouched.
    for (QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || c == u',' || c == u'-' || c == u'.'))
            return false;
    }
    *value = CleanStrToFloat(text);
    return true;
}

bool FloatsEqual(double a, double b)
{
    // The tolerance is absolute, not relative to the size of the values; a NaN on either side
    // compares as different.
    return std::fabs(a - b) < 0.00001;
}

int StrToIntOrZero(const QString &text)
{
    bool ok;
    // A decimal such as "12.5" or a number beyond the int range fails to convert and gives 0 too.
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

int InRangeOrDefault(int value, int min, int max, int defaultValue)
{
    // A min and max both 0 mean no limits, so a range holding only 0 can't be asked for.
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

bool VariantToBoolDef(const QVariant &value, bool defaultValue)
{
    if (!value.isValid() || value.isNull())
        return defaultValue;
    // Text is tried as true or false in any case, then as a number: " TRUE " and "2" are true,
    // "0.0" is false, and "yes" gives the default.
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

QString ZeroPadInt(int width, qint64 value)
{
    // Only the leading blanks turn into zeros, so a minus stays next to its digits: -5 at width 4
    // gives "00-5". A number longer than the width is not cut.
    return LeadingSpacesToZeros(QString::number(value).rightJustified(width, u' '));
}

void SortIntegers(QList<int> &values)
{
    std::sort(values.begin(), values.end());
}

} // namespace talvo
