/*
 * Checks amounts held as a 64-bit count of ten-thousandths, through parsing, formatting, rounding
 * and arithmetic. Parsing, conversion from double, and fractional products and divisions send ties
 * to the even unit, while toString rounds them away from zero. Results beyond the 64-bit range
 * raise CurrencyError instead of wrapping round.
 */
#include "platform/core/Currency.h"

#include <gtest/gtest.h>

#include <limits>

using talvo::Currency;
using talvo::CurrencyError;

namespace {

struct ParseCase {
    const char *text;
    // The amount times 10000, so "12,34" is 123400.
    std::int64_t raw;
};

TEST(Currency, ParsesExactly)
{
    // Point and comma both serve as the decimal mark, and outer blanks are ignored. Every digit
    // past the fourth counts: "0.00025" is 2.5 units and stays at 2, but "0.000250001" is 2.50001
    // units and becomes 3.
    const ParseCase cases[] = {
        {"0", 0},
        {"1", 10000},
        {"-1", -10000},
        {"0.1", 1000},
        {"  12,34 ", 123400},
        {"+5.0001", 50001},
        {".5", 5000},
        {"7.", 70000},
        {"0.00005", 0}, // tie, 0 is even
        {"0.00015", 2}, // tie, 1 is odd: up to 2
        {"0.000151", 2},
        {"0.00025", 2}, // tie, 2 is even
        {"0.000250001", 3}, // above the tie
        {"-0.00015", -2},
        {"922337203685477.5807", std::numeric_limits<std::int64_t>::max()},
        {"-922337203685477.5807", -std::numeric_limits<std::int64_t>::max()},
        {"0.1234", 1234},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Currency::parse(QString::fromUtf8(c.text)).raw(), c.raw) << c.text;
}

TEST(Currency, RejectsBadTextAndOverflow)
{
    // The text ending in .5808 is one unit above the largest amount.
    for (const char *text :
        {"", "-", "abc", "1.2.3", "1e5", "12a", "922337203685477.5808", "99999999999999999999", " . "})
        EXPECT_THROW(Currency::parse(QString::fromUtf8(text)), CurrencyError) << text;
    Currency out;
    EXPECT_FALSE(Currency::tryParse(QStringLiteral("x"), &out));
}

TEST(Currency, FormatsWithChosenDecimals)
{
    EXPECT_EQ(Currency::fromRaw(123456).toString(), QStringLiteral("12.3456"));
    EXPECT_EQ(Currency::fromRaw(-5).toString(), QStringLiteral("-0.0005"));
    EXPECT_EQ(Currency::fromRaw(123456).toString(2), QStringLiteral("12.35"));
    // -12.5 gives -13, where rounding to even would give -12.
    EXPECT_EQ(Currency::fromRaw(-125000).toString(0), QStringLiteral("-13"));
    // -0.0049 rounds to zero, and the minus sign must go with it.
    EXPECT_EQ(Currency::fromRaw(-49).toString(2), QStringLiteral("0.00"));
    // The lowest value has no positive counterpart in 64 bits, so its digits cannot be had by
    // negating it first.
    EXPECT_EQ(Currency::fromRaw(std::numeric_limits<std::int64_t>::min()).toString(),
        QStringLiteral("-922337203685477.5808"));
}

TEST(Currency, RoundsTiesBothWays)
{
    struct Case {
        std::int64_t raw;
        int decimals;
        std::int64_t even;
        std::int64_t away;
    };
    // Results keep the raw scale whatever the decimals: 250 is 0.0250, which at two decimals gives
    // 200 or 300. Asking for four decimals changes nothing.
    const Case cases[] = {
        {12500, 0, 10000, 10000}, // 1.25
        {15000, 0, 20000, 20000}, // 1.5
        {25000, 0, 20000, 30000}, // 2.5
        {-25000, 0, -20000, -30000},
        {125, 2, 100, 100}, // 0.0125 -> 0.01
        {150, 2, 200, 200}, // 0.015 -> 0.02
        {250, 2, 200, 300}, // 0.025
        {-250, 2, -200, -300},
        {251, 2, 300, 300},
        {12345, 4, 12345, 12345},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Currency::fromRaw(c.raw).roundHalfEven(c.decimals).raw(), c.even) << c.raw << "/" << c.decimals;
        EXPECT_EQ(Currency::fromRaw(c.raw).roundHalfAwayFromZero(c.decimals).raw(), c.away)
            << c.raw << "/" << c.decimals;
    }
}

TEST(Currency, ArithmeticDetectsOverflow)
{
    const Currency max = Currency::fromRaw(std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW(max + Currency::fromRaw(1), CurrencyError);
    // -max is one above the lowest value, so subtracting 1 would still fit and 2 is the first step
    // that overflows.
    EXPECT_THROW(-max - Currency::fromRaw(2), CurrencyError);
    EXPECT_THROW(max * 2, CurrencyError);
    EXPECT_THROW(-Currency::fromRaw(std::numeric_limits<std::int64_t>::min()), CurrencyError);
    // The argument fits in 64 bits, but scaling it by 10000 gives about ten times the maximum.
    EXPECT_THROW(Currency::fromInt(std::numeric_limits<std::int64_t>::max() / 1000), CurrencyError);
    EXPECT_THROW(Currency::fromDouble(1e300), CurrencyError);
    EXPECT_THROW(Currency::fromRaw(1).divRoundEven(0), CurrencyError);
    EXPECT_EQ((Currency::fromRaw(7) + Currency::fromRaw(-10)).raw(), -3);
}

TEST(Currency, FractionalProductsAndDivisionsRoundToEven)
{
    EXPECT_EQ(Currency::fromRaw(5).mulRoundEven(0.5).raw(), 2); // 2.5 -> 2
    EXPECT_EQ(Currency::fromRaw(7).mulRoundEven(0.5).raw(), 4); // 3.5 -> 4
    EXPECT_EQ(Currency::fromRaw(10000).divRoundEven(3).raw(), 3333);
    EXPECT_EQ(Currency::fromRaw(5).divRoundEven(2).raw(), 2);
    // The tie rule is the same on both sides of zero: -2.5 goes to -2, and -3.5 below goes to -4.
    EXPECT_EQ(Currency::fromRaw(-5).divRoundEven(2).raw(), -2);
    EXPECT_EQ(Currency::fromRaw(-7).divRoundEven(2).raw(), -4);
    // 0.1 has no exact double, yet it must land on exactly 1000 units.
    EXPECT_EQ(Currency::fromDouble(0.1).raw(), 1000);
    EXPECT_EQ(Currency::fromDouble(0.00005).raw(), 0);
}

} // namespace
