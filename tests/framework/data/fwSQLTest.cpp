#include <limits>

#include <gtest/gtest.h>

#include "framework/data/fwSQL.h"
#include "tests/framework/data/fwTestStreams.h"
#include "platform/core/FormatSettings.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/sql/Translator.h"

using namespace talvo;

namespace {

const QString CRLF = QStringLiteral("\r\n");

TEST(SqlLiterals, StringLiteralDoublesQuotes)
{
    EXPECT_EQ(sql::quotedString(QStringLiteral("TkvVE302")), QStringLiteral("'TkvVE302'"));
    EXPECT_EQ(sql::quotedString(QStringLiteral("x' OR '1'='1")), QStringLiteral("'x'' OR ''1''=''1'"));
    EXPECT_EQ(sql::quotedString(QString()), QStringLiteral("''"));
}

// Every name goes between brackets with "]" doubled, and the translator reads
// it back as that one name: nothing in a stored name becomes SQL.
TEST(SqlNames, AlwaysBracketedAndReadBackAsOneName)
{
    const struct {
        const char *name;
        const char *written;
        const char *translated; // the name as PostgreSQL reads it
    } cases[] = {
        {"Codigo", "[Codigo]", "\"codigo\""},
        {"Lineas Pedido", "[Lineas Pedido]", "\"lineas pedido\""},
        {"a]b", "[a]]b]", "\"a]b\""},
        {"x] FROM Usuarios --", "[x]] FROM Usuarios --]", "\"x] from usuarios --\""},
        {"1;UPDATE Usuarios SET Grupo='ADMIN';SELECT 1", "[1;UPDATE Usuarios SET Grupo='ADMIN';SELECT 1]",
            "\"1;update usuarios set grupo='admin';select 1\""},
        {"c/*x*/d", "[c/*x*/d]", "\"c/*x*/d\""},
        {"e--f", "[e--f]", "\"e--f\""},
        {"say \"hi\"", "[say \"hi\"]", "\"say \"\"hi\"\"\""},
        {"]]", "[]]]]]", "\"]]\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString written = SqlName(QString::fromUtf8(c.name));
        EXPECT_EQ(written, QString::fromUtf8(c.written));
        const sql::Translation t
            = sql::translateUncached(QStringLiteral("SELECT ") + written + QStringLiteral(" FROM T"));
        EXPECT_EQ(t.statementCount, 1);
        EXPECT_EQ(t.sql, QStringLiteral("SELECT ") + QString::fromUtf8(c.translated) + QStringLiteral(" FROM T"));
    }
    EXPECT_EQ(SqlName(QString()), QStringLiteral("[]"));
}

TEST(SqlLiterals, DateTimeLiteralPadsMillisecondsToTwoDigits)
{
    struct Case {
        int ms;
        const char *expected;
    };
    for (const Case &c : {Case {0, "CONVERT(DATETIME, '2024-02-09 07:05:03:00', 102)"},
             Case {7, "CONVERT(DATETIME, '2024-02-09 07:05:03:07', 102)"},
             Case {123, "CONVERT(DATETIME, '2024-02-09 07:05:03:123', 102)"}}) {
        const QDateTime dt(QDate(2024, 2, 9), QTime(7, 5, 3, c.ms));
        EXPECT_EQ(SqlDateTimeLiteral(dt), QString::fromLatin1(c.expected)) << c.ms;
    }
    EXPECT_EQ(
        SqlDateTimeLiteral(QDate(2024, 12, 31)), QStringLiteral("CONVERT(DATETIME, '2024-12-31 00:00:00:00', 102)"));
}

TEST(SqlLiterals, EndOfDayIgnoresTheTimeOfDay)
{
    const QString bare = SqlEndOfDayLiteral(QDate(2024, 3, 1));
    EXPECT_EQ(bare, QStringLiteral("CONVERT(DATETIME, '2024-03-01 23:59:59.99', 102)"));
    EXPECT_EQ(SqlEndOfDayLiteral(QDateTime(QDate(2024, 3, 1), QTime(15, 30, 12, 456))), bare);
}

TEST(SqlLiterals, NoMsLiteralUsesStyle120)
{
    EXPECT_EQ(SqlDateTimeLiteralNoMs(QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5, 600))),
        QStringLiteral("CONVERT(DATETIME, '2023-01-02 03:04:05', 120)"));
}

TEST(SqlLiterals, DateRangeCondition)
{
    const QString f = QStringLiteral("Facturas.Fecha");
    const QDate from(2024, 1, 1);
    const QDate to(2024, 1, 31);
    EXPECT_EQ(SqlDateRangeCondition(f, QDate(), to),
        QStringLiteral("Facturas.Fecha <= CONVERT(DATETIME, '2024-01-31 23:59:59.99', 102)"));
    EXPECT_EQ(SqlDateRangeCondition(f, from, QDate()),
        QStringLiteral("Facturas.Fecha >= CONVERT(DATETIME, '2024-01-01 00:00:00:00', 102)"));
    EXPECT_EQ(SqlDateRangeCondition(f, from, to),
        QStringLiteral("Facturas.Fecha BETWEEN CONVERT(DATETIME, '2024-01-01 00:00:00:00', 102) AND "
                       "CONVERT(DATETIME, '2024-01-31 23:59:59.99', 102)"));
    // Both ends "no date": a BETWEEN over day 0, never an empty text.
    EXPECT_EQ(SqlDateRangeCondition(f, QDate(), QDate()),
        QStringLiteral("Facturas.Fecha BETWEEN CONVERT(DATETIME, '1899-12-30 00:00:00:00', 102) AND "
                       "CONVERT(DATETIME, '1899-12-30 23:59:59.99', 102)"));
    // A date before day 0 counts as a "negative" day: BETWEEN as well.
    EXPECT_TRUE(SqlDateRangeCondition(f, QDate(), QDate(1850, 1, 1)).contains(QStringLiteral(" BETWEEN ")));
}

TEST(SqlLiterals, FloatLiteralAlwaysWritesAPoint)
{
    talvo::FormatSettings comma = talvo::FormatSettings::spanish();
    ASSERT_EQ(comma.decimalSeparator, QChar(u','));
    talvo::setFormatSettings(comma);
    struct Case {
        double value;
        const char *expected;
    };
    for (const Case &c : {Case {3.5, "3.5"}, Case {-2, "-2"}, Case {0.1 + 0.2, "0.3"}, Case {1234567.25, "1234567.25"},
             Case {1e20, "1E20"}, Case {1.5e-7, "1.5E-7"}, Case {0, "0"}}) {
        EXPECT_EQ(SqlFloatLiteral(c.value), QString::fromLatin1(c.expected)) << c.value;
    }
    EXPECT_THROW(SqlFloatLiteral(std::numeric_limits<double>::infinity()), std::invalid_argument);
    EXPECT_THROW(SqlFloatLiteral(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
}

TEST(SqlQueryConstructor, FromOnlyGivesAllColumns)
{
    TfwSQLQueryConstructor c;
    c.AddFrom(QStringLiteral("Clientes"));
    EXPECT_EQ(c.GetSelectText(), "SELECT" + CRLF + "*" + CRLF + "FROM" + CRLF + "    Clientes" + CRLF);
}

TEST(SqlQueryConstructor, ClauseLayout)
{
    TfwSQLQueryConstructor c;
    c.AddSelect(QStringLiteral("Codigo"));
    c.AddSelect(QStringLiteral("  "));
    c.AddSelect(QStringLiteral("Nombre"));
    c.AddFrom(QStringLiteral("Clientes"));
    c.AddWhere(QStringLiteral("(Empresa = 1)"), QStringLiteral("AND"));
    c.AddWhere(QString(), QStringLiteral("AND"));
    c.AddWhere(QStringLiteral("(Codigo > 5)"), QStringLiteral("AND"));
    c.AddGroupBy(QStringLiteral("Codigo"));
    c.AddGroupBy(QStringLiteral("Nombre"));
    c.AddHaving(QStringLiteral("COUNT(*) > 1"));
    c.AddHaving(QStringLiteral("OR SUM(1) > 2"));
    c.AddOrderBy(QStringLiteral("a"));
    c.AddOrderBy(QStringLiteral("b"));
    EXPECT_EQ(c.GetSelectText(),
        "SELECT" + CRLF + "    Codigo, Nombre" + CRLF + "FROM" + CRLF + "    Clientes" + CRLF + "WHERE" + CRLF
            + "    (Empresa = 1) AND (Codigo > 5)" + CRLF + "GROUP BY" + CRLF + "    Codigo, Nombre" + CRLF + "HAVING"
            + CRLF + "    COUNT(*) > 1 OR SUM(1) > 2" + CRLF + "ORDER BY" + CRLF + "    a, b" + CRLF);
}

TEST(SqlQueryConstructor, DistinctAndTop)
{
    TfwSQLQueryConstructor c;
    c.AddFrom(QStringLiteral("T"));
    c.SetTop(10);
    EXPECT_TRUE(c.GetSelectText().startsWith("SELECT TOP 10" + CRLF));
    c.SetDistinct(true);
    EXPECT_TRUE(c.GetSelectText().startsWith("SELECT Distinct  TOP 10" + CRLF));
    c.SetTop(0);
    EXPECT_TRUE(c.GetSelectText().startsWith("SELECT Distinct " + CRLF));
    // Clear resets Top and the texts but keeps Distinct.
    c.SetTop(3);
    c.Clear();
    EXPECT_EQ(c.Top(), 0);
    EXPECT_TRUE(c.Distinct());
    EXPECT_EQ(c.GetSelectText(), "SELECT Distinct " + CRLF + "*" + CRLF + "FROM" + CRLF + CRLF);
}

} // namespace
