#pragma once

#include <QByteArray>
#include <QString>

namespace talvo {

class Currency;

// A number as its decimal digits, the way the platform's number formatting
// sees it: value = 0.d1d2d3... x 10^exponent. Rounding on these digits is
// decimal, so 2.675 rounds to 2.68 as a user expects, not as its binary
// neighbour would.
struct DecimalNumber {
    bool negative = false;
    QByteArray digits; // significant digits without leading or trailing zeros; empty for zero
    int exponent = 0; // number of digits before the decimal point

    bool isZero() const { return digits.isEmpty(); }

    // The double written with `precision` significant digits (15, as the
    // platform did for its floating values).
    static DecimalNumber fromDouble(double value, int precision = 15);
    static DecimalNumber fromCurrency(Currency value);

    // Rounded half away from zero to `decimals` digits after the point.
    DecimalNumber roundedToDecimals(int decimals) const;
    // Rounded half away from zero to `precision` significant digits.
    DecimalNumber roundedToPrecision(int precision) const;

    // Digits before the point ("" for a value below 1) and `count` digits after it.
    QString integerDigits() const;
    QString fractionDigits(int count) const;

    // Plain fixed notation ("-1234.5"); "0" for zero.
    QString toPlainString(QChar point = u'.') const;
    double toDouble() const;
};

} // namespace talvo
