// The ledger's balance summary, kept by the database, its roll-up to every
// account prefix, their regeneration and the balance readers.
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <mutex>
#include <thread>

#include "accounting/qmLDG.h"
#include "platform/sql/DbScript.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/SummaryCheck.h"

namespace talvo {
namespace {

// Groups the journal lines by seven keys, with Estado and Mes taken from the header, so a change
// to a header alone moves its lines to another group. The inner join leaves out a line that has no
// header with the same company, year and number. The text holds no percent sign, so it can be put
// into the queries below with arg without a later arg touching it.
const QString kJournalGroups = QStringLiteral(
    "SELECT L.Empresa, L.Ejercicio, C.Estado, L.Cuenta, L.Centro, L.Proyecto, C.Mes, SUM(L.Debe) AS Debe,"
    " SUM(L.Haber) AS Haber, COUNT(*) AS Apuntes FROM LDGAsientosLin L JOIN LDGAsientosCab C"
    " ON C.Empresa = L.Empresa AND C.Ejercicio = L.Ejercicio AND C.Numero = L.Numero"
    " GROUP BY L.Empresa, L.Ejercicio, C.Estado, L.Cuenta, L.Centro, L.Proyecto, C.Mes");

// What LDGCuentasSaldos must hold, summed from the journal itself.
QString journalPrefixSums()
{
    // The bracket opened here is closed after the last SELECT below. UNION, unlike UNION ALL,
    // keeps one of several equal rows, and the result depends on that: for a lone code 43 with a
    // debit of 100, substring gives 43 for n = 2 to 6 and the code's own row is the same again,
    // yet one row of 100 remains.
    QString sql = QStringLiteral("SELECT * FROM (");
    for (int n = 1; n <= 6; ++n)
        sql += QStringLiteral("SELECT Empresa, Ejercicio, Estado, substring(Cuenta, 1, %1), Centro, Proyecto, Mes,"
                              " SUM(Debe), SUM(Haber) FROM (%2) j GROUP BY 1, 2, 3, 4, 5, 6, 7 UNION ")
                   .arg(n)
                   .arg(kJournalGroups);
    // The last branch adds the codes as they stand, so an eight-character code has a row of its
    // own beside its six prefixes. A short code whose own sums differ from those of its prefix
    // keeps both rows, since UNION drops only rows equal in all columns.
    return sql
        + QStringLiteral("SELECT Empresa, Ejercicio, Estado, Cuenta, Centro, Proyecto, Mes, Debe, Haber FROM (%1) j) p")
              .arg(kJournalGroups);
}

// What LDGCuentasSaldosNiveles must hold: the journal summed to every
// prefix of one to six characters of its codes.
QString journalLevelSums()
{
    // Rows are grouped by the prefix text and not by n, so the length condition matters: without
    // it code 43 would give the prefix 43 for n = 2, 3, 4, 5 and 6, and a debit of 100 would be
    // summed to 500. A line with a NULL account adds nothing here, as the length of NULL is NULL
    // and the condition fails.
    return QStringLiteral("SELECT Empresa, Ejercicio, Estado, substring(Cuenta, 1, n), Centro, Proyecto, Mes,"
                          " SUM(Debe), SUM(Haber), SUM(Apuntes) FROM (%1) j CROSS JOIN generate_series(1, 6) n"
                          " WHERE n <= length(Cuenta) GROUP BY 1, 2, 3, 4, 5, 6, 7")
        .arg(kJournalGroups);
}

// The balance tables and the roll-up view against the journal; empty when
// they agree.
QStringList balanceDifferences(QSqlDatabase db)
{
    // Differences of the sub-account table carry no mark, while those of the other two get
    // "levels" or "prefix" in front, so a failed comparison tells which of the three disagrees.
    QStringList out = test::SummaryDifferences(db, QStringLiteral("LDGSubcuentasSaldos"), kJournalGroups);
    for (const QString &d : test::SummaryDifferences(db, QStringLiteral("LDGCuentasSaldosNiveles"), journalLevelSums()))
        out << QStringLiteral("levels ") + d;
    for (const QString &d : test::SummaryDifferences(db, QStringLiteral("LDGCuentasSaldos"), journalPrefixSums()))
        out << QStringLiteral("prefix ") + d;
    return out;
}

// The tests share one database for the whole suite, so each starts by emptying the journal and
// writing its own fiscal years.
class LedgerBalancesTest : public test::LedgerTest<LedgerBalancesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_balances")); }
    void SetUp() override
    {
        test::LedgerTest<LedgerBalancesTest>::SetUp();
        // The balance tables are not emptied here: they are expected to follow as the journal
        // lines go, which SummaryFollowsEveryChangeOfTheJournal checks down to zero rows.
        for (const char *table : {"LDGEjercicios", "LDGAsientosCab", "LDGAsientosLin"})
            s_db->exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        // The closed year is there to tell the readers apart: the current balance leaves it out,
        // while the reader by range returns it. The two years after it count as open in the
        // current balance.
        test::writeFiscalYear(*s_db, {.year = 2023, .state = 1}); // closed
        test::writeFiscalYear(*s_db, {.year = 2024});
        test::writeFiscalYear(*s_db, {.year = 2025});
    }
    // The date is 15 January whatever the month, because Mes is written on its own; that is how an
    // entry can have month 0, 13 or 99. A state of 1 is a posted entry and 0 a draft. The company
    // comes last so that most calls can leave it out.
    void entry(int year, int number, int state, int month, std::vector<test::FxEntryLine> lines, int company = 1)
    {
        test::writeJournalEntry(*s_db,
            {.company = company,
                .year = year,
                .number = number,
                .date = QDate(year, 1, 15),
                .state = state,
                .month = month,
                .lines = std::move(lines)});
    }
    QStringList differences() { return balanceDifferences(s_db->connection()); }
};

// Puts both amounts into one text with their four decimals, so one comparison covers the debit and
// the credit.
QString text(const TDebeHaber &t)
{
    return t.Debe.toString() + u'/' + t.Haber.toString();
}

// Each entry differs in one respect that a reader must respect: state, month, year, closed year or
// company. The amounts differ in size, so a wrong total shows which entry was wrongly counted or
// missed.
TEST_F(LedgerBalancesTest, SubaccountReadersCountJournalLinesOfTheirYearsAndMonths)
{
    const QString c1 = QStringLiteral("43000001");
    entry(2024, 1, 1, 1, {{c1, "D", "100"}, {"70000001", "H", "100"}});
    entry(2024, 2, 0, 2, {{c1, "D", "7"}, {"70000001", "H", "7"}}); // draft
    entry(2024, 3, 1, 99, {{c1, "H", "30"}, {"57200001", "D", "30"}}); // dated outside the year
    entry(2024, 4, 1, 13, {{c1, "D", "5"}, {"57200001", "H", "5"}});
    entry(2025, 1, 1, 0, {{c1, "D", "1000"}, {"57200001", "H", "1000"}});
    entry(2023, 1, 1, 3, {{c1, "D", "50000"}, {"57200001", "H", "50000"}}); // closed year
    entry(2024, 1, 1, 1, {{c1, "D", "900"}}, 2); // another company
    // Checked before the readers are used, so that a failure further down points to a reader and
    // not to the summary it reads.
    ASSERT_EQ(differences(), QStringList());

    TLDGSaldoActualSubCuenta current(m_owner.get(), m_conn.get());
    TLDGSaldoSubCuenta range(m_owner.get(), m_conn.get());
    // Starts from 1/1 instead of zero, so a reader that leaves its output untouched is noticed.
    TDebeHaber t {Currency::fromInt(1), Currency::fromInt(1)};
    // The debit is 100 + 5 + 1000 = 1105. The draft's 7, the closed year's 50000 and the other
    // company's 900 are left out.
    current.Execute(1, c1, t);
    EXPECT_EQ(text(t), "1105.0000/30.0000"); // both open years, months 0, 13 and 99
    // The output still holds 1105/30 from the call before, so an account without balances must set
    // it to zero.
    current.Execute(1, QStringLiteral("43000009"), t);
    EXPECT_EQ(text(t), "0.0000/0.0000");
    struct Case {
        int year, from, to;
        const char *totals;
    };
    // Both ends of a range are included: 0..13 gives 100 from month 1 plus 5 from month 13, and
    // 0..99 adds the credit of 30. The range 0..0 reads the entry of month 0 alone.
    const Case cases[] = {
        {2024, 0, 13, "105.0000/0.0000"}, // the month-99 entry stays out
        {2024, 0, 99, "105.0000/30.0000"}, {2024, 2, 12, "0.0000/0.0000"}, // only the draft is there
        {2025, 0, 0, "1000.0000/0.0000"}, {2023, 1, 12, "50000.0000/0.0000"}, // a closed year is read by range
    };
    for (const Case &c : cases) {
        range.Execute(1, c1, quint16(c.year), quint16(c.from), quint16(c.to), t);
        EXPECT_EQ(text(t), QString::fromLatin1(c.totals)) << c.year << " " << c.from << ".." << c.to;
    }

    // Posting the draft moves it into every reader.
    s_db->exec(QStringLiteral("UPDATE LDGAsientosCab SET Estado = 1 WHERE Ejercicio = 2024 AND Numero = 2"));
    // The same reader object sees the new state without being rebuilt: 1105 + 7 = 1112.
    current.Execute(1, c1, t);
    EXPECT_EQ(text(t), "1112.0000/30.0000");
    // Month 2 gave nothing in the range 2..12 above while the entry was a draft.
    range.Execute(1, c1, 2024, 2, 2, t);
    EXPECT_EQ(text(t), "7.0000/0.0000");
}

TEST_F(LedgerBalancesTest, ManyAccountsLoadedAtOnce)
{
    entry(2024, 1, 1, 1,
        {{"43000001", "D", "100"}, {"43000002", "D", "20"}, {"40000001", "H", "50"}, {"57200001", "H", "70"}});
    // If drafts were counted, 57200001 would show -71 instead of -70 and 43000003 would appear in
    // the list.
    entry(2024, 2, 0, 1, {{"43000003", "D", "1"}, {"57200001", "H", "1"}}); // draft only
    TLDGSaldoActualCuentas balances(m_owner.get(), m_conn.get());
    struct Case {
        const char *levels;
        const char *filter;
        QStringList rows; // code=saldo
    };
    // The balance is debit minus credit, hence the negative rows of the accounts on the credit
    // side. A star at the end of the filter stands for the rest of the code.
    const Case cases[] = {
        {"", "", {"40000001=-50.0000", "43000001=100.0000", "43000002=20.0000", "57200001=-70.0000"}},
        {"", "43*", {"43000001=100.0000", "43000002=20.0000"}},
        {"", "4300'0001", {}}, // a quote is a character of the code, nothing more
        {"4", "", {}}, // group codes are not in the sub-account summary
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.levels) + " " + c.filter);
        balances.Load(1, QString::fromLatin1(c.levels), QString::fromUtf8(c.filter));
        QStringList rows;
        // Load leaves the reader on its first row, so the loop reads before it moves. The rows are
        // compared as a list, which makes their order by account part of the check.
        for (; !balances.Eof(); balances.Next())
            rows << balances.Cuenta() + u'=' + balances.Saldo().toString();
        EXPECT_EQ(rows, c.rows);
    }
    // Null strings for levels and filter load the same rows as the empty ones of the first case.
    balances.Load(1, QString(), QString());
    EXPECT_TRUE(balances.Locate(QStringLiteral("43000002")));
    EXPECT_EQ(balances.Debe().toString(), "20.0000");
    EXPECT_FALSE(balances.Locate(QStringLiteral("43000003")));
    // After a failed Locate the amounts must be zero and not those of 43000002 found before. The
    // expected text is three times 0.0000 written without a separator.
    EXPECT_EQ(
        balances.Debe().toString() + balances.Haber().toString() + balances.Saldo().toString(), "0.00000.00000.0000");
    // A reader that has been unloaded counts as being at its end, so a loop over it stops at once.
    balances.Unload();
    EXPECT_TRUE(balances.Eof());
}

// Every key column of a line or a header may change; the summary follows in
// the writing statement, and a group left without lines goes.
TEST_F(LedgerBalancesTest, SummaryFollowsEveryChangeOfTheJournal)
{
    // One draft and one posted entry, with 43000001 in both, so a step can change one group of the
    // account while the other has to stay as it is.
    entry(2024, 1, 0, 1, {{"43000001", "D", "100"}, {"70000001", "H", "100"}});
    entry(2024, 2, 1, 2, {{"43000001", "D", "40"}, {"57200001", "H", "40"}});
    // The steps build on one another and cannot be reordered freely. After the renumbering, for
    // example, 43000009 is split into 4300, 00 and 0009 and becomes 4300000009. Steps that move a
    // header and its lines separately leave them apart for a while, and during that time those
    // lines belong to no group.
    const char *const steps[] = {
        "UPDATE LDGAsientosCab SET Estado = 1 WHERE Numero = 1", // posting
        "UPDATE LDGAsientosCab SET Estado = 0 WHERE Numero = 1", // back to the draft
        "UPDATE LDGAsientosCab SET Mes = 99 WHERE Numero = 2", // re-dated
        "UPDATE LDGAsientosLin SET Signo = CASE Signo WHEN 'D' THEN 'H' ELSE 'D' END WHERE Numero = 2",
        "UPDATE LDGAsientosLin SET Importe = Importe + 0.0001 WHERE Numero = 1 AND Linea = 1",
        "UPDATE LDGAsientosLin SET Cuenta = '43000009' WHERE Cuenta = '43000001'", // renumbered
        "UPDATE LDGAsientosLin SET Cuenta = substring(Cuenta, 1, 4) || '00' || substring(Cuenta, 5)",
        "UPDATE LDGAsientosLin SET Centro = 'C1' WHERE Centro IS NULL AND substring(Cuenta, 1, 1) = '7'",
        "UPDATE LDGAsientosLin SET Proyecto = 'P''1' WHERE Numero = 2",
        "UPDATE LDGAsientosLin SET Centro = 'c1' WHERE Numero = 1 AND Linea = 2", // one group with C1
        "UPDATE LDGAsientosLin SET Centro = 'Ç2' WHERE Numero = 2 AND Linea = 1",
        "UPDATE LDGAsientosCab SET Numero = 7 WHERE Numero = 2", // header alone: its lines drop out
        "UPDATE LDGAsientosLin SET Numero = 7 WHERE Numero = 2", // and come back
        "UPDATE LDGAsientosCab SET Ejercicio = 2025 WHERE Numero = 7",
        "UPDATE LDGAsientosLin SET Ejercicio = 2025, Empresa = 2 WHERE Numero = 7",
        "UPDATE LDGAsientosCab SET Empresa = 2 WHERE Numero = 7",
        "UPDATE LDGAsientosCab SET Comentario = 'sin efecto'",
        "DELETE FROM LDGAsientosLin WHERE Numero = 1 AND Linea = 2",
        "DELETE FROM LDGAsientosCab WHERE Numero = 1", // its remaining line drops out
        "DELETE FROM LDGAsientosLin WHERE Numero = 1",
        "DELETE FROM LDGAsientosLin WHERE Numero = 7",
    };
    for (const char *step : steps) {
        s_db->exec(QString::fromUtf8(step));
        // Compared after each step and not just at the end, since a later step could hide an
        // earlier error; the failing statement is printed.
        EXPECT_EQ(differences(), QStringList()) << step;
    }
    // The journal has no lines left, so a group kept with zero amounts would show in these counts.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGSubcuentasSaldos")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGCuentasSaldosNiveles")).toInt(), 0);
}

// A transaction that defers its balance changes leaves the summaries as they
// were until it commits, and then as its journal says; a level rolled back
// takes its changes with it, a rolled back transaction all of them, and the
// next transaction of the session writes the summaries again as it goes.
TEST_F(LedgerBalancesTest, DeferredChangesReachTheSummariesAtCommit)
{
    entry(2024, 1, 0, 1, {{"43000001", "D", "100"}, {"70000001", "H", "100"}});
    // Sorting by account and state gives the same text for the same rows, so two moments can be
    // compared as plain strings.
    const auto balancesNow = [] {
        return value(QStringLiteral("SELECT string_agg(Cuenta || ':' || Debe || '/' || Haber, ' '"
                                    " ORDER BY Cuenta, Estado) FROM LDGSubcuentasSaldos"))
            .toString();
    };
    const QString before = balancesNow();

    s_db->exec(QStringLiteral("BEGIN"));
    // Called inside the open transaction, before the first journal change whose effect is to be
    // held back.
    s_db->exec(QStringLiteral("SELECT talvo_ldg_saldos_diferir()"));
    entry(2024, 2, 0, 2, {{"43000002", "D", "40"}, {"70000001", "H", "40"}});
    s_db->exec(QStringLiteral("UPDATE LDGAsientosCab SET Estado = 1 WHERE Numero IN (1, 2)"));
    s_db->exec(QStringLiteral("SAVEPOINT a"));
    entry(2024, 3, 0, 2, {{"43000003", "D", "7"}, {"70000001", "H", "7"}});
    s_db->exec(QStringLiteral("DELETE FROM LDGAsientosLin WHERE Numero = 1 AND Linea = 1"));
    s_db->exec(QStringLiteral("ROLLBACK TO SAVEPOINT a"));
    // A change made after the rollback to the savepoint is deferred like those before it.
    s_db->exec(QStringLiteral("UPDATE LDGAsientosLin SET Cuenta = '43000009' WHERE Numero = 2 AND Linea = 1"));
    // The journal has already changed for this session, yet its summary must still read as it did
    // before BEGIN.
    EXPECT_EQ(balancesNow(), before);
    s_db->exec(QStringLiteral("COMMIT"));
    EXPECT_EQ(differences(), QStringList());
    // Entries 1 and 2 were posted and entry 3, the remaining draft, went with the savepoint, so no
    // draft group may be left.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGSubcuentasSaldos WHERE Estado = 0")).toInt(), 0);

    const QString committed = balancesNow();
    s_db->exec(QStringLiteral("BEGIN"));
    s_db->exec(QStringLiteral("SELECT talvo_ldg_saldos_diferir()"));
    entry(2024, 4, 1, 3, {{"43000004", "D", "5"}, {"70000001", "H", "5"}});
    s_db->exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(balancesNow(), committed);

    // Not deferred: the summaries follow each statement again.
    s_db->exec(QStringLiteral("BEGIN"));
    // Compared before COMMIT: the deferral ended with the transaction before, so the summary must
    // already include this entry.
    entry(2024, 5, 1, 3, {{"43000005", "D", "5"}, {"70000001", "H", "5"}});
    EXPECT_EQ(differences(), QStringList());
    s_db->exec(QStringLiteral("COMMIT"));

    // Applied on demand inside the transaction, and nothing twice at commit.
    s_db->exec(QStringLiteral("BEGIN"));
    s_db->exec(QStringLiteral("SELECT talvo_ldg_saldos_diferir()"));
    entry(2024, 6, 1, 3, {{"43000006", "D", "8"}, {"70000001", "H", "8"}});
    // Entry 6 is brought into the summaries here and entry 7 comes afterwards. If the commit
    // applied entry 6 again, 43000006 would show 16 instead of 8 in the last comparison.
    s_db->exec(QStringLiteral("SELECT talvo_ldg_saldos_aplicar_pendientes()"));
    EXPECT_EQ(differences(), QStringList());
    entry(2024, 7, 1, 3, {{"43000007", "D", "9"}, {"70000001", "H", "9"}});
    s_db->exec(QStringLiteral("COMMIT"));
    EXPECT_EQ(differences(), QStringList());
}

// Several sessions change the journal at once, some of their transactions
// rolled back; after every commit both tables agree with the journal.
TEST_F(LedgerBalancesTest, SummaryAgreesWithTheJournalUnderConcurrentSessions)
{
    constexpr int kSessions = 3;
    constexpr int kTransactions = 30;
    // The sessions collect their failures in one list under this lock, and the test compares it
    // once they have ended.
    std::mutex failuresLock;
    QStringList failures;
    const auto session = [&](int s) {
        const QString name = QStringLiteral("ldg_balances_%1").arg(s);
        {
            // A Qt connection may be used only in the thread that opened it, so each session opens
            // its own under its own name. The inner block ends before removeDatabase, because the
            // database object and its query must be gone by then.
            QSqlDatabase db = sql::openConnection(name, test::testServer(), s_db->name());
            QSqlQuery q(db);
            // A fixed seed for each session repeats its choices from run to run; how the sessions
            // interleave still varies.
            QRandomGenerator rnd(quint32(17 + s));
            // Session 1 works on entries 1000 to 1999, session 2 on the next thousand, and so on.
            // With 30 transactions of at most three operations no more than 90 numbers are used,
            // so the ranges cannot meet. The sessions therefore compete for the balance groups
            // they share, not for entries.
            const int first = s * 1000;
            int next = first;
            const auto pick = [&rnd](std::initializer_list<const char *> items) {
                return QString::fromLatin1(*(items.begin() + rnd.bounded(int(items.size()))));
            };
            // Limits a statement that selects by account or centre to the session's own entries;
            // the others select by a number that is already its own.
            const auto own = [&](const QString &alias = QString()) {
                const QString n = alias.isEmpty() ? QStringLiteral("Numero") : alias + QStringLiteral(".Numero");
                return QStringLiteral(" AND %1 BETWEEN %2 AND %3").arg(n).arg(first).arg(first + 999);
            };
            // While no number has been given out the range is empty, so the first number is
            // returned without asking for a random one. The entry chosen may be missing, deleted
            // or rolled back, and then the statement changes no rows.
            const auto someEntry = [&] { return next == first ? first : first + int(rnd.bounded(next - first)); };
            // The server's error code comes first in the message, because the handler below
            // recognises a deadlock by the start of the text.
            const auto run = [&](const QString &sql) {
                if (!q.exec(sql))
                    throw std::runtime_error(q.lastError().nativeErrorCode().toStdString() + ": "
                        + q.lastError().text().toStdString() + " in " + sql.toStdString());
            };
            for (int t = 0; t < kTransactions; ++t) {
                try {
                    run(QStringLiteral("BEGIN"));
                    const int ops = 1 + int(rnd.bounded(3));
                    for (int o = 0; o < ops; ++o) {
                        const int e = someEntry();
                        // Values 0 and 1 both insert, so new entries are twice as likely as any
                        // other operation; 8 falls to the default.
                        switch (rnd.bounded(9)) {
                        case 0:
                        case 1: {
                            // The number is used up even if the transaction is later rolled back,
                            // so a new entry cannot pick up lines left by an earlier one whose
                            // header was deleted.
                            const int n = next++;
                            run(QStringLiteral("INSERT INTO LDGAsientosCab (Empresa, Ejercicio, Numero, Estado, Fecha, "
                                               "Mes) VALUES (1, %1, %2, %3, '2024-03-01', %4)")
                                    .arg(pick({"2024", "2025"}))
                                    .arg(n)
                                    .arg(rnd.bounded(2))
                                    .arg(pick({"0", "1", "2", "13", "99"})));
                            // The year was picked at random for the header, so the lines take it
                            // from there by selecting from the header. A NULL account is among the
                            // choices, which also puts lines without a code into the comparison.
                            const int lines = 1 + int(rnd.bounded(4));
                            for (int l = 1; l <= lines; ++l)
                                run(QStringLiteral("INSERT INTO LDGAsientosLin (Empresa, Ejercicio, Numero, Linea, "
                                                   "Cuenta, Centro, Proyecto, Signo, Importe) SELECT 1, Ejercicio, "
                                                   "Numero, %1, %2, %3, %4, %5, %6 FROM LDGAsientosCab WHERE "
                                                   "Empresa = 1 AND Numero = %7")
                                        .arg(l)
                                        .arg(pick({"'43000001'", "'43000002'", "'70000001'", "'57200001'", "NULL"}))
                                        .arg(pick({"NULL", "NULL", "'C1'", "'C2'"}))
                                        .arg(pick({"NULL", "'P1'"}))
                                        .arg(pick({"'D'", "'H'"}))
                                        .arg(QString::number(1 + rnd.bounded(5000)) + QStringLiteral(".25"))
                                        .arg(n));
                            break;
                        }
                        case 2:
                            run(QStringLiteral("UPDATE LDGAsientosLin SET Importe = Importe + 1 WHERE Numero = %1")
                                    .arg(e));
                            break;
                        case 3:
                            run(QStringLiteral("UPDATE LDGAsientosLin SET Signo = CASE Signo WHEN 'D' THEN 'H' ELSE "
                                               "'D' END WHERE Linea = 1 AND Numero = %1")
                                    .arg(e));
                            break;
                        case 4:
                            // 1 - Estado turns a draft into a posted entry and back, so two key
                            // columns of the group change in one statement.
                            run(QStringLiteral("UPDATE LDGAsientosCab SET Mes = %1, Estado = 1 - Estado WHERE "
                                               "Numero = %2")
                                    .arg(pick({"1", "5", "99"}))
                                    .arg(e));
                            break;
                        case 5:
                            // Deleting the header alone leaves its lines in the journal; they must
                            // leave the balances all the same.
                            run(QStringLiteral("DELETE FROM %1 WHERE Numero = %2")
                                    .arg(pick({"LDGAsientosCab", "LDGAsientosLin"}))
                                    .arg(e));
                            break;
                        case 6:
                            run(QStringLiteral("UPDATE LDGAsientosLin SET Cuenta = %1 WHERE Cuenta = %2")
                                    .arg(pick({"'43000001'", "'43000003'"}), pick({"'43000002'", "'70000001'"}))
                                + own());
                            break;
                        case 7:
                            // The length condition lets a code grow once: 43000001 becomes
                            // 4300000001, which has ten characters and is not chosen again.
                            run(QStringLiteral("UPDATE LDGAsientosLin SET Cuenta = substring(Cuenta, 1, 4) || '00' || "
                                               "substring(Cuenta, 5) WHERE length(Cuenta) = 8")
                                + own());
                            break;
                        default:
                            run(QStringLiteral("UPDATE LDGAsientosLin SET Centro = 'C9' WHERE Centro IS NULL") + own());
                            break;
                        }
                    }
                    // About one transaction in five is given up, to show that its balance changes
                    // go with it.
                    run(rnd.bounded(5) == 0 ? QStringLiteral("ROLLBACK") : QStringLiteral("COMMIT"));
                } catch (const std::exception &e) {
                    // PostgreSQL refuses further statements in a transaction that has failed, so
                    // it must be ended before the next BEGIN.
                    q.exec(QStringLiteral("ROLLBACK"));
                    // Two sessions writing the same groups in opposite
                    // orders may deadlock: the server rolls one back.
                    if (!QString::fromUtf8(e.what()).startsWith(QStringLiteral("40P01"))) {
                        const std::lock_guard<std::mutex> lock(failuresLock);
                        failures << QString::fromUtf8(e.what());
                    }
                }
                // Runs after each transaction, committed or not, while the other sessions go on
                // writing.
                const QStringList d = balanceDifferences(db);
                if (!d.isEmpty()) {
                    const std::lock_guard<std::mutex> lock(failuresLock);
                    failures << QStringLiteral("session %1 after transaction %2: ").arg(s).arg(t) + d.join(u'\n');
                }
            }
        }
        QSqlDatabase::removeDatabase(name);
    };
    std::vector<std::thread> threads;
    for (int s = 1; s <= kSessions; ++s)
        threads.emplace_back(session, s);
    for (std::thread &t : threads)
        t.join();
    // The threads have ended, so the list can be read without the lock.
    EXPECT_EQ(failures, QStringList());
    EXPECT_EQ(differences(), QStringList());
    // Two empty sides would agree as well; this makes sure that there was something to compare.
    EXPECT_GT(value(QStringLiteral("SELECT COUNT(*) FROM LDGSubcuentasSaldos")).toInt(), 0);
}

// A drifted summary is rebuilt in one transaction: a reader meanwhile sees
// the old rows or the new ones, never none.
TEST_F(LedgerBalancesTest, RegenerationRestoresADriftedSummaryWithoutEmptyingIt)
{
    // Spreads the entries over twelve months and fifty accounts: n = 7 gives 43000007 in month 8,
    // and n = 12 falls in month 1. Months 3 and 4, damaged below, therefore both have rows.
    for (int n = 1; n <= 200; ++n)
        entry(2024, n, 1, 1 + n % 12,
            {{QStringLiteral("430000%1").arg(n % 50, 2, 10, QLatin1Char('0')), "D", "10"}, {"70000001", "H", "10"}});
    // Three kinds of damage are set up: wrong amounts, missing rows and a missing view.
    s_db->exec(QStringLiteral("UPDATE LDGSubcuentasSaldos SET Debe = Debe + 1 WHERE Mes = 3"));
    s_db->exec(QStringLiteral("DELETE FROM LDGSubcuentasSaldos WHERE Mes = 4"));
    s_db->exec(QStringLiteral("DROP VIEW LDGCuentasSaldos"));
    // Proves that the damage took effect. Only the sub-account table is compared, as the full
    // comparison would also read the view just dropped.
    ASSERT_NE(test::SummaryDifferences(s_db->connection(), QStringLiteral("LDGSubcuentasSaldos"), kJournalGroups),
        QStringList());
    std::atomic<bool> done {false};
    // Starts far above any count this test can give, so the first read replaces it.
    std::atomic<int> fewest {1 << 30};
    std::atomic<int> reads {0};
    std::thread reader([&] {
        const QString name = QStringLiteral("ldg_balances_reader");
        {
            QSqlDatabase db = sql::openConnection(name, test::testServer(), s_db->name());
            QSqlQuery q(db);
            while (!done) {
                if (q.exec(QStringLiteral("SELECT COUNT(*) FROM LDGSubcuentasSaldos")) && q.next()) {
                    // Only this thread writes the value, so taking the minimum in separate load
                    // and store steps loses nothing.
                    fewest = std::min(fewest.load(), q.value(0).toInt());
                    ++reads;
                }
            }
        }
        QSqlDatabase::removeDatabase(name);
    });
    // Repeated to give the reader more chances to look while the rows are being replaced.
    for (int i = 0; i < 3; ++i)
        RegenerateLedgerBalanceViews(*m_conn);
    done = true;
    reader.join();
    // Without a single read the smallest count would still be its starting value and the next
    // check would pass without having tested anything.
    EXPECT_GT(reads.load(), 0);
    EXPECT_GT(fewest.load(), 0);
    // Also reads LDGCuentasSaldos, so it shows that the dropped view exists again.
    EXPECT_EQ(differences(), QStringList());
}

// Codes of six characters or fewer are levels and sub-accounts at once: a
// level's row that only repeats a code's own row is counted once, whichever
// view (the schema's or the program's regenerated one) is read.
TEST_F(LedgerBalancesTest, ShortCodesAreNotCountedTwiceInTheRollUp)
{
    entry(2024, 1, 1, 1, {{"43", "D", "100"}, {"57", "H", "100"}}); // 43 alone under 43
    entry(2024, 2, 1, 1, {{"6", "D", "30"}, {"62900001", "D", "5"}, {"570001", "H", "35"}});
    // Code 4 has a row of its own with zero amounts next to the level's row of 7 in month 2. The
    // two are kept apart but the sum stays right: 100 from month 1 plus 7 gives 107.
    entry(2024, 3, 1, 2, {{"4", "D", "0"}, {"4", "H", "0"}, {"44", "D", "7"}, {"57", "H", "7"}});
    entry(2024, 4, 1, 3, {{"7", "D", "20"}, {"70000001", "D", "0"}, {"57", "H", "20"}}); // nothing under 7 adds
    // The cast to two decimals fixes how the amounts are written, so the rows can be compared as
    // text.
    const QString levelSums = QStringLiteral(
        "SELECT Cuenta || '=' || SUM(Debe - Haber)::numeric(12, 2) FROM LDGCuentasSaldos WHERE Empresa = 1"
        " AND Ejercicio = 2024 AND Estado = 1 AND Cuenta IN ('4', '43', '44', '5', '57', '570', '5700',"
        " '570001', '6', '62', '7', '70') GROUP BY Cuenta ORDER BY Cuenta");
    // Where a code has amounts below it too (57 over 570001, 6 over
    // 62900001 in month 1), its own row and the level's row are two rows,
    // as the levels have always been read.
    const QStringList expected {"4=107.00", "43=100.00", "44=7.00", "5=-162.00", "57=-262.00", "570=-35.00",
        "5700=-35.00", "570001=-35.00", "6=65.00", "62=5.00", "7=20.00", "70=0.00"};
    // The second pass regenerates the views first and must give the same figures as the pass
    // before it.
    for (int regenerated = 0; regenerated < 2; ++regenerated) {
        SCOPED_TRACE(regenerated ? "regenerated views" : "schema views");
        if (regenerated)
            RegenerateLedgerBalanceViews(*m_conn);
        EXPECT_EQ(test::FirstColumn(s_db->connection(), levelSums), expected);
        EXPECT_EQ(differences(), QStringList());
    }
}

} // namespace
} // namespace talvo
