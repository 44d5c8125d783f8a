/*
 * Checks number formatting for doubles through FormatFloat and for exact amounts through
 * FormatCurr, each against a table of pattern, value and expected text. In a pattern the comma
 * asks for grouping and the dot marks the decimals; the characters written come from the settings,
 * which by default are a dot for thousands and a comma for decimals. Up to three sections
 * separated by semicolons serve positive, negative and zero values. Smaller tests replace the
 * settings and pass values that are not finite.
 */
#include "platform/core/FormatFloat.h"

#include <gtest/gtest.h>

#include "platform/core/Currency.h"

using namespace talvo;

namespace {

// The value is a double, so a case like 2.675 arrives as the nearest binary number, slightly below
// it. The expected "2,68" therefore requires rounding on the decimal digits and not on the binary
// value.
struct FloatCase {
    const char *format;
    double value;
    const char *expected;
};

TEST(FormatFloat, PatternsOfTheProgram)
{
    // The section is chosen after rounding: 0.00001 with four decimals becomes 0 and takes the
    // third section. An empty negative section reuses the positive one with a minus sign, while a
    // negative section of its own writes no sign, so -5 gives "(5,00)". Surplus integer digits go
    // before the first placeholder: 1234567890 in "000 000 000" gives "1234 567 890". A comma
    // anywhere among the integer digits turns grouping on, so 5 in "0000,00" is padded to six
    // digits and reads "000.005".
    const FloatCase cases[] = {
        // Amounts with optional decimals, zero shown as a blank.
        {"#,##0.00##;; ", 1234.5, "1.234,50"},
        {"#,##0.00##;; ", 1234.56789, "1.234,5679"},
        {"#,##0.00##;; ", 0, " "},
        {"#,##0.00##;; ", -1234.5, "-1.234,50"},
        {"#,##0.00##;; ", 0.00001, " "}, // rounds to zero: the zero section
        {"#,##0.00##;; ", -0.00004, " "}, // negative that rounds to zero
        {"#,##0.00##;; ", 1234567.891, "1.234.567,891"},
        {"#,##0.00##;; ", 0.5, "0,50"},
        {"#,##0.00;; ", 999.995, "1.000,00"}, // the carry reaches the grouping
        {"#,##0.00;; ", 1000000, "1.000.000,00"},
        {"#,##0.00;; ", -0.004, " "},
        {"#,##0.00;; ", 2.675, "2,68"}, // decimal rounding, not binary
        {"#,##0.00;; ", 1.005, "1,01"},
        {"#,##0.00;; ", -1.005, "-1,01"}, // half away from zero
        // An empty zero section falls back to the positive one.
        {"#,##0.00##;;", 0, "0,00"},
        {"#,###;;", 0, ""},
        {"#,###;;", 1234, "1.234"},
        // Optional integer and decimal digits.
        {"#,###.##;; ", 1234.5, "1.234,5"},
        {"#,###.##;; ", 0.5, ",5"},
        {"#,###.##;; ", 1, "1"},
        {"#,###.##;; ", 0, " "},
        {"#,##0;; ", 1234.6, "1.235"},
        {"#,##0;; ", -0.4, " "},
        {"#0.0#;; ", 3, "3,0"},
        {"#0.0#;; ", 3.14159, "3,14"},
        {"0.#########;;#", 1.5, "1,5"},
        {"0.#########;;#", 0, ""},
        {"0.########", 0.123456789012, "0,12345679"},
        {"0.00##;;0", 0, "0"},
        {"###0.00", 5, "5,00"},
        {"###0.####", 12.34, "12,34"},
        // Zero-padded codes and plain numbers.
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0", 0, "0"},
        {"0", 123, "123"},
        {"00", 5, "05"},
        {"00", 123, "123"},
        {"000000", 42, "000042"},
        {"000000000", 1234567, "001234567"},
        {"#", 0, ""},
        {"#", 7, "7"},
        {"0.00", -0.001, "0,00"}, // no "-0,00"
        {"0.0000", 1.23456, "1,2346"},
        {"#,##0", 1234567, "1.234.567"},
        {"#,##0.00", 1234567890123.45, "1.234.567.890.123,45"},
        {"0000,00", 5, "000.005"},
        // Literal characters keep their place between the digits.
        {"000 000 000", 123456789, "123 456 789"},
        {"000 000 000", 1234, "000 001 234"},
        {"000 000 000", 1234567890, "1234 567 890"},
        {"'Total: '#,##0.00", 1500, "Total: 1.500,00"},
        {"\"#\"0", 5, "#5"},
        {"0 %", 21, "21 %"},
        // Sections: own negative section, blank when zero.
        {"#,##0.00;(#,##0.00)", -5, "(5,00)"},
        {"#,##0.00;(#,##0.00)", 5, "5,00"},
        {"#,##0;#,##0;#", -1234, "1.234"},
        {"#,##0;#,##0;#", 0, ""},
        {";;#", 1234.5, "1234,5"},
        {";;#", 0, ""},
        {";;#", -2.25, "-2,25"},
        {"0;;'cero'", 0, "cero"},
        // Scientific notation.
        {"0.00E+00", 1234.5, "1,23E+03"},
        {"0.00E+00", 0.00012, "1,20E-04"},
        {"0.00E-00", 1234.5, "1,23E03"},
        // No pattern: the general format.
        {"", 1234.5, "1234,5"},
        {"", 0, "0"},
        {"", -0.25, "-0,25"},
        {"", 1e20, "1E20"},
        {"", 0.000001, "1E-6"},
        {"", 0.00001, "0,00001"},
        {"", 0.1 + 0.2, "0,3"},
    };
    // The message carries pattern and value because many rows share a pattern and the pattern
    // alone would not tell which one failed.
    for (const auto &c : cases)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected))
            << "format \"" << c.format << "\" value " << c.value;
}

TEST(FormatFloat, FollowsTheSettings)
{
    // Only the two separators change; the pattern keeps its own comma and dot, which shows that
    // pattern symbols do not depend on the settings.
    FormatSettings en;
    en.decimalSeparator = u'.';
    en.thousandSeparator = u',';
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.00"), 1234567.5, en), QStringLiteral("1,234,567.50"));
    EXPECT_EQ(FloatToStr(2.5, en), QStringLiteral("2.5"));
}

TEST(FormatFloat, NonFiniteValues)
{
    // The pattern has no say here: neither decimals nor padding are applied to infinity or to a
    // value that is not a number.
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), std::numeric_limits<double>::infinity()), QStringLiteral("INF"));
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NAN"));
}

TEST(FormatCurr, UsesTheExactDigitsOfTheAmount)
{
    // Amounts are written as text and parsed into Currency, so no double comes in between. The
    // largest one has 19 significant digits, more than a double can hold, and all of them must be
    // printed.
    struct Case {
        const char *format;
        const char *amount;
        const char *expected;
    } cases[] = {
        {"#,##0.00", "0.005", "0,01"},
        {"#,##0.00", "-0.005", "-0,01"},
        {"#,##0.00", "2.675", "2,68"},
        {"#,##0.00##;; ", "922337203685477.5807", "922.337.203.685.477,5807"},
        {"#,##0.00##;; ", "-922337203685477.5807", "-922.337.203.685.477,5807"},
        {"#,##0.00;; ", "0.0049", " "},
        {"", "12.3400", "12,34"},
        {"", "0", "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatCurr(QString::fromUtf8(c.format), Currency::parse(QString::fromUtf8(c.amount))),
            QString::fromUtf8(c.expected))
            << c.format << " " << c.amount;
    // The raw value counts ten-thousandths, so the smallest 64-bit integer is
    // -922337203685477,5808. Its positive counterpart does not fit in the same type, so code that
    // negates the number before taking its digits would overflow here.
    EXPECT_EQ(CurrToStr(Currency::fromRaw(std::numeric_limits<std::int64_t>::min())),
        QStringLiteral("-922337203685477,5808"));
}

} // namespace
