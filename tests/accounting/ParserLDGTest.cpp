// The formula language of financial statements: the tokens each formula
// fires, the arithmetic text it builds, its result and where reading
// stopped; the messages of the evaluator's failures.
#include <gtest/gtest.h>

#include <QMap>

#include "accounting/ParserLDG.h"

namespace talvo {
namespace {

// The values the owner gives, by token (the parser attaches no meaning to
// a kind): 430 12.5, 570 -3, 100 10, 200 0, accumulator 24 7; any other 0.
Currency statementTestValue(const QString &token)
{
    // Built once, on the first call. A token missing here falls back to "0", so a number cut
    // short, such as the "43" of "S43A", is worth 0 and appears as "(0)" in the expected text.
    static const QMap<QString, QString> values {
        {"430", "12.5"}, {"570", "-3"}, {"100", "10"}, {"200", "0"}, {"24", "7"}};
    return Currency::parse(values.value(token, QStringLiteral("0")));
}

// One row: the formula and all that can be seen after evaluating it. In accepted rows that aren't
// blank the position is the formula's length plus one: "S430" has 4 characters and ends at 5.
// Blank rows end at 0.
struct ParserCase {
    const char *formula;
    const char *tokens; // "kind:token" fired, joined by " "
    // Rows that fail keep what was built before reading stopped: "S43A" leaves "(0)", "S430)"
    // leaves "(12.5)".
    const char *expression;
    bool evaluated;
    double value;
    int position;
    // The position inside the message counts characters of the arithmetic text, not of the
    // formula. For "S430+" the text "(12.5)+" has 7 characters, hence 8 in the message, while the
    // row's own position is 6.
    const char *message = ""; // what OnToken was told, if anything
};

TEST(ParserLDGTest, TokensTextValueAndPosition)
{
    // Traced row: "D570*H100" fires 5:570, 2:* and 6:100; the values -3 and 10 go into the text in
    // parentheses, "(-3)*(10)", which gives -30. Constants after "#" are written bare, with the
    // comma turned into a point. A division by zero is told through a message of kind 17, yet the
    // row expects true and the value 0.
    const ParserCase cases[] = {
        {"", "", "", true, 0, 0},
        {"   ", "", "", true, 0, 0},
        {"S430", "4:430", "(12.5)", true, 12.5, 5},
        {"+S430", "4:430", "(12.5)", true, 12.5, 5}, // the leading "+" is dropped
        {"s430", "4:430", "(12.5)", true, 12.5, 5}, // letters in any case
        {"430", "4:430", "(12.5)", true, 12.5, 4},
        {"S430 + #1,5", "4:430 0:+ 16:1.5", "(12.5)+1.5", true, 14, 12},
        {"-S430", "1:- 4:430", "-(12.5)", true, -12.5, 6},
        {"D570*H100", "5:570 2:* 6:100", "(-3)*(10)", true, -30, 10},
        {"I430-#,5", "7:430 1:- 16:0.5", "(12.5)-0.5", true, 12, 9},
        {"(+430)", "8:430", "(12.5)", true, 12.5, 7},
        {"(+S430)", "8:430", "(12.5)", true, 12.5, 8},
        {"(+h570)", "10:570", "(-3)", true, -3, 8},
        {"(-I430)", "15:430", "(12.5)", true, 12.5, 8},
        {"( -D570 )", "13:570", "(-3)", true, -3, 10}, // blanks after "(" and before ")"
        {"(- D570)", "18: ", "", false, 0, 3}, // but none after the sign
        {"(S430)", "18:S", "", false, 0, 2},
        {"(+S)", "18:)", "", false, 0, 4},
        {"(+S430", "18:", "", false, 0, 7},
        {"S43A", "4:43 18:A", "(0)", false, 0, 4},
        {"S430)", "4:430 18:)", "(12.5)", false, 0, 5},
        {"S430+", "4:430 0:+", "(12.5)+", false, 0, 6, "17:MathParser Error. Formula: (12.5)+ en posición: 8"},
        {"S430 S100", "4:430 4:100", "(12.5)(10)", false, 0, 10,
            "17:MathParser Error. Formula: (12.5)(10) en posición: 7"},
        {"#-2", "16:-2", "-2", true, -2, 4},
        {"#1-2", "18:1-2", "", false, 0, 4}, // the run does not read as a number
        {"#A", "18:", "", false, 0, 2},
        {"#0,25*S430", "16:0.25 2:* 4:430", "0.25*(12.5)", true, 3.125, 11},
        {"S430*+#2", "4:430 2:* 0:+ 16:2", "(12.5)*+2", true, 25, 9}, // a sign before a value
        {"T25", "18:", "", false, 0, 1},
        {"TI0", "18:", "", false, 0, 3},
        {"TX3", "18:", "", false, 0, 1},
        {"TD", "18:", "", false, 0, 3},
        {"TI1-TD2", "20:1 1:- 19:2", "(0)-(0)", true, 0, 8},
        {"@TD24", "21:24", "(7)", true, 7, 6},
        {"@ti24", "22:24", "(7)", true, 7, 6},
        {"@X1", "18:", "", false, 0, 2},
        {"S", "4:", "(0)", true, 0, 2}, // an empty account
        {"S100/S200", "4:100 3:/ 4:200", "(10)/(0)", true, 0, 10,
            "17:Division por Zero. Formula: (10)/(0) en posición: 9"},
        {"%", "18:%", "", false, 0, 1},
    };
    for (const ParserCase &c : cases) {
        TParserLDG parser;
        QStringList tokens;
        QStringList messages;
        // One event carries both things: an empty message means a token was read, kind 18 for a
        // refused one included; otherwise it is the evaluator's failure. They are kept apart so
        // that a message can't hide among the expected tokens.
        parser.OnToken = [&](TParserLDG *sender, quint8 kind, const QString &message, const QString &token) {
            EXPECT_EQ(sender, &parser);
            if (message.isEmpty())
                tokens << QString::number(kind) + u':' + token;
            else
                messages << QString::number(kind) + u':' + message + token;
        };
        // The handler answers through the reference. For constants and for the operator kinds, up
        // to tkDivide, it leaves the value as it came.
        parser.OnValue = [](TParserLDG *, quint8 kind, Currency &value, const QString &token) {
            EXPECT_EQ(value, Currency()) << "each value starts at 0";
            if (kind != tkConstant && kind > tkDivide)
                value = statementTestValue(token);
        };
        parser.Formula = QString::fromUtf8(c.formula);
        EXPECT_EQ(parser.Evaluate(), c.evaluated) << c.formula;
        EXPECT_EQ(tokens.join(u' '), QString::fromUtf8(c.tokens)) << c.formula;
        EXPECT_EQ(parser.Expression(), QString::fromUtf8(c.expression)) << c.formula;
        EXPECT_NEAR(double(parser.Value()), c.value, 1e-12) << c.formula;
        EXPECT_EQ(parser.Position(), c.position) << c.formula;
        // Rows without a message expect an empty text here, so an unexpected failure message
        // breaks them too.
        EXPECT_EQ(messages.join(u'\n'), QString::fromUtf8(c.message)) << c.formula;
    }
}

// Neither event is set, so "S430/S431" becomes 0 by 0 and still counts as evaluated. Errors of
// form are found at the same positions as with the events: 6 for "S430+", 4 for "S43A".
TEST(ParserLDGTest, WithoutEventsEveryValueIsZero)
{
    // As the structure editor checks a formula: a division by 0 is no error.
    struct Case {
        const char *formula;
        bool evaluated;
        int position;
    };
    const Case cases[] = {{"S430/S431", true, 10}, {"S430+", false, 6}, {"S43A", false, 4}, {"TI1*#2,5", true, 9}};
    for (const Case &c : cases) {
        TParserLDG parser;
        parser.Formula = QString::fromLatin1(c.formula);
        EXPECT_EQ(parser.Evaluate(), c.evaluated) << c.formula;
        EXPECT_EQ(parser.Position(), c.position) << c.formula;
        EXPECT_EQ(parser.Value(), 0) << c.formula;
    }
}

// One parser is used three times, to show that neither the value nor the text of a former run
// survives.
TEST(ParserLDGTest, EachEvaluationStartsAfresh)
{
    TParserLDG parser;
    parser.OnValue = [](TParserLDG *, quint8, Currency &value, const QString &) { value = Currency::fromInt(4); };
    parser.Formula = QStringLiteral("S1*S2");
    ASSERT_TRUE(parser.Evaluate());
    EXPECT_EQ(parser.Value(), 16);
    parser.Formula = QStringLiteral("S1)");
    EXPECT_FALSE(parser.Evaluate());
    // The 16 of the former formula must be gone; the text keeps just what was read before the ")".
    EXPECT_EQ(parser.Value(), 0);
    EXPECT_EQ(parser.Expression(), QStringLiteral("(4)"));
    parser.Formula = QString();
    EXPECT_TRUE(parser.Evaluate());
    EXPECT_EQ(parser.Position(), 0);
    EXPECT_TRUE(parser.Expression().isEmpty());
}

TEST(ParserLDGTest, AmountsAsArithmeticText)
{
    // Plain decimal text: a point, no exponent even for 0.0001, no padding zeros after the
    // decimals, while the zeros of "100" stay.
    const std::pair<const char *, const char *> cases[] = {
        {"12.5", "12.5"}, {"-3", "-3"}, {"0", "0"}, {"0.0001", "0.0001"}, {"-1234567.8", "-1234567.8"}, {"100", "100"}};
    for (const auto &[amount, text] : cases)
        EXPECT_EQ(CurrencyFormulaText(Currency::parse(QLatin1String(amount))), QLatin1String(text)) << amount;
}

} // namespace
} // namespace talvo
