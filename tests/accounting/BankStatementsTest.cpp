// Bank-statement lines, their reconciliation links and the balances read
// from them, on PostgreSQL.
#include <QRandomGenerator>
#include <QSqlError>

#include "accounting/dmBancosMovimientos.h"
#include "framework/data/fwDB.h"
#include "shell/core/CompanyCreation.h"
#include "shell/core/ViewRegeneration.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/SummaryCheck.h"
#include "platform/sql/SqlLiteral.h"
#include "tests/support/TestDatabase.h"

namespace talvo {
namespace {

using testsupport::C;

// A bank code with a quote: it must reach the server as a value.
const QString quotedBank = QStringLiteral("O'B1");

// The reference query that the kept summary must equal, row for row. GROUP BY puts null banks in
// one group and null dates in one group, so lines without a bank or a date are compared as well.
// Both summary tests pass it to SummaryDifferences; a change to the summary's keys or totals has
// to be repeated here.
const QString bankGroupBy = QStringLiteral(
    "SELECT Empresa, Banco, FechaOperacion, SignoOperacion, SUM(ImporteOperacion) AS ImporteOperacion,"
    " COUNT(*) AS NumMovi FROM BancosMovimientos GROUP BY Empresa, Banco, FechaOperacion, SignoOperacion");

// Fixture for the statement tests. The database is opened once for the suite and shared by its
// tests, so rows left by one test would reach the next if SetUp did not empty the tables.
// Statement numbers are drawn by the server, so tests keep the number addLine returns instead of
// assuming one.
class BankStatementsTest : public test::LedgerTest<BankStatementsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_bank_statements")); }

    void SetUp() override
    {
        test::LedgerTest<BankStatementsTest>::SetUp();
        // Links go before statement lines and journal lines before their headers, so nothing is
        // deleted while rows that refer to it remain.
        s_db->exec(QStringLiteral("DELETE FROM BancosMovimientosConciliacion; DELETE FROM BancosMovimientos;"
                                  " DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab;"));
    }

    // Appends a statement line through its raw table; its number.
    static int addLine(
        int company, const QString &bank, const QString &date, const QString &sign, const QString &amount)
    {
        // The values are bound, so the quote in quotedBank needs no escaping. Date and amount
        // travel as text and are cast by the server, which keeps the amount out of floating point.
        // A null QString is bound as NULL; the random test relies on that for lines without bank
        // or date.
        QSqlQuery q(s_db->connection());
        q.prepare(QStringLiteral(
            "INSERT INTO BancosMovimientos (Empresa, Banco, FechaOperacion, SignoOperacion, ImporteOperacion,"
            " FechaCreado, FechaModificado, Operador) VALUES (?, ?, ?::timestamp, ?, ?::numeric, now(), now(), 1)"
            " RETURNING NumOperacion"));
        q.addBindValue(company);
        q.addBindValue(bank);
        q.addBindValue(date);
        q.addBindValue(sign);
        q.addBindValue(amount);
        // RETURNING makes the INSERT yield a row, so next() must succeed before the number can be
        // read. ADD_FAILURE is used because the ASSERT macros cannot return from a function with a
        // result; the caller goes on with 0.
        if (!q.exec() || !q.next()) {
            ADD_FAILURE() << q.lastError().text().toStdString();
            return 0;
        }
        return q.value(0).toInt();
    }
    static void link(int company, int operation, int year, int entry, int line)
    {
        // VALUES names no columns, so the order of the arguments must follow the order of the
        // table's columns. No statement line or journal entry has to exist for the link: the
        // account test links operations 1 to 4 without having written any.
        s_db->exec(QStringLiteral("INSERT INTO BancosMovimientosConciliacion VALUES (%1, %2, %3, %4, %5, now(), 1)")
                       .arg(company)
                       .arg(operation)
                       .arg(year)
                       .arg(entry)
                       .arg(line));
    }
};

TEST_F(BankStatementsTest, StatementBalancesSplitIntoReconciledAndUnreconciled)
{
    // With D adding and H subtracting, the four lines of this bank give 100 + 0.5 - 30 - 7.25 =
    // 63.25. Lines a and c get links, so the reconciled part is 100 - 30 = 70 and the rest is 0.5
    // - 7.25 = -6.75.
    const int a = addLine(1, quotedBank, QStringLiteral("2024-01-02"), QStringLiteral("D"), QStringLiteral("100"));
    addLine(1, quotedBank, QStringLiteral("2024-01-02"), QStringLiteral("D"), QStringLiteral("0.5"));
    // The latest date is deliberately not on the last line inserted: the next one is dated four
    // days earlier. Taking the newest row instead of the greatest date would give 5 January. The
    // time of day must survive too.
    const int c = addLine(1, quotedBank, QStringLiteral("2024-01-09 10:30"), QStringLiteral("H"), QStringLiteral("30"));
    addLine(1, quotedBank, QStringLiteral("2024-01-05"), QStringLiteral("H"), QStringLiteral("7.25"));
    // Another bank and another company with the same code stay out.
    addLine(1, QStringLiteral("O"), QStringLiteral("2024-03-01"), QStringLiteral("D"), QStringLiteral("1000"));
    const int other = addLine(2, quotedBank, QStringLiteral("2024-05-01"), QStringLiteral("D"), QStringLiteral("55"));
    // Line a is linked to two journal lines: it counts once. The link of
    // company 2 names a line of its own company only.
    link(1, a, 2024, 1, 1);
    // A plain join with the links would now return line a twice and make the reconciled balance
    // 170 instead of 70.
    link(1, a, 2024, 1, 2);
    link(1, c, 2024, 2, 1);
    link(2, other, 2024, 1, 1);

    TkvBancoTieneMovimientos last(nullptr, m_conn.get());
    TkvSaldoActualBanco current(nullptr, m_conn.get());
    TkvSaldoBancoConciliado split(nullptr, m_conn.get());
    // The second case shows that the bank code is matched without regard to case or surrounding
    // blanks. A code without lines and a blank code give an invalid date and zero balances, not an
    // error. Company 2 has its one line linked, so its unreconciled part is zero.
    const struct {
        int company;
        QString bank;
        QDateTime lastDate;
        Currency statement;
        Currency reconciled;
        Currency unreconciled;
    } cases[] = {
        {1, quotedBank, QDateTime(QDate(2024, 1, 9), QTime(10, 30)), C("63.25"), C("70"), C("-6.75")},
        {1, QStringLiteral("  o'b1 "), QDateTime(QDate(2024, 1, 9), QTime(10, 30)), C("63.25"), C("70"), C("-6.75")},
        {2, quotedBank, QDateTime(QDate(2024, 5, 1), QTime(0, 0)), C("55"), C("55"), Currency()},
        {1, QStringLiteral("SINLINEAS"), QDateTime(), Currency(), Currency(), Currency()},
        {1, QStringLiteral("   "), QDateTime(), Currency(), Currency(), Currency()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bank.toStdString() + " " + std::to_string(c.company));
        EXPECT_EQ(last.Execute(c.company, c.bank), c.lastDate);
        EXPECT_EQ(current.Execute(c.company, c.bank), c.statement);
        EXPECT_EQ(split.Reconciled(c.company, c.bank), c.reconciled);
        EXPECT_EQ(split.Unreconciled(c.company, c.bank), c.unreconciled);
        // Each line must fall in exactly one of the two parts; one counted in both or in neither
        // would break this sum even if the statement balance were right.
        EXPECT_EQ(split.Reconciled(c.company, c.bank) + split.Unreconciled(c.company, c.bank), c.statement);
    }

    // The prepared objects read new rows when run again.
    addLine(1, quotedBank, QStringLiteral("2024-02-01"), QStringLiteral("H"), QStringLiteral("3.25"));
    // 63.25 - 3.25 = 60. The same objects have already run for other banks and companies, so a
    // result kept from an earlier run would show here.
    EXPECT_EQ(current.Execute(1, quotedBank), C("60"));
    EXPECT_EQ(last.Execute(1, quotedBank), QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
}

TEST_F(BankStatementsTest, AccountBalancesTakeDraftsAndEveryYear)
{
    // The quote in the account code checks that it is handled as a value here as well.
    const QString account = QStringLiteral("572'0001");
    // A draft of 2023, a posted entry of 2024 and another account's line.
    test::writeJournalEntry(*s_db,
        {.year = 2023,
            .number = 4,
            .date = QDate(2023, 6, 1),
            .state = 0,
            .month = 6,
            .lines = {{account, "D", "200"}, {account, "H", "15"}, {"43000001", "H", "185"}}});
    // Same entry number as the 2023 entry, so the year has to be part of the match between links
    // and journal lines.
    test::writeJournalEntry(
        *s_db, {.year = 2024, .number = 4, .lines = {{account, "H", "50"}, {"57200002", "D", "50"}}});
    // Company 2 gets the same year, entry and line number as the posted entry of company 1. The
    // link company 1 makes to that key below must not reconcile this line, hence zero reconciled
    // and 999 unreconciled for company 2.
    test::writeJournalEntry(*s_db, {.company = 2, .year = 2024, .number = 4, .lines = {{account, "D", "999"}}});
    // Line 1 of 2023 linked twice counts once; the 2024 entry's line too.
    link(1, 1, 2023, 4, 1);
    link(1, 2, 2023, 4, 1);
    link(1, 3, 2024, 4, 1);
    // A link of company 2 naming the same line key does not reconcile it here.
    link(2, 4, 2023, 4, 2);

    TkvSaldoCuentaBancoConciliado split(nullptr, m_conn.get());
    EXPECT_EQ(split.Reconciled(1, account), C("150"));
    EXPECT_EQ(split.Unreconciled(1, account), C("-15"));
    EXPECT_EQ(split.Reconciled(2, account), Currency());
    EXPECT_EQ(split.Unreconciled(2, account), C("999"));
    // An empty account gives zero; it does not mean the sum of every account.
    EXPECT_EQ(split.Reconciled(1, QString()), Currency());
    EXPECT_EQ(split.Unreconciled(1, QStringLiteral("57299999")), Currency());
}

TEST_F(BankStatementsTest, ServerNumbersLinesAndLinkKeysAreUnique)
{
    auto *lines = create<TdcBancosMovimientos>();
    QList<int> numbers;
    for (int i = 0; i < 2; ++i) {
        // NumOperacion is never assigned: it is read back after Post, when the server has numbered
        // the row. The operator and creation date are not assigned either, and the count below
        // requires both to be filled.
        lines->OpenAndAppend();
        lines->Banco->setAsString(quotedBank);
        lines->SignoOperacion->setAsString(QStringLiteral("D"));
        lines->ImporteOperacion->setAsCurrency(Currency::fromInt(10 + i));
        lines->Post();
        numbers << lines->NumOperacion->AsInteger();
    }
    EXPECT_GT(numbers[0], 0);
    EXPECT_NE(numbers[0], numbers[1]);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM BancosMovimientos WHERE NumOperacion IN (%1, %2)"
                                   " AND Operador IS NOT NULL AND FechaCreado IS NOT NULL")
                        .arg(numbers[0])
                        .arg(numbers[1]))
                  .toInt(),
        2);
    // Nothing may write the number.
    QSqlQuery q(s_db->connection());
    // The insert names NumOperacion explicitly and must be refused by the server itself, since it
    // bypasses the dataset class.
    EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO BancosMovimientos (Empresa, NumOperacion, FechaCreado,"
                                       " FechaModificado, Operador) VALUES (1, 999999, now(), now(), 1)")));

    auto *links = create<TdcBancosMovimientosConciliacion>();
    // Both calls write the same key, because numbers[0] and the three journal values do not change
    // between them.
    const auto addLink = [links, &numbers]() {
        links->OpenAndAppend();
        links->NumOperacion->setAsInteger(numbers[0]);
        links->AsientoEjercicio->setAsInteger(2024);
        links->AsientoNumero->setAsInteger(7);
        links->AsientoLinea->setAsInteger(10000);
        links->Post();
    };
    addLink();
    EXPECT_ANY_THROW(addLink());
    // The refused record is still pending in the dataset; Cancel discards it before the count,
    // which must find the first link alone.
    links->Cancel();
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM BancosMovimientosConciliacion")).toInt(), 1);
}

// The balance summary equals the GROUP BY of the statement lines after every
// change: inserts, edits of every key column and of the amount, deletes,
// several rows at once, rolled-back work.
TEST_F(BankStatementsTest, BalanceSummaryFollowsEveryChange)
{
    // The fixed seed repeats the same draws on each run, so a failure reported for a step can be
    // reproduced.
    QRandomGenerator random(4711);
    // Two codes differ only in case, so the summary and the reference query must agree on whether
    // those are one bank. The null string yields lines without a bank.
    const QStringList banks = {quotedBank, QStringLiteral("o'b1"), QStringLiteral("B2"), QString()};
    const auto pick = [&random](const QStringList &from) { return from.at(int(random.bounded(from.size()))); };
    const QStringList dates = {QStringLiteral("2024-01-01"), QStringLiteral("2024-01-02"), QString()};
    const QStringList signs = {QStringLiteral("D"), QStringLiteral("H")};
    QSqlDatabase db = s_db->connection();
    for (int step = 0; step < 120; ++step) {
        const QString bank = pick(banks);
        const QString date = pick(dates);
        const QString amount = QString::number(random.bounded(1, 100000)) + QStringLiteral(".25");
        // The UPDATE statements are built as text, so the bank needs a quoted literal, and a
        // missing one the bare word NULL rather than an empty string.
        const QString bankValue = bank.isEmpty() ? QStringLiteral("NULL") : sql::quotedString(bank);
        const QString dateValue = date.isEmpty() ? QStringLiteral("NULL") : u'\'' + date + u'\'';
        QString sql;
        // The draw is 0 to 5: inserts take two of the six values so that the table tends to fill
        // faster than the deletes empty it.
        switch (random.bounded(6)) {
        case 0:
        case 1:
            addLine(int(random.bounded(1, 3)), bank, date, pick(signs), amount);
            break;
        case 2:
            // Moves one line to another group by changing all its keys but the company, so the old
            // group must shrink and the new one grow. If no number has the drawn remainder, min()
            // is NULL and nothing is updated. The three texts are replaced in one arg call, so a
            // later one cannot alter an inserted value; the blank in "% 3" keeps it from being a
            // marker.
            sql = QStringLiteral("UPDATE BancosMovimientos SET Banco = %1, FechaOperacion = %2, SignoOperacion = '%3'"
                                 " WHERE NumOperacion = (SELECT min(NumOperacion) FROM BancosMovimientos"
                                 " WHERE NumOperacion % 3 = %4)")
                      .arg(bankValue, dateValue, pick(signs))
                      .arg(random.bounded(3));
            break;
        case 3:
            // Changes several rows at once in both key and amount: 3 - Empresa swaps companies 1
            // and 2. When the bank is NULL the comparison matches no row and the step changes
            // nothing.
            sql = QStringLiteral("UPDATE BancosMovimientos SET ImporteOperacion = ImporteOperacion + 1,"
                                 " Empresa = 3 - Empresa WHERE Banco = %1")
                      .arg(bankValue);
            break;
        case 4:
            sql = QStringLiteral("DELETE FROM BancosMovimientos WHERE NumOperacion % 5 = %1").arg(random.bounded(5));
            break;
        default:
            // Touches each row and then undoes it. The summary must return to its former state
            // with the lines, so no group for bank R or sign X may remain.
            sql = QStringLiteral("BEGIN; UPDATE BancosMovimientos SET SignoOperacion = 'X', Banco = 'R';"
                                 " DELETE FROM BancosMovimientos WHERE Empresa = 1; ROLLBACK");
            break;
        }
        // The insert cases leave the text empty because addLine has already run its statement.
        if (!sql.isEmpty()) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        }
        const QStringList differences = test::SummaryDifferences(db, QStringLiteral("VistaBancosSaldos"), bankGroupBy);
        // Stops at the first step that differs, since later steps would only repeat the same
        // drift.
        ASSERT_TRUE(differences.isEmpty()) << "step " << step << ": " << differences.join(u'\n').toStdString();
    }
    // Guards against a run that ends with no lines, where two empty results would agree trivially.
    EXPECT_GT(value(QStringLiteral("SELECT count(*) FROM BancosMovimientos")).toInt(), 0);
}

TEST_F(BankStatementsTest, RegenerationRestoresADriftedSummary)
{
    addLine(1, quotedBank, QStringLiteral("2024-01-02"), QStringLiteral("D"), QStringLiteral("100"));
    addLine(1, quotedBank, QStringLiteral("2024-01-03"), QStringLiteral("H"), QStringLiteral("40"));
    // Drift the summary behind the triggers' back.
    s_db->exec(QStringLiteral("DELETE FROM vistabancossaldos WHERE signooperacion = 'H';"
                              " UPDATE vistabancossaldos SET importeoperacion = 1"));
    // Confirms that the damage is visible to the comparison; without this the check after
    // regeneration would pass even if regeneration did nothing.
    ASSERT_FALSE(
        test::SummaryDifferences(s_db->connection(), QStringLiteral("VistaBancosSaldos"), bankGroupBy).isEmpty());

    QStringList shown;
    // The hook holds a reference to the local list, so it is cleared before the test ends.
    SetRegenerationStatusHook([&shown](const QString &text) { shown << text; });
    // Through the company window's slot, twice in a row.
    RegisterBankStatementData();
    ASSERT_TRUE(bool(CompanyWindowSlots().regenerateBankBalanceView));
    // The first run repairs the summary and the second starts from a correct one, which must not
    // end up with doubled amounts.
    CompanyWindowSlots().regenerateBankBalanceView(*m_conn);
    RegenerateBankBalanceView(*m_conn);
    SetRegenerationStatusHook({});
    // The slot outlives this test, so it is emptied again for whatever runs next in the process.
    CompanyWindowSlots().regenerateBankBalanceView = {};

    EXPECT_TRUE(
        test::SummaryDifferences(s_db->connection(), QStringLiteral("VistaBancosSaldos"), bankGroupBy).isEmpty());
    // Each run reports its text and then an empty one that clears the status.
    EXPECT_EQ(shown,
        QStringList({QStringLiteral("Regenerando Vista Saldos Bancos..."), QString(),
            QStringLiteral("Regenerando Vista Saldos Bancos..."), QString()}));
    TkvSaldoActualBanco current(nullptr, m_conn.get());
    EXPECT_EQ(current.Execute(1, quotedBank), Currency::fromInt(60));
}

} // namespace
} // namespace talvo
