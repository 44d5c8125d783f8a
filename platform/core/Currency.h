#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <stdexcept>

#include "platform/core/MessageError.h"

namespace talvo {

class CurrencyError : public MessageError {
public:
    using MessageError::MessageError;
};

// Money: a signed 64-bit count of ten-thousandths. Every conversion from text
// or from the database's numeric(19,4) is exact; doubles only appear where a
// caller explicitly asks for one.
class Currency final {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t raw)
    {
        Currency c;
        c.m_raw = raw;
        return c;
    }
    static Currency fromInt(std::int64_t units);
    // Rounds to four decimals with ties to even.
    static Currency fromDouble(double value);
    // Exact parse of "[-]digits[.digits]" (a comma is accepted as the decimal
    // separator, blanks around are ignored). More than four decimals are
    // rounded with ties to even. Throws CurrencyError on bad text or overflow.
    static Currency parse(const QString &text);
    static bool tryParse(const QString &text, Currency *out);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(m_raw) / Scale; }
    // Plain text with a point and exactly `decimals` decimals (0..4), rounded
    // half away from zero when decimals < 4; the form numeric(19,4) accepts.
    QString toString(int decimals = 4) const;

    Currency operator-() const;
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency &operator+=(Currency o) { return *this = *this + o; }
    Currency &operator-=(Currency o) { return *this = *this - o; }
    // Product with a whole number; result exact or overflow.
    Currency operator*(std::int64_t factor) const;
    // Product with a fraction (quantity, percentage): rounded ties to even.
    Currency mulRoundEven(double factor) const;
    // Division by a whole number, ties to even.
    Currency divRoundEven(std::int64_t divisor) const;

    // Round to `decimals` (0..4).
    Currency roundHalfEven(int decimals) const;
    Currency roundHalfAwayFromZero(int decimals) const;

    constexpr auto operator<=>(const Currency &) const = default;

private:
    std::int64_t m_raw = 0;
};

} // namespace talvo
