#include "framework/forms/core/fwFindRules.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "framework/data/fwExceptions.h"

using namespace talvo;

namespace {

TEST(FindRules, StrictIntegerAcceptsSignAndDigitsWithin64Bits)
{
    struct Case {
        const char *text;
        std::optional<qint64> value;
    };
    const Case cases[] = {
        {"0", 0}, {"+007", 7}, {"-12", -12}, {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()}, {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt}, {"99999999999999999999", std::nullopt}, {"", std::nullopt},
        {"-", std::nullopt}, {"1 ", std::nullopt}, {" 1", std::nullopt}, {"1e3", std::nullopt}, {"0x10", std::nullopt},
        {"1,5", std::nullopt}, {"1.5", std::nullopt}, {"--1", std::nullopt}, {"1; DROP", std::nullopt},
        {"\xd9\xa3", std::nullopt}, // an Arabic-Indic digit
    };
    for (const Case &c : cases)
        EXPECT_EQ(StrictInteger(QString::fromUtf8(c.text)), c.value) << c.text;
}

// A code typed as digits alone: no sign, no blank; beyond 64 bits it names
// no row.
TEST(FindRules, DigitsOnlyEqualsTheColumnOrNothing)
{
    const struct {
        const char *text;
        bool digits;
        const char *condition;
    } cases[] = {
        {"12", true, "P.Codigo = 12"}, {"007", true, "P.Codigo = 7"}, {"99999999999999999999", true, "1 = 0"},
        {"+12", false, "1 = 0"}, {"-12", false, "1 = 0"}, {" 12", false, "1 = 0"}, {"", false, "1 = 0"},
        {"12' OR '1'='1", false, "1 = 0"}, {"\xd9\xa3", false, "1 = 0"}, // an Arabic-Indic digit
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(DigitsOnly(text), c.digits) << c.text;
        EXPECT_EQ(EqualsDigitsCondition(QStringLiteral("P.Codigo"), text), QLatin1String(c.condition)) << c.text;
    }
}

TEST(FindRules, SimpleConditionWritesEveryTextAsALiteral)
{
    const QList<TfwSearchColumn> columns {
        {"Clientes.Codigo", false}, {"Clientes.Nombre", false}, {"Clientes.Id", true}};
    struct Case {
        const char *text;
        bool leading;
        const char *expected;
    };
    const Case cases[] = {
        {"ca sa", false, "Clientes.Codigo LIKE 'ca%sa%' OR Clientes.Nombre LIKE 'ca%sa%'"},
        {"  ca*  ", true, "Clientes.Codigo LIKE '%ca%%' OR Clientes.Nombre LIKE '%ca%%'"},
        {"+42", false, "Clientes.Codigo LIKE '+42%' OR Clientes.Nombre LIKE '+42%' OR Clientes.Id = 42"},
        {"O'Brien", false, "Clientes.Codigo LIKE 'O''Brien%' OR Clientes.Nombre LIKE 'O''Brien%'"},
        {"x' OR 1=1 --", false, "Clientes.Codigo LIKE 'x''%OR%1=1%--%' OR Clientes.Nombre LIKE 'x''%OR%1=1%--%'"},
        {"1; DROP TABLE x", false,
            "Clientes.Codigo LIKE '1;%DROP%TABLE%x%' OR Clientes.Nombre LIKE '1;%DROP%TABLE%x%'"},
        {"99999999999999999999", false,
            "Clientes.Codigo LIKE '99999999999999999999%' OR Clientes.Nombre LIKE '99999999999999999999%'"},
        {"a[b]", false, "Clientes.Codigo LIKE 'a[[]b]%' OR Clientes.Nombre LIKE 'a[[]b]%'"},
        {"a_b 5%", false, "Clientes.Codigo LIKE 'a[_]b%5%%' OR Clientes.Nombre LIKE 'a[_]b%5%%'"},
        {"", false, ""},
        {"   ", false, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SimpleSearchCondition(columns, QString::fromUtf8(c.text), c.leading), QString::fromUtf8(c.expected))
            << c.text;

    // Whatever is typed, outside the literals only the fixed skeleton stays.
    const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
    const QRegularExpression skeleton(QStringLiteral("^Clientes\\.Codigo LIKE L OR Clientes\\.Nombre LIKE L( OR "
                                                     "Clientes\\.Id = -?\\d+)?$"));
    for (const char *hostile : {"'", "''", "'--", "a'; DELETE FROM Clientes; --", "/* x", "*/'", "[a]", "a]'", "\\'",
             "%' OR '%", "-1' OR '1'='1", "\xe2\x80\x99 OR 1"}) {
        QString sql = SimpleSearchCondition(columns, QString::fromUtf8(hostile));
        sql.replace(literal, QStringLiteral("L"));
        EXPECT_TRUE(skeleton.match(sql).hasMatch()) << hostile << " -> " << sql.toStdString();
    }
}

// Over the text as typed a "%" is the user's own character; "*" and the
// blanks stay the wildcards.
TEST(FindRules, TypedConditionKeepsEveryTypedCharacterLiteral)
{
    const QList<TfwSearchColumn> columns {{"OP.Numero", false}, {"OP.Comentario", false}};
    const struct {
        const char *typed;
        const char *expected;
    } cases[] = {
        {"caja 12", "OP.Numero LIKE '%caja%12%' OR OP.Comentario LIKE '%caja%12%'"},
        {"50%", "OP.Numero LIKE '%50[%]%' OR OP.Comentario LIKE '%50[%]%'"},
        {"a_b", "OP.Numero LIKE '%a[_]b%' OR OP.Comentario LIKE '%a[_]b%'"},
        {"[x", "OP.Numero LIKE '%[[]x%' OR OP.Comentario LIKE '%[[]x%'"},
        {"d'Or", "OP.Numero LIKE '%d''Or%' OR OP.Comentario LIKE '%d''Or%'"},
        {"ca*12", "OP.Numero LIKE '%ca%12%' OR OP.Comentario LIKE '%ca%12%'"},
        {"  ", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TypedSearchCondition(columns, QString::fromUtf8(c.typed), true), QString::fromUtf8(c.expected))
            << c.typed;
    EXPECT_EQ(TypedSearchPattern(QStringLiteral(" 5% x ")), QStringLiteral("5[%]%x%"));
}

TEST(FindRules, LikeTextMatchesOnlyItself)
{
    const struct {
        const char *text;
        LikePercent percent;
        const char *expected;
    } cases[] = {
        {"a_b", LikePercent::Literal, "a[_]b"},
        {"100%", LikePercent::Literal, "100[%]"},
        {"100%", LikePercent::Wildcard, "100%"},
        {"08[", LikePercent::Literal, "08[[]"},
        {"[a]", LikePercent::Wildcard, "[[]a]"},
        {"*x*", LikePercent::Literal, "*x*"}, // the caller's wildcard
        {"O'Brien", LikePercent::Literal, "O'Brien"}, // quoting is the literal writer's
        {"", LikePercent::Literal, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LikeTextOf(QString::fromUtf8(c.text), c.percent), QString::fromUtf8(c.expected)) << c.text;
}

TEST(FindRules, RowLimitAndItsMessages)
{
    EXPECT_EQ(ShownRowLimit(FindDefaultTop), 1000);
    EXPECT_EQ(ShownRowLimit(0), 0);
    EXPECT_EQ(ShownRowLimit(1), 0);
    EXPECT_EQ(MoreRowsMessage(1000), QStringLiteral("Solo se muestran 1000 Registros. (Haga clic aquí para ver más)"));
    EXPECT_EQ(MoreRowsPrompt(), QStringLiteral("Nº Máximo de Registros a  Mostrar"));
    EXPECT_EQ(MoreRowsDefault(51), QStringLiteral("50"));
    EXPECT_EQ(MoreRowsDefault(0), QStringLiteral("1000"));
    EXPECT_EQ(TopForMoreRowsEntry(QStringLiteral("50")), 51);
    EXPECT_EQ(TopForMoreRowsEntry(QStringLiteral("0")), 0);
    EXPECT_EQ(TopForMoreRowsEntry(QStringLiteral("-3")), 0);
    EXPECT_EQ(TopForMoreRowsEntry(QStringLiteral(" 7 ")), 8);
    EXPECT_EQ(TopForMoreRowsEntry(QStringLiteral("abc")), std::nullopt);
    EXPECT_EQ(TopForMoreRowsEntry(QString()), std::nullopt);
    EXPECT_EQ(TopForMoreRowsEntry(QStringLiteral("2147483647")), std::nullopt);
}

TEST(FindRules, SelectedKeysJoinValuesByTabAndRowsByBar)
{
    EXPECT_EQ(JoinSelectedKeys({{"C1"}, {"C2", "7"}}), QStringLiteral("C1|C2\t7"));
    EXPECT_EQ(JoinSelectedKeys({}), QString());
}

TEST(FindRules, LocateMaxRowsWithinHundredAndFiveThousand)
{
    EXPECT_EQ(MaxRowsCaption(), QStringLiteral("Nº Máx.de Filas en Resultado"));
    struct Case {
        int value;
        const char *message;
    };
    for (const Case &c :
        {Case {50, "El número minímo permitido son 100"}, Case {99, "El número minímo permitido son 100"},
            Case {5001, "El número máximo permitido son 5000"}, Case {6000, "El número máximo permitido son 5000"}}) {
        try {
            CheckLocateMaxRows(c.value);
            ADD_FAILURE() << c.value;
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
    for (int ok : {100, 500, 5000})
        EXPECT_NO_THROW(CheckLocateMaxRows(ok));
}

TEST(FindRules, TypingPauseSearchesOnceAndEnterAcceptsOnlyAnUnchangedText)
{
    TfwIncrementalSearch s;
    // Two letters, then the pause: one search.
    s.KeyDown();
    s.TextEdited();
    EXPECT_EQ(s.Tick(QStringLiteral("c"), false), TfwIncrementalSearch::None);
    EXPECT_TRUE(s.KeyUp(false));
    s.KeyDown();
    s.TextEdited();
    EXPECT_TRUE(s.KeyUp(false));
    EXPECT_EQ(s.Tick(QStringLiteral("ca"), false), TfwIncrementalSearch::Search);
    EXPECT_EQ(s.Tick(QStringLiteral("ca"), false), TfwIncrementalSearch::None);
    // Enter after the search accepts when rows are shown, else searches.
    EXPECT_EQ(s.FindEnter(3), TfwIncrementalSearch::Accept);
    EXPECT_EQ(s.FindEnter(0), TfwIncrementalSearch::Search);
    s.TextEdited();
    EXPECT_EQ(s.FindEnter(3), TfwIncrementalSearch::Search);
    EXPECT_EQ(s.FindEnter(3), TfwIncrementalSearch::Accept);
    EXPECT_FALSE(s.KeyUp(true));
    // Down to blanks: a find window clears, a locate window searches.
    s.TextEdited();
    EXPECT_EQ(s.Tick(QStringLiteral("  "), false), TfwIncrementalSearch::ClearResult);
    s.TextEdited();
    EXPECT_EQ(s.Tick(QStringLiteral("  "), true), TfwIncrementalSearch::Search);
}

TEST(FindRules, LocateEnterAndProgramWrittenText)
{
    TfwIncrementalSearch s;
    EXPECT_EQ(s.LocateEnter(false, 0), TfwIncrementalSearch::None);
    s.TextEdited();
    EXPECT_EQ(s.LocateEnter(false, 0), TfwIncrementalSearch::Search);
    EXPECT_EQ(s.LocateEnter(true, 2), TfwIncrementalSearch::Accept);
    EXPECT_EQ(s.LocateEnter(true, 0), TfwIncrementalSearch::Search);
    s.SetProgramWriting(true);
    s.TextEdited();
    s.SetProgramWriting(false);
    EXPECT_FALSE(s.TextChanged());
    EXPECT_EQ(s.LocateEnter(true, 2), TfwIncrementalSearch::Accept);
}

} // namespace
