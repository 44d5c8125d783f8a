// The values of a web order's lines in the program: amounts, prices and
// quantities of a product line, the closing lines and the text lines.
#include <gtest/gtest.h>

#include "ecommerce/YlosWebOrderRules.h"
#include "platform/core/FormatSettings.h"

namespace talvo::ecommerce {
namespace {

// The rules are called directly, without a database or a shop, and their results are compared with
// expected values written as text. money() turns that text into a Currency, so amounts are
// compared as Currency values and not as doubles. The tests share no state except the number
// format, which the last one changes and has to put back.
Currency money(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

TEST(YlosWebOrderRules, ProductLineFigures)
{
    // Expected figures follow from the input: 10 percent off 50 gives 45, and 45 over 2 units is
    // 22.5. With a line discount the amount stays and the price is the one before it, 80 / (1 -
    // 0.20) = 100; at 100 percent that division is impossible and the price stays 80. A negative
    // amount keeps the price positive and moves the sign to both quantities, whatever sign the
    // ordered quantity had.
    const struct {
        const char *name;
        TWebOrderLineInput line;
        const char *importe, *precio, *unidades, *servidas;
        // False only where there is neither a quantity to divide by nor a discount to undo.
        bool setsPrice;
    } cases[] = {
        {"promotion percent", {.DescuentoAplicado = 10, .Subtot = 50, .Canped = 2}, "45", "22.5", "2", "0", true},
        {"negative promotion ignored", {.DescuentoAplicado = -5, .Subtot = 50, .Canped = 2}, "50", "25", "2", "0",
            true},
        {"line discount 20", {.Subtot = 80, .Canped = 1, .Tandescom = 20}, "80", "100", "1", "0", true},
        {"line discount 100", {.Subtot = 80, .Canped = 1, .Tandescom = 100}, "80", "80", "1", "0", true},
        {"negative amount", {.Subtot = -30, .Canped = 3, .Canser = 1}, "-30", "10", "-3", "-1", true},
        {"negative amount and quantity", {.Subtot = -30, .Canped = -3}, "-30", "10", "-3", "0", true},
        {"no quantity", {.Subtot = 12, .Canped = 0}, "12", "7", "0", "0", false},
        {"no quantity, discount", {.Subtot = 12, .Canped = 0, .Tandescom = 30}, "12", "10", "0", "0", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The 7 shows up only in the rows with quantity 0: it stays 7 without a discount and
        // becomes 7 / (1 - 0.30) = 10 with one.
        const TWebOrderLineFigures f = WebOrderLineFigures(c.line, money("7"));
        EXPECT_EQ(f.Importe, money(c.importe));
        EXPECT_EQ(f.SetsPrice, c.setsPrice);
        EXPECT_EQ(f.PrecioVenta, money(c.precio));
        EXPECT_EQ(f.Unidades, money(c.unidades));
        EXPECT_EQ(f.Servidas, money(c.servidas));
        EXPECT_EQ(f.DtoLinea1, Currency::fromDouble(c.line.Tandescom));
    }
}

TEST(YlosWebOrderRules, ClosingLinesVatAndTexts)
{
    // Freight and surcharge count 1 for a charge; the exact promotion -1.
    EXPECT_EQ(WebOrderClosingLine(money("5.5"), 1).PrecioVenta, money("5.5"));
    EXPECT_EQ(WebOrderClosingLine(money("5.5"), 1).Quantity, 1);
    // The price never carries the sign; a negative amount flips the quantity passed in instead. So
    // -3 with -1 gives 1, while 0 does not count as negative and leaves -1 as it is.
    EXPECT_EQ(WebOrderClosingLine(money("-5.5"), 1).Quantity, -1);
    EXPECT_EQ(WebOrderClosingLine(money("-5.5"), 1).PrecioVenta, money("5.5"));
    EXPECT_EQ(WebOrderClosingLine(money("0"), -1).Quantity, -1);
    EXPECT_EQ(WebOrderClosingLine(money("-3"), -1).Quantity, 1);

    // Lower case and whole words are accepted too, and E or an empty text gives 0 rather than one
    // of the three rates.
    EXPECT_EQ(VatPercentForLetter(QStringLiteral("n"), 4, 10, 21), 21);
    EXPECT_EQ(VatPercentForLetter(QStringLiteral("Reducido"), 4, 10, 21), 10);
    EXPECT_EQ(VatPercentForLetter(QStringLiteral("S"), 4, 10, 21), 4);
    EXPECT_EQ(VatPercentForLetter(QStringLiteral("E"), 4, 10, 21), 0);
    EXPECT_EQ(VatPercentForLetter(QString(), 4, 10, 21), 0);

    // Texts that are blank or hold nothing but separators are dropped, yet separators after a real
    // value stay. The rest keep the order of the arguments.
    EXPECT_EQ(WebOrderLineTexts(
                  QStringLiteral("Regalo"), QStringLiteral(" "), QStringLiteral(";;;"), QStringLiteral("Talla: M")),
        (QStringList {QStringLiteral("Regalo"), QStringLiteral("Talla: M")}));
    EXPECT_EQ(WebOrderLineTexts(QString(), QStringLiteral("S-1"), QStringLiteral("Rojo;;;"), QString()),
        (QStringList {QStringLiteral("S-1"), QStringLiteral("Rojo;;;")}));
}

TEST(YlosWebOrderRules, PromotionTextInTheUsersNumberFormat)
{
    const FormatSettings previous = formatSettings();
    FormatSettings spanish = previous;
    spanish.decimalSeparator = u',';
    setFormatSettings(spanish);
    // The two blanks before the number and the one at the end belong to the expected text.
    EXPECT_EQ(PromotionPercentText(10), QStringLiteral("Aplicado el  10% por código de promoción "));
    EXPECT_EQ(PromotionPercentText(7.5), QStringLiteral("Aplicado el  7,5% por código de promoción "));
    // EXPECT checks carry on after a mismatch, so this line is still reached. An ASSERT above it
    // would leave the Spanish format set for later tests.
    setFormatSettings(previous);
    EXPECT_EQ(ExactPromotionText(), QStringLiteral("Descuento por código de promoción"));
}

} // namespace
} // namespace talvo::ecommerce
