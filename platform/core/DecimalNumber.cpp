/*
 * Turns doubles and amounts into strings of decimal digits with an exponent, rounds them there,
 * and writes them back as text or as a double. stripZeros gives the digits a single form, on which
 * isZero and the position counting elsewhere depend. Both public roundings reduce to roundKeeping,
 * which works on a count of digits to keep.
 */
#include "platform/core/DecimalNumber.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/Currency.h"

namespace talvo {
namespace {

void stripZeros(DecimalNumber &n)
{
    int lead = 0;
    while (lead < n.digits.size() && n.digits[lead] == '0')
        ++lead;
    if (lead > 0) {
        n.digits.remove(0, lead);
        // Each leading zero removed moves the point: "0012" with exponent 2 is 0.12, and becomes
        // "12" with exponent 0. Trailing zeros do not affect the value.
        n.exponent -= lead;
    }
    while (!n.digits.isEmpty() && n.digits.back() == '0')
        n.digits.chop(1);
    if (n.digits.isEmpty()) {
        n.exponent = 0;
        // Zero drops its sign, so a small negative rounded away does not print as "-0".
        n.negative = false;
    }
}

// Keeps the first `keep` digits, rounding half away from zero.
DecimalNumber roundKeeping(const DecimalNumber &n, int keep)
{
    if (n.isZero() || keep >= n.digits.size())
        return n;
    DecimalNumber r = n;
    // The cut lies at least one place above the first digit, so the value is under half a unit:
    // 0.004 to one decimal is zero. With keep at 0 the first digit still decides, and 0.7 to no
    // decimals becomes 1.
    if (keep < 0) {
        r.digits.clear();
        stripZeros(r);
        return r;
    }
    const bool up = n.digits[keep] >= '5';
    r.digits.truncate(keep);
    if (up) {
        // The carry runs left through nines. 9.99 to one decimal keeps "99", turns it into "00"
        // and prepends a 1, with the exponent going from 1 to 2: 10.
        int i = keep - 1;
        while (i >= 0 && r.digits[i] == '9') {
            r.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            r.digits[i] = char(r.digits[i] + 1);
        } else {
            r.digits.prepend('1');
            ++r.exponent;
        }
    }
    stripZeros(r);
    return r;
}

} // namespace

DecimalNumber DecimalNumber::fromDouble(double value, int precision)
{
    DecimalNumber n;
    if (value == 0)
        return n;
    if (precision < 1)
        precision = 1;
    if (precision > 17)
        precision = 17;
    char buf[64];
    // The format prints one digit before the point, hence precision - 1 after it. 2.675 gives
    // "2.67500000000000e+00", so the digits 2675 and exponent 1.
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
    const char *p = buf;
    if (*p == '-') {
        n.negative = true;
        ++p;
    }
    while (*p && *p != 'e') {
        if (*p >= '0' && *p <= '9')
            n.digits.append(*p);
        ++p;
    }
    if (*p == 'e')
        n.exponent = std::atoi(p + 1) + 1;
    stripZeros(n);
    return n;
}

DecimalNumber DecimalNumber::fromCurrency(Currency value)
{
    DecimalNumber n;
    std::int64_t raw = value.raw();
    if (raw == 0)
        return n;
    n.negative = raw < 0;
    // Work on the unsigned magnitude so that the minimum value converts too.
    std::uint64_t mag = n.negative ? static_cast<std::uint64_t>(-(raw + 1)) + 1 : static_cast<std::uint64_t>(raw);
    QByteArray d = QByteArray::number(static_cast<qulonglong>(mag));
    // The last four digits of the raw count are decimals: 12.5 is 125000, with exponent 2, and
    // 0.0005 is 5, with exponent -3.
    n.exponent = d.size() - 4;
    n.digits = d;
    stripZeros(n);
    return n;
}

DecimalNumber DecimalNumber::roundedToDecimals(int decimals) const
{
    // 2.675 has exponent 1, so two decimals keep three digits, and the 5 after them rounds "267"
    // up to "268".
    return roundKeeping(*this, exponent + decimals);
}

DecimalNumber DecimalNumber::roundedToPrecision(int precision) const
{
    return roundKeeping(*this, precision);
}

QString DecimalNumber::integerDigits() const
{
    if (exponent <= 0)
        return QString();
    QString s;
    s.reserve(exponent);
    for (int i = 0; i < exponent; ++i)
        s.append(i < digits.size() ? QChar::fromLatin1(digits[i]) : QChar(u'0'));
    return s;
}

QString DecimalNumber::fractionDigits(int count) const
{
    QString s;
    s.reserve(count);
    for (int i = 0; i < count; ++i) {
        // A negative position is a zero between the point and the first digit: "5" with exponent
        // -2 gives "005" for three places.
        const int pos = exponent + i;
        s.append(pos >= 0 && pos < digits.size() ? QChar::fromLatin1(digits[pos]) : QChar(u'0'));
    }
    return s;
}

QString DecimalNumber::toPlainString(QChar point) const
{
    if (isZero())
        return QStringLiteral("0");
    QString s = negative ? QStringLiteral("-") : QString();
    const QString whole = integerDigits();
    s += whole.isEmpty() ? QStringLiteral("0") : whole;
    const int decimals = digits.size() - exponent;
    if (decimals > 0)
        s += point + fractionDigits(decimals);
    return s;
}

double DecimalNumber::toDouble() const
{
    if (isZero())
        return 0.0;
    QByteArray text = negative ? QByteArray("-0.") : QByteArray("0.");
    text += digits;
    text += 'e';
    text += QByteArray::number(exponent);
    // QByteArray::toDouble reads the C notation whatever the process locale.
    return text.toDouble();
}

} // namespace talvo
