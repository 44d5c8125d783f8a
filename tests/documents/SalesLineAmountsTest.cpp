// The one rule of a sales line's amounts: discounts in cascade, each once,
// rounded to the document's decimals; amounts in the company's currency.
#include <optional>

#include "documents/SalesLineAmounts.h"
#include "tests/support/CurrencyLiteral.h"

#include <gtest/gtest.h>

namespace talvo::documents {
namespace {

using testsupport::C;

// The five values are positional: three numbered discounts, then the quantity discount, then the
// customer's. Two of the cases below set one of the last two alone, so the order given here
// decides which discount they exercise.
SalesDiscounts discounts(const char *d1, const char *d2, const char *d3, const char *qty, const char *customer)
{
    return {C(d1), C(d2), C(d3), C(qty), C(customer)};
}

TEST(SalesLineAmounts, AmountsOfATableOfLines)
{
    // Amounts are kept as decimal text and become Currency through C() at the comparison, so no
    // floating-point literal stands among the expected figures.
    struct Case {
        const char *name;
        SalesLineInput in;
        const char *importe;
        const char *conIVA;
        const char *dtos;
        // Empty means that the calculation must return no net price at all, which is a different
        // result from a net price of 0.
        std::optional<const char *> neto;
        const char *importeDL;
    };
    // Fields that a case leaves out keep the defaults of SalesLineInput. The cascade can be
    // followed in the second case: 100 x 0.9 five times is 59.049, rounded to 59.05; 121 goes the
    // same way to 71.44929, rounded to 71.45. A plain sum of the five discounts would have left
    // 50.
    const Case cases[] = {
        {"no discounts",
            {.price = C("10"),
                .priceWithVAT = C("12.1"),
                .quantityToInvoice = C("3"),
                .quantity = C("3"),
                .units = C("3")},
            "30", "36.3", "0", "10", "30"},
        // Ten per cent five times: each discount once, none left out.
        {"five discounts, two decimals",
            {.price = C("100"),
                .priceWithVAT = C("121"),
                .quantityToInvoice = C("1"),
                .discounts = discounts("10", "10", "10", "10", "10"),
                .quantity = C("1"),
                .units = C("1")},
            "59.05", "71.45", "40.95", "59.05", "59.05"},
        {"five discounts, four decimals",
            {.decimals = 4,
                .price = C("100"),
                .priceWithVAT = C("121"),
                .quantityToInvoice = C("1"),
                .discounts = discounts("10", "10", "10", "10", "10"),
                .quantity = C("1"),
                .units = C("1")},
            "59.049", "71.4493", "40.951", "59.049", "59.049"},
        {"the customer's discount alone",
            {.price = C("12.3456"),
                .priceWithVAT = C("14.9382"),
                .quantityToInvoice = C("3"),
                .discounts = discounts("0", "0", "0", "0", "10"),
                .quantity = C("3"),
                .units = C("3")},
            "33.33", "40.33", "3.71", "11.11", "33.33"},
        {"the quantity discount alone, four decimals",
            {.decimals = 4,
                .price = C("12.3456"),
                .priceWithVAT = C("14.9382"),
                .quantityToInvoice = C("3"),
                .discounts = discounts("0", "0", "0", "10", "0"),
                .quantity = C("3"),
                .units = C("3")},
            "33.3331", "40.3331", "3.7037", "11.1110", "33.3331"},
        // An exchange rate of 0 counts as 1.
        {"rate 0",
            {.exchangeRate = 0,
                .price = C("30"),
                .priceWithVAT = C("36.3"),
                .quantityToInvoice = C("2"),
                .quantity = C("2"),
                .units = C("2")},
            "60", "72.6", "0", "30", "60"},
        {"rate 1.5, two decimals in the company's currency",
            {.exchangeRate = 1.5,
                .price = C("100"),
                .priceWithVAT = C("121"),
                .quantityToInvoice = C("1"),
                .discounts = discounts("10", "10", "10", "10", "10"),
                .quantity = C("1"),
                .units = C("1")},
            "59.05", "71.45", "40.95", "88.575", "88.58"},
        // Units of measure: the net price is per base unit.
        {"net price per unit of a measure",
            {.price = C("30"),
                .priceWithVAT = C("36.3"),
                .quantityToInvoice = C("2"),
                .quantity = C("2"),
                .units = C("12"),
                .hasUnitOfMeasure = true,
                .unitsPerMeasure = C("6")},
            "60", "72.6", "0", "5", "60"},
        {"a measure without its factor counts per quantity",
            {.price = C("30"),
                .priceWithVAT = C("36.3"),
                .quantityToInvoice = C("2"),
                .quantity = C("2"),
                .units = C("12"),
                .hasUnitOfMeasure = true},
            "60", "72.6", "0", "30", "60"},
        {"a credit line keeps a positive net price",
            {.price = C("30"),
                .priceWithVAT = C("36.3"),
                .quantityToInvoice = C("-2"),
                .discounts = discounts("50", "0", "0", "0", "0"),
                .quantity = C("-2"),
                .units = C("-2")},
            "-30", "-36.3", "-30", "15", "-30"},
        // Nothing to divide by: the line keeps its net price.
        {"a line without quantity", {.price = C("30"), .priceWithVAT = C("36.3")}, "0", "0", "0", std::nullopt, "0"},
    };
    for (const Case &c : cases) {
        const SalesLineResult r = CalculateSalesLine(c.in);
        EXPECT_EQ(r.Importe, C(c.importe)) << c.name;
        EXPECT_EQ(r.ImporteConIVA, C(c.conIVA)) << c.name;
        // The discount is the gross amount less the rounded net amount, not a percentage rounded
        // by itself. For the customer's discount alone, 12.3456 x 3 is 37.0368 and the amount is
        // 33.33, which leaves 3.71; ten per cent of 37.0368 would have given 3.70.
        EXPECT_EQ(r.ImporteDtos, C(c.dtos)) << c.name;
        // Presence is compared before the value, so a net price that is missing or unexpected
        // fails here, and the guard below keeps an empty optional from being dereferenced.
        EXPECT_EQ(r.PrecioNetoDL.has_value(), c.neto.has_value()) << c.name;
        if (c.neto && r.PrecioNetoDL) {
            // The net price divides the amount by the units when the measure has its factor, 60 /
            // 12 = 5, and by the quantity when it has none, 60 / 2 = 30. On the credit line both
            // signs cancel: -30 / -2 = 15.
            EXPECT_EQ(*r.PrecioNetoDL, C(*c.neto)) << c.name;
        }
        // Only this amount is rounded to the company's two decimals: at rate 1.5, 59.05 becomes
        // 88.575, which stays whole as the net price and is rounded to 88.58 here.
        EXPECT_EQ(r.ImporteDL, C(c.importeDL)) << c.name;
    }
}

TEST(SalesLineAmounts, MarginByTheCompanysKind)
{
    // The line amounts to 30 x 2 = 60 against a cost of 40. Kind 1 measures the gain of 20 against
    // the cost, 50 %; kind 2 against the sale, 33.3333 %; kind 0 gives 0. A cost of 0 leaves kind
    // 1 without a divisor, and the margin is 0.
    const struct {
        int kind;
        const char *cost;
        const char *margin;
    } cases[] = {{0, "40", "0"}, {1, "40", "50"}, {2, "40", "33.3333"}, {1, "0", "0"}};
    for (const auto &c : cases) {
        const SalesLineInput in {.marginKind = c.kind,
            .price = C("30"),
            .quantityToInvoice = C("2"),
            .quantity = C("2"),
            .units = C("2"),
            .lineCost = C(c.cost)};
        EXPECT_EQ(CalculateSalesLine(in).Margen, C(c.margin)) << c.kind << " " << c.cost;
    }
}

TEST(SalesLineAmounts, LineCost)
{
    // The cost is the plain product of the two arguments and keeps the sign, so a credit line of
    // -2 at 2.5 costs -5.
    EXPECT_EQ(SalesLineCost(C("3"), C("2.5")), C("7.5"));
    EXPECT_EQ(SalesLineCost(C("-2"), C("2.5")), C("-5"));
    EXPECT_EQ(SalesLineCost(C("0"), C("2.5")), C("0"));
}

} // namespace
} // namespace talvo::documents
