/*
 * Pins the exact results of the framework's helpers for dates, times, amounts, texts, temporary
 * files and window bounds, mostly with tables of inputs and expected values run through a loop.
 * The tests that read dates and numbers as a user types them share a fixture that initialises the
 * framework settings first; the others are plain tests without it. Where a helper has a strict and
 * a tolerant form, the cases show which input throws, which gives an empty value and which falls
 * back to a default. The version test puts back the application-wide value it changes, and the
 * temporary files are deleted by the test that makes them.
 */
#include "framework/util/fwUtils.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "framework/util/fwException.h"
#include "framework/util/fwTextLines.h"
#include "platform/core/Convert.h"
#include "tests/support/CurrencyLiteral.h"

using namespace talvo;

namespace {

using testsupport::C;

// The aliases of this class, not the class itself, are what TEST_F names, so each alias becomes a
// suite of its own in the test report while sharing the same preparation.
class FrameworkSettings : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of a suite, not before each test, so a test
    // that changed the settings would pass the change on to the next one in its suite.
    static void SetUpTestSuite() { InitFrameworkSettings(); }
};

using UserDates = FrameworkSettings;

// Letters are matched after trimming and without regard to case, and stand for a day relative to
// today at midnight. Blank text is not an error: it gives an invalid date, while a whole word such
// as HOY throws.
TEST_F(UserDates, ShortcutLettersInEitherCase)
{
    const QDate today = QDate::currentDate();
    EXPECT_EQ(ParseUserDate(QStringLiteral("h")).date(), today);
    EXPECT_EQ(ParseUserDate(QStringLiteral(" T ")).date(), today);
    EXPECT_EQ(ParseUserDate(QStringLiteral("m")).date(), today.addDays(1));
    EXPECT_EQ(ParseUserDate(QStringLiteral("a")).date(), today.addDays(-1));
    EXPECT_EQ(ParseUserDate(QStringLiteral("H")).time(), QTime(0, 0));
    EXPECT_FALSE(ParseUserDate(QStringLiteral("   ")).isValid());
    EXPECT_THROW(ParseUserDate(QStringLiteral("HOY")), ConvertError);
    EXPECT_THROW(ParseUserDate(QStringLiteral("x")), ConvertError);
}

TEST_F(UserDates, SeparatorsAndBareDigits)
{
    // A date typed without a year takes the current one, so the expected dates are built from
    // today's year instead of being fixed.
    const int year = QDate::currentDate().year();
    const QDate firstFeb(year, 2, 1);
    // Bare digits are split by their count: 0102 is day 01 and month 02, 010224 adds a two-digit
    // year, 01022031 a four-digit one. With three digits the first two are the day, so 123 is 12
    // March and not 1 March or 23 January.
    struct Case {
        const char *text;
        QDate date;
    } cases[] = {
        {"1/2", firstFeb},
        {"01.02", firstFeb},
        {"0102", firstFeb},
        {"1-2", firstFeb},
        {"010224", QDate(ExpandTwoDigitYear(24, year), 2, 1)},
        {"01022031", QDate(2031, 2, 1)},
        {"1/2/2031", QDate(2031, 2, 1)},
        {"31.12.1999", QDate(1999, 12, 31)},
        {"123", QDate(year, 3, 12)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseUserDateOnly(QString::fromUtf8(c.text)), c.date) << c.text;
    EXPECT_EQ(ParseUserDate(QStringLiteral("16/12/2026 10:30")), QDateTime(QDate(2026, 12, 16), QTime(10, 30)));
    // Each entry fails for its own reason: a lone digit names no month, 3102 would be 31 February,
    // 12-03- ends in a separator, 32 is no day and 1/2/3/4 has a part too many.
    const char *bad[] = {"1", "3102", "12-03-", "32/1/2024", "1/2/3/4"};
    for (const char *b : bad)
        EXPECT_THROW(ParseUserDate(QString::fromUtf8(b)), ConvertError) << b;
}

TEST_F(UserDates, AFormatShowsATimeOfDayOnlyWithItsTimeParts)
{
    // The letters alone do not decide. In 'hasta' the h is quoted text and does not count, and mm
    // is the month in dd-mm-yyyy but comes with an hour in hh:mm. The single letter t counts as a
    // time, C does not.
    const struct {
        const char *format;
        bool time;
    } cases[] = {{"C", false}, {"dd-mm-yyyy", false}, {"dddd d 'de' mmmm", false}, {"'hasta' dd/mm", false},
        {"dd-mm-yyyy hh:nn", true}, {"ddd dd-mm-yy   hh:mm", true}, {"t", true}, {"hh:nn:ss", true}, {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(ShowsTimeOfDay(QString::fromUtf8(c.format)), c.time) << c.format;
    // A date-only reading says so when it fails.
    try {
        ParseUserDateOnly(QStringLiteral("31/02/2026"));
        ADD_FAILURE() << "no error";
    } catch (const ConvertError &e) {
        // The message shows the date with hyphens although it was typed with slashes, so it is not
        // a plain copy of the input.
        EXPECT_EQ(e.message(), QStringLiteral("'31-02-2026' no es una fecha válida"));
    }
}

// Up to two trailing separators are dropped before the text is read, so 12-03- becomes 12-03 and
// takes the current year. Text made only of separators ends up empty and gives an invalid date,
// while 12--- still keeps one hyphen after the cut and throws.
TEST_F(UserDates, LooseReadingOfHalfTypedDates)
{
    const int year = QDate::currentDate().year();
    EXPECT_EQ(ParseUserDateLoose(QStringLiteral("12-03-")).date(), QDate(year, 3, 12));
    EXPECT_EQ(ParseUserDateLoose(QStringLiteral("12/03//")).date(), QDate(year, 3, 12));
    EXPECT_EQ(ParseUserDateLoose(QStringLiteral("12-03-2025")).date(), QDate(2025, 3, 12));
    EXPECT_FALSE(ParseUserDateLoose(QStringLiteral("--")).isValid());
    EXPECT_THROW(ParseUserDateLoose(QStringLiteral("12---")), ConvertError); // only two are dropped
}

// The three readers treat bad input differently. DdmmyyToDate gives a null date for 31 February,
// while the two year-first readers throw for an impossible date. An unreadable day or month
// becomes 1, and an unreadable year becomes 1991 in DdmmyyToDate but 1990 in the other two. All
// zeros mean no date in both readers tried with them.
TEST(CompactDates, ImportedFileDates)
{
    EXPECT_EQ(DdmmyyToDate(QStringLiteral("000000")), QDate());
    EXPECT_EQ(DdmmyyToDate(QStringLiteral("310291")), QDate()); // 31 February
    EXPECT_EQ(DdmmyyToDate(QStringLiteral("010191")), QDate(1991, 1, 1));
    // Together with the line before, this fixes where the century changes: 91 is read as 1991 but
    // 90 as 2090.
    EXPECT_EQ(DdmmyyToDate(QStringLiteral("150690")), QDate(2090, 6, 15));
    EXPECT_EQ(DdmmyyToDate(QStringLiteral("xx06yy")), QDate(1991, 6, 1));
    EXPECT_EQ(YymmddToDate(QStringLiteral("240229")), QDate(2024, 2, 29));
    EXPECT_EQ(YymmddToDate(QStringLiteral("xx0228")), QDate(1990, 2, 28));
    EXPECT_EQ(YymmddToDate(QStringLiteral("91xxxx")), QDate(1991, 1, 1));
    EXPECT_THROW(YymmddToDate(QStringLiteral("230229")), ConvertError);
    EXPECT_EQ(YyyymmddToDate(QStringLiteral("00000000")), QDate());
    EXPECT_EQ(YyyymmddToDate(QStringLiteral("20241231")), QDate(2024, 12, 31));
    EXPECT_EQ(YyyymmddToDate(QStringLiteral("xxxx0505")), QDate(1990, 5, 5));
    EXPECT_THROW(YyyymmddToDate(QStringLiteral("20241331")), ConvertError);
    EXPECT_EQ(DateToISO(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
}

TEST(DateArithmetic, MonthsQuartersAndWeeks)
{
    // The day is cut to the length of the target month: 31 March less one month is 29 February in
    // a leap year, and 31 January plus one is 28 February in 2023.
    EXPECT_EQ(MonthStep(-1, QDate(2024, 3, 31)), QDate(2024, 2, 29));
    EXPECT_EQ(MonthStep(1, QDate(2023, 1, 31)), QDate(2023, 2, 28));
    EXPECT_EQ(MonthStep(1, QDate(2024, 12, 15)), QDate(2025, 1, 15));
    EXPECT_EQ(MonthStep(-1, QDate(2025, 1, 15)), QDate(2024, 12, 15));
    EXPECT_EQ(EndOfQuarter(QDate(2024, 5, 10)), QDate(2024, 6, 30));
    EXPECT_EQ(EndOfQuarter(QDate(2024, 11, 1)), QDate(2024, 12, 31));
    EXPECT_EQ(QuarterOfDate(QDate(2024, 3, 31)), 1);
    EXPECT_EQ(QuarterOfDate(QDate(2024, 10, 1)), 4);
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    // Years divisible by 100 are leap years only when 400 divides them too, hence 28 days in 1900
    // and 29 in 2000.
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(2023, 4), 30);
    EXPECT_EQ(LastDayOfMonth(2023, 2), QDate(2023, 2, 28));
    // WeekOfYear keeps the result within the date's own year: a late December day that ISO gives
    // to the next year stays in week 52, and an early January day that ISO gives to the previous
    // year becomes week 1.
    EXPECT_EQ(WeekOfYear(QDate(2024, 12, 31)), 52); // ISO week 1 of 2025
    EXPECT_EQ(WeekOfYear(QDate(2021, 1, 1)), 1); // ISO week 53 of 2020
    EXPECT_EQ(WeekOfYear(QDate(2020, 12, 31)), 53);
    EXPECT_EQ(WeekOfYear(QDate(2024, 6, 15)), 24);
    EXPECT_EQ(MondayOfWeek(2025, 1), QDate(2024, 12, 30));
    EXPECT_EQ(MondayOfWeek(2024, 1), QDate(2024, 1, 1));
    EXPECT_EQ(MondayOfWeek(2024, 3), QDate(2024, 1, 15));
    // MondayWeekOfYear calls the week holding 1 January week 1, however short it is, and starts a
    // new one each Monday. 2012 began on a Sunday and was a leap year, so 2 January opened week 2
    // and 31 December, 52 weeks later, is alone in week 54.
    EXPECT_EQ(MondayWeekOfYear(QDate(2023, 1, 1)), 1); // a Sunday
    EXPECT_EQ(MondayWeekOfYear(QDate(2023, 1, 2)), 2);
    EXPECT_EQ(MondayWeekOfYear(QDate(2024, 12, 30)), 53); // ISO week 1 of 2025
    EXPECT_EQ(MondayWeekOfYear(QDate(2021, 1, 3)), 1); // ISO week 53 of 2020
    EXPECT_EQ(MondayWeekOfYear(QDate(2012, 12, 31)), 54);
    // MondayOfWeek must undo MondayWeekOfYear. Qt numbers Monday as 1, so adding 1 - dayOfWeek
    // steps back to the Monday: 16 July 2025 is a Wednesday (3), which gives 14 July. For 1
    // January 2025 that Monday lies in the previous year.
    for (const QDate &d : {QDate(2024, 1, 1), QDate(2025, 1, 1), QDate(2025, 7, 16), QDate(2027, 12, 31)})
        EXPECT_EQ(MondayOfWeek(d.year(), MondayWeekOfYear(d)), d.addDays(1 - d.dayOfWeek()));
    EXPECT_EQ(DayOfWeekMondayFirst(QDate(2024, 1, 7)), 7);
    // From a Friday: Monday and Tuesday.
    EXPECT_EQ(AddWorkingDays(2, QDate(2024, 1, 5)), QDate(2024, 1, 9));
    // Zero days leave the date alone even on a Saturday; it is not moved to a working day. One day
    // from the same Saturday gives Monday.
    EXPECT_EQ(AddWorkingDays(0, QDate(2024, 1, 6)), QDate(2024, 1, 6));
    EXPECT_EQ(AddWorkingDays(1, QDate(2024, 1, 6)), QDate(2024, 1, 8));
    // Back from a Tuesday: Monday, then the Friday before; from a Monday the
    // weekend is stepped over without counting.
    EXPECT_EQ(WorkingDaysBefore(2, QDate(2024, 1, 9)), QDate(2024, 1, 5));
    EXPECT_EQ(WorkingDaysBefore(1, QDate(2024, 1, 8)), QDate(2024, 1, 5));
    EXPECT_EQ(WorkingDaysBefore(0, QDate(2024, 1, 7)), QDate(2024, 1, 7));
    EXPECT_TRUE(SameDateTime(QDateTime(QDate(2024, 1, 1), QTime(10, 0)), QDateTime(QDate(2024, 1, 1), QTime(10, 0))));
    // One millisecond is enough to make two moments differ.
    EXPECT_FALSE(
        SameDateTime(QDateTime(QDate(2024, 1, 1), QTime(10, 0)), QDateTime(QDate(2024, 1, 1), QTime(10, 0, 0, 1))));
    EXPECT_EQ(TruncateToMinute(QDateTime(QDate(2024, 1, 1), QTime(10, 5, 59, 999))),
        QDateTime(QDate(2024, 1, 1), QTime(10, 5)));
}

TEST(Times, HHMMTexts)
{
    EXPECT_TRUE(IsValidHHMM(QStringLiteral("0000")));
    EXPECT_TRUE(IsValidHHMM(QStringLiteral("2359")));
    // Several of these have four characters and could pass a lenient number conversion, such as a
    // leading blank, a sign or a decimal mark. The check must demand four digits, and then an hour
    // up to 23 and minutes up to 59.
    const char *bad[] = {"2400", "1260", "123", "12345", "12a0", "  12", "-100", "1.30", "1,30", "123."};
    for (const char *b : bad)
        EXPECT_FALSE(IsValidHHMM(QString::fromUtf8(b))) << b;
    const THourMinute hm = HHMMToHourMinute(QStringLiteral("0745"));
    EXPECT_EQ(hm.Hour, 7);
    EXPECT_EQ(hm.Minute, 45);
    // Invalid text does not throw here; the hour comes back as 0, which a caller cannot tell from
    // midnight without calling IsValidHHMM first.
    EXPECT_EQ(HHMMToHourMinute(QStringLiteral("9999")).Hour, 0);
    EXPECT_EQ(IntToHHMM(745), QStringLiteral("0745"));
    EXPECT_EQ(TimeToHHMMInt(QTime(13, 5)), 1305);
    EXPECT_EQ(HourMinuteToMinutes({2, 30}), 150);
    EXPECT_EQ(HourMinuteToTime({2, 30}), QTime(2, 30));
    // An end earlier than the start is taken as the next day: from 22:30 to 1:00 is 150 minutes,
    // 2.5 hours. The result is rounded to four decimals, so 10 minutes give 0.1667.
    EXPECT_EQ(HoursBetween({22, 30}, {1, 0}), C("2.5"));
    EXPECT_EQ(HoursBetween({8, 0}, {8, 10}), C("0.1667"));
    EXPECT_EQ(HoursBetween({8, 0}, {17, 30}), C("9.5"));
}

TEST(Rounding, FloatsAmountsAndFiveCents)
{
    EXPECT_DOUBLE_EQ(RoundFloat(2, 3.14159), 3.14);
    EXPECT_DOUBLE_EQ(RoundFloat(0, 2.5), 3);
    EXPECT_DOUBLE_EQ(RoundFloat(0, -2.5), -3);
    EXPECT_DOUBLE_EQ(RoundFloat(2, 1.005), 1.01); // binary 1.00499999... is 1.005 at 15 digits
    EXPECT_DOUBLE_EQ(RoundFloat(2, 0), 0);
    // Amounts are written as text and turned into Currency, so that a case such as 1.235 is
    // exactly a half and not the nearest binary fraction. Halves go away from zero, for negative
    // amounts too.
    struct Case {
        int decimals;
        const char *in;
        const char *out;
    } amounts[] = {
        {2, "1.2345", "1.23"},
        {2, "1.235", "1.24"},
        {2, "-1.235", "-1.24"},
        {0, "2.5", "3"},
        {0, "3.5", "4"},
        {3, "0.0005", "0.001"},
        {2, "0", "0"},
        {4, "1.2345", "1.2345"},
        {1, "99.95", "100"},
    };
    for (const auto &c : amounts)
        EXPECT_EQ(RoundCurrency(c.decimals, C(c.in)), C(c.out)) << c.decimals << " " << c.in;
    // Unlike RoundCurrency, halves here go to the even multiple of 0.05: 0.025 is 0.5 steps and
    // gives 0, 0.075 is 1.5 steps and gives 2 (0.10), 0.125 is 2.5 steps and also gives 2 (0.10).
    const char *five[][2] = {
        {"0.025", "0"},
        {"0.03", "0.05"},
        {"0.125", "0.10"},
        {"0.075", "0.10"},
        {"12.33", "12.35"},
        {"12.32", "12.30"},
        {"-0.03", "-0.05"},
        {"0", "0"},
    };
    for (const auto &c : five)
        EXPECT_EQ(RoundToFiveCents(C(c[0])), C(c[1])) << c[0];
}

TEST(Rounding, DigitAmountsOfBankFiles)
{
    // The amount is rounded to the given decimals, then written without sign or decimal point and
    // filled with zeros on the left. The width is only a minimum: 123456 with two decimals needs
    // eight digits and keeps them all in a width of 3. A width of zero or less gives empty text.
    struct Case {
        const char *amount;
        int width;
        int decimals;
        const char *digits;
    } cases[] = {
        {"1234.56", 10, 2, "0000123456"},
        {"-1234.56", 11, 2, "00000123456"},
        {"0.005", 4, 2, "0001"},
        {"1.2345", 6, 4, "012345"},
        {"1.5", 3, 0, "002"},
        {"123456", 3, 2, "12345600"},
        {"1", 0, 2, ""},
        {"1", -3, 2, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CurrencyToDigits(C(c.amount), c.width, c.decimals), QString::fromLatin1(c.digits)) << c.amount;
    // Four decimals are accepted above, so 5 is the first count refused; a negative count gets the
    // same message.
    for (int decimals : {5, -1}) {
        try {
            CurrencyToDigits(C("1"), 10, decimals);
            ADD_FAILURE() << decimals;
        } catch (const EfwException &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Demasiados Decimales"));
        }
    }
}

using NumberTexts = FrameworkSettings;

TEST_F(NumberTexts, TolerantParsing)
{
    EXPECT_EQ(CleanStrToCurr(QStringLiteral("1.234,50 €")), C("1234.50"));
    EXPECT_EQ(CleanStrToCurr(QStringLiteral("50-")), C("-50"));
    // The first comma is the decimal mark and later ones are dropped, so the digits after them
    // join the decimals.
    EXPECT_EQ(CleanStrToCurr(QStringLiteral("-1,5,7")), C("-1.57"));
    EXPECT_EQ(CleanStrToCurr(QStringLiteral("abc")), Currency());
    EXPECT_EQ(CleanStrToCurr(QString()), Currency());
    EXPECT_DOUBLE_EQ(CleanStrToFloat(QStringLiteral(" 1.234,5 ")), 1234.5);
    EXPECT_DOUBLE_EQ(CleanStrToFloat(QStringLiteral("-12 €")), -12);
    EXPECT_DOUBLE_EQ(CleanStrToFloat(QStringLiteral("€ -12")), 12); // the sign counts only at either end
    EXPECT_DOUBLE_EQ(CleanStrToFloat(QStringLiteral(",")), 0);
    // Starts at a value that no case expects, so the check after the first call proves that the
    // function wrote it.
    double v = 7;
    EXPECT_TRUE(TryTextToFloat(QStringLiteral("1.234,5"), &v));
    EXPECT_DOUBLE_EQ(v, 1234.5);
    EXPECT_FALSE(TryTextToFloat(QStringLiteral("12 €"), &v));
    EXPECT_FALSE(TryTextToFloat(QString(), &v));
    EXPECT_EQ(StrToIntOrZero(QStringLiteral(" 42 ")), 42);
    EXPECT_EQ(StrToIntOrZero(QStringLiteral("4x")), 0);
    // With both limits at 0 the value is returned although it lies outside 0 to 0, so a zero pair
    // sets no range. Otherwise the limits are inclusive and a value beyond them gives the last
    // argument.
    EXPECT_EQ(InRangeOrDefault(5, 0, 0, 9), 5);
    EXPECT_EQ(InRangeOrDefault(5, 1, 4, 9), 9);
    EXPECT_EQ(InRangeOrDefault(4, 1, 4, 9), 4);
    EXPECT_TRUE(FloatsEqual(0.1 + 0.2, 0.3));
    EXPECT_FALSE(FloatsEqual(1, 1.0001));
    EXPECT_EQ(ZeroPadInt(6, 42), QStringLiteral("000042"));
    EXPECT_EQ(ZeroPadInt(2, 12345), QStringLiteral("12345"));
    EXPECT_TRUE(VariantToBoolDef(QVariant(QStringLiteral("True")), false));
    EXPECT_FALSE(VariantToBoolDef(QVariant(0), true));
    // Empty text and a null variant both give the default, while the 0 above is a real answer and
    // overrides a default of true.
    EXPECT_TRUE(VariantToBoolDef(QVariant(QString()), true));
    EXPECT_FALSE(VariantToBoolDef(QVariant(QStringLiteral("quizá")), false));
    EXPECT_TRUE(VariantToBoolDef(QVariant(), true));
    QList<int> list {5, 3, 9, 1, 3};
    SortIntegers(list);
    EXPECT_EQ(list, (QList<int> {1, 3, 3, 5, 9}));
}

TEST(Texts, FixedWidthAndPieces)
{
    EXPECT_EQ(PadRight(5, QStringLiteral("ab")), QStringLiteral("ab   "));
    EXPECT_EQ(PadRight(2, QStringLiteral("abcd")), QStringLiteral("ab"));
    EXPECT_EQ(PadLeft(5, QStringLiteral("ab")), QStringLiteral("   ab"));
    // Text that is too long keeps its first characters in both functions; PadLeft does not keep
    // the right-hand end.
    EXPECT_EQ(PadLeft(2, QStringLiteral("abcd")), QStringLiteral("ab"));
    EXPECT_EQ(LeftChars(QStringLiteral("abc"), 5), QStringLiteral("abc"));
    EXPECT_EQ(RightChars(QStringLiteral("abcdef"), 2), QStringLiteral("ef"));
    EXPECT_EQ(LeadingSpacesToZeros(QStringLiteral("  1 2")), QStringLiteral("001 2"));
    // More than zeros is stripped: blanks, the sign and the decimal point go too, up to the first
    // digit from 1 to 9. The zero at the end stays.
    EXPECT_EQ(StripLeadingZeros(QStringLiteral("00 -0.120")), QStringLiteral("120"));
    EXPECT_EQ(CountChar(u';', QStringLiteral("a;b;;")), 3);
    EXPECT_EQ(Spaces(3), QStringLiteral("   "));
    EXPECT_EQ(Zeros(0), QString());
    QStringList pieces;
    // An empty piece between two separators is kept, but a separator at the end adds none, hence 3
    // and not 4. Empty text gives no pieces at all.
    EXPECT_EQ(SplitText(QStringLiteral("a;;b;"), QStringLiteral(";"), pieces), 3);
    EXPECT_EQ(pieces, (QStringList {QStringLiteral("a"), QString(), QStringLiteral("b")}));
    EXPECT_EQ(SplitText(QStringLiteral("a||b"), QStringLiteral("||"), pieces), 2);
    EXPECT_EQ(SplitText(QString(), QStringLiteral(";"), pieces), 0);
    // The separator is matched as a whole, not as a set of characters, so the second piece keeps
    // its comma: in "b,, c" the first ", " starts at the second comma. The rest of the text is
    // remembered between calls; passing nullopt goes on with it, and nullopt comes back once it is
    // used up.
    EXPECT_EQ(StrToken(QStringLiteral("a, b,, c"), QStringLiteral(", ")), QStringLiteral("a"));
    EXPECT_EQ(StrToken(std::nullopt, QStringLiteral(", ")), QStringLiteral("b,"));
    EXPECT_EQ(StrToken(std::nullopt, QStringLiteral(", ")), QStringLiteral("c"));
    EXPECT_EQ(StrToken(std::nullopt, QStringLiteral(", ")), std::nullopt);
    int pos = 0;
    const QString line = QStringLiteral(" a ;b; ");
    // Here the caller holds the position instead, and each piece is trimmed. An empty piece
    // therefore does not mean the end; only a position at the end of the line does.
    EXPECT_EQ(NextToken(line, pos, u';'), QStringLiteral("a"));
    EXPECT_EQ(NextToken(line, pos, u';'), QStringLiteral("b"));
    EXPECT_EQ(NextToken(line, pos, u';'), QString());
    EXPECT_EQ(pos, line.size());
    EXPECT_EQ(StripAmpersand(QStringLiteral("&Guardar && salir")), QStringLiteral("Guardar && salir"));
    // Matches do not overlap and the result is not searched again: the first two letters become b
    // and the third stays.
    EXPECT_EQ(ReplaceAll(QStringLiteral("aaa"), QStringLiteral("aa"), QStringLiteral("b")), QStringLiteral("ba"));
    EXPECT_EQ(ReplaceAll(QStringLiteral("Aa"), QStringLiteral("a"), QStringLiteral("x")), QStringLiteral("Ax"));
    EXPECT_EQ(ReplaceAll(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
    EXPECT_EQ(RemoveChar(QStringLiteral("1.234.5"), u'.'), QStringLiteral("12345"));
    EXPECT_EQ(RemoveTrailingDot(QStringLiteral("S.A.")), QStringLiteral("S.A"));
    EXPECT_TRUE(IsDigitsOnly(QStringLiteral("0123")));
    EXPECT_FALSE(IsDigitsOnly(QStringLiteral(" 123")));
    EXPECT_FALSE(IsDigitsOnly(QString()));
    EXPECT_EQ(CapitalizeFirst(QStringLiteral("mADRID")), QStringLiteral("Madrid"));
    EXPECT_EQ(DefaultIfBlank(QStringLiteral("  "), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(CleanFileName(QStringLiteral("a/b:c?.pdf")), QStringLiteral("a b c .pdf"));
    EXPECT_EQ(FileNameWithoutExt(QStringLiteral("/tmp/dir.x/informe.final.pdf")), QStringLiteral("informe.final"));
    EXPECT_EQ(IncludeBackslash(QStringLiteral("/tmp")), QStringLiteral("/tmp/"));
    // Empty text stays empty; adding a separator to it would turn it into the root folder.
    EXPECT_EQ(IncludeBackslash(QString()), QString());
    EXPECT_EQ(ExcludeBackslash(QStringLiteral("/tmp/")), QStringLiteral("/tmp"));
}

TEST(Texts, CodePagesAndAscii)
{
    const QString text = QStringLiteral("Año Ñandú ç €");
    const QByteArray oem = AnsiToOem(QStringLiteral("Año Ñ"));
    // OEM text has one byte per character, so the five characters give five bytes. The escape \xa4
    // ends before the o because that is not a hexadecimal digit; a letter from a to f there would
    // be read as part of it.
    EXPECT_EQ(oem, QByteArray("A\xa4o \xa5"));
    EXPECT_EQ(OemToAnsi(oem), QStringLiteral("Año Ñ"));
    EXPECT_EQ(oem.size(), 5);
    EXPECT_EQ(ToAscii7(text), QStringLiteral("Ano Nandu c ?"));
    EXPECT_EQ(ToAscii7(QStringLiteral("1ª 2º")), QStringLiteral("1a 2o"));
}

TEST(Texts, CleanUpRulesOfOutsideFiles)
{
    EXPECT_EQ(XmlEscape(QStringLiteral("a&b<c>\"d'")), QStringLiteral("a&amp;b&lt;c&gt;&quot;d&apos;"));
    // One input goes through three rules. The plain form keeps Ñ and Ç and merges runs of blanks.
    // The bank form turns each character it does not allow into a blank and leaves the runs, so "
    // & " becomes three blanks. The XML form keeps the case and escapes & instead. A circumflex
    // letter is not reduced to its base letter but becomes a blank, as in BR LEE.
    struct Case {
        const char *in;
        const char *plain;
        const char *sepa;
        const char *xml;
    } cases[] = {
        {"  José   Pérez·López, S.L. ", "JOSE PEREZ.LOPEZ, S.L.", "JOSE   PEREZ.LOPEZ, S.L.",
            "Jose   Perez.Lopez, S.L."},
        {"Muñoz & Cía (Ibáñez)", "MUÑOZ CIA IBAÑEZ", "MUNOZ   CIA (IBANEZ)", "Munoz &amp; Cia (Ibanez)"},
        {"Çà/ü: 50% ¿sí?", "ÇA U 50 SI", "CA/U: 50   SI?", "Ca/u: 50   si?"},
        {"Crème brûlée", "CREME BR LEE", "CREME BR LEE", "Creme br lee"},
    };
    for (const auto &c : cases) {
        const QString in = QString::fromUtf8(c.in);
        EXPECT_EQ(PlainUpperText(in), QString::fromUtf8(c.plain)) << c.in;
        EXPECT_EQ(SepaText(in), QString::fromUtf8(c.sepa)) << c.in;
        EXPECT_EQ(XmlSafeText(in), QString::fromUtf8(c.xml)) << c.in;
    }
    // The character sets of bank text and bank XML, one character at a time.
    EXPECT_EQ(SepaText(QStringLiteral("a'b;c&d\"e<f>g_h(i)j,k-l.m/n:o?p")),
        QStringLiteral("A'B C D E F G H(I)J,K-L.M/N:O?P"));
    EXPECT_EQ(XmlSafeText(QStringLiteral("a'b;c&d\"e<f>g_h(i)j,k-l.m/n:o?p+q")),
        QStringLiteral("a&apos;b;c&amp;d&quot;e&lt;f&gt;g h(i)j,k-l.m/n:o?p q"));
    EXPECT_EQ(SepaText(QStringLiteral("ñçàèìòù äëïöü")), QStringLiteral("NCAEIOU AEIOU"));
    EXPECT_EQ(
        XmlSafeText(QStringLiteral("ÑÇñç ÀÈÌÒÙ àèìòù ÄËÏÖÜ äëïöü ÂÊ")), QStringLiteral("NCnc AEIOU aeiou AEIOU aeiou"));
    // Only grave and diaeresis capitals lose their accents for the tax agency.
    EXPECT_EQ(StripForeignAccents(QStringLiteral(" ÀÜÁ àñ·Ç “x” ")), QStringLiteral("AUÁ àñ.Ç \"x\""));
}

TEST(System, GuidsFoldersAndBounds)
{
    const QString braces = NewGuidText(false);
    // 32 hexadecimal digits, four hyphens and two braces; the plain form keeps only the digits.
    EXPECT_EQ(braces.size(), 38);
    EXPECT_TRUE(braces.startsWith(u'{') && braces.endsWith(u'}'));
    const QString plain = NewGuidText(true);
    EXPECT_EQ(plain.size(), 32);
    EXPECT_FALSE(plain.contains(u'-'));
    EXPECT_NE(NewGuidText(true), plain);
    EXPECT_TRUE(TempFolder().endsWith(u'/'));
    // The call also creates the file, empty, so whoever asks for a name has a file to delete.
    const QString a = NewTempFileName();
    const QString b = NewTempFileName();
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith(QLatin1String("sbb")));
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_EQ(QFileInfo(a).size(), 0);
    QFile::remove(a);
    QFile::remove(b);
    // A negative left edge is stored as 0. Reading back also raises a small height, here from 40
    // to 60.
    EXPECT_EQ(FormBoundsText(QRect(-5, 20, 300, 200)), QStringLiteral("0 20 300 200"));
    EXPECT_EQ(FormBoundsFromText(QStringLiteral("10 20 300 40")), QRect(10, 20, 300, 60));
    // Needs no widget: SetFormBoundsText works with any type that has a setGeometry taking a
    // rectangle.
    struct Form {
        QRect bounds;
        void setGeometry(const QRect &r) { bounds = r; }
    } form;
    SetFormBoundsText(QStringLiteral("10 20 300 40"), &form);
    EXPECT_EQ(form.bounds, QRect(10, 20, 300, 60));
    EXPECT_EQ(FormBoundsFromText(QStringLiteral("10 20 300 400")), QRect(10, 20, 300, 400));
    EXPECT_EQ(FormBoundsFromText(QStringLiteral("10")), QRect(10, 0, 10, 10));
    // The negative left edge and the unreadable top become 0, and the width of 5 is raised to 10.
    // The missing height gives 60 here, but 10 when the width is missing as well.
    EXPECT_EQ(FormBoundsFromText(QStringLiteral("-4 x 5")), QRect(0, 0, 10, 60));
}

TEST(System, ProgramVersion)
{
    // The version belongs to the whole process, so it is kept here and set again at the end for
    // the tests that run later.
    const QString old = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("31.2.1.845"));
    EXPECT_EQ(ProgramVersionText(), QStringLiteral("31.2.1 Build: 845"));
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(ProgramVersionText(), QStringLiteral("Error al buscar la Versión"));
    QCoreApplication::setApplicationVersion(old);
}

TEST(Texts, JoinTextLines)
{
    struct Case {
        const char *text;
        int size;
        const char *joined;
    };
    // "Uno; Dos" has 8 characters, yet it is kept whole only from size 9; at size 8 the last line
    // gives way to dots. A line break at the end adds no separator.
    for (const Case &c : {Case {"Uno\nDos\r\nTres", 50, "Uno; Dos; Tres"}, Case {"Uno\nDos\n", 50, "Uno; Dos"},
             Case {"Uno\nDos", 8, "Uno; ..."}, Case {"Uno\nDos", 9, "Uno; Dos"}, Case {"", 10, ""}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JoinTextLines(QString::fromUtf8(c.text), c.size), QString::fromUtf8(c.joined));
    }
}

} // namespace
