// The translator's limits: nesting is bounded (so no statement can exhaust
// the stack), and long or deep statements are translated or refused without
// a crash. Speed and memory are measured in bench/bench_translator.

#include <QThread>

#include <gtest/gtest.h>

#include <functional>

#include "platform/sql/Translator.h"

namespace {

using talvo::sql::translateUncached;
using talvo::sql::TranslationError;

QString repeated(const char *piece, int times)
{
    QString s;
    for (int i = 0; i < times; ++i)
        s += QString::fromLatin1(piece);
    return s;
}

QString parens(int depth)
{
    return QStringLiteral("SELECT ") + repeated("(", depth) + u'1' + repeated(")", depth);
}

QString isnulls(int depth)
{
    return QStringLiteral("SELECT ") + repeated("ISNULL(", depth) + u'a' + repeated(", 0)", depth)
        + QStringLiteral(" FROM t");
}

QString subSelects(int depth)
{
    return QStringLiteral("SELECT a FROM t WHERE a IN ") + repeated("(SELECT a FROM t WHERE a IN ", depth) + u'1'
        + repeated(")", depth);
}

// The construct named by the refusal of `sql`, or empty when it translates.
QString refusal(const QString &sql)
{
    try {
        translateUncached(sql);
        return {};
    } catch (const TranslationError &e) {
        return e.construct();
    }
}

TEST(TranslatorLimits, NestingUpToTheLimitTranslates)
{
    const struct {
        const char *name;
        QString sql;
    } cases[] = {
        {"parentheses, 255", parens(255)},
        {"parentheses, 256", parens(256)},
        {"ISNULL, 255", isnulls(255)},
        {"sub-selects, 255", subSelects(255)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(refusal(c.sql), QString()) << c.name;
    EXPECT_EQ(translateUncached(parens(3)).sql, QStringLiteral("SELECT (((1)))"));
    EXPECT_TRUE(translateUncached(isnulls(255)).sql.startsWith(QStringLiteral("SELECT COALESCE(COALESCE(")));
}

TEST(TranslatorLimits, DeeperNestingIsRefusedNamingTheLimit)
{
    const struct {
        const char *name;
        QString sql;
    } cases[] = {
        {"parentheses, 257", parens(257)},
        {"parentheses, 10 500", parens(10500)},
        {"parentheses never closed, 10 500", QStringLiteral("SELECT ") + repeated("(", 10500)},
        {"sub-selects, 5 000", subSelects(5000)},
        {"sub-selects never closed, 5 000", QStringLiteral("SELECT a FROM t WHERE a IN ") + repeated("(SELECT ", 5000)},
        {"ISNULL, 10 000", isnulls(10000)},
    };
    for (const auto &c : cases) {
        const QString construct = refusal(c.sql);
        EXPECT_TRUE(construct.contains(QStringLiteral("más de 256 niveles")))
            << c.name << ": " << construct.toStdString();
    }
}

// Every step that follows the nesting (lexer, rewriting, rendering, copying
// and freeing the nodes) fits a small stack at the deepest nesting allowed,
// far below the 8 MB a thread gets by default.
TEST(TranslatorLimits, DeepestNestingFitsASmallStack)
{
#ifdef __SANITIZE_ADDRESS__
    // AddressSanitizer's red zones make every frame a few times larger.
    constexpr uint SmallStack = 4 * 1024 * 1024;
#else
    constexpr uint SmallStack = 1024 * 1024;
#endif
    const QString texts[] = {parens(256), isnulls(256), subSelects(255),
        QStringLiteral("SELECT a FROM t WHERE a LIKE ") + repeated("(", 256) + QStringLiteral("'x%'")
            + repeated(")", 256)};
    for (const QString &text : texts) {
        bool translated = false;
        QThread *thread = QThread::create([&] {
            try {
                translated = !translateUncached(text).sql.isEmpty();
            } catch (const TranslationError &) {
            }
        });
        thread->setStackSize(SmallStack);
        thread->start();
        ASSERT_TRUE(thread->wait(60000));
        delete thread;
        EXPECT_TRUE(translated) << text.left(60).toStdString();
    }
}

TEST(TranslatorLimits, LongStatementsTranslate)
{
    QString sum = QStringLiteral("SELECT 1");
    for (int i = 0; i < 200000; ++i)
        sum += QStringLiteral("+1");
    const auto t = translateUncached(sum);
    EXPECT_EQ(t.sql.size(), QStringLiteral("SELECT 1").size() + 200000 * 4);
    EXPECT_TRUE(t.sql.endsWith(QStringLiteral("1 + 1")));

    // A long batch and a long chain of IF: split without recursion.
    const auto batch = translateUncached(repeated("SELECT 1 ", 20000));
    EXPECT_EQ(batch.statementCount, 20000);
    EXPECT_FALSE(refusal(repeated("IF ", 100000) + QStringLiteral("SELECT 1")).isEmpty());
}

TEST(TranslatorLexer, BlockCommentsNestAndBracketsDoubleTheirClose)
{
    const struct {
        const char *sql;
        const char *translated;
    } cases[] = {
        {"SELECT 1 /* a /* b */ ; DELETE FROM Pedidos WHERE Id = 3; -- */", "SELECT 1"},
        {"SELECT 1 /* a /* b /* c */ */ x */ + 2", "SELECT 1 + 2"},
        {"SELECT 1 /**/ + /* ** / * */ 2", "SELECT 1 + 2"},
        {"SELECT 1 -- /* a line comment opens nothing\n + 2", "SELECT 1 + 2"},
        {"SELECT [a]]b] FROM t", "SELECT \"a]b\" FROM t"},
        {"SELECT [a]]]]] FROM [t]]]", "SELECT \"a]]\" FROM \"t]\""},
        {"SELECT [a\"b] FROM t", "SELECT \"a\"\"b\" FROM t"},
    };
    for (const auto &c : cases) {
        const auto t = translateUncached(QString::fromUtf8(c.sql));
        EXPECT_EQ(t.statementCount, 1) << c.sql;
        EXPECT_EQ(t.sql, QString::fromUtf8(c.translated)) << c.sql;
    }
    for (const char *unclosed : {"SELECT 1 /* a /* b */", "SELECT 1 /* /* */ */ */ /*", "SELECT [a]]"})
        EXPECT_FALSE(refusal(QString::fromUtf8(unclosed)).isEmpty()) << unclosed;
}

// dbo and the database before it are dropped from a written table's name;
// any other schema is kept, in reads and writes alike.
TEST(TranslatorNames, SchemaOfAWrittenTableStaysUnlessDbo)
{
    const struct {
        const char *sql;
        const char *translated;
    } cases[] = {
        {"INSERT INTO travia.Sales (Id) VALUES (1)", "INSERT INTO travia.Sales(Id) VALUES (1)"},
        {"UPDATE travia.Sales SET Id = 2", "UPDATE travia.Sales SET Id = 2"},
        {"DELETE FROM travia.Sales WHERE Id = 2", "DELETE FROM travia.Sales WHERE Id = 2"},
        {"DELETE FROM TALVO.travia.Sales WHERE Id = 2", "DELETE FROM travia.Sales WHERE Id = 2"},
        {"SELECT Id FROM travia.Sales", "SELECT Id FROM travia.Sales"},
        {"INSERT INTO dbo.Clientes (Codigo) VALUES (1)", "INSERT INTO Clientes(Codigo) VALUES (1)"},
        {"DELETE FROM TALVO.dbo.Clientes", "DELETE FROM Clientes"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(translateUncached(QString::fromUtf8(c.sql)).sql, QString::fromUtf8(c.translated)) << c.sql;
}

} // namespace

namespace {

// SQL Server's lock timeouts (0 does not wait, -1 waits for ever), the
// plans made again and a table's statistics taken.
TEST(TranslatorSessions, LockTimeoutAndPlanCache)
{
    const struct {
        const char *sql;
        const char *translated;
    } cases[] = {
        {"SET LOCK_TIMEOUT 300", "SET lock_timeout = 300"},
        {"SET LOCK_TIMEOUT 0", "SET lock_timeout = 1"},
        {"SET LOCK_TIMEOUT -1", "SET lock_timeout = 0"},
        {"DBCC FREEPROCCACHE", "DISCARD PLANS"},
        {"UPDATE STATISTICS #NumerosFactura", "ANALYZE \"#numerosfactura\""},
        {"UPDATE STATISTICS dbo.Clientes", "ANALYZE Clientes"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(translateUncached(QString::fromUtf8(c.sql)).sql, QString::fromUtf8(c.translated)) << c.sql;
    for (const char *sql : {"UPDATE STATISTICS", "UPDATE STATISTICS Clientes WITH FULLSCAN"})
        EXPECT_FALSE(refusal(QString::fromLatin1(sql)).isEmpty()) << sql;
}

// KILL ends a server session; only a session number is taken.
TEST(TranslatorSessions, KillTakesOnlyASessionNumber)
{
    EXPECT_EQ(
        translateUncached(QStringLiteral("KILL 42")).sql, QStringLiteral("SELECT pg_terminate_backend(42, 5000)"));
    const char *refused[] = {"KILL", "KILL @spid", "KILL 'x'", "KILL 1 2", "KILL 1 + 1"};
    for (const char *sql : refused)
        EXPECT_FALSE(refusal(QString::fromLatin1(sql)).isEmpty()) << sql;
}

} // namespace
