/*
 * Checks the pricing arithmetic: sale prices from cost, margins, discount chains, line amounts,
 * taxes and totals. Amounts are written as text, which C turns into Currency and P into a list of
 * discounts, and results must match exactly, so four-decimal rounding is part of what is tested.
 * The only state the tests share is the salePricesIncludeVat service, which the fixture sets back
 * to false after each one.
 */
#include "framework/util/fwPriceCalc.h"
#include "tests/support/CurrencyLiteral.h"
#include "framework/util/fwServices.h"

#include <gtest/gtest.h>

using namespace talvo;

namespace {

using testsupport::C;

QList<Currency> P(std::initializer_list<const char *> list)
{
    QList<Currency> out;
    for (const char *p : list)
        out << C(p);
    return out;
}

class PriceCalc : public ::testing::Test {
protected:
    // The service outlives the test that sets it. Left at true, it would make PriceFromCost get
    // 121 where it expects 100.
    void TearDown() override { ReplaceService(&TfwServices::salePricesIncludeVat, false, "salePricesIncludeVat"); }
};

TEST_F(PriceCalc, PriceFromCost)
{
    // Margin is a share of the price: 60 / (1 - 0.40) = 100. The 21 % VAT is passed in but not
    // added while salePricesIncludeVat is false.
    EXPECT_EQ(PriceFromCostByMargin(0, C("60"), C("40"), C("21")), C("100"));
    // A margin of 100 would divide by zero, so it gives 0, as does a negative one. Just below the
    // limit the formula still holds: 60 / 0.0001 = 600000.
    EXPECT_EQ(PriceFromCostByMargin(0, C("60"), C("100"), C("21")), C("0"));
    EXPECT_EQ(PriceFromCostByMargin(0, C("60"), C("-1"), C("21")), C("0"));
    EXPECT_EQ(PriceFromCostByMargin(0, C("60"), C("99.99"), C("0")), C("600000"));
    // Markup is a share of the cost: 60 x 1.40 = 84.
    EXPECT_EQ(PriceFromCostByMarkup(0, C("60"), C("40"), C("21")), C("84"));
    EXPECT_EQ(PriceFromCostByMarkup(0, C("10"), C("33.3333"), C("0")), C("13.3333"));
    // The first argument picks the formula: 1 is markup, 2 is margin, and 3, which is neither,
    // gives 0.
    EXPECT_EQ(PriceFromCost(1, 0, C("60"), C("40"), C("0")), C("84"));
    EXPECT_EQ(PriceFromCost(2, 0, C("60"), C("40"), C("0")), C("100"));
    EXPECT_EQ(PriceFromCost(3, 0, C("60"), C("40"), C("0")), C("0"));
    // 1 / 0.7 = 1.428571...: four decimals, then the rounding mode.
    EXPECT_EQ(PriceFromCostByMargin(0, C("1"), C("30"), C("0")), C("1.4286"));
    EXPECT_EQ(PriceFromCostByMargin(3, C("1"), C("30"), C("0")), C("1.43"));
    EXPECT_EQ(PriceFromCostByMargin(1, C("1"), C("30"), C("0")), C("1"));
}

TEST_F(PriceCalc, SalePricesWithVatIncluded)
{
    ReplaceService(&TfwServices::salePricesIncludeVat, true, "salePricesIncludeVat");
    EXPECT_EQ(PriceFromCostByMargin(0, C("60"), C("40"), C("21")), C("121"));
    // 60 x 1.40 = 84, then x 1.21 = 101.64.
    EXPECT_EQ(PriceFromCostByMarkup(0, C("60"), C("40"), C("21")), C("101.64"));
    // The VAT comes before the rounding mode.
    EXPECT_EQ(PriceFromCostByMarkup(1, C("10"), C("0"), C("21")), C("12"));
}

TEST_F(PriceCalc, RoundingModes)
{
    // With no markup and no VAT the cost passes straight through, so only the mode changes it.
    // Modes 1 to 4 keep none to three decimals, with halves going up (12.5 gives 13, not the even
    // 12); mode 5 goes to the nearest 0.05.
    struct Case {
        int mode;
        const char *in;
        const char *out;
    } cases[] = {
        {0, "12.3349", "12.3349"},
        {1, "12.5", "13"},
        {2, "12.35", "12.4"},
        {3, "12.335", "12.34"},
        {4, "12.3345", "12.335"},
        {5, "12.33", "12.35"},
        {6, "12.33", "12.33"},
        {255, "12.33", "12.33"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PriceFromCostByMarkup(c.mode, C(c.in), C("0"), C("0")), C(c.out)) << c.mode << " " << c.in;
    EXPECT_EQ(RoundingModeOf(5), 5);
    // Values outside the known modes fall back to 0, which keeps the four decimals.
    EXPECT_EQ(RoundingModeOf(6), 0);
    EXPECT_EQ(RoundingModeOf(-1), 0);
}

TEST_F(PriceCalc, MarginOfAPrice)
{
    // Kind 1 divides the profit by the cost, 20 / 80; kind 2 divides it by the price, 20 / 100. A
    // zero divisor gives 0.
    EXPECT_EQ(MarginPercent(1, C("80"), C("100")), C("25"));
    EXPECT_EQ(MarginPercent(2, C("80"), C("100")), C("20"));
    EXPECT_EQ(MarginPercent(2, C("80"), C("0")), C("0"));
    EXPECT_EQ(MarginPercent(1, C("0"), C("100")), C("0"));
    // (-100 - 80) / 80 is -225 %, turned into 225. By price, -180 / -100 is 180 %, turned into
    // -180.
    EXPECT_EQ(MarginPercent(1, C("80"), C("-100")), C("225")); // sign reversed for a negative price
    EXPECT_EQ(MarginPercent(2, C("80"), C("-100")), C("-180"));
    EXPECT_EQ(MarginPercent(1, C("3"), C("4")), C("33.3333"));
    EXPECT_EQ(MarginPercent(9, C("80"), C("100")), C("0"));
}

TEST_F(PriceCalc, DiscountChains)
{
    // Each discount applies to what the one before left: 100, 90, 81, and not 20 % off at once.
    EXPECT_EQ(ApplyDiscountChain(P({"10", "10"}), C("100")), C("81"));
    EXPECT_EQ(ApplyDiscountChain(P({"10", "10"}), C("0")), C("0"));
    EXPECT_EQ(ApplyDiscountChain({}, C("5")), C("5"));
    // Rounded to four decimals after each step: 3.3333 x 0.97 = 3.233301 -> 3.2333.
    EXPECT_EQ(ApplyDiscountChain(P({"3"}), C("3.3333")), C("3.2333"));
    // 19.99 x 0.9 x 0.95 = 17.09145, rounded to two decimals at the end.
    EXPECT_EQ(ApplyDiscountChainRounded(2, P({"10", "5"}), C("19.99"), C("0")), C("17.09"));
    EXPECT_EQ(ApplyDiscountChainRounded(2, P({"10"}), C("0"), C("1.5")), C("1.5"));
    EXPECT_EQ(ApplyDiscountChainRounded(2, P({"10"}), C("0"), C("0")), C("0"));
    // The addend comes after the discounts and before the rounding: 9 + 0.555 = 9.555, so 9.56.
    EXPECT_EQ(ApplyDiscountChainRounded(2, P({"10"}), C("10"), C("0.555")), C("9.56"));
    EXPECT_EQ(DiscountChainAmount(2, P({"0", "0"}), C("100")), C("0"));
    EXPECT_EQ(DiscountChainAmount(2, P({"10", "10"}), C("100")), C("19"));
    EXPECT_EQ(DiscountChainAmount(2, P({"10", "5"}), C("19.99")), C("2.90"));
    EXPECT_EQ(DiscountChainAmount(2, P({"10"}), C("0")), C("0"));
    // By yield: 2 x 1000 x 30 / 60 = 1000 (the yield a plain factor), less
    // 10 %, plus the addend; a zero base gives 0 whatever the addend.
    EXPECT_EQ(ApplyDiscountChainYield(2, P({"10"}), 60, C("30"), C("10"), C("2"), C("1000")), C("910"));
    EXPECT_EQ(ApplyDiscountChainYield(2, P({"10"}), 60, C("30"), C("10"), C("0"), C("1000")), C("0"));
    // A zero divisor gives 0 and the addend is dropped too.
    EXPECT_EQ(ApplyDiscountChainYield(2, P({"10"}), 0, C("30"), C("10"), C("2"), C("1000")), C("0"));
}

TEST_F(PriceCalc, LineAmountsAndPercentages)
{
    // 3 units at 12.50 with 10 % off.
    EXPECT_EQ(LineAmount(2, P({"10"}), 3, C("12.50"), C("0"), 0, 0), C("33.75"));
    // Price per thousand: 1 / 1000 x 2.5 x 400 units.
    EXPECT_EQ(LineAmount(2, {}, 400, C("2.5"), C("0"), 1, 1000), C("1"));
    EXPECT_EQ(LineAmount(2, P({"10"}), 0, C("12.50"), C("5"), 0, 0), C("0")); // no base, no addend
    EXPECT_EQ(LineAmount(2, {}, 1.5, C("0.333"), C("0.10"), 0, 0), C("0.60"));
    EXPECT_EQ(PercentOfAmount(2, C("200"), C("21"), C("0")), C("42"));
    // Both percentages apply to the same base: 200 x 26.2 % = 52.40.
    EXPECT_EQ(PercentOfAmount(2, C("200"), C("21"), C("5.2")), C("52.40"));
    EXPECT_EQ(PercentOfAmount(2, C("200"), C("0"), C("5.2")), C("10.40"));
    EXPECT_EQ(PercentOfAmount(2, C("0"), C("21"), C("5.2")), C("0"));
    EXPECT_EQ(PercentOfAmount(2, C("10.05"), C("21"), C("0")), C("2.11"));
}

TEST_F(PriceCalc, PricesAndTaxes)
{
    EXPECT_EQ(CalcPriceWithoutTaxes(C("121"), C("21"), C("0"), C("0")), C("100"));
    EXPECT_EQ(CalcPriceWithTaxes(C("100"), C("21"), C("5.2"), C("0")), C("126.2"));
    EXPECT_EQ(CalcPriceWithTaxesAlt(C("100"), C("21"), C("5.2"), C("0")), C("126.2"));
    // The last argument is added before tax: 10.5 x 1.21 = 12.705. Taking taxes off undoes it in
    // reverse: 12.705 / 1.21 - 0.5 = 10.
    EXPECT_EQ(CalcPriceWithTaxes(C("10"), C("21"), C("0"), C("0.5")), C("12.705"));
    EXPECT_EQ(CalcPriceWithTaxesRounded(2, C("10"), C("21"), C("0"), C("0.5")), C("12.71"));
    EXPECT_EQ(CalcPriceWithoutTaxes(C("12.705"), C("21"), C("0"), C("0.5")), C("10"));
    EXPECT_EQ(CalcPriceWithoutTaxes(C("10"), C("21"), C("0"), C("0")), C("8.2645"));
}

TEST_F(PriceCalc, TotalsCreditAndVariation)
{
    // 100 + 21 - 15 - 2 + 3.5 = 107.5.
    EXPECT_EQ(CalcInvoiceTotal(C("100"), C("21"), C("15"), C("2"), C("3.5")), C("107.5"));
    // The six middle amounts add up to 192 and are taken off; the last is added: 1000 - 192 + 30 =
    // 838.
    EXPECT_EQ(CalcAvailableCredit(C("1000"), C("100"), C("50"), C("25"), C("10"), C("5"), C("2"), C("30")), C("838"));
    // With nothing to divide by, growth from zero counts as 100 % and zero to zero as 0.
    EXPECT_EQ(CalcVariationPercent(C("50"), C("0")), C("100"));
    EXPECT_EQ(CalcVariationPercent(C("0"), C("0")), C("0"));
    EXPECT_EQ(CalcVariationPercent(C("150"), C("100")), C("50"));
    EXPECT_EQ(CalcVariationPercent(C("0"), C("100")), C("-100"));
    EXPECT_EQ(CalcVariationPercent(C("2"), C("3")), C("-33.3333"));
    // Equality has a tolerance: a gap of 0.00001 is ignored, one of 0.0001 is not.
    EXPECT_TRUE(AmountsEqual(1.00001L, 1.0L));
    EXPECT_FALSE(AmountsEqual(1.0001L, 1.0L));
    EXPECT_EQ(CalculationKindText(1), QStringLiteral("Sobre Coste"));
    EXPECT_EQ(CostBaseText(3), QStringLiteral("Ultimo Coste"));
}

} // namespace
