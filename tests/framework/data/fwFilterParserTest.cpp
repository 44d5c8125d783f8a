/*
 * Fixes the exact SQL text that the filter parser writes for what a user types, and the code and
 * message it gives when it refuses. The parser tests share a fixture with a fresh parser and a
 * guard that puts the program-wide format settings back; their tables place each input beside its
 * condition. Another group replaces the quoted literals in the result and checks that nothing
 * typed is left outside them. The period tests work out named periods for a day they pass in, and
 * the last ones turn periods and ranges into text or SQL and read ranges back.
 */
#include <random>

#include <QRegularExpression>

#include <gtest/gtest.h>

#include "framework/data/fwFilterParser.h"
#include "tests/framework/data/fwTestStreams.h"
#include "platform/core/FormatSettings.h"

using namespace talvo;
using ft = talvo::FilterFieldType;

namespace {

// Field name used by the fixture. It goes into the conditions without brackets because the
// fixture's parser takes names as they are.
const QString F = QStringLiteral("Clientes.Nombre");

// Builds a date literal as the parser writes it. The caller supplies the time too, because a day
// starts at 00:00:00:00 and a period ends at 23:59:59.99.
QString lit(const char *dateTime)
{
    return QStringLiteral("CONVERT(DATETIME, '%1', 102)").arg(QString::fromLatin1(dateTime));
}

// Restores the program-wide number and date settings after a test changes them.
class SettingsGuard {
public:
    SettingsGuard()
        : m_saved(talvo::formatSettings())
    {
    }
    // Runs also when an ASSERT leaves the test early, so changed settings do not reach the next
    // test.
    ~SettingsGuard() { talvo::setFormatSettings(m_saved); }

private:
    // A copy, so later calls to setFormatSettings do not alter what will be restored.
    talvo::FormatSettings m_saved;
};

// An input with its options and the condition it must give. expected is a QString because the date
// cases are put together with lit.
struct ParseCase {
    const char *text;
    ft type;
    const char *enumText;
    bool matchWords;
    QString expected;
};

// GoogleTest builds a new fixture for each test, so the parser carries state from one case to the
// next but not from one test to another.
class FieldFilterParser : public ::testing::Test {
protected:
    FieldFilterParser() { m_parser.SetUseFieldNameAsIs(true); }
    // Parses for the field F; the condition and the error are then read from m_parser and describe
    // the latest call.
    bool parse(const QString &text, ft type, const QString &enumText = QString(), bool matchWords = false)
    {
        return m_parser.Parse(text, F, type, enumText, matchWords);
    }
    TfwFieldFilterParser m_parser;
    // Only prepared here. A test that depends on separators or date order installs it with
    // setFormatSettings.
    talvo::FormatSettings m_spanish = talvo::FormatSettings::spanish();
    // Built before the test body runs, so it saves the settings as they were before the test
    // touched them.
    SettingsGuard m_guard;
};

TEST_F(FieldFilterParser, ConditionsOfTheEdgeCaseTable)
{
    talvo::setFormatSettings(m_spanish);
    // A month's last day, which makes "Ultimos 3 meses" start on 1 March: the months are stepped
    // back to 29 February and one day is added.
    m_parser.SetToday(QDate(2024, 5, 31));
    // The asterisk becomes a percent sign and the LIKE pattern gets another at its end, so "A*"
    // gives 'A%%', which matches the same as 'A%'. With word matching "A B" gives 'A% %B%', but
    // comparisons and ranges keep the plain value, as ">Lopez" and "A..M" show. A trailing & or |
    // is dropped. The text ".." is accepted and gives an empty condition, so callers must expect
    // success without SQL.
    const ParseCase cases[] = {
        {"A*", ft::String, "", false, "Clientes.Nombre LIKE 'A%%'"},
        {"<>A*", ft::String, "", false, "NOT Clientes.Nombre LIKE 'A%%'"},
        {"B|<>A*", ft::String, "", false, "Clientes.Nombre = 'B' OR  NOT Clientes.Nombre LIKE 'A%%'"},
        {"10..20", ft::Integer, "", false, "Clientes.Nombre >= 10 AND Clientes.Nombre <= 20"},
        {"..20", ft::Integer, "", false, "Clientes.Nombre <= 20"},
        {"10..", ft::Integer, "", false, "Clientes.Nombre >= 10"},
        {"..", ft::Integer, "", false, ""},
        {"1|3&<>4", ft::Integer, "", false, "Clientes.Nombre = 1 OR Clientes.Nombre = 3 AND Clientes.Nombre <> 4"},
        {"..5|7", ft::Integer, "", false, "Clientes.Nombre <= 5 OR Clientes.Nombre = 7"},
        {">=007", ft::SmallInt, "", false, "Clientes.Nombre >= 7"},
        {"<5", ft::LargeInt, "", false, "Clientes.Nombre < 5"},
        {"NULO", ft::String, "", false, "Clientes.Nombre is NULL  OR Clientes.Nombre = ''"},
        {"null", ft::String, "", false, "Clientes.Nombre is NULL  OR Clientes.Nombre = ''"},
        {"''", ft::String, "", false, "Clientes.Nombre is NULL  OR Clientes.Nombre = ''"},
        {"<>NULO", ft::String, "", false, "Clientes.Nombre is not NULL  AND Clientes.Nombre <> ''"},
        {"NULO", ft::Memo, "", false, "Clientes.Nombre is NULL"},
        {"NULO", ft::Integer, "", false, "Clientes.Nombre is NULL"},
        {">NULO", ft::Float, "", false, "Clientes.Nombre is not NULL"},
        {"si", ft::Integer, "|No|Si", false, "Clientes.Nombre = 1"},
        {"No|SI", ft::Boolean, "|No|Si", false, "Clientes.Nombre = 0 OR Clientes.Nombre = 1"},
        {"1", ft::Boolean, "", false, "Clientes.Nombre = 1"},
        {"3,5", ft::Float, "", false, "Clientes.Nombre = 3.5"},
        {"-1,25..1000", ft::Currency, "", false, "Clientes.Nombre >= -1.25 AND Clientes.Nombre <= 1000"},
        {"01-02-2024", ft::Date, "", false, "Clientes.Nombre = " + lit("2024-02-01 00:00:00:00")},
        {"1/2/2024..29.2.2024", ft::DateTime, "", false,
            "Clientes.Nombre >= " + lit("2024-02-01 00:00:00:00")
                + " AND Clientes.Nombre <= " + lit("2024-02-29 00:00:00:00")},
        {"Hoy", ft::DateTime, "", false,
            "Clientes.Nombre BETWEEN " + lit("2024-05-31 00:00:00:00") + " AND " + lit("2024-05-31 23:59:59.99")},
        {"<>hoy", ft::Date, "", false,
            "Clientes.Nombre BETWEEN " + lit("2024-05-31 00:00:00:00") + " AND " + lit("2024-05-31 23:59:59.99")},
        {"Ultimos 3 meses", ft::Date, "", false,
            "Clientes.Nombre BETWEEN " + lit("2024-03-01 00:00:00:00") + " AND " + lit("2024-05-31 23:59:59.99")},
        {"Hasta hoy", ft::Date, "", false, "Clientes.Nombre <= " + lit("2024-05-31 23:59:59.99")},
        {"DESDE MAñANA", ft::Date, "", false, "Clientes.Nombre >= " + lit("2024-06-01 00:00:00:00")},
        {"A&", ft::String, "", false, "Clientes.Nombre = 'A'"},
        {"A|", ft::String, "", false, "Clientes.Nombre = 'A'"},
        {"A B", ft::String, "", true, "Clientes.Nombre LIKE 'A% %B%'"},
        {"A B", ft::String, "", false, "Clientes.Nombre = 'A B'"},
        {"<>Lopez", ft::String, "", true, "NOT Clientes.Nombre LIKE 'Lopez%'"},
        {">Lopez", ft::String, "", true, "Clientes.Nombre > 'Lopez'"},
        {"A..M", ft::String, "", true, "Clientes.Nombre >= 'A' AND Clientes.Nombre <= 'M'"},
        {"Peña*", ft::String, "", false, "Clientes.Nombre LIKE 'Peña%%'"},
        {"*a b*", ft::Memo, "", false, "Clientes.Nombre LIKE '%a% %b%%'"},
        {"Çà’ñ", ft::String, "", false, "Clientes.Nombre = 'Çà’ñ'"},
    };
    // The one parser goes through the whole table, so each case also shows that nothing is left
    // over from the one before.
    for (const ParseCase &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_TRUE(parse(text, c.type, QString::fromLatin1(c.enumText), c.matchWords))
            << text << ": " << m_parser.ErrorText();
        EXPECT_EQ(m_parser.SQLText(), c.expected) << text;
        EXPECT_EQ(m_parser.ErrorCode(), 0) << text;
        EXPECT_EQ(m_parser.ErrorText(), QString()) << text;
    }
}

TEST_F(FieldFilterParser, FieldNameIsBracketedUnlessUsedAsIs)
{
    // A parser with default options, unlike the fixture's: a plain name with a blank in it gets
    // brackets.
    TfwFieldFilterParser parser;
    ASSERT_TRUE(parser.Parse(QStringLiteral("5"), QStringLiteral("Fecha Alta"), ft::Integer));
    EXPECT_EQ(parser.SQLText(), QStringLiteral("[Fecha Alta] = 5"));
    // A name that already has brackets is used unchanged and not bracketed a second time.
    TfwFilterField field {QStringLiteral("[Clientes].[Fecha Alta]"), ft::Integer, QString(), false};
    ASSERT_TRUE(parser.Parse(QStringLiteral("5"), field));
    EXPECT_EQ(parser.SQLText(), QStringLiteral("[Clientes].[Fecha Alta] = 5"));
    EXPECT_FALSE(parser.UseFieldNameAsIs());
}

TEST_F(FieldFilterParser, ContainsFieldsMatchThePlainTextAnywhere)
{
    // A plain text is searched for anywhere in the field, blanks included. An asterisk typed by
    // the user brings back the ordinary pattern, and ">" stays a comparison with the bare value.
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"aceite", "T.Descripcion LIKE '%aceite%'"},
        {"de aceite", "T.Descripcion LIKE '%de aceite%'"},
        {"filtro*", "T.Descripcion LIKE 'filtro%%'"}, // as any other text field
        {"<>aceite", "NOT T.Descripcion LIKE '%aceite%'"},
        {">aceite", "T.Descripcion > 'aceite'"},
        {"o'brien", "T.Descripcion LIKE '%o''brien%'"},
    };
    TfwFieldFilterParser parser;
    // The last member switches on the search for the text anywhere. The dotted name gets no
    // brackets although this parser was not told to use names as they are.
    TfwFilterField field {QStringLiteral("T.Descripcion"), ft::String, QString(), false, true};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(parser.Parse(QString::fromUtf8(c.text), field)) << parser.ErrorText();
        EXPECT_EQ(parser.SQLText(), QString::fromUtf8(c.expected));
    }
}

// A text that must be refused, with the error code and the full message shown for it.
struct FailCase {
    const char *text;
    ft type;
    int code;
    QString message;
};

TEST_F(FieldFilterParser, RefusedTextsGiveCodeAndMessage)
{
    talvo::setFormatSettings(m_spanish);
    // Code 4 covers wrong characters and values, 6 an expression that was expected but not found,
    // 1 a malformed interval and 7 an unsupported field type. The same semicolon is reported
    // differently by position: in "a;b" it belongs to the value, which is then no integer, while
    // in "A|;B" it begins a token and is refused as a character. The byte escapes followed by "a"
    // are split into two strings because C++ would read that a as another hex digit.
    const FailCase cases[] = {
        {"*", ft::String, 4, "Comodínes (*) colocados incorrectamente"},
        {">A*", ft::String, 4, "Comodínes (*) colocados incorrectamente"},
        {"A*..B", ft::String, 4, "Comodínes (*) colocados incorrectamente"},
        {"x", ft::Integer, 4, "[x] Valor Incorrecto"},
        {"3000000000", ft::Integer, 4, "[3000000000] Valor Incorrecto"},
        {"1,5", ft::Integer, 4, "[1,5] Valor Incorrecto"},
        {",5", ft::Integer, 4, "Caracter inválido en expresión de filtro: ','"},
        {"3.5", ft::Float, 4, "[3.5] Valor Incorrecto"},
        {"abc", ft::Currency, 4, "[abc] Valor Incorrecto"},
        {"inf", ft::Float, 4, "[inf] Valor Incorrecto"},
        {"Xyz", ft::Date, 4, "[Xyz] Periodo Incorrecto"},
        {"Hoy ", ft::Date, 4, "[Hoy ] Periodo Incorrecto"},
        {"31-02-2024", ft::Date, 4, "[31-02-2024] Fecha Incorrecta"},
        {"=B", ft::String, 4, "Caracter inválido en expresión de filtro: '='"},
        {"A|;B", ft::String, 4, "Caracter inválido en expresión de filtro: ';'"},
        {"<!A", ft::String, 4, "Caracter inválido en expresión de filtro: '!'"},
        {"A..[B]", ft::String, 4, "Caracter inválido en expresión de filtro: '['"},
        {"a;b", ft::Integer, 4, "[a;b] Valor Incorrecto"},
        {".5", ft::Float, 4, "Caracter inválido en expresión de filtro: '.'"},
        {"<>A..B", ft::String, 4, "Caracter Invalido en Filtro"},
        {"10..20..30", ft::Integer, 1, "El intervalo no es correcto"},
        {"", ft::String, 6, "Se esperaba una expresión pero se encontró nada"},
        {"1|<", ft::Integer, 6, "Se esperaba una expresión pero se encontró nada"},
        {"<<", ft::Integer, 6, "Se esperaba una expresión pero se encontró \"<\""},
        {"\xe2\x82\xac"
         "a",
            ft::String, 4, "Caracter inválido en expresión de filtro: '\xe2\x82\xac'"},
        {"\xc3\xbf", ft::String, 4, "Caracter inválido en expresión de filtro: '\xc3\xbf'"},
        {"\xf0\x9f\x98\x80"
         "a",
            ft::String, 4, "Caracter inválido en expresión de filtro: '\xf0\x9f\x98\x80'"},
        {"A", ft::Time, 7, "Filter Field type not supported"},
        {"A", ft {0}, 7, "Filter Field type not supported"},
        {"A", ft {24}, 7, "Filter Field type not supported"},
    };
    for (const FailCase &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_FALSE(parse(text, c.type)) << text;
        EXPECT_EQ(m_parser.ErrorCode(), c.code) << text;
        EXPECT_EQ(m_parser.ErrorText(), c.message) << text;
        // These refusals leave no condition behind. The next test shows one that does.
        EXPECT_EQ(m_parser.SQLText(), QString()) << text;
    }
}

TEST_F(FieldFilterParser, LeftOverTokenKeepsTheConditionReadSoFar)
{
    // A is a complete expression, and the "<" after it cannot continue it. The call fails but the
    // condition read so far stays in SQLText, so callers must go by the return value and not by
    // whether SQLText is empty.
    EXPECT_FALSE(parse(QStringLiteral("A<B"), ft::String));
    EXPECT_EQ(m_parser.ErrorCode(), 1);
    EXPECT_EQ(m_parser.ErrorText(), QStringLiteral("Expresiones de filtro incorrectamente terminadas"));
    EXPECT_EQ(m_parser.SQLText(), QStringLiteral("Clientes.Nombre = 'A'"));
    // The parser is reusable after a failure.
    EXPECT_TRUE(parse(QStringLiteral("B"), ft::String));
    EXPECT_EQ(m_parser.SQLText(), QStringLiteral("Clientes.Nombre = 'B'"));
    EXPECT_EQ(m_parser.ErrorCode(), 0);
}

TEST_F(FieldFilterParser, DecimalSeparatorFollowsTheProgramSettings)
{
    // Both separators are swapped together; otherwise the point would serve as decimal and
    // thousand separator at once.
    talvo::FormatSettings point = m_spanish;
    point.decimalSeparator = u'.';
    point.thousandSeparator = u',';
    talvo::setFormatSettings(point);
    // The parser was built before the settings changed and still follows them, so it must not keep
    // separators from its construction. The SQL has a decimal point under either setting.
    ASSERT_TRUE(parse(QStringLiteral("3.5"), ft::BCD));
    EXPECT_EQ(m_parser.SQLText(), QStringLiteral("Clientes.Nombre = 3.5"));
    EXPECT_FALSE(parse(QStringLiteral("3,5"), ft::BCD));
    EXPECT_EQ(m_parser.ErrorText(), QStringLiteral("[3,5] Valor Incorrecto"));
}

// Whatever the user types, the condition is the fixed skeleton of the parser
// with the user's text only inside quoted literals.
TEST_F(FieldFilterParser, UserTextNeverLeavesItsLiteral)
{
    const char *hostile[] = {"O'Brien", "'", "'''", "' OR 1", "x' OR 'a'='a", "'; DROP TABLE Clientes; --", "a--b",
        "--", "/*x*/", "/* a", "[a]", "a]", "100%", "a_b", "%_%", "'--", "' /*", "Robert'); DROP", "\\'", "O'Brien*",
        "a'b c'd", "\xe2\x80\x99 OR 1"};
    // Matches a whole SQL literal, counting a doubled quote as part of it: 'O''Brien' is one match
    // and not two.
    const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
    // L stands for a literal already replaced. The first form is a chain of comparisons joined by
    // OR or AND, each with an optional NOT; the second is the condition for empty values, whose ''
    // has become L too.
    const QRegularExpression skeleton(QStringLiteral(
        "^( ?(NOT )?Clientes\\.Nombre (=|LIKE|<>|>=|<=|>|<) L( (OR|AND) )?)+$|^Clientes\\.Nombre is NULL  OR "
        "Clientes\\.Nombre = L$"));
    for (const char *h : hostile) {
        const QString text = QString::fromUtf8(h);
        for (bool words : {false, true}) {
            // The prefixes lead to different operators, and with word matching also to a choice
            // between LIKE and a plain comparison.
            for (const QString &prefix : {QString(), QStringLiteral("<>"), QStringLiteral(">")}) {
                const QString typed = prefix + text;
                // A refused text must leave no condition and must explain itself.
                if (!parse(typed, ft::String, QString(), words)) {
                    EXPECT_EQ(m_parser.SQLText(), QString()) << typed;
                    EXPECT_NE(m_parser.ErrorText(), QString()) << typed;
                    continue;
                }
                QString rest = m_parser.SQLText();
                // For O'Brien the condition ends in 'O''Brien' and is reduced to "Clientes.Nombre
                // = L".
                rest.replace(literal, QStringLiteral("L"));
                EXPECT_TRUE(skeleton.match(rest).hasMatch()) << typed << " -> " << m_parser.SQLText();
                // A quote that survives the replacement would belong to a literal that was opened
                // or closed by the user's text.
                EXPECT_FALSE(rest.contains(QLatin1Char('\''))) << typed;
            }
        }
    }
    ASSERT_TRUE(parse(QStringLiteral("O'Brien"), ft::String));
    EXPECT_EQ(m_parser.SQLText(), QStringLiteral("Clientes.Nombre = 'O''Brien'"));
    // Each of the three quotes is doubled and two enclose the value, which makes eight. Two quotes
    // alone would mean an empty value instead.
    ASSERT_TRUE(parse(QStringLiteral("'''"), ft::String));
    EXPECT_EQ(m_parser.SQLText(), QStringLiteral("Clientes.Nombre = ''''''''"));
    // Refused only where a token begins; inside a word they are part of the value.
    for (const char *refused :
        {";b", "[a]", "\\b", "=b", "\"b", "+b", ",b", ":b", "\nb", "\tb", "`b", "a|;b", "a&=b", ">!b", "a..;b"}) {
        EXPECT_FALSE(parse(QString::fromLatin1(refused), ft::String)) << refused;
        EXPECT_EQ(m_parser.ErrorCode(), 4) << refused;
    }
}

TEST_F(FieldFilterParser, CharactersInsideAWordBelongToTheValue)
{
    // Inside a word these characters lose their special meaning, but the real operators still
    // divide the text: "a=b|c!d" is split at the bar, and "a/--x..z]" at the two points.
    const ParseCase cases[] = {
        {"a;b", ft::String, "", false, "Clientes.Nombre = 'a;b'"},
        {"X' OR 1=1 --", ft::String, "", false, "Clientes.Nombre = 'X'' OR 1=1 --'"},
        {"a[b]", ft::String, "", false, "Clientes.Nombre = 'a[b]'"},
        {"a=b|c!d", ft::String, "", false, "Clientes.Nombre = 'a=b' OR Clientes.Nombre = 'c!d'"},
        {"a\"b;--", ft::Memo, "", false, "Clientes.Nombre = 'a\"b;--'"},
        {"a,b*", ft::String, "", false, "Clientes.Nombre LIKE 'a,b%%'"},
        {"a;b c", ft::String, "", true, "Clientes.Nombre LIKE 'a;b% %c%'"},
        {"<>a'; DROP", ft::String, "", false, "Clientes.Nombre <> 'a''; DROP'"},
        {"a/--x..z]", ft::String, "", false, "Clientes.Nombre >= 'a/--x' AND Clientes.Nombre <= 'z]'"},
    };
    for (const ParseCase &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_TRUE(parse(text, c.type, QString::fromLatin1(c.enumText), c.matchWords))
            << text << ": " << m_parser.ErrorText();
        EXPECT_EQ(m_parser.SQLText(), c.expected) << text;
    }
}

TEST_F(FieldFilterParser, RandomTextsStayInsideTheirLiterals)
{
    // Quotes, wildcards, comment marks, brackets and filter operators, with a few letters so that
    // words can form around them.
    const QString alphabet = QStringLiteral("ab '*-/%_#$()@.|&<>;=[]\"\\,:ñ");
    const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
    // The seed is constant and the engine's sequence is laid down by the C++ standard, so a
    // failing text turns up again on the next run.
    std::mt19937 rng(20261217);
    for (int i = 0; i < 3000; ++i) {
        QString text;
        // Lengths run from 1 to 12.
        const int len = 1 + static_cast<int>(rng() % 12);
        for (int k = 0; k < len; ++k)
            text += alphabet[static_cast<qsizetype>(rng() % alphabet.size())];
        // Odd rounds use word matching and even ones do not. Refused texts are passed over, since
        // they have no condition to examine.
        if (!parse(text, ft::String, QString(), (i & 1) != 0))
            continue;
        QString rest = m_parser.SQLText();
        rest.replace(literal, QStringLiteral("L"));
        // Outside the literals only the parser's own words and operators remain.
        static const QRegularExpression own(
            QStringLiteral("^(Clientes\\.Nombre|L|NOT|LIKE|OR|AND|is|NULL|not|=|<>|>=|<=|>|<| )*$"));
        // The letters in the alphabet cannot spell any of the parser's words, so a typed fragment
        // outside a literal breaks the match.
        EXPECT_TRUE(own.match(rest).hasMatch()) << text << " -> " << m_parser.SQLText();
    }
}

// --- named periods -----------------------------------------------------------------

struct PeriodCase {
    const char *name;
    const char *from; // "" = open end
    const char *to;
};

// Looks up each period by name and compares both ends as ISO text. An invalid date prints as an
// empty string, which is how the tables write an open end.
void expectPeriods(const QDate &today, std::initializer_list<PeriodCase> cases)
{
    for (const PeriodCase &c : cases) {
        const int index = PeriodIndex(QString::fromUtf8(c.name));
        // On failure this leaves the helper and skips the rest of its table, but the calling test
        // goes on.
        ASSERT_GE(index, 0) << c.name;
        // Both dates start out valid, so an open end passes only if PeriodToDateRange clears it;
        // an untouched date would print as 0001-01-01.
        QDate from(1, 1, 1);
        QDate to(1, 1, 1);
        PeriodToDateRange(index, from, to, today);
        EXPECT_EQ(from.toString(Qt::ISODate), QString::fromLatin1(c.from)) << c.name << " on " << today;
        EXPECT_EQ(to.toString(Qt::ISODate), QString::fromLatin1(c.to)) << c.name << " on " << today;
    }
}

// "Ultimos" periods include today: 30 days back from 29 February begin on 31 January. For months
// the date is stepped back and one day added, so 3 months lead to 29 November and begin on the
// 30th, and 12 months lead to 28 February 2023 and begin on 1 March. "Semana año pasado" moves
// both ends of the current week back a year by date, so it need not begin on a Monday. Months and
// quarters given by name belong to the year of the day passed in.
TEST(NamedPeriods, EveryPeriodOnALeapDay)
{
    // Thursday, 29 February 2024.
    expectPeriods(QDate(2024, 2, 29),
        {{"Hoy", "2024-02-29", "2024-02-29"}, {"Ayer", "2024-02-28", "2024-02-28"},
            {"Mañana", "2024-03-01", "2024-03-01"}, {"Dia año pasado", "2023-02-28", "2023-02-28"},
            {"Semana actual", "2024-02-26", "2024-03-03"}, {"Hace 7 dias", "2024-02-22", "2024-02-22"},
            {"Semana pasada", "2024-02-19", "2024-02-25"}, {"Semana año pasado", "2023-02-26", "2023-03-03"},
            {"Mes actual", "2024-02-01", "2024-02-29"}, {"Mes actual hasta hoy", "2024-02-01", "2024-02-29"},
            {"Mes pasado", "2024-01-01", "2024-01-31"}, {"Mes año pasado", "2023-02-01", "2023-02-28"},
            {"Trimestre actual", "2024-01-01", "2024-03-31"}, {"Trimestre pasado", "2023-10-01", "2023-12-31"},
            {"Trimestre año pasado", "2023-01-01", "2023-03-31"}, {"Año actual", "2024-01-01", "2024-12-31"},
            {"Año actual hasta hoy", "2024-01-01", "2024-02-29"}, {"Año pasado hasta hoy", "2023-01-01", "2024-02-29"},
            {"Año pasado", "2023-01-01", "2023-12-31"}, {"Ultimos 7 dias", "2024-02-23", "2024-02-29"},
            {"Ultimos 15 dias", "2024-02-15", "2024-02-29"}, {"Ultimos 30 dias", "2024-01-31", "2024-02-29"},
            {"Ultimos 3 meses", "2023-11-30", "2024-02-29"}, {"Ultimos 6 meses", "2023-08-30", "2024-02-29"},
            {"Ultimos 12 meses", "2023-03-01", "2024-02-29"}, {"Hasta hoy", "", "2024-02-29"},
            {"Hasta semana pasada", "", "2024-02-25"}, {"Desde mañana", "2024-03-01", ""},
            {"Enero", "2024-01-01", "2024-01-31"}, {"Febrero", "2024-02-01", "2024-02-29"},
            {"Marzo", "2024-03-01", "2024-03-31"}, {"Abril", "2024-04-01", "2024-04-30"},
            {"Mayo", "2024-05-01", "2024-05-31"}, {"Junio", "2024-06-01", "2024-06-30"},
            {"Julio", "2024-07-01", "2024-07-31"}, {"Agosto", "2024-08-01", "2024-08-31"},
            {"Septiembre", "2024-09-01", "2024-09-30"}, {"Octubre", "2024-10-01", "2024-10-31"},
            {"Noviembre", "2024-11-01", "2024-11-30"}, {"Diciembre", "2024-12-01", "2024-12-31"},
            {"Trimestre 1", "2024-01-01", "2024-03-31"}, {"Trimestre 2", "2024-04-01", "2024-06-30"},
            {"Trimestre 3", "2024-07-01", "2024-09-30"}, {"Trimestre 4", "2024-10-01", "2024-12-31"}});
}

// Weeks run from Monday to Sunday. A Monday therefore begins its own week, and a Sunday still
// belongs to the week that began six days earlier.
TEST(NamedPeriods, YearAndWeekBoundaries)
{
    // Monday, 6 January 2025: last week, month and quarter lie in the previous year.
    expectPeriods(QDate(2025, 1, 6),
        {{"Semana actual", "2025-01-06", "2025-01-12"}, {"Semana pasada", "2024-12-30", "2025-01-05"},
            {"Semana año pasado", "2024-01-06", "2024-01-12"}, {"Mes pasado", "2024-12-01", "2024-12-31"},
            {"Trimestre pasado", "2024-10-01", "2024-12-31"}, {"Hasta semana pasada", "", "2025-01-05"},
            {"Dia año pasado", "2024-01-06", "2024-01-06"}, {"Mes año pasado", "2024-01-01", "2024-01-31"},
            {"Año pasado hasta hoy", "2024-01-01", "2025-01-06"}, {"Ultimos 30 dias", "2024-12-08", "2025-01-06"},
            {"Ultimos 12 meses", "2024-01-07", "2025-01-06"}});
    // Sunday, 31 December 2023: the week began on Monday the 25th.
    expectPeriods(QDate(2023, 12, 31),
        {{"Semana actual", "2023-12-25", "2023-12-31"}, {"Mañana", "2024-01-01", "2024-01-01"},
            {"Trimestre actual", "2023-10-01", "2023-12-31"}, {"Desde mañana", "2024-01-01", ""}});
}

TEST(NamedPeriods, MonthStepsKeepTheLoweredDay)
{
    // 31 May steps back to 30 April, 30 March, then February's last day.
    expectPeriods(QDate(2024, 5, 31), {{"Ultimos 3 meses", "2024-03-01", "2024-05-31"}});
    // Here the steps end on 28 February instead of the 29th, and the added day leads to 1 March
    // again.
    expectPeriods(QDate(2023, 5, 31), {{"Ultimos 3 meses", "2023-03-01", "2023-05-31"}});
    // The steps go to 29 February, 29 January and 29 December, and the added day gives the 30th.
    // Going back three months in one step would keep the 31st and begin on 1 January.
    expectPeriods(QDate(2024, 3, 31),
        {{"Ultimos 3 meses", "2023-12-30", "2024-03-31"}, {"Mes pasado", "2024-02-01", "2024-02-29"},
            {"Ultimos 6 meses", "2023-09-30", "2024-03-31"}});
    // A month of a leap year seen from the year after keeps its 29th.
    expectPeriods(QDate(2025, 2, 15),
        {{"Mes año pasado", "2024-02-01", "2024-02-29"}, {"Dia año pasado", "2024-02-15", "2024-02-15"}});
}

TEST(NamedPeriods, PreviousYearsDayOnALeapDayIsTheTwentyEighth)
{
    TfwFieldFilterParser parser;
    parser.SetUseFieldNameAsIs(true);
    parser.SetToday(QDate(2024, 2, 29));
    // The parser reaches the same day and writes it as a range from its first to its last moment.
    ASSERT_TRUE(parser.Parse(QStringLiteral("Dia año pasado"), F, ft::Date)) << parser.ErrorText();
    EXPECT_EQ(parser.SQLText(),
        "Clientes.Nombre BETWEEN " + lit("2023-02-28 00:00:00:00") + " AND " + lit("2023-02-28 23:59:59.99"));
    // A period of a single day resolves to one date and not to a range with equal ends.
    EXPECT_EQ(ResolvePeriodName(QStringLiteral("Dia año pasado"), QDate(2024, 2, 29)), QStringLiteral("28-02-2023"));
}

TEST(NamedPeriods, NamesFoldOnlyPlainLetters)
{
    EXPECT_EQ(PeriodIndex(QStringLiteral("hoy")), 0);
    // The capital Ñ is not matched with ñ, so this name is unknown, while the next one, with a
    // small ñ among capitals, is found.
    EXPECT_EQ(PeriodIndex(QStringLiteral("AÑO PASADO")), -1);
    EXPECT_EQ(PeriodIndex(QStringLiteral("AñO PASADO")), 18);
    EXPECT_EQ(PeriodIndex(QStringLiteral("Trimestre 4")), 43);
    QDate from(2000, 1, 1);
    QDate to(2000, 1, 2);
    // 44 is one past the last index. The call leaves both dates as they were, so callers must
    // check the index themselves if they need to know.
    PeriodToDateRange(44, from, to, QDate(2024, 1, 1));
    EXPECT_EQ(from, QDate(2000, 1, 1));
    EXPECT_EQ(to, QDate(2000, 1, 2));
}

TEST(NamedPeriods, Lists)
{
    // Starts with an entry of its own to show that the list is replaced and not extended.
    QStringList list {QStringLiteral("old")};
    ListPeriodNames(list);
    // One name for each index from 0 to 43, in the same order: "Dia año pasado" stands at 3 and
    // "Trimestre 4" at the end.
    ASSERT_EQ(list.size(), 44);
    EXPECT_EQ(list.first(), QStringLiteral("Hoy"));
    EXPECT_EQ(list[3], QStringLiteral("Dia año pasado"));
    EXPECT_EQ(list.last(), QStringLiteral("Trimestre 4"));
    ListCalendarPeriodNames(list);
    // Six current and past periods, twelve months and four quarters.
    ASSERT_EQ(list.size(), 22);
    EXPECT_EQ(list.mid(0, 7),
        (QStringList {QStringLiteral("Mes actual"), QStringLiteral("Mes pasado"), QStringLiteral("Trimestre actual"),
            QStringLiteral("Trimestre pasado"), QStringLiteral("Año actual"), QStringLiteral("Año pasado"),
            QStringLiteral("Enero")}));
    EXPECT_EQ(list.last(), QStringLiteral("Trimestre 4"));
    ListTaxPeriodCodes(list);
    // Four quarters, then the twelve months from position 4, then the whole year.
    ASSERT_EQ(list.size(), 17);
    EXPECT_EQ(list[0], QStringLiteral("1T"));
    EXPECT_EQ(list[4], QStringLiteral("01"));
    EXPECT_EQ(list[15], QStringLiteral("12"));
    EXPECT_EQ(list[16], QStringLiteral("0A (Anual)"));
}

TEST(DateRangeTexts, ResolveAndFormat)
{
    // These tests do not use the fixture, so they restore the settings with a guard of their own.
    SettingsGuard guard;
    talvo::setFormatSettings(talvo::FormatSettings::spanish());
    const QDate today(2026, 12, 16);
    EXPECT_EQ(ResolvePeriodName(QStringLiteral("hoy"), today), QStringLiteral("16-12-2026"));
    // A period of several days becomes two dates joined by "..", and an open end leaves its side
    // blank. This is the notation the filter parser reads as a range.
    EXPECT_EQ(ResolvePeriodName(QStringLiteral("Mes pasado"), today), QStringLiteral("01-11-2026..30-11-2026"));
    EXPECT_EQ(ResolvePeriodName(QStringLiteral("Hasta hoy"), today), QStringLiteral("..16-12-2026"));
    EXPECT_EQ(ResolvePeriodName(QStringLiteral("Desde mañana"), today), QStringLiteral("17-12-2026.."));
    // A text that names no period comes back unchanged.
    EXPECT_EQ(ResolvePeriodName(QStringLiteral("Otra cosa"), today), QStringLiteral("Otra cosa"));

    EXPECT_EQ(DateRangeToText(QDate(), QDate()), QString());
    EXPECT_EQ(DateRangeToText(QDate(), QDate(2026, 1, 2)), QStringLiteral("..02-01-2026"));
    EXPECT_EQ(DateRangeToText(QDate(2026, 1, 2), QDate()), QStringLiteral("02-01-2026.."));
    EXPECT_EQ(DateRangeToText(QDate(2026, 1, 2), QDate(2026, 3, 4)), QStringLiteral("02-01-2026..04-03-2026"));
}

TEST(DateRangeTexts, ParseRangeText)
{
    SettingsGuard guard;
    talvo::setFormatSettings(talvo::FormatSettings::spanish());
    QDate from;
    QDate to;
    // Blank text gives an invalid start and the last day of the year 9999 as the end; these are
    // also the defaults for a missing side.
    ParseDateRangeText(QStringLiteral("  "), from, to);
    EXPECT_FALSE(from.isValid());
    EXPECT_EQ(to, QDate(9999, 12, 31));
    // A single date sets both ends.
    ParseDateRangeText(QStringLiteral("02-01-2026"), from, to);
    EXPECT_EQ(from, QDate(2026, 1, 2));
    EXPECT_EQ(to, QDate(2026, 1, 2));
    ParseDateRangeText(QStringLiteral("02-01-2026..04-03-2026"), from, to);
    EXPECT_EQ(from, QDate(2026, 1, 2));
    EXPECT_EQ(to, QDate(2026, 3, 4));
    ParseDateRangeText(QStringLiteral("..04-03-2026"), from, to);
    // The start still held 2 January from the call before, so a missing side is written too and
    // not left alone.
    EXPECT_FALSE(from.isValid());
    EXPECT_EQ(to, QDate(2026, 3, 4));
    ParseDateRangeText(QStringLiteral("02-01-2026.."), from, to);
    EXPECT_EQ(from, QDate(2026, 1, 2));
    EXPECT_EQ(to, QDate(9999, 12, 31));
    // Too long a text with ".." leaves the defaults.
    ParseDateRangeText(QStringLiteral("02-01-2026..") + QString(250, QLatin1Char(' ')), from, to);
    EXPECT_FALSE(from.isValid());
    EXPECT_EQ(to, QDate(9999, 12, 31));
}

TEST(FilterToSQLHelpers, OneOffParses)
{
    // Table and field are joined with a point, without brackets.
    EXPECT_EQ(FilterToSQL(QStringLiteral("5..7"), QStringLiteral("Articulos"), QStringLiteral("Stock"), ft::Integer),
        QStringLiteral("Articulos.Stock >= 5 AND Articulos.Stock <= 7"));
    EXPECT_EQ(FilterToSQL(QStringLiteral("A B"), QStringLiteral("Articulos"), QStringLiteral("Nombre"), ft::String),
        QStringLiteral("Articulos.Nombre = 'A B'"));
    // Refused and blank texts both give an empty string, so a caller of this helper cannot tell a
    // mistake from no filter at all.
    EXPECT_EQ(
        FilterToSQL(QStringLiteral("x"), QStringLiteral("Articulos"), QStringLiteral("Stock"), ft::Integer), QString());
    EXPECT_EQ(FilterToSQL(QStringLiteral("  "), QStringLiteral("Articulos"), QStringLiteral("Stock"), ft::Integer),
        QString());
    // No day can be passed to this helper, so the test compares the beginning of the condition and
    // leaves out the dates, which change with the year.
    EXPECT_TRUE(DateFilterToSQL(QStringLiteral("Año actual"), QStringLiteral("Facturas"), QStringLiteral("Fecha"))
                    .startsWith(QStringLiteral("Facturas.Fecha BETWEEN CONVERT(DATETIME, '")));
    EXPECT_EQ(DateFilterToSQL(QStringLiteral("Nunca"), QStringLiteral("Facturas"), QStringLiteral("Fecha")), QString());
}

} // namespace
