// The formula language of model entries: values, limits, error codes with
// their Spanish texts and positions, and the variables of TModeloParser.
#include <gtest/gtest.h>

#include "accounting/kvParserModelos.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"

namespace talvo {
namespace {

// The amounts of these tests are written with a decimal point, as in "111.5".
Currency parserMoney(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

// Expected values are long double, like the 0.5L of the rows; both sides are narrowed to double
// just for the comparison.
struct ValueCase {
    const char *formula;
    long double value;
};

TEST(ParserModelosTest, ComputesTheLanguage)
{
    // Rows chosen so that a wrong precedence gives another number. "2 ^ 3 ^ 2" is 2 ^ 9 = 512,
    // where grouping from the left would give 64. "10 mod 4 * 2" is 2 * 2 = 4, where "*" first
    // would give 10 mod 8 = 2. "2 * 3 MOD 4" is 2 * 3 = 6, not 6 mod 4 = 2. MOD rounds its
    // operands before dividing, so 2.6 acts as 3. IFPOS and IFNEG pass their argument through when
    // its sign fits and give 0 otherwise.
    const ValueCase cases[] = {
        {"1 + 2 * 3", 7}, {"(1 + 2) * 3", 9}, {"10 - 4 - 3", 3}, // left-associative
        {"24 / 4 / 2", 3}, {"2 ^ 3 ^ 2", 512}, // right-associative
        {"2 ^ -1", 0.5L}, {".5 * 4", 2}, {"5. + 1", 6}, {"1.5E2", 150}, {"1e-2 * 100", 1}, {"-(-2)", 2}, {"-3 + 5", 2},
        {"ROUND(10.5)", 10}, // a half goes to the even neighbour
        {"ROUND(11.5)", 12}, {"ROUND(-2.5)", -2}, {"ROUND(10.6)", 11}, {"TRUNC(-10.7)", -10}, {"TRUNC(10.7)", 10},
        {"ABS(-10.5)", 10.5L}, {"SQR(3)", 9}, {"SQRT(16)", 4}, {"LN(1)", 0}, {"EXP(0)", 1}, {"7 MOD 2.6", 1}, // 7 mod 3
        {"-7 MOD 2", -1}, // the sign of the dividend
        {"10 mod 4 * 2", 4}, // MOD binds tighter than "*"
        {"2 * 3 MOD 4", 6}, {"IFPOS(10)", 10}, {"IFPOS(-10)", 0}, {"IFNEG(-10)", -10}, {"IfNeg(10)", 0},
        {"((((((((((((((2))))))))))))))", 2}, // fourteen levels fit
    };
    TfwScriptedMessages messages;
    for (const ValueCase &c : cases) {
        TfwMathParser parser;
        parser.ParseString = QString::fromLatin1(c.formula);
        EXPECT_TRUE(parser.Evaluate()) << c.formula << ": " << parser.ErrorText.toStdString();
        EXPECT_NEAR(double(parser.ParseValue), double(c.value), 1e-12) << c.formula;
    }
    EXPECT_TRUE(messages.messages.isEmpty());
}

// Positions count from 1. A missing operator or parenthesis is reported where it was expected, a
// bad number at its first character, and an undefined result after the divisor.
struct ErrorCase {
    const char *formula;
    int code;
    int position;
};

// A reported failure has to show in every channel alike: the return value, ErrorCode, OnError,
// Position, ErrorText and one message in the window.
TEST(ParserModelosTest, ReportsErrorsWithTheirPosition)
{
    // Traced positions: in "10,5" the number ends before the comma, so an operator is expected at
    // 3. "5 / 0" has 5 characters and fails once the divisor is read, at 6. In the last row the
    // sixteenth "(" is the one that doesn't fit.
    const ErrorCase cases[] = {
        {"10,5", peOperator, 3}, // the decimal separator is the point only
        {"Saldo", peExpression, 6}, // an unknown name: after the name
        {"2 +", peExpression, 4}, // at the end
        {"(2", peCloseParen, 3}, {"(2,5)", peCloseParen, 3}, {"ABS 2", peOpenParen, 5},
        {"--2", peExpression, 2}, // one minus only
        {"2 * * 3", peExpression, 5}, {"MOD 2", peExpression, 1}, {"2 3", peOperator, 3}, {"2)", peOperator, 2},
        {"2\t+ 1", peOperator, 2}, // only blanks separate tokens
        {"1E", peNumber, 1}, {"1E12345", peNumber, 1}, // at most four exponent digits
        {".", peNumber, 1}, {"5 / 0", peUndefined, 6}, {"5 / (2 - 2)", peUndefined, 12},
        {"5 MOD 0.4", peUndefined, 10}, // the divisor rounds to 0
        {"((((((((((((((((2))))))))))))))))", peStackOverflow, 16}, // sixteen levels
    };
    for (const ErrorCase &c : cases) {
        // Made anew for each row, so that the single message counted below belongs to this
        // formula.
        TfwScriptedMessages messages;
        TfwMathParser parser;
        parser.Ask = WindowAsk();
        // Stays at -1 if OnError isn't called, which fails the comparison with the row's code.
        int reported = -1;
        parser.OnError = [&reported](TfwMathParser *, int code) { reported = code; };
        parser.ParseString = QString::fromLatin1(c.formula);
        EXPECT_FALSE(parser.Evaluate()) << c.formula;
        EXPECT_EQ(parser.ErrorCode, c.code) << c.formula;
        EXPECT_EQ(reported, c.code) << c.formula;
        EXPECT_EQ(parser.Position, c.position) << c.formula;
        EXPECT_EQ(parser.ParseValue, 0) << c.formula;
        // For "5 / 0" this builds "Error indefinido. Posición: 6".
        const QString text
            = TfwMathParser::ErrorMessage(c.code) + QStringLiteral(" Posición: ") + QString::number(c.position);
        EXPECT_EQ(parser.ErrorText, text) << c.formula;
        // Stops here when the count is wrong, because the next lines read the first message.
        ASSERT_EQ(messages.messages.size(), 1) << c.formula;
        EXPECT_EQ(messages.messages.at(0).text, text);
        EXPECT_EQ(messages.messages.at(0).type, mtError);
        EXPECT_TRUE(messages.messages.at(0).beep);
    }
}

// Model entries take no "+" before a value; the statement formulas' text
// asks for it.
TEST(ParserModelosTest, UnaryPlusOnlyWhenAsked)
{
    // The same formula is tried twice on one parser: refused while AcceptUnaryPlus is off,
    // computed once it is on. The second run therefore also shows that a failure doesn't spoil the
    // next evaluation.
    const std::pair<const char *, long double> cases[] = {{"2*+3", 6}, {"+4", 4}, {"-(+2)", -2}};
    for (const auto &[formula, value] : cases) {
        TfwMathParser parser;
        // The first evaluation is meant to fail, so its message is switched off; ErrorCode is set
        // all the same.
        parser.ShowErrors = false;
        parser.ParseString = QString::fromLatin1(formula);
        EXPECT_FALSE(parser.Evaluate()) << formula;
        EXPECT_EQ(parser.ErrorCode, peExpression) << formula;
        parser.AcceptUnaryPlus = true;
        EXPECT_TRUE(parser.Evaluate()) << formula;
        EXPECT_EQ(parser.ParseValue, value) << formula;
    }
}

// The codes are written as plain numbers, so renumbering the constants can't move a text
// unnoticed. The texts are compared letter by letter, accents included.
TEST(ParserModelosTest, TheSpanishTextsOfTheCodes)
{
    EXPECT_EQ(TfwMathParser::ErrorMessage(1), QStringLiteral("Parser stack overflow."));
    EXPECT_EQ(TfwMathParser::ErrorMessage(2), QStringLiteral("Rango de celda invalido."));
    EXPECT_EQ(TfwMathParser::ErrorMessage(3), QStringLiteral("Se esperaba una expresión."));
    EXPECT_EQ(TfwMathParser::ErrorMessage(4), QStringLiteral("Se esperaba un operador."));
    EXPECT_EQ(TfwMathParser::ErrorMessage(5), QStringLiteral("Se esperaba abrir parentesis."));
    EXPECT_EQ(TfwMathParser::ErrorMessage(6), QStringLiteral("Se esperaba cerrar parentesis."));
    EXPECT_EQ(TfwMathParser::ErrorMessage(7), QStringLiteral("Expresion númerica incorrecta."));
    EXPECT_EQ(TfwMathParser::ErrorMessage(8), QStringLiteral("Error indefinido."));
}

// A second kind of failure: Evaluate returns false but ErrorCode stays peNone, with no text, no
// event and no message. A caller that looks at ErrorCode alone would take the 0 in ParseValue for
// a result, so the return value has to be checked.
TEST(ParserModelosTest, ValuesOutsideTheLimitsFailSilently)
{
    // In "10 ^ 5000" the product is ln(10) * 5000, about 11513. In the last row each factor is
    // accepted on its own and the product, 1E8000, is what overflows.
    const char *cases[] = {
        "-2^2", // (-2)^2: the base of a power must be positive
        "0 ^ 2",
        "10 ^ 5000", // |ln(base) * exponent| over the limit
        "EXP(11357)",
        "LN(0)",
        "SQRT(-1)",
        "ROUND(1E10)",
        "TRUNC(-1E10)",
        "SIN(1E19)",
        "COS(-1E19)",
        "1E4000 * 1E4000",
    };
    TfwScriptedMessages messages;
    for (const char *formula : cases) {
        TfwMathParser parser;
        // With a window to ask, the empty message list at the end proves that the parser kept
        // silent, not that it had nobody to tell.
        parser.Ask = WindowAsk();
        bool called = false;
        parser.OnError = [&called](TfwMathParser *, int) { called = true; };
        parser.ParseString = QString::fromLatin1(formula);
        EXPECT_FALSE(parser.Evaluate()) << formula;
        EXPECT_EQ(parser.ErrorCode, peNone) << formula;
        EXPECT_TRUE(parser.ErrorText.isEmpty()) << formula;
        EXPECT_FALSE(called) << formula;
        EXPECT_EQ(parser.ParseValue, 0) << formula;
    }
    EXPECT_TRUE(messages.messages.isEmpty());
}

// The limit from both sides: 80 digits are read, 81 are refused. The "2 + " before the long number
// takes four characters, so the error stands at 5, where the number starts, not where the limit
// was passed.
TEST(ParserModelosTest, NumbersAreAtMostEightyCharacters)
{
    TfwScriptedMessages messages;
    TfwMathParser parser;
    parser.Ask = WindowAsk();
    parser.ShowErrors = false;
    parser.ParseString = QString(80, QLatin1Char('1'));
    EXPECT_TRUE(parser.Evaluate());
    parser.ParseString = QStringLiteral("2 + ") + QString(81, QLatin1Char('1'));
    EXPECT_FALSE(parser.Evaluate());
    EXPECT_EQ(parser.ErrorCode, peNumber);
    EXPECT_EQ(parser.Position, 5);
    EXPECT_TRUE(messages.messages.isEmpty()); // ShowErrors off
}

// A blank formula, empty or spaces, succeeds with the value 0 and no error event. By the result
// alone it can't be told from a formula that is worth 0.
TEST(ParserModelosTest, BlankFormulaIsTrueWithoutEvaluating)
{
    TfwScriptedMessages messages;
    TModeloParser parser;
    int asked = 0;
    parser.OnError = [&asked](TfwMathParser *, int) { ++asked; };
    for (const char *blank : {"", "   "}) {
        parser.ParseString = QString::fromLatin1(blank);
        EXPECT_TRUE(parser.Evaluate());
        EXPECT_EQ(parser.ParseValue, 0);
    }
    EXPECT_EQ(asked, 0);
}

// The sign goes into Signo before evaluating; of the rows below, AstCuadre is the one tried with
// more than one sign.
struct VariableCase {
    const char *formula;
    const char *sign;
    long double value;
};

TEST(ParserModelosTest, ModelVariablesInAnyCase)
{
    // One parser serves all the rows and the amounts are set once, so evaluating a formula must
    // not change them.
    TModeloParser parser;
    parser.AstDebe = parserMoney("100");
    parser.AstHaber = parserMoney("250");
    parser.CtaDebe = parserMoney("80");
    parser.CtaHaber = parserMoney("200");
    // FraTotal is 100 + 21 + 5 - 15 + 0 = 111: base, tax and disbursements, less the retention,
    // plus the financing. The two amounts marked as outside the total are not zero, so adding
    // either would show.
    parser.Factura.Base = parserMoney("100");
    parser.Factura.Cuota = parserMoney("21");
    parser.Factura.Suplidos = parserMoney("5");
    parser.Factura.IRPFImporte = parserMoney("15");
    parser.Factura.FinanciacionImporte = parserMoney("0");
    parser.Factura.PPagoImporte = parserMoney("3"); // not in the total
    parser.Factura.OtrosImpuestos = parserMoney("7"); // not in the total
    parser.Factura.TotalEfectos = parserMoney("111.5");
    // With "D", AstCuadre is credit less debit, 250 - 100 = 150; with "H" or no sign it is the
    // reverse, -150. AstDiferencia and CtaSaldo are debit less credit: 100 - 250 = -150 and 80 -
    // 200 = -120. The last row rounds 21.5 to 22.
    const VariableCase cases[] = {
        {"AstCuadre", "D", 150},
        {"AstCuadre", "H", -150},
        {"astcuadre", "", -150},
        {"AstDebe", "D", 100},
        {"ASTHABER", "D", 250},
        {"AstDiferencia", "D", -150},
        {"CtaDebe", "D", 80},
        {"CtaHaber", "D", 200},
        {"CtaSaldo", "D", -120},
        {"FraTotal", "D", 111},
        {"fratotalbases*0.21", "D", 21},
        {"FRATOTALBASES * 0.21", "D", 21},
        {"FraTotalCuotas", "D", 21},
        {"FraRetencion", "D", 15},
        {"FraSuplidos", "D", 5},
        {"FraFinanciacion", "D", 0},
        {"FraPPago", "D", 3},
        {"FraTotalCartera", "D", 111.5L},
        {"FraOtrosImpuestos", "D", 7},
        {"ROUND(FraTotalBases * 0.215)", "D", 22},
    };
    for (const VariableCase &c : cases) {
        parser.Signo = QString::fromLatin1(c.sign);
        parser.ParseString = QString::fromLatin1(c.formula);
        EXPECT_TRUE(parser.Evaluate()) << c.formula;
        // Factors such as 0.21 have no exact binary form, hence the tolerance.
        EXPECT_NEAR(double(parser.ParseValue), double(c.value), 1e-9) << c.formula << " " << c.sign;
    }

    // Clear empties the sign and the amounts of the entry, the account and the invoice. Were they
    // kept, the sum below would be 111 + 100 - 120 + 111.5 = 202.5.
    parser.Clear();
    EXPECT_TRUE(parser.Signo.isEmpty());
    parser.ParseString = QStringLiteral("FraTotal + AstDebe + CtaSaldo + FraTotalCartera");
    EXPECT_TRUE(parser.Evaluate());
    EXPECT_EQ(parser.ParseValue, 0);
}

TEST(ParserModelosTest, CheckOnlyMakesEveryVariableZero)
{
    TfwScriptedMessages messages;
    TModeloParser parser;
    // An amount other than 0, so that the result 3 below can come only from CheckOnly ignoring it.
    parser.AstDebe = parserMoney("100");
    parser.CheckOnly = true;
    parser.ParseString = QStringLiteral("AstDebe + 3");
    EXPECT_TRUE(parser.Evaluate());
    EXPECT_EQ(parser.ParseValue, 3);
    // The price of checking with zeros: a formula that divides by a variable is refused, whatever
    // amount the variable holds.
    parser.ParseString = QStringLiteral("5 / AstDebe");
    EXPECT_FALSE(parser.Evaluate());
    // The first 17 characters are the text of the code; the position that follows is left out.
    EXPECT_EQ(parser.ErrorText.left(17), QStringLiteral("Error indefinido."));
    parser.ParseString = QStringLiteral("Saldo");
    EXPECT_FALSE(parser.Evaluate()); // unknown names stay unknown
    EXPECT_EQ(parser.ErrorCode, peExpression);
}

// Pins the order, captions and sizes of the groups, since the checks below pick groups and entries
// by index.
TEST(ParserModelosTest, TheNameTablesInTheirOrder)
{
    int count = 0;
    const TfwMathParserVarGroup *groups = MathParserVarGroups(&count);
    // Must hold before the loop, which indexes the two five-element arrays with this count.
    ASSERT_EQ(count, 5);
    const char *captions[] = {
        "Variables Asiento", "Variables Factura", "Variables Cuenta", "Funciones Especiales", "Funciones Matematicas"};
    const int sizes[] = {4, 9, 3, 5, 7};
    for (int i = 0; i < count; ++i) {
        EXPECT_STREQ(groups[i].Caption, captions[i]);
        EXPECT_EQ(groups[i].Count, sizes[i]) << captions[i];
    }
    // The blank at the end is part of the stored text.
    EXPECT_STREQ(groups[0].Vars[1].Description, "Importe Haber acumulado ");
    EXPECT_STREQ(groups[3].Vars[0].Name, "ROUND");
    // Args tells a function from a variable: ROUND takes one argument, a variable none.
    EXPECT_EQ(groups[3].Vars[0].Args, 1);
    EXPECT_EQ(groups[2].Vars[2].Args, 0);
    // Every variable of the tables is known to the model parser.
    TModeloParser parser;
    // Groups 0 to 2 hold the variables, 4 + 9 + 3 = 16 names. The two groups of functions are left
    // out, because a function name without its parenthesis doesn't evaluate.
    for (int i = 0; i < 3; ++i) {
        for (int v = 0; v < groups[i].Count; ++v) {
            parser.ParseString = QString::fromLatin1(groups[i].Vars[v].Name);
            EXPECT_TRUE(parser.Evaluate()) << groups[i].Vars[v].Name;
        }
    }
}

} // namespace
} // namespace talvo

namespace talvo {
namespace {

// The caret goes in as the place to insert and comes back just after the inserted text, before the
// blank that follows it. In the first row 7 becomes 9: one blank and the "+". A blank already
// there is not doubled, as "AstDebe " shows, but one is added even at the start of the text.
TEST(ExpressionEditorTest, InsertionKeepsBlanksAroundTheInsertedText)
{
    const struct {
        const char *text;
        int caret;
        const char *inserted;
        const char *result;
        int newCaret;
    } cases[] = {
        {"AstDebeAstHaber", 7, "+", "AstDebe + AstHaber", 9},
        {"", 0, "AstCuadre", " AstCuadre ", 10},
        {"AstDebe ", 8, "*", "AstDebe * ", 9},
        {"2 * 3", 0, "(", " ( 2 * 3", 2},
        {"FraTotal", 8, "/", "FraTotal / ", 10},
    };
    for (const auto &c : cases) {
        int caret = c.caret;
        EXPECT_EQ(InsertIntoExpression(QString::fromLatin1(c.text), caret, QString::fromLatin1(c.inserted)),
            QString::fromLatin1(c.result))
            << c.text;
        EXPECT_EQ(caret, c.newCaret) << c.text;
    }
    // At most 500 characters after the caret are kept.
    int caret = 1;
    // The sum is "1" and its blank, the "+", its blank, and 500 of the 600 digits: 504 characters.
    EXPECT_EQ(InsertIntoExpression(QStringLiteral("1") + QString(600, u'2'), caret, QStringLiteral("+")).size(),
        2 + 1 + 1 + 500);
}

TEST(ExpressionEditorTest, CheckEvaluatesWithEveryVariableZero)
{
    TfwScriptedMessages messages;
    // Receives the place of the error, so that an editor can put its caret there.
    int caret = -1;
    // The variable counts as 0, so this formula is refused although a real base could make it
    // valid.
    EXPECT_FALSE(CheckExpression(QStringLiteral("5 / FraTotalBases"), caret, WindowAsk()));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages.at(0).text.startsWith(QStringLiteral("Error indefinido. Posición: ")));
    EXPECT_EQ(caret, 17); // the error position (after the divisor) minus one
    EXPECT_TRUE(CheckExpression(QStringLiteral("  "), caret, WindowAsk())); // blank is accepted
    EXPECT_TRUE(CheckExpression(QStringLiteral("FraTotalBases * 0.21"), caret, WindowAsk()));
    // The missing ")" is expected at position 3, which as a caret is 2, the end of the text.
    EXPECT_FALSE(CheckExpression(QStringLiteral("(2"), caret, WindowAsk()));
    EXPECT_EQ(caret, 2);
}

} // namespace
} // namespace talvo
