// The product find window's texts without a screen: the measures text and
// the price with VAT.
#include <gtest/gtest.h>

#include "products/ProductFindRules.h"

namespace talvo {
namespace {

// Parses the amounts of the tables from text, so that values such as 0.001 reach the functions
// without passing through a binary fraction.
Currency c(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

// The text ends at the first measure that is not above zero: 12.5, 8, 0, 3 shows two values and
// the 3 is dropped. 0.001 still counts, though it shows as 0,00. Values are padded to seven
// characters and longer ones are not cut.
TEST(ProductFindRulesTest, MeasuresText)
{
    const struct {
        std::array<const char *, 4> measures;
        bool prefix;
        const char *text;
    } cases[] = {
        {{"12.5", "8", "0", "3"}, false, "  12,50    8,00"},
        {{"12.5", "8", "0", "3"}, true, ">=  12,50    8,00"},
        {{"1", "2", "3", "4"}, false, "   1,00    2,00    3,00   4,00"},
        {{"1234.567", "-1", "5", "5"}, false, "1234,57"},
        {{"12345.5", "0.001", "0", "0"}, false, "12345,50    0,00"},
        {{"0", "8", "9", "1"}, true, ">="},
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.text);
        const std::array<Currency, 4> measures {c(t.measures[0]), c(t.measures[1]), c(t.measures[2]), c(t.measures[3])};
        EXPECT_EQ(ProductMeasuresText(measures, t.prefix), QString::fromLatin1(t.text));
    }
}

// 10.123 with 21 % is 12.24883, rounded to 12,25 with two decimals and to 12,249 with three. The
// decimals and the format are separate arguments, so they have to agree.
TEST(ProductFindRulesTest, PriceWithVATRoundedToThePriceDecimals)
{
    const struct {
        const char *tariff, *vat;
        int decimals;
        const char *format, *text;
    } cases[] = {
        {"100", "21", 2, "#,##0.00", "121,00"},
        {"10.123", "21", 2, "#,##0.00", "12,25"},
        {"10.123", "21", 3, "#,##0.000", "12,249"},
        {"1000", "0", 2, "#,##0.00", "1.000,00"},
        {"0", "21", 2, "#,##0.00", "0,00"},
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(ProductPriceWithVATText(c(t.tariff), c(t.vat), t.decimals, QString::fromLatin1(t.format)),
            QString::fromLatin1(t.text));
    }
}

} // namespace
} // namespace talvo
