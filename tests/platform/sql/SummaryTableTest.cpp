// The stand-in for an indexed view: a summary table kept current by
// triggers. Whatever the program writes, the summary must equal a GROUP BY
// over the base rows.

#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <random>

#include "SqlFixture.h"

using talvo::sql::SqlParams;

namespace {

// One text serves twice: talvo_summary_create receives it as the definition of SaldosFx, and
// differences() runs it as the fresh GROUP BY to compare with. The key array given to
// talvo_summary_create names the same five columns as the GROUP BY, so a change to one must reach
// the other. The text is pasted between single quotes in the set-up script, so it must hold no
// single quote itself.
const char *const definition
    = "SELECT L.Empresa, C.Estado, L.Cuenta, L.Centro, C.Mes, SUM(L.Debe) AS Debe, SUM(L.Haber) AS Haber, "
      "count(*) AS Filas FROM DocLin L JOIN DocCab C ON C.Empresa = L.Empresa AND C.Numero = L.Numero "
      "GROUP BY L.Empresa, C.Estado, L.Cuenta, L.Centro, C.Mes";

// SetUpTestSuite fills the tables once and this class puts nothing back between tests, so rows
// that a test commits stay for the next. The tests that compare exact rows rely on the seed; the
// random one commits its changes and comes last.
class SummaryTable : public talvo::test::SqlFixtureSuite {
protected:
    static void SetUpTestSuite()
    {
        // Must run first: the set-up script goes through fx.
        openFixture(QStringLiteral("summary"));
        // The seed rows go in before the summary exists, so creating it has to take in rows
        // already there. Document 1 (Estado 1) has two lines and document 2 (Estado 0) has none,
        // which makes two summary rows: 430 without Centro, and 572 with Centro A.
        fx->db.exec(
            QStringLiteral("SET search_path = fx, public;"
                           "CREATE TABLE fx.DocCab (Empresa smallint, Numero integer, Estado smallint, Mes smallint, "
                           "PRIMARY KEY (Empresa, Numero));"
                           "CREATE TABLE fx.DocLin (Empresa smallint, Numero integer, Linea integer, Cuenta "
                           "varchar(10) COLLATE es_ci,"
                           " Centro varchar(10) COLLATE es_ci, Debe numeric(19,4), Haber numeric(19,4), PRIMARY KEY "
                           "(Empresa, Numero, Linea));"
                           "INSERT INTO fx.DocCab VALUES (1, 1, 1, 1), (1, 2, 0, 1);"
                           "INSERT INTO fx.DocLin VALUES (1, 1, 1, '430', NULL, 10, 0), (1, 1, 2, '572', 'A', 0, 10);")
            + QStringLiteral(
                "SELECT talvo_summary_create('saldosfx', ARRAY['empresa','estado','cuenta','centro','mes'], '")
            + QString::fromLatin1(definition) + QStringLiteral("', ARRAY['doclin','doccab']);"));
    }
    // Rows that differ between the summary and a fresh GROUP BY (both ways).
    static int differences()
    {
        // EXCEPT treats two NULLs as equal, so a row without Centro can match. Both directions are
        // needed: a stale summary row for a vanished group shows only in the first half (1), while
        // a wrong total, say 10 against 11, shows in both (2). Columns are matched by position, so
        // SaldosFx must keep the column order of the definition.
        return s()
            .scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM (SELECT * FROM SaldosFx EXCEPT ")
                + QString::fromLatin1(definition) + QStringLiteral(") a) + (SELECT COUNT(*) FROM (")
                + QString::fromLatin1(definition) + QStringLiteral(" EXCEPT SELECT * FROM SaldosFx) b)"))
            .toInt();
    }
};

TEST_F(SummaryTable, ProgramStatementsOnTheIndexedViewLeaveItInPlace)
{
    s().execute(QStringLiteral("DROP VIEW SaldosFx"));
    // This view has only Empresa, Debe and N. Had it replaced the summary, the SELECT below would
    // find no Cuenta, Haber or Estado.
    s().execute(QStringLiteral("CREATE VIEW SaldosFx WITH SCHEMABINDING AS SELECT L.Empresa, SUM(L.Debe) AS Debe, "
                               "count_big(*) AS N FROM dbo.DocLin L GROUP BY L.Empresa"));
    s().execute(QStringLiteral("CREATE UNIQUE CLUSTERED INDEX SaldosFx_INDEX ON SaldosFx (Empresa)"));
    QSqlQuery q = s().exec(QStringLiteral(
        "SELECT Cuenta, Debe, Haber FROM SaldosFx WITH (NOEXPAND) WHERE Empresa = 1 AND Estado = 1 ORDER BY Cuenta"));
    EXPECT_EQ(
        talvo::test::rowsOf(q), (QList<QStringList> {{"430", "10.0000", "0.0000"}, {"572", "0.0000", "10.0000"}}));
    EXPECT_EQ(differences(), 0);
}

// A write recounts its summary rows by their key: the key reaches the base
// table's index, never a scan of the whole table (seq scans off, a scan is
// what a key the index cannot serve leaves). A key part without a value is
// still found.
TEST_F(SummaryTable, ARecountReadsTheBaseRowsOfItsKeyOnly)
{
    QSqlQuery q(fx->db.connection());
    // This view counts the scans of the current transaction only, so the readings before and after
    // are comparable only inside the same BEGIN.
    const auto scans = [&q] {
        EXPECT_TRUE(q.exec(QStringLiteral(
                        "SELECT seq_scan FROM pg_stat_xact_user_tables WHERE schemaname = 'fx' AND relname = 'doclin'"))
            && q.next())
            << q.lastError().text().toStdString();
        return q.value(0).toLongLong();
    };
    fx->db.exec(QStringLiteral("BEGIN"));
    // SET LOCAL ends with the transaction, so the ROLLBACK below also brings the planner setting
    // back.
    fx->db.exec(QStringLiteral("SET LOCAL enable_seqscan = off"));
    const qint64 before = scans();
    // Both lines fall in groups that already exist, and the first has a NULL Centro, the key part
    // without a value.
    fx->db.exec(
        QStringLiteral("INSERT INTO fx.DocLin VALUES (1, 1, 7, '430', NULL, 3, 0), (1, 1, 8, '572', 'A', 0, 3)"));
    // Read before differences(), whose GROUP BY reads DocLin itself and could add scans of its
    // own.
    EXPECT_EQ(scans(), before);
    EXPECT_EQ(differences(), 0);
    fx->db.exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(differences(), 0);
}

TEST_F(SummaryTable, RolledBackChangesLeaveNoTrace)
{
    s().BeginTrans();
    s().execute(QStringLiteral("INSERT INTO DocLin VALUES (1, 2, 1, '430', NULL, 5, 0)"));
    // Moves the new line from a group of its own (Estado 0) into the group of document 1: same
    // Mes, 430, no Centro, so Debe becomes 10 + 5 = 15 and Filas 2. The rollback has to undo both
    // steps, back to the two seed groups.
    s().execute(QStringLiteral("UPDATE DocCab SET Estado = 1 WHERE Numero = 2"));
    EXPECT_EQ(differences(), 0);
    s().RollbackTrans();
    EXPECT_EQ(differences(), 0);
    EXPECT_EQ(s().scalar(QStringLiteral("SELECT COUNT(*) FROM SaldosFx")).toInt(), 2);
}

TEST_F(SummaryTable, EqualsGroupByAfterRandomChanges)
{
    // The fixed seed lets a failing step be repeated by running the same build again.
    std::mt19937 rng(20240131);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const QStringList cuentas = {QStringLiteral("430"), QStringLiteral("572"), QStringLiteral("700"),
        QStringLiteral("ABC"), QStringLiteral("abc")};
    // The empty QVariant is a NULL Centro. 'A' and 'a' here, like 'ABC' and 'abc' above, test
    // grouping under the es_ci collation of the columns.
    const QVariantList centros = {QVariant(), QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("B")};
    // Starts above the seed lines and only grows, so an insert never meets an existing primary
    // key.
    int nextLine = 100;
    for (int step = 0; step < 300; ++step) {
        const int doc = 1 + pick(4);
        const auto money
            = [&] { return QVariant(QString::number(pick(10000)) + QStringLiteral(".") + QString::number(pick(100))); };
        const int op = pick(9);
        SCOPED_TRACE(QStringLiteral("step %1 op %2").arg(step).arg(op).toStdString());
        try {
            switch (op) {
            case 0:
            case 1:
                s().execute(QStringLiteral("IF OBJECT_ID('tempdb..#x') IS NOT NULL DROP TABLE #x"));
                // Adds the header only when it is missing; a document already there keeps its
                // Estado and Mes.
                s().execute(QStringLiteral("INSERT INTO DocCab (Empresa, Numero, Estado, Mes) SELECT 1, :N, :E, :M "
                                           "WHERE NOT EXISTS (SELECT 1 FROM DocCab WHERE Empresa = 1 AND Numero = :N)"),
                    {{QStringLiteral("N"), doc}, {QStringLiteral("E"), pick(2)}, {QStringLiteral("M"), pick(13)}});
                s().execute(QStringLiteral("INSERT INTO DocLin (Empresa, Numero, Linea, Cuenta, Centro, Debe, Haber) "
                                           "VALUES (1, :N, :L, :C, :CC, :D, :H)"),
                    {{QStringLiteral("N"), doc}, {QStringLiteral("L"), nextLine++},
                        {QStringLiteral("C"), cuentas[pick(5)]}, {QStringLiteral("CC"), centros[pick(4)]},
                        {QStringLiteral("D"), money()}, {QStringLiteral("H"), money()}});
                break;
            case 2:
                s().execute(QStringLiteral("UPDATE DocLin SET Debe = Debe + 1, Cuenta = :C WHERE Linea % 3 = :R"),
                    {{QStringLiteral("C"), cuentas[pick(5)]}, {QStringLiteral("R"), pick(3)}});
                break;
            case 3:
                s().execute(QStringLiteral("UPDATE l SET l.Centro = :CC FROM DocLin l JOIN DocCab c ON c.Empresa = "
                                           "l.Empresa AND c.Numero = l.Numero WHERE c.Numero = :N"),
                    {{QStringLiteral("CC"), centros[pick(4)]}, {QStringLiteral("N"), doc}});
                break;
            case 4:
                // No line is written here, yet all lines of the document change group, which is
                // why DocCab is among the summary's source tables too.
                s().execute(QStringLiteral("UPDATE DocCab SET Estado = 1 - Estado, Mes = :M WHERE Numero = :N"),
                    {{QStringLiteral("M"), pick(13)}, {QStringLiteral("N"), doc}});
                break;
            case 5:
                // Without lines MIN gives NULL and nothing is deleted. When the last line of a
                // group goes, its summary row must go as well.
                s().execute(QStringLiteral("DELETE FROM DocLin WHERE Linea = (SELECT MIN(Linea) FROM DocLin WHERE "
                                           "Numero = :N) AND Numero = :N"),
                    {{QStringLiteral("N"), doc}});
                break;
            case 6:
                s().execute(QStringLiteral("DELETE l FROM DocLin l JOIN DocCab c ON c.Numero = l.Numero AND c.Empresa "
                                           "= l.Empresa WHERE c.Estado = 0 AND l.Debe > :D"),
                    {{QStringLiteral("D"), 9000}});
                break;
            case 7: {
                // Several statements in one transaction, one of them failing.
                s().BeginTrans();
                s().execute(QStringLiteral("UPDATE DocLin SET Haber = Haber * 2 WHERE Numero = :N"),
                    {{QStringLiteral("N"), doc}});
                // A NULL Linea breaks the primary key. PostgreSQL alone would refuse further work
                // in the transaction after such an error; here the summary must agree whether the
                // earlier UPDATE is then committed or rolled back.
                EXPECT_THROW(
                    s().execute(QStringLiteral("INSERT INTO DocLin (Empresa, Numero, Linea) VALUES (1, 1, NULL)")),
                    talvo::sql::SqlError);
                if (pick(2))
                    s().CommitTrans();
                else
                    s().RollbackTrans();
                break;
            }
            case 8:
                s().execute(QStringLiteral("DELETE FROM DocCab WHERE Numero = :N AND NOT EXISTS (SELECT 1 FROM DocLin "
                                           "WHERE DocLin.Numero = DocCab.Numero)"),
                    {{QStringLiteral("N"), doc}});
                break;
            }
        } catch (const std::exception &e) {
            FAIL() << e.what();
        }
        // Stops at the first bad step, since later steps build on its rows.
        ASSERT_EQ(differences(), 0);
    }
    // Two empty sides would also compare equal, so the run must end with more groups than a
    // handful.
    EXPECT_GT(s().scalar(QStringLiteral("SELECT COUNT(*) FROM SaldosFx")).toInt(), 3);
}

} // namespace
