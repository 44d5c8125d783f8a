/*
 * Carries out arithmetic on amounts held as whole ten-thousandths and throws CurrencyError where a
 * result does not fit. Whole-number sums and products go through overflow-checked helpers, and
 * divisions and decimal roundings share divRound, whose flag picks the tie rule. Doubles enter
 * through fromDouble and mulRoundEven, which check the range before casting back to an integer.
 * parse builds the raw count from digits, and toString rounds first and then splits the count into
 * its whole and decimal parts.
 */
#include "platform/core/Currency.h"

#include <cmath>
#include <limits>

namespace talvo {
namespace {

// Callers pass 0 to 4, far from overflow; zero gives 1.
constexpr std::int64_t pow10(int n)
{
    std::int64_t r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

[[noreturn]] void overflow()
{
    throw CurrencyError(QStringLiteral("Desbordamiento en un importe"));
}

std::int64_t checkedAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        overflow();
    return r;
}

std::int64_t checkedMul(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        overflow();
    return r;
}

// Divides with the quotient rounded to the nearest integer; `even` picks the
// tie rule (to even, or away from zero).
std::int64_t divRound(std::int64_t num, std::int64_t den, bool even)
{
    if (den == 0)
        throw CurrencyError(QStringLiteral("División por cero en un importe"));
    // The divisor is made positive so that the remainder can be compared with it directly. The
    // lowest 64-bit value has no positive counterpart, so it is refused here.
    if (den < 0) {
        if (num == std::numeric_limits<std::int64_t>::min() || den == std::numeric_limits<std::int64_t>::min())
            overflow();
        num = -num;
        den = -den;
    }
    // Division truncates towards zero and the remainder takes the sign of num, so any correction
    // moves away from zero. For -5 / 2, q is -2 and the remainder is an exact half: the even rule
    // keeps -2, the other gives -3.
    std::int64_t q = num / den;
    std::int64_t r = num % den;
    if (r == 0)
        return q;
    // Compare 2|r| with den without overflow.
    std::uint64_t ar = r < 0 ? static_cast<std::uint64_t>(-(r + 1)) + 1 : static_cast<std::uint64_t>(r);
    std::uint64_t twice = ar * 2;
    bool up;
    if (twice > static_cast<std::uint64_t>(den))
        up = true;
    else if (twice < static_cast<std::uint64_t>(den))
        up = false;
    else
        up = even ? (q % 2 != 0) : true;
    if (up)
        q += (num < 0) ? -1 : 1;
    return q;
}

} // namespace

Currency Currency::fromInt(std::int64_t units)
{
    return fromRaw(checkedMul(units, Scale));
}

Currency Currency::fromDouble(double value)
{
    const double scaled = value * Scale;
    // The limit lies just under 2^63, about 9.22e18, so the cast below stays in range. The
    // isfinite test also catches NaN.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        overflow();
    // nearbyint honours the default rounding mode: ties to even.
    return fromRaw(static_cast<std::int64_t>(std::nearbyint(scaled)));
}

bool Currency::tryParse(const QString &text, Currency *out)
{
    try {
        *out = parse(text);
        return true;
    } catch (const CurrencyError &) {
        return false;
    }
}

Currency Currency::parse(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    std::int64_t whole = 0;
    int intDigits = 0;
    // isDigit accepts digits of other scripts, for which subtracting '0' would give nonsense; the
    // code limit keeps this to ASCII.
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        whole = checkedAdd(checkedMul(whole, 10), t[i].unicode() - '0');
        ++i;
        ++intDigits;
    }
    std::int64_t frac = 0;
    int fracDigits = 0;
    int roundDigit = -1;
    bool stickyNonZero = false;
    if (i < t.size() && (t[i] == u'.' || t[i] == u',')) {
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            const int d = t[i].unicode() - '0';
            // Four decimals go into frac, the fifth is kept for rounding, and of the rest it
            // matters merely whether one is non-zero.
            if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (roundDigit < 0) {
                roundDigit = d;
            } else if (d != 0) {
                stickyNonZero = true;
            }
            ++i;
        }
        if (fracDigits == 0 && intDigits == 0)
            throw CurrencyError(QStringLiteral("Importe no válido: \"%1\"").arg(text));
    }
    if (i != t.size() || (intDigits == 0 && fracDigits == 0))
        throw CurrencyError(QStringLiteral("Importe no válido: \"%1\"").arg(text));
    // Missing decimals are filled in: "0.5" has frac 5 with one digit and becomes 5000.
    frac *= pow10(4 - fracDigits);
    std::int64_t raw = checkedAdd(checkedMul(whole, Scale), frac);
    if (roundDigit >= 0) {
        // 1.00005 gives raw 10000 and a tie, so it stays even; 1.00015 gives 10001 and goes up to
        // 10002; 1.000051 is past the tie and gives 10001.
        const bool up = roundDigit > 5 || (roundDigit == 5 && (stickyNonZero || (raw % 2 != 0)));
        if (up)
            raw = checkedAdd(raw, 1);
    }
    // The sign comes last, so rounding works on the magnitude and is symmetric about zero.
    return fromRaw(negative ? -raw : raw);
}

QString Currency::toString(int decimals) const
{
    if (decimals < 0 || decimals > 4)
        throw CurrencyError(QStringLiteral("Número de decimales fuera de rango"));
    const Currency r = roundHalfAwayFromZero(decimals);
    const std::int64_t unit = pow10(4 - decimals);
    // Exact, since r is already a multiple of unit.
    const std::int64_t v = r.m_raw / unit;
    // Taken after rounding, so -0.004 with two decimals prints "0.00" and not "-0.00".
    const bool negative = v < 0;
    const std::uint64_t mag = negative ? static_cast<std::uint64_t>(-(v + 1)) + 1 : static_cast<std::uint64_t>(v);
    const std::uint64_t div = static_cast<std::uint64_t>(pow10(decimals));
    QString s = QString::number(mag / div);
    // The padding keeps zeros after the point: 1.05 leaves a remainder of 5, which must print as
    // "05".
    if (decimals > 0)
        s += u'.' + QString::number(mag % div).rightJustified(decimals, u'0');
    return negative ? u'-' + s : s;
}

Currency Currency::operator-() const
{
    if (m_raw == std::numeric_limits<std::int64_t>::min())
        overflow();
    return fromRaw(-m_raw);
}

Currency Currency::operator+(Currency o) const
{
    return fromRaw(checkedAdd(m_raw, o.m_raw));
}

Currency Currency::operator-(Currency o) const
{
    std::int64_t r;
    // Subtracted directly, because adding the negated operand would fail for the lowest value even
    // when the difference fits.
    if (__builtin_sub_overflow(m_raw, o.m_raw, &r))
        overflow();
    return fromRaw(r);
}

Currency Currency::operator*(std::int64_t factor) const
{
    return fromRaw(checkedMul(m_raw, factor));
}

Currency Currency::mulRoundEven(double factor) const
{
    const long double p = static_cast<long double>(m_raw) * factor;
    if (!std::isfinite(static_cast<double>(p)) || std::fabs(static_cast<double>(p)) >= 9.2e18)
        overflow();
    return fromRaw(static_cast<std::int64_t>(std::nearbyint(p)));
}

Currency Currency::divRoundEven(std::int64_t divisor) const
{
    return fromRaw(divRound(m_raw, divisor, true));
}

Currency Currency::roundHalfEven(int decimals) const
{
    if (decimals < 0 || decimals > 4)
        throw CurrencyError(QStringLiteral("Número de decimales fuera de rango"));
    // The number of raw steps in one unit of the last decimal kept, 100 for two decimals. 1.0050
    // is 100.5 such units: 100 here, giving 1.00, but 101 in roundHalfAwayFromZero, giving 1.01.
    const std::int64_t unit = pow10(4 - decimals);
    return fromRaw(checkedMul(divRound(m_raw, unit, true), unit));
}

Currency Currency::roundHalfAwayFromZero(int decimals) const
{
    if (decimals < 0 || decimals > 4)
        throw CurrencyError(QStringLiteral("Número de decimales fuera de rango"));
    const std::int64_t unit = pow10(4 - decimals);
    return fromRaw(checkedMul(divRound(m_raw, unit, false), unit));
}

} // namespace talvo
