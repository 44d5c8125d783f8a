// Every construct of the dialect layer, run on PostgreSQL and checked by the
// rows it returns (not by the translated text).

#include <QDateTime>

#include <gtest/gtest.h>

#include "SqlFixture.h"
#include "platform/sql/Translator.h"

using talvo::sql::SqlParams;

namespace {

// One dialect check: the SQL as the application would write it, the values bound to its markers,
// and the rows expected back. The tests build arrays of these and hand them to DialectDb::run(),
// which does the work, so adding a check normally means adding an entry and no code. The last
// member has a default, so entries that care about row order leave it out.
struct Case {
    const char *name;
    // Statements run in turn (separated by lines holding only GO); the rows
    // of the last one are compared.
    const char *sql;
    // Keyed by the marker's name without its leading colon, so ":@Codigo" is bound under "@Codigo"
    // and ":PARAM_EMPRESA" under "PARAM_EMPRESA". An unnamed "?" is bound under its number, "?1"
    // for the first. The key has to repeat the spelling used in the SQL, including prefixes such
    // as PARAN_ or PAM_ in the hand-written statements.
    SqlParams params;
    // Cells are compared as text, in the form talvo::test::rowsOf() gives them: SQL NULL is the
    // word "NULL" and stays distinct from an empty string, a date-time carries three decimals of a
    // second ("2024-01-20 00:00:00.000"), and money carries four decimals ("50.0000"). A changed
    // column type therefore shows up as a difference even when the value is equal.
    QList<QStringList> rows;
    // Set to false when the statement doesn't fix the order of its rows. That covers GROUP BY
    // without ORDER BY, and also an ORDER BY with ties: "García" and "GARCÍA" are equal under the
    // case-insensitive collation, so ordering by Nombre leaves either one free to come first.
    bool ordered = true;
};

// Builds one expected row from plain literals. The cells are decoded as UTF-8 because many hold
// accented letters such as "García" or "ña". Numbers are passed as text too, since the comparison
// is between strings. An empty list of rows, as in the "TOP 0" case, means that no row may come
// back.
QStringList row(std::initializer_list<const char *> cells)
{
    QStringList r;
    for (const char *c : cells)
        r << QString::fromUtf8(c);
    return r;
}

// Suite for the checks that need a live database. The fixture is opened once for the suite and the
// tests share the session returned by s(), so isolation between cases rests on run(). PostgreSQL's
// DDL is transactional, which is why cases can create tables, views, indexes and temporary tables
// without dropping them: the rollback removes those as well. Work done outside run() gets no such
// cleanup and has to undo itself.
class DialectDb : public talvo::test::SqlFixtureSuite {
protected:
    static void SetUpTestSuite() { openFixture(QStringLiteral("dialect")); }

    // Runs a case inside a transaction that is rolled back, so that cases do
    // not see each other's changes.
    static void run(const Case &c)
    {
        // Adds the case name to failures reported from here on, including those raised in helpers,
        // since the cases of a test share the same source lines in this method.
        SCOPED_TRACE(c.name);
        s().BeginTrans();
        QList<QStringList> rows;
        // An exception must not leave this block, because the rollback below has to run before the
        // next case starts its own transaction. After an error, PostgreSQL also refuses further
        // statements until the transaction ends, so one failing case would otherwise take the
        // following ones with it. The remaining parts of the failing case are skipped.
        try {
            // The separator is matched exactly: GO in capitals, alone on its line, with plain line
            // feeds around it. Statement texts that use "\r\n" inside are left whole by this.
            // Statements separated by ";" or by a mere line break stay in one part and go to
            // exec() together, which is how the batch cases differ from the GO cases.
            const QStringList parts = QString::fromUtf8(c.sql).split(QStringLiteral("\nGO\n"));
            for (const QString &part : parts) {
                // Every part gets the full set of parameters, so a part may use some of them or
                // none. For example, "INSERT without INTO" binds N for its INSERT, and the SELECT
                // after GO has no marker at all. Because a part is a text of its own, the
                // numbering of "?" markers starts again at "?1" after a GO.
                QSqlQuery q = s().exec(part, c.params);
                // Overwritten for each part, so the rows of the last part are what remains. They
                // are read here, while the transaction is still open, because the rollback undoes
                // the data they come from.
                rows = talvo::test::rowsOf(q);
            }
        } catch (const std::exception &e) {
            // Records a failure without leaving the method, so the rollback and the comparison
            // still take place. The comparison then sees the rows of the last part that succeeded,
            // or none, and will often report a second failure for the same case; the message here
            // is the one that tells the cause.
            ADD_FAILURE() << c.name << ": " << e.what();
        }
        s().RollbackTrans();
        QList<QStringList> expected = c.rows;
        // Sorting both sides the same way turns the comparison into one of contents, and duplicate
        // rows still count. The sort goes by the cells' text, cell by cell, and has nothing to do
        // with the database's collation. The expected rows are copied first because the case is
        // const.
        if (!c.ordered) {
            std::sort(rows.begin(), rows.end());
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(rows, expected) << c.name;
    }
};

// The company number bound in most of the parameterised cases, kept as a ready QVariant so that it
// can stand directly in a parameter list.
const QVariant one(1);

// Texts in the shapes that the framework's own SQL builders produce, kept with their odd spacing,
// "\r\n" line ends and mixed case, since the translator has to cope with exactly those. Tidying
// them would drop part of what is checked, such as the two blanks in "Distinct  TOP 2" or the
// brackets round a table name with a blank.
TEST_F(DialectDb, FrameworkTexts)
{
    // The expected rows lean on the fixture's clients of company 1. C7 has a NULL Nombre and C6
    // one made of blanks, so both match the "NULO" filter. "NOT ... LIKE 'G%%'" returns C6 but not
    // C7, because a test on NULL is neither true nor false. The doubled "%%" matches the same as a
    // single "%". In the end-of-day literal the part after the last colon is milliseconds, so the
    // period closes at 23:59:59.099.
    const Case cases[] = {
        {"navigator next",
            "Select Top 1 Empresa, Codigo\r\n   From Clientes\r\n   Where Codigo > :@Codigo AND  Empresa = 1\r\n   "
            "Order By Codigo ASC",
            {{"@Codigo", QStringLiteral("C2")}}, {row({"1", "C3"})}},
        {"navigator last",
            "Select Top 1 Codigo\r\n   From Clientes\r\n   Where  Empresa = 1\r\n   Order By Codigo DESC", {},
            {row({"C7"})}},
        {"navigator previous, bracketed table with a blank",
            "Select Top 1 Codigo\r\n   From [Clientes Varios]\r\n   Where Codigo < :@Codigo\r\n   Order By Codigo DESC",
            {{"@Codigo", QStringLiteral("V2")}}, {row({"V1"})}},
        {"data component select by key", "Select Top 1 *\r\n   From [Clientes Varios]\r\n   Where Codigo = :@Codigo",
            {{"@Codigo", QStringLiteral("v2")}}, {row({"V2", "Dos"})}},
        {"data component select all", "Select *\r\n   From Facturas\r\n   Where Empresa = 1\r\n   Order By Id", {},
            {row({"1", "1", "C1", "2024-01-20 00:00:00.000", "50.0000"}),
                row({"2", "1", "C1", "2024-02-20 00:00:00.000", "25.5000"}),
                row({"3", "1", "C2", "2024-02-21 00:00:00.000", "10.0000"})}},
        {"distinct lookup list",
            "SELECT DISTINCT Apellido\r\nFROM Clientes\r\nWHERE\r\n    (\r\n\t    Empresa = :PARAM_EMPRESA\r\n    "
            ")\r\nORDER BY Apellido",
            {{"PARAM_EMPRESA", one}}, {row({"NULL"}), row({""}), row({"López"}), row({"Pérez"}), row({"Ruiz"})}},
        {"constructor: distinct and top with two blanks",
            "SELECT Distinct  TOP 2\r\n    Clientes.Apellido\r\nFROM\r\n    Clientes\r\nWHERE\r\n    (Clientes.Empresa "
            "= 1)\r\nORDER BY\r\n    Clientes.Apellido DESC\r\n",
            {}, {row({"Ruiz"}), row({"Pérez"})}},
        {"query maker example",
            "SELECT\r\n    Clientes.Codigo, Clientes.Nombre\r\nFROM\r\n    Clientes\r\nWHERE\r\n    (Clientes.Empresa "
            "= 1) AND\r\n    (Clientes.Nombre LIKE 'G%%')\r\nORDER BY\r\n    Clientes.Nombre\r\n",
            {}, {row({"C1", "García"}), row({"C2", "GARCÍA"}), row({"C3", "garcia"})}, false},
        {"filter: words", "SELECT Codigo FROM Clientes WHERE (Clientes.Nombre LIKE 'otra% %emp%')", {}, {row({"C1"})}},
        {"filter: NULO on a string field",
            "SELECT Codigo FROM Clientes WHERE Empresa = 1 AND ([Nombre] is NULL  OR [Nombre] = '' ) ORDER BY Codigo",
            {}, {row({"C6"}), row({"C7"})}},
        {"filter: <>NULO on a string field",
            "SELECT Codigo FROM Clientes WHERE Empresa = 1 AND ([Apellido] is not NULL  AND [Apellido] <> '' ) ORDER "
            "BY Codigo",
            {}, {row({"C1"}), row({"C3"}), row({"C5"})}},
        {"filter: <>A*",
            "SELECT Codigo FROM Clientes WHERE Empresa = 1 AND ( NOT Clientes.Nombre LIKE 'G%%') ORDER BY Codigo", {},
            {row({"C4"}), row({"C5"}), row({"C6"})}},
        {"filter: range and alternatives",
            "SELECT Codigo FROM Clientes WHERE ([Activo] >= 0 AND [Activo] <= 0 OR [Activo] = 7) ORDER BY Codigo", {},
            {row({"C2"}), row({"C7"})}},
        {"filter: a named period with the end-of-day literal",
            "SELECT Codigo FROM Clientes WHERE (Clientes.Alta BETWEEN CONVERT(DATETIME, '2024-02-29 00:00:00:00', 102) "
            "AND CONVERT(DATETIME, '2024-02-29 23:59:59:99', 102))",
            {}, {row({"C2"})}},
        {"filter: number literal", "SELECT Codigo FROM Clientes WHERE ([Saldo] = 7.25)", {}, {row({"C5"})}},
    };
    for (const Case &c : cases)
        run(c);
}

// Covers the parts of a SELECT whose syntax or meaning differs between the two databases: row
// limits, aliases, the place of NULLs, hints, collations, "#" names, variables and the recognition
// of markers. Several cases return a plausible but different result if a construct is merely
// dropped or passed through, so the data is chosen to make that visible.
TEST_F(DialectDb, SelectForms)
{
    // NULL order: C2, C6 and C7 have a NULL Apellido and C4 an empty one. Ascending puts the NULLs
    // before C4 and descending puts them last, the reverse of PostgreSQL's default. Binary
    // collation: capitals have lower code points, so the order is "GARCÍA", "García", "garcia",
    // and none of them merge. FOR XML PATH: the sub-query yields ", C7, C2" and STUFF removes the
    // first two characters. Markers: the colons in '10:30:00' and ':Nombre' are text, so Empresa
    // alone is bound.
    const Case cases[] = {
        {"TOP (n)", "SELECT TOP (2) Codigo FROM Clientes WHERE Empresa = 1 ORDER BY Codigo", {},
            {row({"C1"}), row({"C2"})}},
        {"TOP 0", "SELECT TOP 0 Codigo FROM Clientes", {}, {}},
        {"TOP in a derived table",
            "SELECT d.Codigo FROM (SELECT TOP 2 Codigo FROM Clientes WHERE Empresa = 1 ORDER BY Codigo DESC) d ORDER "
            "BY d.Codigo",
            {}, {row({"C6"}), row({"C7"})}},
        {"TOP in a sub-query",
            "SELECT Nombre FROM Clientes WHERE Empresa = 1 AND Codigo IN (SELECT TOP 1 Cliente FROM Facturas ORDER BY "
            "Total DESC)",
            {}, {row({"García"})}},
        {"TOP with a parameter", "SELECT TOP (:PARAM_N) Codigo FROM Clientes WHERE Empresa = 1 ORDER BY Codigo",
            {{"PARAM_N", 1}}, {row({"C1"})}},
        {"TOP in a UNION branch",
            "SELECT TOP 1 Codigo FROM Clientes WHERE Empresa = 2 UNION SELECT Codigo FROM [Clientes Varios] ORDER BY 1",
            {}, {row({"C1"}), row({"V1"}), row({"V2"})}},
        {"alias = expression", "SELECT Total = SUM(Total), Numero = COUNT(*), 'Texto' = MAX(Cliente) FROM Facturas", {},
            {row({"85.5000", "3", "C2"})}},
        {"NULLs first ascending", "SELECT Codigo FROM Clientes WHERE Empresa = 1 ORDER BY Apellido, Codigo", {},
            {row({"C2"}), row({"C6"}), row({"C7"}), row({"C4"}), row({"C3"}), row({"C1"}), row({"C5"})}},
        {"NULLs last descending", "SELECT Codigo FROM Clientes WHERE Empresa = 1 ORDER BY Apellido DESC, Codigo", {},
            {row({"C5"}), row({"C1"}), row({"C3"}), row({"C4"}), row({"C2"}), row({"C6"}), row({"C7"})}},
        {"dbo prefix and bracketed names", "SELECT [c].[Codigo] FROM dbo.[Clientes] c WHERE [c].[EMPRESA] = 2", {},
            {row({"C1"})}},
        {"hints dropped",
            "SELECT COUNT(*) FROM Clientes WITH (NOLOCK) JOIN Facturas (NOLOCK) ON Facturas.Cliente = Clientes.Codigo "
            "AND Facturas.Empresa = Clientes.Empresa",
            {}, {row({"3"})}},
        {"UPDLOCK locks the rows", "SELECT Codigo FROM Clientes WITH (UPDLOCK) WHERE Empresa = 1 AND Codigo = 'C1'", {},
            {row({"C1"})}},
        {"UPDLOCK beside an outer join",
            "SELECT c.Codigo, f.Id FROM Clientes c WITH (UPDLOCK) LEFT JOIN Facturas f ON f.Cliente = c.Codigo AND "
            "f.Empresa = c.Empresa WHERE c.Empresa = 1 AND c.Codigo = 'C3'",
            {}, {row({"C3", "NULL"})}},
        {"UPDLOCK with an aggregate", "SELECT MAX(Id) FROM Facturas WITH (UPDLOCK, ROWLOCK)", {}, {row({"3"})}},
        {"SET options are no-ops",
            "SET NOCOUNT ON\nSET ARITHABORT ON\nSET QUOTED_IDENTIFIER ON\nSELECT 1\nSET NOCOUNT OFF", {}, {row({"1"})}},
        {"COLLATE database_default",
            "SELECT COUNT(*) FROM Clientes WHERE Nombre COLLATE database_default = 'garcía' COLLATE database_default",
            {}, {row({"2"})}},
        {"a case-insensitive collation named compares as the database's",
            "SELECT COUNT(*) FROM Clientes WHERE Nombre COLLATE SQL_Latin1_General_CP1_CI_AS = 'garcía'", {},
            {row({"2"})}},
        {"binary collation compares code points",
            "SELECT Codigo FROM Clientes WHERE Nombre COLLATE Latin1_General_BIN = 'García'", {}, {row({"C1"})}},
        {"binary collation groups and orders by code points",
            "SELECT Nombre COLLATE Latin1_General_BIN2 AS N, COUNT(*) FROM Clientes WHERE Empresa = 1 AND Nombre LIKE "
            "'g%' GROUP BY Nombre COLLATE Latin1_General_BIN2 ORDER BY Nombre COLLATE Latin1_General_BIN2",
            {}, {row({"GARCÍA", "1"}), row({"García", "1"}), row({"garcia", "1"})}},
        {"derived table alias beginning with #",
            "SELECT #IVA.TotalFra FROM (SELECT SUM(Total) AS TotalFra FROM Facturas WHERE Empresa = 1) #IVA", {},
            {row({"85.5000"})}},
        {"quoted # alias", "SELECT \"#ESTAD_A\".VenCliente FROM (SELECT 'C1' AS VenCliente) \"#ESTAD_A\"", {},
            {row({"C1"})}},
        {"FOR XML PATH string concatenation",
            "SELECT Lista = STUFF((SELECT ', ' + Codigo FROM Clientes WHERE Empresa = 1 AND Activo = 0 ORDER BY Codigo "
            "DESC FOR XML PATH('')), 1, 2, '')",
            {}, {row({"C7, C2"})}},
        {"variables in a batch",
            "DECLARE @Minimo money\nSET @Minimo = 5\nSELECT Codigo FROM Clientes WHERE Empresa = 1 AND Saldo > @Minimo "
            "ORDER BY Codigo",
            {}, {row({"C1"}), row({"C5"})}},
        {"variable assigned by a select",
            "DECLARE @Total money\nSELECT @Total = SUM(Total) FROM Facturas WHERE Cliente = 'C1'\nSELECT @Total * 2",
            {}, {row({"151.0000"})}},
        {"parameters are never taken from literals",
            "SELECT COUNT(*) FROM Clientes WHERE Alta > CONVERT(DATETIME, '2024-01-01 10:30:00', 120) AND Nombre <> "
            "':Nombre' AND Empresa = :PARAM_EMPRESA",
            {{"PARAM_EMPRESA", one}}, {row({"4"})}},
        {"the same parameter twice",
            "SELECT COUNT(*) FROM Clientes WHERE Empresa = :E AND Codigo IN (SELECT Cliente FROM Facturas WHERE "
            "Empresa = :E)",
            {{"E", one}}, {row({"2"})}},
        {"@@VERSION", "SELECT CASE WHEN @@VERSION LIKE '%PostgreSQL%' THEN 1 ELSE 0 END", {}, {row({"1"})}},
        {"question marks in literals beside parameters", "SELECT '?', :P, 'a?b'", {{"P", QStringLiteral("x")}},
            {row({"?", "x", "a?b"})}},
        {"comments and strings with markers", "SELECT /* :x */ 'a -- b' -- :y\n, '[x]'", {}, {row({"a -- b", "[x]"})}},
    };
    for (const Case &c : cases)
        run(c);
}

// Checks functions by their results, mostly at the edges where a direct mapping to a similar
// PostgreSQL function would differ: month ends, week boundaries, trailing blanks, ties in rounding
// and NULL arguments. When a mapping changes, these edge values are the ones to look at first.
TEST_F(DialectDb, Functions)
{
    // DATEDIFF counts boundaries crossed: 23:59 to 00:01 is one day, and Saturday 6 to Sunday 7
    // January 2024 is one week, while Sunday 7 to Saturday 13 is none. With DATEFIRST 1, week 1
    // runs from 1 January to the first Sunday. In 2012 that is a single day; the other 365 days
    // start 53 more weeks, so 31 December falls in week 54. The setting is made in one part and
    // must still hold in the next.
    const Case cases[] = {
        {"ISNULL",
            "SELECT ISNULL(Apellido, 'sin') FROM Clientes WHERE Empresa = 1 AND Codigo IN ('C1', 'C2') ORDER BY Codigo",
            {}, {row({"Pérez"}), row({"sin"})}},
        {"GETDATE", "SELECT CASE WHEN GETDATE() > CONVERT(DATETIME, '2020-01-01 00:00:00:00', 102) THEN 1 ELSE 0 END",
            {}, {row({"1"})}},
        // The fixture's schema comes first in the search path; the script's
        // tables (Zonas) are in another.
        {"SCHEMA_NAME, the default schema",
            "SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_SCHEMA = SCHEMA_NAME() AND "
            "LOWER(TABLE_NAME) IN ('facturas', 'zonas')",
            {}, {row({"facturas"})}},
        {"DATEADD",
            "SELECT DATEADD(month, 1, '2024-01-31'), DATEADD(dd, -1, '2024-03-01'), DATEADD(yy, 1, '2024-02-29'), "
            "DATEADD(hh, 2, Alta) FROM Clientes WHERE Codigo = 'C5' AND Empresa = 1",
            {},
            {row({"2024-02-29 00:00:00.000", "2024-02-29 00:00:00.000", "2025-02-28 00:00:00.000",
                "2024-03-01 10:00:00.000"})}},
        {"DATEDIFF counts boundaries",
            "SELECT DATEDIFF(day, '2024-01-31 23:59', '2024-02-01 00:01'), DATEDIFF(month, '2024-01-31', "
            "'2024-02-01'), "
            "DATEDIFF(year, '2023-12-31', '2024-01-01'), DATEDIFF(week, '2024-01-06', '2024-01-07'), "
            "DATEDIFF(wk, '2024-01-07', '2024-01-13'), DATEDIFF(quarter, '2024-03-31', '2024-04-01'), DATEDIFF(dd, "
            "'2024-03-01', '2024-02-28')",
            {}, {row({"1", "1", "1", "1", "0", "1", "-2"})}},
        {"DATEPART",
            "SELECT DATEPART(yy, '2024-05-06 07:08:09'), DATEPART(qq, '2024-05-06'), DATEPART(mm, '2024-05-06'), "
            "DATEPART(dd, '2024-05-06'), DATEPART(hh, '2024-05-06 07:08:09'), DATEPART(mi, '2024-05-06 07:08:09')",
            {}, {row({"2024", "2", "5", "6", "7", "8"})}},
        {"DATEPART week and weekday, Sunday first",
            "SELECT DATEPART(wk, '2024-01-06'), DATEPART(wk, '2024-01-07'), DATEPART(dw, '2024-01-01')", {},
            {row({"1", "2", "2"})}},
        {"SET DATEFIRST 1",
            "SET DATEFIRST 1\nGO\nSELECT DATEPART(wk, '2024-01-07'), DATEPART(wk, '2024-01-08'), DATEPART(dw, "
            "'2024-01-01'), DATEPART(dw, '2024-01-07')",
            {}, {row({"1", "2", "1", "7"})}},
        {"SET DATEFIRST 1 weeks at year ends",
            "SET DATEFIRST 1\nGO\nSELECT DATEPART(wk, '2024-12-30'), DATEPART(wk, '2025-01-01'), DATEPART(wk, "
            "'2021-01-03'), DATEPART(wk, '2021-01-04'), DATEPART(wk, '2012-12-31')",
            {}, {row({"53", "1", "1", "2", "54"})}},
        {"YEAR MONTH DAY", "SELECT YEAR(Alta), MONTH(Alta), DAY(Alta) FROM Clientes WHERE Codigo = 'C2'", {},
            {row({"2024", "2", "29"})}},
        {"LEN ignores trailing blanks", "SELECT LEN('ab  '), LEN(Nombre), LEN('') FROM Clientes WHERE Codigo = 'C6'",
            {}, {row({"2", "0", "0"})}},
        {"STR", "SELECT STR(3.14159, 6, 2), STR(123456, 3), STR(12.5)", {}, {row({"  3.14", "***", "        13"})}},
        {"CHARINDEX ignores case",
            "SELECT CHARINDEX('CÍ', Nombre), CHARINDEX('x', Nombre), CHARINDEX('a', 'banana', 3) FROM Clientes WHERE "
            "Codigo = 'C1' AND Empresa = 1",
            {}, {row({"4", "0", "4"})}},
        {"SUBSTRING LEFT RIGHT",
            "SELECT SUBSTRING(Nombre, 2, 3), LEFT(Nombre, 2), RIGHT(Nombre, 2), LEFT(Codigo, 1) FROM Clientes WHERE "
            "Codigo = 'C1' AND Empresa = 1",
            {}, {row({"arc", "Ga", "ía", "C"})}},
        {"REPLICATE SPACE LTRIM RTRIM",
            "SELECT REPLICATE('ab', 3), '[' + SPACE(2) + ']', LTRIM('  x '), RTRIM('  x ') + '|'", {},
            {row({"ababab", "[  ]", "x ", "  x|"})}},
        {"ROUND ABS COALESCE",
            "SELECT ROUND(2.567, 2), ROUND(2.567, 2, 1), ROUND(CAST(2.5 AS float), 0), ABS(-3), COALESCE(NULL, NULL, "
            "'z')",
            {}, {row({"2.57", "2.56", "3", "3", "z"})}},
        {"CASE and count_big",
            "SELECT CASE WHEN Activo = 1 THEN 'si' ELSE 'no' END, count_big(*) FROM Clientes WHERE Empresa = 1 GROUP "
            "BY Activo ORDER BY Activo",
            {}, {row({"no", "2"}), row({"si", "5"})}},
        {"CONVERT date-time styles",
            "SELECT CONVERT(DATETIME, '2024-01-31 23:59:59:99', 102), CONVERT(DATETIME, '2024-01-31 23:59:59:07', "
            "102), "
            "CONVERT(DATETIME, '2024.01.31', 102), CONVERT(DATETIME, '2024-01-31 10:20:30', 120), CONVERT(DATETIME, "
            "'31/01/2024', 103)",
            {},
            {row({"2024-01-31 23:59:59.099", "2024-01-31 23:59:59.007", "2024-01-31 00:00:00.000",
                "2024-01-31 10:20:30.000", "2024-01-31 00:00:00.000"})}},
        {"CONVERT of a parameter", "SELECT CONVERT(DATETIME, :P, 102)",
            {{"P", QStringLiteral("2024-01-31 23:59:59:99")}}, {row({"2024-01-31 23:59:59.099"})}},
        {"CONVERT to text",
            "SELECT CONVERT(varchar(10), Alta, 103), CONVERT(varchar, Saldo), CONVERT(varchar(2), 'abcdef') FROM "
            "Clientes WHERE Codigo = 'C1' AND Empresa = 1",
            {}, {row({"15/01/2024", "100.5000", "ab"})}},
        {"CAST types",
            "SELECT CAST('2024-01-31' AS DATETIME), CAST(Saldo AS float(53)), CAST(1 AS bit), CAST('12.34567' AS "
            "money), CAST(Saldo AS int) FROM Clientes WHERE Codigo = 'C5'",
            {}, {row({"2024-01-31 00:00:00.000", "7.25", "1", "12.3457", "7"})}},
        {"SCOPE_IDENTITY after insert",
            "INSERT INTO Facturas (Empresa, Cliente, Total) VALUES (1, 'C3', 1)\nGO\nSELECT SCOPE_IDENTITY(), "
            "@@IDENTITY",
            {}, {row({"4", "4"})}},
        {"ISNUMERIC CHAR",
            "SELECT ISNUMERIC('12.5'), ISNUMERIC(' -3 '), ISNUMERIC('1e3'), ISNUMERIC('abc'), ISNUMERIC(NULL), 'a' + "
            "CHAR(65) FROM Clientes WHERE ISNUMERIC(Codigo) = 0 AND Codigo = 'C1' AND Empresa = 1",
            {}, {row({"1", "1", "1", "0", "0", "aA"})}},
        {"a marker tested for NULL", "SELECT COUNT(*) FROM Clientes WHERE (:P IS NULL OR Codigo = :P) AND Empresa = 1",
            {{"P", QVariant()}}, {row({"7"})}},
        {"datetime + days", "SELECT Alta + 1, Alta - 0.5 FROM Clientes WHERE Codigo = 'C5'", {},
            {row({"2024-03-02 08:00:00.000", "2024-02-29 20:00:00.000"})}},
    };
    // PostgreSQL doesn't give back identity values on rollback. The "SCOPE_IDENTITY after insert"
    // case expects exactly 4, the value after the fixture's three invoices, so it depends on no
    // earlier case of the suite having inserted into Facturas. Later tests that insert there
    // compare with SCOPE_IDENTITY() or MAX(Id) instead of a fixed number, and new ones should do
    // the same or come after this one.
    for (const Case &c : cases)
        run(c);
}

// Runs "?" markers against the database, so that the numbering and the binding are checked
// together. A marker counted wrongly would bind a neighbour's value: in the first case Empresa
// would be compared with "C6". The Translator test on positional markers further down checks the
// numbering alone, without a database.
TEST_F(DialectDb, PositionalMarkers)
{
    // In the second case the "?" inside '¿?' takes no number, so the single real marker is "?1".
    // In the third the two statements are joined by ";" and form one text, so the marker in the
    // SELECT is "?4" although it is the first of its statement. It reads the new invoice through
    // SCOPE_IDENTITY(), so the result doesn't depend on the number drawn.
    const Case cases[] = {
        {"markers in order", "SELECT Codigo FROM Clientes WHERE Empresa = ? AND Codigo >= ? ORDER BY Codigo",
            {{"?1", one}, {"?2", QStringLiteral("C6")}}, {row({"C6"}), row({"C7"})}},
        {"a question mark in a literal beside a marker",
            "SELECT Codigo FROM Clientes WHERE (Nombre = '¿?' OR Codigo = ?) AND Empresa = 1",
            {{"?1", QStringLiteral("C4")}}, {row({"C4"})}},
        {"the markers of a batch count on",
            "INSERT INTO Facturas (Empresa, Cliente, Total) VALUES (?, ?, ?); SELECT Cliente, Total FROM Facturas "
            "WHERE Id = SCOPE_IDENTITY() AND Total = ?",
            {{"?1", one}, {"?2", QStringLiteral("C3")}, {"?3", 7}, {"?4", 7}}, {row({"C3", "7.0000"})}},
    };
    for (const Case &c : cases)
        run(c);
}

// SCOPE_IDENTITY() in the insert's batch is the identity that insert drew,
// also when a trigger of the table inserts into another identity table
// (which moves the session's last identity, @@IDENTITY).
TEST_F(DialectDb, ScopeIdentityInTheInsertsBatchIsNotMovedByATrigger)
{
    // A query straight on the connection, past the translator, because the text below is already
    // PostgreSQL's and contains things such as "$$" bodies. It also runs outside run(), so no
    // rollback removes what it creates, and the statement at the end of the test has to.
    QSqlQuery raw(s().database());
    // The log's identity starts at 900, far above the invoice numbers, so the two sequences can't
    // be confused: an identity of 900 or more must come from the trigger's insert. The assertion
    // is fatal because without the trigger the cases below would check nothing of interest.
    ASSERT_TRUE(raw.exec(QStringLiteral(
        "CREATE TABLE fx.FacturasLog (Id integer GENERATED BY DEFAULT AS IDENTITY (START WITH 900) PRIMARY KEY, "
        "Cliente varchar(10)); "
        "CREATE FUNCTION fx.facturas_log() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "INSERT INTO fx.FacturasLog (Cliente) VALUES (NEW.Cliente); RETURN NEW; END $$; "
        "CREATE TRIGGER facturas_log AFTER INSERT ON fx.Facturas FOR EACH ROW EXECUTE FUNCTION fx.facturas_log()")));
    // After the insert, the newest invoice has the highest Id, so MAX(Id) stands for the value
    // that the insert drew. The first case expects SCOPE_IDENTITY() to equal it while @@IDENTITY
    // has moved to the log's range. The second does the same through bound values and expects a
    // difference of 0; had the trigger's number been returned, the difference would be in the
    // hundreds.
    const Case cases[] = {
        {"in the same batch",
            "INSERT INTO Facturas (Empresa, Cliente, Total) VALUES (1, 'C3', 1); SELECT CASE WHEN SCOPE_IDENTITY() = "
            "(SELECT MAX(Id) FROM Facturas) THEN 1 ELSE 0 END, CASE WHEN @@IDENTITY >= 900 THEN 1 ELSE 0 END",
            {}, {row({"1", "1"})}},
        {"with values, as the warehouse link writes its headers",
            "INSERT INTO Facturas (Empresa, Cliente, Total) VALUES (?, ?, ?); SELECT CAST(SCOPE_IDENTITY() AS int) - "
            "(SELECT MAX(Id) FROM Facturas)",
            {{"?1", one}, {"?2", QStringLiteral("C3")}, {"?3", 2}}, {row({"0"})}},
    };
    for (const Case &c : cases)
        run(c);
    // The trigger goes first, since it depends on the function and PostgreSQL refuses to drop a
    // function that is still in use. If these objects stayed, later inserts into Facturas in this
    // suite would also write to the log and move @@IDENTITY. Failures inside run() are not fatal,
    // so this line is reached even when a case fails.
    EXPECT_TRUE(raw.exec(QStringLiteral("DROP TRIGGER facturas_log ON fx.Facturas; DROP FUNCTION fx.facturas_log(); "
                                        "DROP TABLE fx.FacturasLog")));
}

// "+" means either joining or adding, and the translator has to tell which from the operands.
// Joining follows SQL Server's rule that NULL makes the whole result NULL, so C2, which has no
// Apellido, gives NULL and not "GARCÍA ". PostgreSQL's concat() would skip the NULL and fail that
// case.
TEST_F(DialectDb, StringConcatenation)
{
    // Text beside a number is added: '1' + 2 is 3, not "12". Text beside text is joined, also when
    // one side is a parameter, so "garc" + 'ía' finds both C1 and C2, whatever their case. A
    // number that is meant to be joined needs an explicit CONVERT, as in "Fra. 2".
    const Case cases[] = {
        {"literals", "SELECT 'a' + 'b' + 'c'", {}, {row({"abc"})}},
        {"columns and NULL",
            "SELECT Nombre + ' ' + Apellido FROM Clientes WHERE Empresa = 1 AND Codigo IN ('C1', 'C2') ORDER BY Codigo",
            {}, {row({"García Pérez"}), row({"NULL"})}},
        {"NULL literal", "SELECT 'x' + NULL", {}, {row({"NULL"})}},
        {"parameter", "SELECT Codigo FROM Clientes WHERE Nombre = :P + 'ía' AND Empresa = 1 ORDER BY Codigo",
            {{"P", QStringLiteral("garc")}}, {row({"C1"}), row({"C2"})}},
        {"number text converts to a number", "SELECT '1' + 2, 2 + 3", {}, {row({"3", "5"})}},
        {"explicit conversion of a number", "SELECT 'Fra. ' + CONVERT(varchar, Id) FROM Facturas WHERE Id = 2", {},
            {row({"Fra. 2"})}},
    };
    for (const Case &c : cases)
        run(c);
}

// Pins the collation rule the application relies on, for each operator that compares text: =, <>,
// <, IN, LIKE, DISTINCT and GROUP BY. They are listed one by one because LIKE patterns, and
// classes such as '[gn]%' above all, need not go through the same mechanism as plain equality.
TEST_F(DialectDb, TextComparisonIgnoresCaseNotAccents)
{
    // Company 1 has "García" (C1), "GARCÍA" (C2) and "garcia" (C3). The first two are equal and
    // the third is not, so DISTINCT leaves 2 names and one group has 2 rows. "<> 'garcía'" gives 4
    // of the 7 clients: C1 and C2 are equal to it, and C7 is NULL. C6, made of blanks, equals ''
    // but still has a character to match '[^g]'. The bracketed wildcard counts 2 because C1 exists
    // in both companies.
    const Case cases[] = {
        {"literals",
            "SELECT CASE WHEN 'garcia' = 'GARCÍA' THEN 1 ELSE 0 END, CASE WHEN 'garcía' = 'GARCÍA' THEN 1 ELSE 0 END, "
            "CASE WHEN 'n' < 'ñ' AND 'ñ' < 'o' THEN 1 ELSE 0 END",
            {}, {row({"0", "1", "1"})}},
        {"accents count", "SELECT Codigo FROM Clientes WHERE Empresa = 1 AND Nombre = 'garcia'", {}, {row({"C3"})}},
        {"case does not", "SELECT Codigo FROM Clientes WHERE Empresa = 1 AND Nombre = 'GARCÍA' ORDER BY Codigo", {},
            {row({"C1"}), row({"C2"})}},
        {"<>", "SELECT COUNT(*) FROM Clientes WHERE Empresa = 1 AND Nombre <> 'garcía'", {}, {row({"4"})}},
        {"IN", "SELECT Codigo FROM Clientes WHERE Nombre IN ('NÚÑEZ', 'nada')", {}, {row({"C4"})}},
        {"LIKE prefix", "SELECT Codigo FROM Clientes WHERE Nombre LIKE 'ga%' ORDER BY Codigo", {},
            {row({"C1"}), row({"C2"}), row({"C3"})}},
        {"LIKE keeps accents", "SELECT Codigo FROM Clientes WHERE Nombre LIKE '%CÍA' ORDER BY Codigo", {},
            {row({"C1"}), row({"C2"})}},
        {"LIKE _", "SELECT Codigo FROM Clientes WHERE Nombre LIKE 'n_ñez' ORDER BY Codigo", {},
            {row({"C4"}), row({"C5"})}},
        {"LIKE class", "SELECT Codigo FROM Clientes WHERE Empresa = 1 AND Nombre LIKE '[gn]%' ORDER BY Codigo", {},
            {row({"C1"}), row({"C2"}), row({"C3"}), row({"C4"}), row({"C5"})}},
        {"LIKE negated class", "SELECT Codigo FROM Clientes WHERE Empresa = 1 AND Nombre LIKE '[^g]%' ORDER BY Codigo",
            {}, {row({"C4"}), row({"C5"}), row({"C6"})}},
        {"LIKE digit range", "SELECT Codigo FROM Clientes WHERE Codigo LIKE 'C[0-3]' AND Empresa = 1 ORDER BY Codigo",
            {}, {row({"C1"}), row({"C2"}), row({"C3"})}},
        {"LIKE with a bracketed wildcard", "SELECT COUNT(*) FROM Clientes WHERE 'a%b' LIKE 'a[%]b' AND Codigo = 'C1'",
            {}, {row({"2"})}},
        {"NOT LIKE", "SELECT Codigo FROM Clientes WHERE Empresa = 1 AND Nombre NOT LIKE 'g%' ORDER BY Codigo", {},
            {row({"C4"}), row({"C5"}), row({"C6"})}},
        {"LIKE with a parameter pattern",
            "SELECT Codigo FROM Clientes WHERE Empresa = 1 AND Nombre LIKE '%' + :P + '%' ORDER BY Codigo",
            {{"P", QStringLiteral("ÚÑ")}}, {row({"C4"})}},
        {"LIKE on a number",
            "SELECT Codigo FROM Facturas f JOIN Clientes c ON c.Codigo = f.Cliente AND c.Empresa = f.Empresa WHERE "
            "f.Id LIKE '2%'",
            {}, {row({"C1"})}},
        {"DISTINCT",
            "SELECT COUNT(*) FROM (SELECT DISTINCT Nombre FROM Clientes WHERE Empresa = 1 AND Nombre LIKE 'g%') d", {},
            {row({"2"})}},
        {"GROUP BY", "SELECT COUNT(*) FROM Clientes WHERE Empresa = 1 GROUP BY Nombre HAVING COUNT(*) > 1", {},
            {row({"2"})}},
        {"blank-only equals ''", "SELECT Codigo FROM Clientes WHERE Empresa = 1 AND Nombre = '' ", {}, {row({"C6"})}},
    };
    for (const Case &c : cases)
        run(c);
}

// In Spanish "ñ" is a letter of its own that follows "n". The four names separate this from the
// treatment as an accented "n": with that, "ña" would sort next to "Na" and before "nz". The
// expected order Na, nz, ña, ob also shows that the capital in "Na" doesn't matter.
TEST_F(DialectDb, SpanishOrderPutsEnyeAfterN)
{
    run({"ñ after n",
        "INSERT INTO Nombres (Nombre) VALUES ('ña')\nGO\nINSERT INTO Nombres (Nombre) VALUES ('nz')\nGO\nINSERT INTO "
        "Nombres (Nombre) VALUES ('ob')\nGO\nINSERT INTO Nombres (Nombre) VALUES ('Na')\nGO\nSELECT Nombre FROM "
        "Nombres ORDER BY Nombre",
        {}, {row({"Na"}), row({"nz"}), row({"ña"}), row({"ob"})}});
}

// Statements that change data or schema. The change itself returns nothing to compare, so a SELECT
// after the last GO reads its effect. Cases may alter the shared fixture tables freely, as the
// rollback in run() restores them.
TEST_F(DialectDb, DataChanges)
{
    // Expected values follow from the fixture's three invoices: 50 and 25.50 for C1, 10 for C2.
    // "F.Total < 20" picks the 10 alone, so one balance changes. Deleting the invoices of inactive
    // clients removes C2's and leaves 2. The indexed view adds 50 + 25.50 = 75.50 over 2 rows.
    // Dropping a missing view must not raise an error, since that would abort the transaction and
    // make the next statement fail. "#X" and "#x" have to name the same temporary table.
    const Case cases[] = {
        {"UPDATE ... FROM t JOIN u",
            "UPDATE Clientes SET Saldo = F.Total FROM Clientes JOIN Facturas F ON F.Empresa = Clientes.Empresa AND "
            "F.Cliente = Clientes.Codigo WHERE F.Total < 20\nGO\n"
            "SELECT Codigo, Saldo FROM Clientes WHERE Saldo = 10",
            {}, {row({"C2", "10.0000"})}},
        {"UPDATE alias ... LEFT JOIN",
            "UPDATE c SET c.Apellido = ISNULL(v.Nombre, 'sin') FROM Clientes c LEFT JOIN [Clientes Varios] v ON "
            "v.Codigo = c.Codigo WHERE c.Empresa = 2\nGO\n"
            "SELECT Empresa, Apellido FROM Clientes WHERE Apellido = 'sin'",
            {}, {row({"2", "sin"})}},
        {"UPDATE with the target not in FROM",
            "UPDATE Clientes SET Saldo = 0 FROM Facturas WHERE Facturas.Cliente = Clientes.Codigo AND Facturas.Empresa "
            "= Clientes.Empresa\nGO\n"
            "SELECT Codigo FROM Clientes WHERE Saldo = 0 ORDER BY Codigo",
            {}, {row({"C1"}), row({"C2"}), row({"C4"})}},
        {"DELETE t FROM t JOIN u",
            "DELETE f FROM Facturas f JOIN Clientes c ON c.Empresa = f.Empresa AND c.Codigo = f.Cliente WHERE c.Activo "
            "= 0\nGO\nSELECT COUNT(*) FROM Facturas",
            {}, {row({"2"})}},
        {"DELETE without FROM", "DELETE Facturas WHERE Total > 40\nGO\nSELECT COUNT(*) FROM Facturas", {},
            {row({"2"})}},
        {"INSERT without INTO", "INSERT Nombres (Nombre) VALUES (:N)\nGO\nSELECT Nombre FROM Nombres",
            {{"N", QStringLiteral("x")}}, {row({"x"})}},
        {"temporary table with EXEC",
            "IF OBJECT_ID('tempdb..#T') IS NOT NULL DROP TABLE #T\nGO\nCREATE TABLE #T (Codigo varchar(10), Total "
            "money)\nGO\n"
            "INSERT INTO #T EXEC ClientesDeEmpresa 1, 5\nGO\n"
            "SELECT #T.Codigo, #t.Total FROM #T JOIN Clientes ON Clientes.Codigo = #T.Codigo COLLATE database_default "
            "WHERE Clientes.Empresa = 1 ORDER BY #T.Codigo",
            {}, {row({"C1", "100.5000"}), row({"C5", "7.2500"})}},
        {"SELECT INTO a temporary table",
            "IF (SELECT OBJECT_ID('tempdb..#X')) IS NOT NULL BEGIN DROP TABLE #X END\nGO\nSELECT Codigo INTO #X FROM "
            "Clientes WHERE Empresa = 1\nGO\n"
            "IF (SELECT OBJECT_ID('tempdb..#X')) IS NOT NULL BEGIN DROP TABLE #X END\nGO\nSELECT Codigo INTO #X FROM "
            "Clientes WHERE Empresa = 2\nGO\n"
            "DELETE FROM #x WHERE Codigo = 'zz'\nGO\nSELECT COUNT(*) FROM #x",
            {}, {row({"1"})}},
        {"temporary table compares with the database's collation",
            "CREATE TABLE #N (Nombre varchar(60))\nGO\nINSERT INTO #N VALUES ('GARCÍA')\nGO\nSELECT COUNT(*) FROM "
            "Clientes JOIN #N ON #N.Nombre = Clientes.Nombre",
            {}, {row({"2"})}},
        {"EXEC", "EXEC ClientesDeEmpresa 1, 50", {}, {row({"C1", "100.5000"})}},
        {"EXECUTE with named arguments", "EXECUTE dbo.ClientesDeEmpresa @e = 2, @minimo = 0", {},
            {row({"C1", "5.0000"})}},
        {"DROP VIEW of a missing view", "DROP VIEW VistaNoExiste\nGO\nSELECT 1", {}, {row({"1"})}},
        {"indexed view",
            "DROP VIEW VistaSaldos\nGO\n"
            "CREATE VIEW VistaSaldos WITH SCHEMABINDING AS SELECT Empresa, Cliente, SUM(Total) AS Total, count_big(*) "
            "AS Filas FROM dbo.Facturas GROUP BY Empresa, Cliente\nGO\n"
            "CREATE UNIQUE CLUSTERED INDEX VistaSaldos_INDEX ON VistaSaldos (Empresa, Cliente)\nGO\n"
            "SELECT Cliente, Total, Filas FROM VistaSaldos WITH (NOEXPAND) WHERE Empresa = 1 ORDER BY Cliente",
            {}, {row({"C1", "75.5000", "2"}), row({"C2", "10.0000", "1"})}},
        {"index on a table",
            "CREATE INDEX Facturas_Total ON Facturas (Total)\nGO\nSELECT COUNT(*) FROM pg_indexes WHERE indexname = "
            "'facturas_total'",
            {}, {row({"1"})}},
    };
    for (const Case &c : cases)
        run(c);
}

// Statements written by hand in the business areas.
TEST_F(DialectDb, HandWrittenStatements)
{
    // Kept as the application writes them, with their own parameter prefixes and line breaks. Some
    // cases check each other: the reconciled balance of 105 and the unreconciled one of -30 add up
    // to the 75 read through the view. "c1" is bound in lower case on purpose of the comparison
    // and finds client C1. The bill of materials case is a single text of several statements,
    // partly without separators, whose parameters are spread over an EXEC and the final SELECT;
    // the rows wanted are those of that SELECT.
    const Case cases[] = {
        {"account exists", "SELECT Titulo FROM LDGCuentas WHERE Empresa = :PARAM_EMPRESA AND Cuenta = :PARAM_CUENTA",
            {{"PARAM_EMPRESA", one}, {"PARAM_CUENTA", QStringLiteral("43000001")}}, {row({"García"})}},
        {"next free account",
            "SELECT Max(Cuenta) FROM LDGCuentas WHERE Empresa = :PARAM_EMPRESA AND Cuenta < :PARAM_CUENTA AND "
            "LEN(Cuenta) = :PARAM_LEN",
            {{"PARAM_EMPRESA", one}, {"PARAM_CUENTA", QStringLiteral("43000002")}, {"PARAM_LEN", 8}},
            {row({"43000001"})}},
        {"group accounts",
            "SELECT Cuenta, Titulo FROM LDGCuentas WHERE Empresa = :PARAM_EMPRESA AND LEN(Cuenta) < :PARAM_LEN_CUENTA "
            "ORDER BY Cuenta",
            {{"PARAM_EMPRESA", one}, {"PARAM_LEN_CUENTA", 5}},
            {row({"4", "Acreedores y deudores"}), row({"43", "Clientes"})}},
        {"pending bills",
            "SELECT SUM(ImportePdte) FROM Efectos WHERE Empresa = :PARAM_EMPRESA AND Cuenta = :PARAM_CUENTA AND "
            "Cancelado = 0",
            {{"PARAM_EMPRESA", one}, {"PARAM_CUENTA", QStringLiteral("43000001")}}, {row({"100.0000"})}},
        {"entry totals",
            "SELECT SUM(Debe), Sum(Haber) FROM LDGAsientosLin WHERE Empresa = :PARAM_EMPRESA AND Ejercicio = "
            ":PARAM_EJERCICIO AND Numero = :PARAM_ASIENTO",
            {{"PARAM_EMPRESA", one}, {"PARAM_EJERCICIO", 2024}, {"PARAM_ASIENTO", 1}}, {row({"100.0000", "100.0000"})}},
        {"fiscal year of a date",
            "SELECT Ejercicio FROM LDGEjercicios WHERE Empresa = :PARAM_EMPRESA AND FechaApertura <= :PARAM_FECHA1 AND "
            "FechaCierre >= :PARAM_FECHA2",
            {{"PARAM_EMPRESA", one}, {"PARAM_FECHA1", QDateTime(QDate(2024, 5, 1), QTime(0, 0))},
                {"PARAM_FECHA2", QDate(2024, 5, 1)}},
            {row({"2024"})}},
        {"draft entries", "SELECT Count(*) FROM LDGAsientosCab WHERE Empresa = :PARAM_EMPRESA AND ESTADO <> 1",
            {{"PARAM_EMPRESA", one}}, {row({"1"})}},
        {"draft lines with invoice",
            "SELECT Count(*) FROM LDGAsientosCab LEFT JOIN LDGAsientosLin ON LDGAsientosCab.Empresa = "
            "LDGAsientosLin.Empresa AND LDGAsientosCab.Ejercicio = LDGAsientosLin.Ejercicio AND LDGAsientosCab.Numero "
            "= LDGAsientosLin.Numero WHERE LDGAsientosCab.Empresa = :PARAM_EMPRESA AND LDGAsientosCab.ESTADO <> 1 AND "
            "(LDGAsientosLin.FacturaNumero <> 0)",
            {{"PARAM_EMPRESA", one}}, {row({"1"})}},
        {"lines linked to invoices",
            "SELECT Count(FacturaNumero) FROM LDGAsientosLin WHERE Empresa = :PARAM_EMPRESA AND Ejercicio = "
            ":PARA_EJERCICIO AND Numero = :PARA_ASIENTO",
            {{"PARAM_EMPRESA", one}, {"PARA_EJERCICIO", 2024}, {"PARA_ASIENTO", 2}}, {row({"2"})}},
        {"analytic accounting switch-on",
            "UPDATE LDGAsientosLin SET Centro = :PARAN_CENTRO WHERE Empresa = :PARAM_EMPRESA AND Centro IS NULL AND "
            "SUBSTRING(Cuenta, 1, 1) = :PARAM_GRUPO\nGO\n"
            "SELECT Numero, Linea FROM LDGAsientosLin WHERE Centro = :PARAN_CENTRO ORDER BY Numero",
            {{"PARAN_CENTRO", QStringLiteral("001")}, {"PARAM_EMPRESA", one}, {"PARAM_GRUPO", QStringLiteral("4")}},
            {row({"1", "1"}), row({"3", "1"})}},
        {"delete an account level",
            "DELETE FROM LDGCuentas WHERE EMPRESA = :PARAM_EMPRESA AND LEN(Cuenta) = :PARAM_LONG_SUBCUENTA\nGO\nSELECT "
            "Cuenta FROM LDGCuentas WHERE Empresa = :PARAM_EMPRESA ORDER BY Cuenta",
            {{"PARAM_EMPRESA", one}, {"PARAM_LONG_SUBCUENTA", 8}}, {row({"4"}), row({"43"})}},
        {"reconciled bank balance",
            "SELECT SUM(CASE SignoOperacion WHEN 'D' THEN ImporteOperacion ELSE 0 END) - SUM(CASE SignoOperacion WHEN "
            "'H' THEN ImporteOperacion ELSE 0 END)\r\n"
            "FROM BancosMovimientos\r\nJOIN (\r\nSELECT DISTINCT NumOperacion FROM "
            "BancosMovimientosConciliacion\tWHERE Empresa = 1\r\n"
            ") BancosMovimientosConciliacion ON (BancosMovimientosConciliacion.NumOperacion = "
            "BancosMovimientos.NumOperacion)\r\n"
            "WHERE BancosMovimientos.Empresa = 1 AND Banco = :PARAM_BANCO ",
            {{"PARAM_BANCO", QStringLiteral("57200001")}}, {row({"105.0000"})}},
        {"unreconciled bank balance",
            "SELECT SUM(CASE SignoOperacion WHEN 'D' THEN ImporteOperacion ELSE 0 END) - SUM(CASE SignoOperacion WHEN "
            "'H' THEN ImporteOperacion ELSE 0 END)\r\n"
            "FROM BancosMovimientos\r\nLEFT JOIN (\r\nSELECT DISTINCT NumOperacion FROM "
            "BancosMovimientosConciliacion\tWHERE Empresa = 1\r\n"
            ") BancosMovimientosConciliacion ON (BancosMovimientosConciliacion.NumOperacion = "
            "BancosMovimientos.NumOperacion)\r\n"
            "WHERE BancosMovimientos.Empresa = 1 AND Banco = :PARAM_BANCO AND "
            "BancosMovimientosConciliacion.NumOperacion IS NULL",
            {{"PARAM_BANCO", QStringLiteral("57200001")}}, {row({"-30.0000"})}},
        {"bank balance view regenerated and read",
            "SET NUMERIC_ROUNDABORT OFF\nGO\nSET "
            "ANSI_PADDING,ANSI_WARNINGS,CONCAT_NULL_YIELDS_NULL,ARITHABORT,QUOTED_IDENTIFIER,ANSI_NULLS ON\nGO\n"
            "DROP VIEW VistaBancosSaldos\nGO\n"
            "CREATE VIEW dbo.VistaBancosSaldos WITH SCHEMABINDING AS SELECT Empresa, Banco, FechaOperacion, "
            "SignoOperacion, Sum(ImporteOperacion) AS ImporteOperacion, count_big(*) AS Filas FROM "
            "dbo.BancosMovimientos GROUP BY Empresa, Banco, FechaOperacion, SignoOperacion\nGO\n"
            "CREATE UNIQUE CLUSTERED INDEX VistaBancosSaldos_INDEX ON dbo.VistaBancosSaldos (Empresa, Banco, "
            "FechaOperacion, SignoOperacion)\nGO\n"
            "SELECT Saldo = (SUM(CASE SignoOperacion WHEN 'D' THEN ImporteOperacion ELSE 0 END) - SUM(CASE "
            "SignoOperacion WHEN 'H' THEN ImporteOperacion ELSE 0 END))\r\n"
            "FROM VistaBancosSaldos WITH(NOEXPAND)\r\nWHERE Empresa = :PARAM_EMPRESA AND\r\nBanco = :PARAM_BANCO",
            {{"PARAM_EMPRESA", one}, {"PARAM_BANCO", QStringLiteral("57200001")}}, {row({"75.0000"})}},
        {"customer history counts",
            "SELECT TipoDoc, Estado, COUNT(*), Max(Fecha)\r\nFROM  DocumentosVentasCab\r\nWHERE\r\n    Empresa = "
            "1\r\nAND VenCliente = :PAM_CLIENTE\r\nAND Estado < 1\r\nGROUP BY TipoDoc, Estado",
            {{"PAM_CLIENTE", QStringLiteral("c1")}},
            {row({"1", "0", "1", "2024-01-05 00:00:00.000"}), row({"2", "0", "1", "2024-01-07 00:00:00.000"})}, false},
        {"customer history amounts",
            "SELECT DocumentosVentasLin.TipoDoc, DocumentosVentasCab.Estado, Sum(DocumentosVentasLin.Importe)\r\nFROM  "
            "DocumentosVentasCab\r\n"
            "    LEFT JOIN DocumentosVentasLin ON (DocumentosVentasCab.Empresa = DocumentosVentasLin.Empresa) AND\r\n"
            "             (DocumentosVentasCab.Numero = DocumentosVentasLin.Numero) AND (DocumentosVentasCab.TipoDoc = "
            "DocumentosVentasLin.TipoDoc)\r\n"
            "WHERE\r\n    DocumentosVentasCab.Empresa = 1\r\nAND DocumentosVentasCab.VenCliente = :PAM_CLIENTE\r\nAND "
            "(DocumentosVentasCab.Proyecto LIKE 'P%%')\r\n"
            "GROUP BY DocumentosVentasLin.TipoDoc, DocumentosVentasCab.Estado",
            {{"PAM_CLIENTE", QStringLiteral("C1")}}, {row({"1", "1", "7.0000"})}},
        {"bills by situation",
            "SELECT COUNT(*), Sum(ImportePdte), Max(FechaFra), Situacion\r\nFROM  Efectos\r\nWHERE\r\n    Empresa = "
            "1\r\nAND (Cuenta = :PAN_CUENTA)\r\nAND Cartera = 0  AND Cancelado = 0 \r\nGROUP BY Situacion",
            {{"PAN_CUENTA", QStringLiteral("43000001")}},
            {row({"1", "40.0000", "2024-01-10 00:00:00.000", "1"}),
                row({"1", "60.0000", "2024-02-10 00:00:00.000", "2"})},
            false},
        {"allocation session table",
            "IF (SELECT OBJECT_ID('tempdb..#REPARTO')) IS NOT NULL BEGIN DROP TABLE #REPARTO END\nGO\n"
            "CREATE TABLE #REPARTO (CentroIndirecto varchar(10), CentroDirecto varchar(10), PorcentajeReparto "
            "float)\nGO\n"
            "INSERT INTO #REPARTO (CentroIndirecto, CentroDirecto, PorcentajeReparto) VALUES ('a', 'D1', 50)\nGO\n"
            "INSERT INTO #REPARTO (CentroIndirecto, CentroDirecto, PorcentajeReparto) VALUES ('B', 'D1', NULL)\nGO\n"
            "DELETE FROM #REPARTO WHERE PorcentajeReparto IS NULL\nGO\n"
            "SELECT LDGAsientosLin.Cuenta, Sum(Haber*#Reparto.PorcentajeReparto/100) AS HABER FROM LDGAsientosLin LEFT "
            "JOIN #Reparto ON (LDGAsientosLin.Centro COLLATE database_default = #Reparto.CentroIndirecto COLLATE "
            "database_default) "
            "WHERE LDGAsientosLin.Empresa = 1 AND LDGAsientosLin.Centro IS NOT NULL GROUP BY LDGAsientosLin.Cuenta "
            "ORDER BY LDGAsientosLin.Cuenta",
            {}, {row({"43000001", "15"})}},
        {"bill of materials batch with parameters",
            "SET NOCOUNT ON IF (SELECT OBJECT_ID('tempdb..#Arbol')) IS NOT NULL BEGIN DROP TABLE #Arbol END\n"
            "CREATE TABLE #Arbol (Nivel Smallint, Conjunto Varchar(16), Cant Float)\nSET NOCOUNT ON\n"
            "INSERT INTO #Arbol EXEC ExpandirElemento :@Empresa, :@Elemento\nSET NOCOUNT OFF\n"
            "SELECT A.Nivel, A.Conjunto, P.Nombre, P.Atributo1, P.Atributo2, P.Atributo3, P.Atributo4, A.Cant FROM "
            "#Arbol A\n"
            "LEFT JOIN PRODUCTOS P ON A.Conjunto COLLATE database_default = P.Codigo COLLATE database_default\n"
            "WHERE P.Empresa = :@Empresa2 AND P.Estatus = :@Estatus AND A.Nivel > 0 ORDER BY A.Nivel,  A.Conjunto",
            {{"@Empresa", one}, {"@Elemento", QStringLiteral("MESA")}, {"@Empresa2", one}, {"@Estatus", 0}},
            {row({"1", "pata", "Pata", "NULL", "NULL", "NULL", "NULL", "4"})}},
        {"statistics table under a # alias",
            "SELECT Clientes.Codigo, \"#ESTAD_A\".CAL_IMPORTE, \"#ESTAD_A\".CAL_IMPORTE_B FROM Clientes RIGHT JOIN "
            "(\r\n"
            "      SELECT VenCliente,\r\n SUM(CASE PERIODO  WHEN 'ACT' THEN CAL_IMPORTE ELSE 0 END) AS "
            "CAL_IMPORTE,\r\n SUM(CASE PERIODO  WHEN 'ANT' THEN CAL_IMPORTE ELSE 0 END) AS CAL_IMPORTE_B\r\n FROM (\r\n"
            " SELECT DocumentosVentasCab.VenCliente, PERIODO = 'ACT', Sum(DocumentosVentasLin.Importe) AS CAL_IMPORTE "
            "FROM DocumentosVentasCab JOIN DocumentosVentasLin ON DocumentosVentasLin.Empresa = "
            "DocumentosVentasCab.Empresa AND DocumentosVentasLin.Numero = DocumentosVentasCab.Numero AND "
            "DocumentosVentasLin.TipoDoc = DocumentosVentasCab.TipoDoc WHERE DocumentosVentasCab.Fecha >= "
            "CONVERT(DATETIME, '2024-01-06 00:00:00:00', 102) GROUP BY DocumentosVentasCab.VenCliente\r\n"
            "      UNION\r\n"
            " SELECT DocumentosVentasCab.VenCliente, PERIODO = 'ANT', Sum(DocumentosVentasLin.Importe) AS CAL_IMPORTE "
            "FROM DocumentosVentasCab JOIN DocumentosVentasLin ON DocumentosVentasLin.Empresa = "
            "DocumentosVentasCab.Empresa AND DocumentosVentasLin.Numero = DocumentosVentasCab.Numero AND "
            "DocumentosVentasLin.TipoDoc = DocumentosVentasCab.TipoDoc WHERE DocumentosVentasCab.Fecha < "
            "CONVERT(DATETIME, '2024-01-06 00:00:00:00', 102) GROUP BY DocumentosVentasCab.VenCliente\r\n"
            " ) X GROUP BY VenCliente) \"#ESTAD_A\" ON (Clientes.Codigo = \"#ESTAD_A\".VenCliente) WHERE "
            "Clientes.Empresa = 1",
            {}, {row({"C1", "8.0000", "15.0000"})}},
    };
    for (const Case &c : cases)
        run(c);
}

// Comments and bracketed names read as SQL Server reads them: block comments
// nest (the DELETE below is inside the comment), "]]" in brackets is "]".
TEST_F(DialectDb, CommentsAndBrackets)
{
    const Case cases[] = {
        {"a nested block comment hides the rest of the batch",
            "CREATE TABLE Pedidos (Id int)\nGO\nINSERT INTO Pedidos VALUES (3)\nGO\n"
            "SELECT 1 /* a /* b */ ; DELETE FROM Pedidos WHERE Id = 3; -- */\nGO\n"
            "SELECT COUNT(*) FROM Pedidos",
            {}, {row({"1"})}},
        {"the commented statement returns its own rows", "SELECT 1 /* a /* b */ ; DELETE FROM Pedidos; -- */", {},
            {row({"1"})}},
        {"a closing bracket written twice", "SELECT d.[a]]b] FROM (SELECT 5 AS [a]]b]) d", {}, {row({"5"})}},
    };
    for (const Case &c : cases)
        run(c);
}

// Untranslatable statements are refused with the construct named, never sent half-translated.
TEST(Translator, RefusesWhatItCannotTranslate)
{
    const struct {
        const char *sql;
        const char *construct;
    } cases[] = {
        {"SELECT TOP 10 PERCENT * FROM t", "TOP PERCENT"},
        {"MERGE t USING u ON t.a = u.a", "MERGE"},
        {"SELECT a FROM t FOR XML AUTO", "FOR XML"},
        {"IF EXISTS (SELECT 1 FROM t) DELETE FROM t", "IF"},
        {"SELECT @x", "@x"},
        {"SELECT DATEADD(fortnight, 1, a) FROM t", "DATEADD"},
        {"SET DATEFORMAT dmy", "SET DATEFORMAT"},
        {"SELECT 'abc", "texto sin cerrar"},
        {"SELECT 1 /* a /* b */", "comentario sin cerrar"},
        {"SELECT [a]]", "corchetes sin cerrar"},
        {"SELECT CONVERT(DATETIME, '2024-02-30', 102)", "2024-02-30"},
    };
    for (const auto &c : cases) {
        try {
            // The uncached entry point translates the text on the spot, and these tests use no
            // fixture, so they run without a database. Reaching the next line means that the
            // statement was accepted, which is the failure being looked for.
            talvo::sql::translateUncached(QString::fromUtf8(c.sql));
            ADD_FAILURE() << "translated: " << c.sql;
        } catch (const talvo::sql::TranslationError &e) {
            // A part of the construct is enough and case is ignored, so the wording around it may
            // change as long as it still names the culprit. The statement, by contrast, must come
            // back exactly as it was given, so that a message can show the text the caller wrote.
            EXPECT_TRUE(e.construct().contains(QString::fromUtf8(c.construct), Qt::CaseInsensitive))
                << c.sql << " -> " << e.construct().toStdString();
            EXPECT_EQ(e.statement(), QString::fromUtf8(c.sql));
        }
    }
}

TEST(Translator, ParametersFollowMarkerOrder)
{
    // The text mixes real markers with two look-alikes: the colon in the literal '10:30' and the
    // "::" of a PostgreSQL cast. Neither may end up in the parameter list.
    const auto t = talvo::sql::translateUncached(QStringLiteral(
        "SELECT TOP (:N) a FROM t WHERE b = :@Codigo AND c = :PARAM_X AND d = '10:30' AND e::text = :@Codigo"));
    // The list follows the markers of the translated text, not those of the source. N stands first
    // in the source, inside TOP, but comes last here because the row limit moves to the end of the
    // statement. A name used twice is listed twice, since values are bound by position and each
    // "?" needs its own entry. Sorting or removing duplicates would bind values to the wrong
    // markers.
    EXPECT_EQ(t.parameters,
        (QStringList {
            QStringLiteral("@Codigo"), QStringLiteral("PARAM_X"), QStringLiteral("@Codigo"), QStringLiteral("N")}));
    // One "?" per entry of the list above. The source has no question mark of its own, so the
    // count is exactly that of the markers written by the translator.
    EXPECT_EQ(t.sql.count(u'?'), 4);
}

// Positional markers ("?", ODBC's) are numbered through the whole text:
// the n-th is the parameter "?n", in any statement of a batch; a "?" inside
// a literal stays text.
TEST(Translator, PositionalMarkersAreNumberedThroughTheText)
{
    // The third entry shows that the count goes on across ";" and passes over the constant 1,
    // giving "?3" in the second statement. The last mixes both styles: the positional marker takes
    // its number and the named one keeps its name. The names in the list are the keys under which
    // the caller supplies the values.
    const struct {
        const char *sql;
        QStringList parameters;
    } cases[] = {
        {"SELECT a FROM t WHERE b = ? AND c = ?", {"?1", "?2"}},
        {"SELECT a FROM t WHERE b = '?' AND c = ? AND d = 'x?y'", {"?1"}},
        {"INSERT INTO t (a, b, c) VALUES (?, ?, 1); SELECT a FROM t WHERE b = ?", {"?1", "?2", "?3"}},
        {"SELECT a FROM t WHERE b = ? AND c = :P", {"?1", "P"}},
    };
    for (const auto &c : cases) {
        const auto t = talvo::sql::translateUncached(QString::fromUtf8(c.sql));
        EXPECT_EQ(t.parameters, c.parameters) << c.sql;
    }
}

// A repeated call has to give the same SQL as the first, and both the same as a translation made
// without the cache, so going through the cache must not alter the result. The text itself is the
// key, which fits because parameter values aren't part of it: the same statement with other values
// has the same translation.
TEST(Translator, CachesByText)
{
    const QString text = QStringLiteral("SELECT TOP 1 a FROM t");
    const auto first = talvo::sql::translate(text);
    const auto second = talvo::sql::translate(text);
    EXPECT_EQ(first.sql, second.sql);
    EXPECT_EQ(first.sql, talvo::sql::translateUncached(text).sql);
}

} // namespace
