/*
 * Checks numbers held as a sign, decimal digits and an exponent, where rounding works on the
 * digits and not on the binary value. Doubles and Currency amounts both convert into this form.
 * The last test replaces the program-wide format settings that FormatFloat falls back on, and has
 * to put them back for whatever runs later in the process.
 */
#include "platform/core/DecimalNumber.h"

#include <gtest/gtest.h>

#include "platform/core/Currency.h"
#include "platform/core/FormatFloat.h"
#include "platform/core/FormatSettings.h"

using namespace talvo;

namespace {

TEST(DecimalNumber, DigitsOfDoublesAndAmounts)
{
    const DecimalNumber a = DecimalNumber::fromDouble(1234.5);
    EXPECT_EQ(a.digits, QByteArray("12345"));
    // The point stands before the first digit: 0.12345 times 10^4 is 1234.5, and 0.125 times 10^-2
    // is 0.00125.
    EXPECT_EQ(a.exponent, 4);
    EXPECT_FALSE(a.negative);
    const DecimalNumber b = DecimalNumber::fromDouble(-0.00125);
    EXPECT_EQ(b.digits, QByteArray("125"));
    EXPECT_EQ(b.exponent, -2);
    EXPECT_TRUE(b.negative);
    EXPECT_TRUE(DecimalNumber::fromDouble(-0.0).isZero());
    // Negative zero loses its sign, so it cannot show up as "-0".
    EXPECT_FALSE(DecimalNumber::fromDouble(-0.0).negative);
    const DecimalNumber c = DecimalNumber::fromCurrency(Currency::parse(QStringLiteral("-12.3400")));
    EXPECT_EQ(c.toPlainString(), QStringLiteral("-12.34"));
    EXPECT_EQ(DecimalNumber::fromCurrency(Currency::fromRaw(std::numeric_limits<std::int64_t>::min())).toPlainString(),
        QStringLiteral("-922337203685477.5808"));
    EXPECT_EQ(DecimalNumber::fromCurrency(Currency::fromRaw(1)).toPlainString(), QStringLiteral("0.0001"));
}

TEST(DecimalNumber, RoundsHalfAwayFromZero)
{
    // The double nearest to 2.675 lies slightly below it, so binary rounding would give 2.67,
    // while the digits 2675 give 2.68. 9.995 carries into a new leading digit, and -1 decimals
    // rounds to tens.
    struct Case {
        double value;
        int decimals;
        const char *expected;
    } cases[] = {
        {9.995, 2, "10"},
        {-9.995, 2, "-10"},
        {0.5, 0, "1"},
        {0.49, 0, "0"},
        {-0.4, 0, "0"},
        {123.456, -1, "120"},
        {0.0001, 2, "0"},
        {99999.5, 0, "100000"},
        {2.675, 2, "2.68"},
        {1e-20, 4, "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecimalNumber::fromDouble(c.value).roundedToDecimals(c.decimals).toPlainString(),
            QString::fromLatin1(c.expected))
            << c.value << " " << c.decimals;
    EXPECT_EQ(DecimalNumber::fromDouble(123456).roundedToPrecision(2).toPlainString(), QStringLiteral("120000"));
    // The sum is one step above the double 0.3. EXPECT_DOUBLE_EQ tolerates four such steps, so
    // this passes whether or not that last step is kept.
    EXPECT_DOUBLE_EQ(DecimalNumber::fromDouble(0.1 + 0.2).toDouble(), 0.3);
}

TEST(FormatSettingsTest, TheProgramWideSettingsAreTheDefault)
{
    // A copy, not a reference, since setFormatSettings replaces the shared settings. The checks
    // before the restore are EXPECT ones: a failing ASSERT would leave the test early with the
    // changed settings in force.
    const FormatSettings saved = formatSettings();
    FormatSettings other = saved;
    other.decimalSeparator = u'.';
    other.thousandSeparator = u',';
    setFormatSettings(other);
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.00"), 1234.5), QStringLiteral("1,234.50"));
    setFormatSettings(saved);
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.00"), 1234.5), QStringLiteral("1.234,50"));
    const FormatSettings es = FormatSettings::spanish();
    EXPECT_EQ(es.longMonthNames.size(), 12);
    EXPECT_EQ(es.shortDayNames.size(), 7);
    EXPECT_EQ(es.dateSeparator, u'-');
}

} // namespace
