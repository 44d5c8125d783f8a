// The payment split of a counter sale without its window: the cash method
// that takes the total, the tiles that move or place the balance, the
// keypad, the limits and what OK accepts.
#include <gtest/gtest.h>

#include "pos/PaymentSplit.h"
#include "tests/support/CurrencyLiteral.h"

namespace talvo::pos {
namespace {

using testsupport::C;

// Builds splits from short lists of payment methods, changes them through typed text, direct
// amounts or tile clicks, and reads back the entries, the open balance and the text Validate
// gives. The state stays in the split object, so the order of calls in a test matters: Load places
// the total first and later amounts are set over it. An empty text from Validate or CheckLimits
// means accepted. The keypad test needs no split and works on a plain text with its caret and
// selection.
constexpr int kCash = 0;
constexpr int kCard = 1;

TFormaPago method(const char *codigo, int tipo, Currency limite = {})
{
    return {.Codigo = QString::fromLatin1(codigo), .Tipo = tipo, .Limite = limite};
}

// Cash first (though listed after the card), then the card.
TPaymentSplit sale(Currency total, Currency cardLimit = {})
{
    TPaymentSplit split;
    split.Load({method("TARJETA", kCard, cardLimit), method("EFECTIVO", kCash)}, total);
    return split;
}

// Positions after Load has sorted by Tipo, not positions in the list given to it; other values in
// kCash and kCard could swap them.
constexpr int kCashEntry = 0;
constexpr int kCardEntry = 1;

TEST(PaymentSplitTest, CashTakesTheTotalAndChangeIsAccepted)
{
    TPaymentSplit split = sale(C("25.50"));
    ASSERT_EQ(split.DefaultIndex(), kCashEntry);
    EXPECT_EQ(split.Entry(kCashEntry).Codigo, QStringLiteral("EFECTIVO"));
    // method() sets no description, so the entry shows its code instead.
    EXPECT_EQ(split.Entry(kCashEntry).Descripcion, QStringLiteral("EFECTIVO"));
    EXPECT_EQ(split.Entry(kCashEntry).Importe, C("25.50"));
    EXPECT_EQ(split.Saldo(), Currency());

    split.SetAmountText(kCashEntry, QStringLiteral("30"));
    // 25.50 less 30 leaves -4.50. A negative balance is change, accepted here because cash alone
    // pays.
    EXPECT_EQ(split.Saldo(), C("-4.50"));
    EXPECT_EQ(PaymentAmountText(split.Saldo()), QStringLiteral("-4,50"));
    EXPECT_EQ(split.Validate(), QString());
}

TEST(PaymentSplitTest, TilesMoveOrPlaceTheBalance)
{
    // The whole payment moves from cash to the card.
    TPaymentSplit split = sale(C("25.50"));
    TPaymentSplit::TTileResult r = split.TileClick(kCardEntry);
    // Cash held the whole 25.50 and nothing was open, so the click empties it before placing. With
    // a balance still open, as in the next case, the other amounts stay.
    EXPECT_TRUE(r.Cleared);
    EXPECT_EQ(r.Placed, kCardEntry);
    EXPECT_EQ(split.Entry(kCashEntry).Importe, Currency());
    EXPECT_EQ(split.Entry(kCardEntry).Importe, C("25.50"));
    EXPECT_EQ(split.Validate(), QString());

    // Cash 10, then the card takes the 15.50 left; a card of 20 is not an
    // exact split.
    split = sale(C("25.50"));
    split.SetAmountText(kCashEntry, QStringLiteral("10"));
    r = split.TileClick(kCardEntry);
    EXPECT_FALSE(r.Cleared);
    EXPECT_EQ(split.Entry(kCardEntry).Importe, C("15.50"));
    EXPECT_EQ(split.Saldo(), Currency());
    EXPECT_EQ(split.Validate(), QString());
    split.SetAmountText(kCardEntry, QStringLiteral("20"));
    EXPECT_EQ(split.Saldo(), C("-4.50"));
    // 10 and 20 make 30 against 25.50; the cash in the split does not turn the excess into change.
    EXPECT_EQ(split.Validate(), QStringLiteral("Importes Incorrectos"));

    // Nothing is left to place, and an empty place takes nothing.
    split = sale(C("25.50"));
    split.SetAmountText(kCashEntry, QStringLiteral("30"));
    r = split.TileClick(kCardEntry);
    // The balance is already 25.50 - 30 = -4.50, so the tile has nothing positive to place and
    // reports -1.
    EXPECT_EQ(r.Placed, -1);
    EXPECT_EQ(split.Entry(kCardEntry).Importe, Currency());
    EXPECT_EQ(split.TileClick(4).Placed, -1);

    // A balance left stops OK.
    split.SetAmountText(kCashEntry, QStringLiteral("20"));
    // 20 of 25.50 leaves 5.50 open, which has a refusal text of its own, apart from the one for
    // wrong amounts.
    EXPECT_EQ(split.Validate(), QStringLiteral("Saldo Incorrecto"));
}

TEST(PaymentSplitTest, AcceptanceByCase)
{
    struct Case {
        const char *name;
        Currency total;
        Currency cash;
        Currency card;
        QString refusal;
    };
    const QString importes = QStringLiteral("Importes Incorrectos");
    // A right sum is not enough: 30 and -4.50 make 25.50, and -20 and 8 make -12, yet both are
    // refused because one amount has the opposite sign to the total.
    const Case cases[] = {
        {"cash tendered beyond the total", C("25.50"), C("30"), {}, {}},
        // A card, cheque or other method is never handed over beyond the
        // total: no change comes out of it.
        {"card alone beyond the total", C("25.50"), {}, C("30"), importes},
        {"card alone for the total", C("25.50"), {}, C("25.50"), {}},
        {"exact split", C("25.50"), C("5"), C("20.50"), {}},
        {"negative amount on a sale", C("25.50"), C("30"), C("-4.50"), importes},
        {"credit note paid back in cash", C("-12"), C("-12"), {}, {}},
        {"credit note with a positive amount", C("-12"), C("-20"), C("8"), importes},
        {"nothing to pay", Currency(), Currency(), {}, {}},
    };
    for (const Case &c : cases) {
        TPaymentSplit split = sale(c.total);
        // Both amounts are set in each round, since Load has already given the total to cash.
        split.SetAmount(kCashEntry, c.cash);
        split.SetAmount(kCardEntry, c.card);
        EXPECT_EQ(split.Validate(), c.refusal) << c.name;
    }
}

TEST(PaymentSplitTest, LimitsWarnOnTheirFieldOnly)
{
    TPaymentSplit split = sale(C("150"), C("100"));
    // Takes back the 150 that Load gave to cash. The card then pays exactly the total, so the
    // limit is the one reason left to refuse.
    split.SetAmount(kCashEntry, Currency());
    split.SetAmountText(kCardEntry, QStringLiteral("150"));
    const QString warning = QStringLiteral("El límite para TARJETA es de 100");
    EXPECT_EQ(split.CheckLimits(kCardEntry), warning);
    EXPECT_EQ(split.CheckLimits(kCashEntry), QString());
    EXPECT_EQ(split.Validate(), warning);

    // A limit of 0 never stops.
    split = sale(C("150"));
    split.SetAmount(kCashEntry, Currency());
    split.SetAmountText(kCardEntry, QStringLiteral("150"));
    EXPECT_EQ(split.CheckLimits(), QString());
}

TEST(PaymentSplitTest, EightMethodsShowTheFirstSixByType)
{
    QList<TFormaPago> methods;
    // The types run 2, 1, 0, 4, 3, 2, 1, 0 for M1 to M8. Sorted, M3 and M8 come first, and equal
    // types keep their list order; M5 and M4, with types 3 and 4, fall outside the six shown.
    for (int i = 0; i < 8; ++i)
        methods << method(QByteArray("M").append(char('1' + i)).constData(), (7 - i) % 5);
    TPaymentSplit split;
    split.Load(methods, C("10"));
    QStringList shown;
    for (int i = 0; i < TPaymentSplit::MaxMethods; ++i)
        shown << split.Entry(i).Codigo + QString::number(split.Entry(i).Tipo);
    EXPECT_EQ(shown, QStringList({"M30", "M80", "M21", "M71", "M12", "M62"}));
    EXPECT_EQ(split.DefaultIndex(), 0);
    EXPECT_EQ(split.Entry(0).Importe, C("10"));

    // Without a cash method nothing takes the total.
    split.Load({method("TARJETA", kCard)}, C("10"));
    EXPECT_EQ(split.DefaultIndex(), -1);
    EXPECT_EQ(split.Saldo(), C("10"));
    EXPECT_FALSE(split.HasMethod(1));
}

TEST(PaymentSplitTest, KeypadKeys)
{
    struct Case {
        const char *key;
        TAmountEdit before;
        QString text;
        int selStart;
        int selLength;
    };
    // "#8" deletes the selection, or else the character before the caret: "12,5" with two
    // characters selected from 1 becomes "15". "00" is typed in like a digit, while "50" and "100"
    // replace the whole text and leave it selected. An unknown or empty key changes nothing.
    const Case cases[] = {
        {"C", {"12,5", 4, 0}, "", 0, 0},
        {"#8", {"12,5", 4, 0}, "12,", 3, 0},
        {"#8", {"12,5", 1, 2}, "15", 1, 0},
        {"#8", {"12", 0, 0}, "12", 0, 0},
        {"00", {"12", 1, 1}, "100", 3, 0},
        {"50", {"12,5", 2, 0}, "50", 0, 2},
        {"100", {"", 0, 0}, "100", 0, 3},
        {"+/-", {"12,5", 4, 0}, "-12,5", 5, 0},
        {"+/-", {"-12,5", 0, 0}, "12,5", 4, 0},
        {"+/-", {"0", 1, 0}, "0", 1, 0},
        {"7", {"12", 2, 0}, "127", 3, 0},
        {",", {"12", 2, 0}, "12,", 3, 0},
        {".", {"12", 2, 0}, "12,", 3, 0},
        {"x", {"12", 2, 0}, "12", 2, 0},
        {"", {"12", 2, 0}, "12", 2, 0},
    };
    for (const Case &c : cases) {
        TAmountEdit edit = c.before;
        ApplyKeypadKey(QString::fromLatin1(c.key), edit, QLatin1Char(','));
        EXPECT_EQ(edit.Text, c.text) << c.key << " on " << c.before.Text.toStdString();
        EXPECT_EQ(edit.SelStart, c.selStart) << c.key;
        EXPECT_EQ(edit.SelLength, c.selLength) << c.key;
    }
    // A typed point becomes the separator passed in, and a null character means the key is
    // refused.
    EXPECT_EQ(AmountFieldKey(QLatin1Char('.'), QLatin1Char(',')), QLatin1Char(','));
    EXPECT_EQ(AmountFieldKey(QLatin1Char('-'), QLatin1Char(',')), QLatin1Char('-'));
    EXPECT_TRUE(AmountFieldKey(QLatin1Char('a'), QLatin1Char(',')).isNull());
}

} // namespace
} // namespace talvo::pos
