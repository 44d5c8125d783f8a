/*
 * Checks how text in the settings' notation becomes numbers, dates, date-times and exact amounts,
 * and which text is refused. The throwing functions report bad text through ConvertError, while
 * the Try variants return false and leave the caller's variable as it was. Where a test passes no
 * FormatSettings of its own, the expectations rest on a decimal comma and on day-month-year dates
 * joined by hyphens.
 */
#include "platform/core/Convert.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

using namespace talvo;

namespace {

TEST(StrToFloat, ReadsTheSettingsNotation)
{
    struct Case {
        const char *text;
        double value;
    } good[] = {
        {"1234,5", 1234.5},
        {" -3,25 ", -3.25},
        {"+7", 7},
        {",5", 0.5},
        {"5,", 5},
        {"1e3", 1000},
        {"2,5E-2", 0.025},
    };
    for (const auto &c : good)
        EXPECT_DOUBLE_EQ(StrToFloat(QString::fromUtf8(c.text)), c.value) << c.text;
    // Reading is stricter than formatting: the grouping point in "1.234,5" is refused, not
    // skipped, and "1.5" fails because the point is not the decimal separator here.
    const char *bad[] = {"", " ", "1.234,5", "1.5", "abc", "12a", "-", "1e", "1,2,3", "1 234"};
    for (const char *b : bad) {
        double v = 99;
        EXPECT_FALSE(TryStrToFloat(QString::fromUtf8(b), &v)) << b;
        EXPECT_EQ(v, 99) << "untouched on failure: " << b;
        EXPECT_THROW(StrToFloat(QString::fromUtf8(b)), ConvertError) << b;
    }
    try {
        StrToFloat(QStringLiteral("abc"));
        FAIL();
    } catch (const ConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'abc' no es un valor numérico válido"));
    }
}

TEST(StrToDate, DayMonthYearWithTheDateSeparator)
{
    // Taken at run time because a date without a year gets the current one, and a two-digit year
    // is expanded relative to it.
    const int year = QDate::currentDate().year();
    EXPECT_EQ(StrToDate(QStringLiteral("16-12-2026")), QDate(2026, 12, 16));
    EXPECT_EQ(StrToDate(QStringLiteral(" 1-2 ")), QDate(year, 2, 1));
    // By value alone this year is 10 and would expand to 2010 in 2026, so the count of digits has
    // to decide, not the number.
    EXPECT_EQ(StrToDate(QStringLiteral("01-02-0010")), QDate(10, 2, 1)); // four digits are taken as written
    EXPECT_EQ(StrToDate(QStringLiteral("29-2-24")), QDate(ExpandTwoDigitYear(24, year), 2, 29));
    // StrToDate refuses a time after the date, although StrToDateTime accepts the same text. A
    // trailing separator and a day of 0 fail too.
    const char *bad[]
        = {"", "16/12/2026", "31-02-2026", "16-12-", "16", "16-13-2026", "a-b-c", "16-12-2026 10:30", "0-1-2020"};
    for (const char *b : bad)
        EXPECT_THROW(StrToDate(QString::fromUtf8(b)), ConvertError) << b;
    try {
        StrToDate(QStringLiteral("HOY"));
        FAIL();
    } catch (const ConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'HOY' no es una fecha válida"));
    }
}

TEST(StrToDate, TwoDigitYearsInsideTheCenturyWindow)
{
    // Window of 20: from 20 years before the current year to 79 after.
    EXPECT_EQ(ExpandTwoDigitYear(6, 2026), 2006);
    // The window for 2026 runs from 2006 to 2105, so 6 is its first year and 5 its last.
    EXPECT_EQ(ExpandTwoDigitYear(5, 2026), 2105);
    EXPECT_EQ(ExpandTwoDigitYear(99, 2026), 2099);
    EXPECT_EQ(ExpandTwoDigitYear(26, 2026), 2026);
    EXPECT_EQ(ExpandTwoDigitYear(91, 2010), 1991);
    EXPECT_EQ(ExpandTwoDigitYear(89, 2010), 2089);
    EXPECT_EQ(ExpandTwoDigitYear(1991, 2026), 1991);
}

TEST(StrToDateTime, DateWithOptionalTime)
{
    EXPECT_EQ(StrToDateTime(QStringLiteral("16-12-2026")), QDateTime(QDate(2026, 12, 16), QTime(0, 0)));
    EXPECT_EQ(StrToDateTime(QStringLiteral("16-12-2026 10:30")), QDateTime(QDate(2026, 12, 16), QTime(10, 30)));
    EXPECT_EQ(StrToDateTime(QStringLiteral("16-12-2026 10:30:15")), QDateTime(QDate(2026, 12, 16), QTime(10, 30, 15)));
    EXPECT_EQ(StrToDateTime(QStringLiteral("16-12-2026 3:15 PM")), QDateTime(QDate(2026, 12, 16), QTime(15, 15)));
    // Hour 12 with "am" is midnight, so it must become 0, while 3 with "PM" gains twelve hours.
    EXPECT_EQ(StrToDateTime(QStringLiteral("16-12-2026 12:00 am")), QDateTime(QDate(2026, 12, 16), QTime(0, 0)));
    // The time is optional but the date is not, hence "10:30" alone fails.
    const char *bad[] = {"16-12-2026 25:00", "16-12-2026 10:61", "16-12-2026 x", "16-12-2026 10:", "10:30"};
    for (const char *b : bad)
        EXPECT_THROW(StrToDateTime(QString::fromUtf8(b)), ConvertError) << b;
}

TEST(StrToDate, FollowsTheSettingsOrder)
{
    FormatSettings iso;
    iso.shortDateFormat = QStringLiteral("yyyy/mm/dd");
    iso.dateSeparator = u'/';
    EXPECT_EQ(StrToDate(QStringLiteral("2026/12/16"), iso), QDate(2026, 12, 16));
    FormatSettings us;
    // The order of the fields comes from shortDateFormat. Read day first, this text would have
    // month 16 and be refused.
    us.shortDateFormat = QStringLiteral("m/d/yyyy");
    us.dateSeparator = u'/';
    EXPECT_EQ(StrToDate(QStringLiteral("12/16/2026"), us), QDate(2026, 12, 16));
}

} // namespace

namespace {

TEST(StrToCurr, ExactAmounts)
{
    EXPECT_EQ(StrToCurr(QStringLiteral("1234,5678")), Currency::fromRaw(12345678));
    // Half of the smallest unit, 0,0001, lies between 0 and -1 and goes to the even 0.
    EXPECT_EQ(StrToCurr(QStringLiteral(" -0,00005 ")), Currency::fromRaw(0)); // ties to even
    EXPECT_EQ(StrToCurr(QStringLiteral("0,1")), Currency::fromRaw(1000));
    // An exponent is accepted here, whereas Currency::parse refuses "1e5".
    EXPECT_EQ(StrToCurr(QStringLiteral("1,5E2")), Currency::fromInt(150));
    EXPECT_THROW(StrToCurr(QStringLiteral("1.234,5")), ConvertError);
    EXPECT_THROW(StrToCurr(QStringLiteral("99999999999999999999")), ConvertError); // beyond the range
    Currency c = Currency::fromInt(7);
    EXPECT_FALSE(TryStrToCurr(QStringLiteral("x"), &c));
    EXPECT_EQ(c, Currency::fromInt(7));
}

} // namespace
