/*
 * Checks the conversions between program values and SII text: amounts, dates, periods and codes.
 * The parameterised tests run once for each entry of userSettings, and the fixture holds that
 * entry in place while the test body runs. The expected texts are the same under every entry, so a
 * conversion that picked up the user's separators or locale shows up as a failure. The plain tests
 * at the end install no settings.
 */
#include "taxlib/exchange/SIIUtils.h"

#include <gtest/gtest.h>

#include "platform/core/Convert.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/MessageError.h"
#include "tests/taxlib/exchange/UserSettings.h"

namespace talvo {
namespace {

using test::ScopedUserSettings;
using test::UserSettings;

class SIIUtilsTest : public ::testing::TestWithParam<UserSettings> {
protected:
    // Built with the fixture, before the test body, and destroyed after it, so the former settings
    // come back even when an assertion fails.
    ScopedUserSettings m_settings {GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Settings, SIIUtilsTest, ::testing::ValuesIn(test::userSettings), test::userSettingsName);

TEST_P(SIIUtilsTest, CurrencyToSIIWritesPointDecimalsAndZeroForms)
{
    struct Case {
        bool blankZero;
        const char *amount;
        const char *expected;
    };
    // Two decimals are the minimum and a third or fourth appears only when needed: 12.5 gives
    // 12.50, 12.345 stays. Zero is a bare 0, or empty with blankZero; 0.0001 is not zero and is
    // still written.
    const Case cases[] = {
        {false, "0", "0"},
        {true, "0", ""},
        {false, "-3", "-3.00"},
        {true, "-3", "-3.00"},
        {false, "12.5", "12.50"},
        {false, "12.3456", "12.3456"},
        {false, "12.345", "12.345"},
        {false, "0.1", "0.10"},
        {false, "-0.0001", "-0.0001"},
        {true, "0.0001", "0.0001"},
        {false, "1234567.8", "1234567.80"},
        {false, "-999999999999.99", "-999999999999.99"},
    };
    for (const Case &c : cases) {
        const Currency amount = Currency::parse(QString::fromLatin1(c.amount));
        EXPECT_EQ(CurrencyToSII(c.blankZero, amount), QString::fromLatin1(c.expected))
            << c.amount << " blankZero=" << c.blankZero;
    }
}

TEST_P(SIIUtilsTest, SIIToCurrencyReadsPointDecimalsExactly)
{
    struct Case {
        const char *text;
        // Amount in ten-thousandths, so 12.50 is 125000 and -0.01 is -100.
        qint64 raw;
    };
    const Case cases[] = {
        {"12.50", 125000},
        {" 12.3456 ", 123456},
        {"", 0},
        {"   ", 0},
        {"-3", -30000},
        {"-0.01", -100},
        {"1234567.89", 12345678900},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SIIToCurrency(QString::fromLatin1(c.text)).raw(), c.raw) << c.text;
    // A comma is refused even under the settings where it is the decimal or thousands separator.
    for (const char *bad : {"12,50", "1.234.56", "abc", "1,234.56"})
        EXPECT_THROW(SIIToCurrency(QString::fromLatin1(bad)), ConvertError) << bad;
}

TEST_P(SIIUtilsTest, AmountsSurviveTheRoundTrip)
{
    // Raw 1 is 0.0001, the smallest step, which rounding to two decimals would lose. Raw 0 with
    // blankZero goes out as empty text and must read back as 0.
    for (qint64 raw : {qint64(0), qint64(1), qint64(-1), qint64(125000), qint64(-30000), qint64(123456789012)}) {
        const Currency c = Currency::fromRaw(raw);
        EXPECT_EQ(SIIToCurrency(CurrencyToSII(false, c)).raw(), raw);
        EXPECT_EQ(SIIToCurrency(CurrencyToSII(true, c)).raw(), raw);
    }
}

TEST_P(SIIUtilsTest, DatesUseTheSIIFormWhateverTheUserSet)
{
    EXPECT_EQ(DateToSII(QDate(2024, 1, 5)), QStringLiteral("05-01-2024"));
    // The year is padded to four digits.
    EXPECT_EQ(DateToSII(QDate(987, 12, 31)), QStringLiteral("31-12-0987"));
    EXPECT_EQ(SIIToDate(QStringLiteral("05-01-2024")), QDate(2024, 1, 5));
    EXPECT_EQ(SIIToDate(QStringLiteral("  31-12-2023 ")), QDate(2023, 12, 31));
    // Empty text is the zero date: no date at all.
    EXPECT_FALSE(SIIToDate(QString()).isValid());
    EXPECT_FALSE(SIIToDate(QStringLiteral("   ")).isValid());
    EXPECT_EQ(SIIToDateTime(QStringLiteral(" 05-01-2024 13:45:10 ")), QDateTime(QDate(2024, 1, 5), QTime(13, 45, 10)));
    EXPECT_FALSE(SIIToDateTime(QString()).isValid());
    // 31-02-2024 has the right form but names no real day; 05/01/2024 fails even where the user's
    // date separator is a slash.
    for (const char *bad : {"2024-01-05", "31-02-2024", "05/01/2024", "mañana"})
        EXPECT_THROW(SIIToDate(QString::fromUtf8(bad)), ConvertError) << bad;
    EXPECT_THROW(SIIToDateTime(QStringLiteral("05-01-2024 25:00:00")), ConvertError);
    const QDate d(2025, 11, 30);
    EXPECT_EQ(SIIToDate(DateToSII(d)), d);
}

TEST_P(SIIUtilsTest, SeparatorTextsFollowTheUserSettings)
{
    EXPECT_EQ(DecimalSeparatorText(), QString(GetParam().decimal));
    EXPECT_EQ(DateSeparatorText(), QString(GetParam().dateSeparator));
}

TEST(SIIUtils, ToSIIPeriodoGivesTheScheduleOrdinals)
{
    EXPECT_EQ(ToSIIPeriodo(1), 0);
    EXPECT_EQ(ToSIIPeriodo(12), 11);
    // Months map to month minus one, and 0 stands for the whole year, placed after December at 12.
    EXPECT_EQ(ToSIIPeriodo(0), 12);
    EXPECT_EQ(ToSIIPeriodo(0), SIIPeriodoAnual);
    for (int bad : {13, -1, 100}) {
        // Caught by hand because the message is compared too; ADD_FAILURE is reached only if
        // nothing was thrown.
        try {
            ToSIIPeriodo(bad);
            ADD_FAILURE() << bad;
        } catch (const MessageError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Error Conversión ToSIIPeriodo: ") + QString::number(bad));
        }
    }
}

TEST(SIIUtils, SameAnsiTextIgnoresAsciiCaseOnly)
{
    struct Case {
        const char *a;
        const char *b;
        bool same;
    };
    // Only A to Z fold, so ñ and Ñ differ, and a trailing space counts as a difference.
    const Case cases[] = {
        {"s1", "S1", true},
        {"", "", true},
        {"", "S1", false},
        {"S1", "", false},
        {"E5", "e5", true},
        {"E5", "E6", false},
        {"ñ", "Ñ", false},
        {"S1", "S1 ", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SameAnsiText(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same) << c.a << " / " << c.b;
}

TEST(SIIUtils, RemoveUnderscoresGivesTheSchemaValue)
{
    EXPECT_EQ(RemoveUnderscores(QStringLiteral("_01")), QStringLiteral("01"));
    EXPECT_EQ(RemoveUnderscores(QStringLiteral("_0A")), QStringLiteral("0A"));
    EXPECT_EQ(RemoveUnderscores(QStringLiteral("DO_")), QStringLiteral("DO"));
    EXPECT_EQ(RemoveUnderscores(QStringLiteral("F1")), QStringLiteral("F1"));
}

} // namespace
} // namespace talvo
