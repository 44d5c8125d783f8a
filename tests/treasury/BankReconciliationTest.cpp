// The reconciliation of a bank's statement lines with the journal lines of
// its account: the running balances of both views, the matching search,
// manual and automatic matching, undoing a group, deleting a period, and a
// pair write that fails leaving nothing behind.
#include <gtest/gtest.h>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/data/ConnectionBuilders.h"
#include "tests/support/BankStatementBuilders.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/TreasuryServices.h"
#include "treasury/BankReconciliation.h"

namespace talvo {
namespace {

using treasury::TAutoAnswer;
using treasury::TBankReconciliation;
using treasury::TJournalLineKey;
using treasury::TStatementFilter;
using treasury::TStatementView;

constexpr int kRecYear = 2026;
const QString kRecAccount = QStringLiteral("57200001");

QString recMoney(Currency value)
{
    return value.toString(2);
}

// Each test writes its rows, calls Reload and then works through the card. Both views are read
// from the database at that moment, so rows written later stay unseen until the next load.
class BankReconciliationTest : public test::DataConnectionTest<BankReconciliationTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tr_bankrec")); }

    void SetUp() override
    {
        test::DataConnectionTest<BankReconciliationTest>::SetUp();
        // The suite shares one database, so lines, entries and accounts are removed and the basic
        // rows written again before each test. Without this the running balances would include the
        // amounts of earlier tests.
        test::clearStatementLines(*s_db);
        test::clearJournalEntries(*s_db);
        s_db->exec(QStringLiteral("DELETE FROM LDGCuentas"));
        test::writeFiscalYear(*s_db, test::FxFiscalYear {.year = kRecYear});
        test::writeSmallChart(*s_db);
        test::writeBank(*s_db, test::FxBank {});
        m_card = std::make_unique<TBankReconciliation>(*m_conn, TfwContext {.Company = 1});
        // Sets the bank whose statement is read and the ledger account it is compared with.
        // Nothing is loaded here; the tests do that once their rows are in place.
        m_card->SetBank(QStringLiteral("B1"), kRecAccount);
    }

    void TearDown() override
    {
        // The replaced service is not part of the card and would stay in force for the following
        // tests, so it is reset here even for tests that did not change it.
        TreasuryServices::Replace(&TTreasuryServices::beforePairPost, nullptr, "beforePairPost");
        // The card works on the connection of the base class, so it is destroyed before the base
        // closes down.
        m_card.reset();
        test::DataConnectionTest<BankReconciliationTest>::TearDown();
    }

    // Returns the number of the new line, the key by which the tests find its row and name its
    // pairs. The bank is not given, so the builder's own value applies.
    static int statement(const QDate &date, const QString &sign, const QString &amount)
    {
        return test::writeStatementLine(*s_db, {.date = date, .sign = sign, .amount = amount});
    }

    // Entry `number` with one line on the bank's account; its key.
    static TJournalLineKey journal(int number, const QDate &date, const QString &sign, const QString &amount)
    {
        test::FxJournalEntry entry;
        entry.year = kRecYear;
        entry.number = number;
        entry.date = date;
        entry.month = date.month();
        // One line is enough for these tests, since only the lines on the bank's account are
        // shown; its number in the entry is therefore 1.
        entry.lines = {{kRecAccount, sign, amount}};
        test::writeJournalEntry(*s_db, entry);
        return {kRecYear, number, 1};
    }

    // Builds the same text that reconciliationPairs returns for a row: the statement line, then
    // the year, entry and line of the journal.
    static QString pair(int num, const TJournalLineKey &key)
    {
        return QStringLiteral("%1|%2|%3|%4").arg(num).arg(key.Ejercicio).arg(key.Numero).arg(key.Linea);
    }

    // One text per row with its running balance. The opening row is labelled with its concept and
    // the others with their day of the month, as in "SALDO ANTERIOR|100.00" and "02|70.00".
    static QStringList balances(const TStatementView &view)
    {
        QStringList rows;
        for (const auto &row : view.Rows())
            rows << (row.Opening() ? row.Concepto : row.Fecha.toString(QStringLiteral("dd"))) + u'|'
                    + recMoney(row.Saldo);
        return rows;
    }

    // The index is looked up on each use because it holds only for the rows loaded last; after a
    // Reload or a filter the same line may stand elsewhere.
    int bankRow(int num) { return m_card->BankView().FindStatementLine(num); }
    int ledgerRow(const TJournalLineKey &key) { return m_card->LedgerView().FindJournalLine(key); }

    std::unique_ptr<TBankReconciliation> m_card;
};

// ---- views

TEST_F(BankReconciliationTest, RunningBalancesFromTheTopAndTheOpeningRow)
{
    // H increases the balance of the bank's view and D that of the ledger, so the mirrored signs
    // give the same figures in both: 100, then 100 - 30 = 70.
    statement(QDate(2026, 3, 1), QStringLiteral("H"), QStringLiteral("100"));
    statement(QDate(2026, 3, 2), QStringLiteral("D"), QStringLiteral("30"));
    journal(1, QDate(2026, 3, 1), QStringLiteral("D"), QStringLiteral("100"));
    journal(2, QDate(2026, 3, 2), QStringLiteral("H"), QStringLiteral("30"));
    m_card->Reload();
    EXPECT_EQ(balances(m_card->BankView()), (QStringList {"01|100.00", "02|70.00"}));
    EXPECT_EQ(balances(m_card->LedgerView()), (QStringList {"01|100.00", "02|70.00"}));
    // The cursor stands on the newest row.
    EXPECT_EQ(m_card->BankView().Current(), 1);

    // The lines before the start date are no longer listed but still count: the 100 of 1 March
    // becomes the opening row, and the balance of the next day remains 70.
    m_card->SetStartDate(QDate(2026, 3, 2));
    m_card->Reload();
    EXPECT_EQ(balances(m_card->BankView()), (QStringList {"SALDO ANTERIOR|100.00", "02|70.00"}));
    EXPECT_EQ(balances(m_card->LedgerView()), (QStringList {"SALDO ANTERIOR|100.00", "02|70.00"}));
}

TEST_F(BankReconciliationTest, AnImportedOpeningLineAddsNoOpeningRow)
{
    // The opening line is an ordinary statement line with amount 0. No start date is set, so it is
    // listed with its own day and no row is added above it.
    statement(QDate(2026, 2, 28), QStringLiteral("H"), QStringLiteral("0"));
    statement(QDate(2026, 3, 1), QStringLiteral("H"), QStringLiteral("40"));
    m_card->Reload();
    EXPECT_EQ(balances(m_card->BankView()), (QStringList {"28|0.00", "01|40.00"}));
}

TEST_F(BankReconciliationTest, FiltersAddUpTheirOwnLinesOnly)
{
    const int reconciled = statement(QDate(2026, 3, 1), QStringLiteral("H"), QStringLiteral("100"));
    statement(QDate(2026, 3, 2), QStringLiteral("H"), QStringLiteral("50"));
    statement(QDate(2026, 3, 3), QStringLiteral("D"), QStringLiteral("20"));
    const TJournalLineKey line = journal(1, QDate(2026, 3, 1), QStringLiteral("D"), QStringLiteral("100"));
    journal(2, QDate(2026, 3, 2), QStringLiteral("D"), QStringLiteral("50"));
    test::writeReconciliationPair(*s_db, reconciled, line.Ejercicio, line.Numero, line.Linea);

    // The reconciled 100 is left out of the sum as well as of the list: the bank's view starts at
    // 50 and goes to 50 - 20 = 30, with no opening row for what was filtered out.
    m_card->SetFilter(TStatementFilter::Unreconciled);
    m_card->Reload();
    EXPECT_EQ(balances(m_card->BankView()), (QStringList {"02|50.00", "03|30.00"}));
    EXPECT_EQ(balances(m_card->LedgerView()), (QStringList {"02|50.00"}));
    m_card->SetFilter(TStatementFilter::Reconciled);
    m_card->Reload();
    EXPECT_EQ(balances(m_card->BankView()), (QStringList {"01|100.00"}));
    EXPECT_EQ(balances(m_card->LedgerView()), (QStringList {"01|100.00"}));
}

TEST_F(BankReconciliationTest, SelectMatchingRowLooksAroundTheDateWithinTheWindow)
{
    struct Case {
        const char *name;
        std::vector<int> days; // March days of unreconciled 250.00 debits
        int window;
        int expectedDay; // 0: nothing selected
    };
    // The search starts from 10 March. With a window of 5, day 15 is still found while 16 and 4,
    // both six days away, are not; at equal distance the later day wins, so 11 is chosen before 9.
    const Case cases[] = {
        {"same day first", {9, 10, 11}, 5, 10},
        {"next day before previous", {9, 11}, 5, 11},
        {"previous day", {9, 20}, 5, 9},
        {"at the window's edge", {15}, 5, 15},
        {"beyond the window", {16, 4}, 5, 0},
        {"a narrower window", {12}, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::clearJournalEntries(*s_db);
        int number = 0;
        for (int day : c.days)
            journal(++number, QDate(2026, 3, day), QStringLiteral("D"), QStringLiteral("250"));
        // Other amounts on the day itself never match.
        journal(++number, QDate(2026, 3, 10), QStringLiteral("D"), QStringLiteral("25"));
        // Loading also leaves the ledger without a selection. A row still selected from the
        // previous case would make the search return false.
        m_card->Reload();
        TStatementView &ledger = m_card->LedgerView();
        // The card is shared by the cases, so the window is set in each one and not left over from
        // the last.
        ledger.SetDayWindow(c.window);
        const bool found = ledger.SelectMatchingRow(QDate(2026, 3, 10), Currency::parse(QStringLiteral("250")));
        EXPECT_EQ(found, c.expectedDay != 0);
        if (c.expectedDay != 0) {
            // Fatal on purpose: the next line reads the first element, which does not exist in an
            // empty list.
            ASSERT_EQ(ledger.Selection().size(), 1);
            EXPECT_EQ(ledger.Selection().first(), ledger.Current());
            EXPECT_EQ(ledger.Rows().at(size_t(ledger.Current())).Fecha, QDate(2026, 3, c.expectedDay));
        }
    }
}

TEST_F(BankReconciliationTest, SelectMatchingRowSkipsReconciledLinesAndRespectsASelection)
{
    const TJournalLineKey taken = journal(1, QDate(2026, 3, 10), QStringLiteral("D"), QStringLiteral("250"));
    const TJournalLineKey free = journal(2, QDate(2026, 3, 11), QStringLiteral("D"), QStringLiteral("250"));
    const int num = statement(QDate(2026, 3, 10), QStringLiteral("H"), QStringLiteral("250"));
    // The journal line of the same day is already taken by this pair, so the search must pass over
    // it and choose the one of the 11th.
    test::writeReconciliationPair(*s_db, num, taken.Ejercicio, taken.Numero, taken.Linea);
    m_card->Reload();
    TStatementView &ledger = m_card->LedgerView();
    ASSERT_TRUE(ledger.SelectMatchingRow(QDate(2026, 3, 10), Currency::parse(QStringLiteral("250"))));
    EXPECT_EQ(ledger.Current(), ledgerRow(free));
    // With a row selected already nothing more is selected.
    EXPECT_FALSE(ledger.SelectMatchingRow(QDate(2026, 3, 11), Currency::parse(QStringLiteral("250"))));
    // The refused search leaves the earlier selection as it was.
    EXPECT_EQ(ledger.Selection().size(), 1);
}

TEST_F(BankReconciliationTest, ClickRules)
{
    const int reconciled = statement(QDate(2026, 3, 2), QStringLiteral("H"), QStringLiteral("100"));
    const int open = statement(QDate(2026, 3, 3), QStringLiteral("H"), QStringLiteral("60"));
    const TJournalLineKey line = journal(1, QDate(2026, 3, 2), QStringLiteral("D"), QStringLiteral("100"));
    const TJournalLineKey match = journal(2, QDate(2026, 3, 4), QStringLiteral("D"), QStringLiteral("60"));
    test::writeReconciliationPair(*s_db, reconciled, line.Ejercicio, line.Numero, line.Linea);
    // With this start date the line of 1 March added below falls before the period, which produces
    // the opening row at index 0 that the first check needs.
    m_card->SetStartDate(QDate(2026, 3, 2));
    statement(QDate(2026, 3, 1), QStringLiteral("H"), QStringLiteral("10"));
    m_card->Reload();

    // The "SALDO ANTERIOR" row cannot be picked.
    ASSERT_TRUE(m_card->BankView().Rows().front().Opening());
    // The second argument tells whether the click adds to the selection (true) or is a plain click
    // (false). Even an adding click on the opening row selects nothing and returns the reason.
    EXPECT_EQ(m_card->ClickBankRow(0, true).Message, QStringLiteral("No es posible conciliar este operación bancaria"));
    EXPECT_TRUE(m_card->BankView().Selection().isEmpty());

    // A reconciled line shows its group on both sides.
    EXPECT_TRUE(m_card->ClickBankRow(bankRow(reconciled), true).Message.isEmpty());
    EXPECT_EQ(m_card->BankView().Selection(), QList<int> {bankRow(reconciled)});
    // Only the bank's row was clicked; the ledger row is selected because a pair links them.
    EXPECT_EQ(m_card->LedgerView().Selection(), QList<int> {ledgerRow(line)});
    // Adding an unreconciled line to it is refused and clears both sides.
    EXPECT_EQ(m_card->ClickBankRow(bankRow(open), true).Message,
        QStringLiteral("No es posible mezclar líneas conciliadas con otras sin conciliar"));
    // The refusal drops the first selection too, so the next click starts with nothing selected on
    // either side.
    EXPECT_TRUE(m_card->BankView().Selection().isEmpty());
    EXPECT_TRUE(m_card->LedgerView().Selection().isEmpty());

    // An unreconciled line proposes its match on the other side.
    m_card->ClickBankRow(bankRow(open), true);
    // The ledger line has the same amount of 60 and is dated one day later, so the date search
    // finds it as the match of the line clicked.
    EXPECT_EQ(m_card->LedgerView().Selection(), QList<int> {ledgerRow(match)});
    EXPECT_TRUE(m_card->LedgerView().DrawnBold(ledgerRow(match)));
    // A reconciled line is bold only while selected.
    EXPECT_FALSE(m_card->LedgerView().DrawnBold(ledgerRow(line)));
    // A plain click empties the selections of both sides.
    m_card->ClickBankRow(bankRow(reconciled), false);
    EXPECT_TRUE(m_card->BankView().Selection().isEmpty());
    EXPECT_TRUE(m_card->LedgerView().Selection().isEmpty());
    // A plain click still moves the cursor to the row, although it selects nothing.
    EXPECT_EQ(m_card->BankView().Current(), bankRow(reconciled));
}

// ---- manual reconciliation

TEST_F(BankReconciliationTest, ManualReconciliation)
{
    // The two statement lines add up to the single journal line, 100 + 50 = 150, while neither
    // matches it alone. That makes the same data serve the refusals and the success.
    const int a = statement(QDate(2026, 3, 5), QStringLiteral("H"), QStringLiteral("100"));
    const int b = statement(QDate(2026, 3, 5), QStringLiteral("H"), QStringLiteral("50"));
    const TJournalLineKey line = journal(1, QDate(2026, 3, 5), QStringLiteral("D"), QStringLiteral("150"));
    m_card->Reload();
    const QString mismatch = QStringLiteral("No es posible conciliar porque los importes no coinciden");

    // One statement line against the 150.00: the amounts differ.
    m_card->ClickBankRow(bankRow(a), true);
    m_card->ClickLedgerRow(ledgerRow(line), true);
    // The sides are compared by their totals, here 100 against 150, and nothing is written when
    // they differ.
    EXPECT_EQ(m_card->ReconcileSelected().Message, mismatch);
    EXPECT_TRUE(test::reconciliationPairs(*s_db).isEmpty());

    // Nothing selected on one side.
    m_card->ClearSelections();
    m_card->ClickBankRow(bankRow(a), true);
    // Empties the ledger side whatever the click on the bank's row proposed there, so the refusal
    // is certain to come from a missing selection.
    m_card->LedgerView().ClearSelection();
    EXPECT_TRUE(m_card->ReconcileSelected().Message.startsWith(
        QStringLiteral("Debe seleccionar al menos una línea de cada lista\n\nNOTA: ")));

    // Both lines: two pairs.
    m_card->ClearSelections();
    m_card->ClickBankRow(bankRow(a), true);
    m_card->ClickBankRow(bankRow(b), true);
    // After this, the ledger selection holds just the row clicked next and no proposal of the
    // earlier clicks.
    m_card->LedgerView().ClearSelection();
    m_card->ClickLedgerRow(ledgerRow(line), true);
    const auto outcome = m_card->ReconcileSelected();
    EXPECT_TRUE(outcome.Written);
    EXPECT_TRUE(outcome.Message.isEmpty());
    // Each statement line gets its own pair with the one journal line, so a group is held as
    // several rows that share a key.
    EXPECT_EQ(test::reconciliationPairs(*s_db), (QStringList {pair(a, line), pair(b, line)}));
    EXPECT_TRUE(m_card->BankView().Selection().isEmpty());
    // The test does not call Reload after writing: the card has refreshed its rows by itself, and
    // the row index is looked up again for the same reason.
    EXPECT_TRUE(m_card->BankView().Rows().at(size_t(bankRow(a))).Reconciled);
}

TEST_F(BankReconciliationTest, ManualReconciliationRefusesReconciledLines)
{
    const int done = statement(QDate(2026, 3, 5), QStringLiteral("H"), QStringLiteral("100"));
    const int open = statement(QDate(2026, 3, 6), QStringLiteral("H"), QStringLiteral("50"));
    const TJournalLineKey old = journal(1, QDate(2026, 3, 5), QStringLiteral("D"), QStringLiteral("100"));
    const TJournalLineKey line = journal(2, QDate(2026, 3, 6), QStringLiteral("D"), QStringLiteral("150"));
    test::writeReconciliationPair(*s_db, done, old.Ejercicio, old.Numero, old.Linea);
    m_card->Reload();
    // Select marks the rows directly. Clicks would refuse to mix reconciled and open lines, so
    // this state could not be reached through them.
    m_card->BankView().Select(bankRow(done));
    m_card->BankView().Select(bankRow(open));
    m_card->LedgerView().Select(ledgerRow(line));
    // The totals agree, 100 + 50 against 150, so the refusal can only come from the line already
    // reconciled.
    EXPECT_EQ(m_card->ReconcileSelected().Message, QStringLiteral("Hay líneas marcadas que ya estan conciliadas"));
    m_card->ClearSelections();
    m_card->BankView().Select(bankRow(open));
    m_card->LedgerView().Select(ledgerRow(old));
    // The message for the ledger side differs from the bank's in one capital letter. Here the
    // totals differ too, 50 against 100, yet this message appears, so reconciled lines are checked
    // before amounts.
    EXPECT_EQ(m_card->ReconcileSelected().Message, QStringLiteral("Hay Líneas marcadas que ya estan conciliadas"));
    EXPECT_EQ(test::reconciliationPairs(*s_db), QStringList {pair(done, old)});
}

TEST_F(BankReconciliationTest, AFailedPairWriteShowsItsErrorAndKeepsNoPair)
{
    const int a = statement(QDate(2026, 3, 5), QStringLiteral("H"), QStringLiteral("100"));
    const int b = statement(QDate(2026, 3, 5), QStringLiteral("H"), QStringLiteral("50"));
    const TJournalLineKey line = journal(1, QDate(2026, 3, 5), QStringLiteral("D"), QStringLiteral("150"));
    m_card->Reload();
    // The second pair meets a row of the same key, written inside the
    // same transaction after the existence check.
    TreasuryServices::Replace(
        &TTreasuryServices::beforePairPost,
        [b, line](TfwConnection &connection, int index) {
            // The index counts from 0, so the row is added just before the second pair is written,
            // when the first is already in. It uses the connection passed in, which puts it in the
            // same transaction; a row written through another one would not be undone with it.
            if (index == 1)
                test::writeReconciliationPairOn(connection, b, line.Ejercicio, line.Numero, line.Linea);
        },
        "beforePairPost");
    m_card->BankView().Select(bankRow(a));
    m_card->BankView().Select(bankRow(b));
    m_card->LedgerView().Select(ledgerRow(line));
    const auto outcome = m_card->ReconcileSelected();
    // A database failure is reported in the outcome and not thrown, with a text for the user.
    EXPECT_TRUE(outcome.Failed);
    EXPECT_FALSE(outcome.Message.isEmpty());
    // The first pair was written without error and the extra row as well, so an empty table proves
    // that the whole transaction was rolled back.
    EXPECT_TRUE(test::reconciliationPairs(*s_db).isEmpty());
    EXPECT_FALSE(m_card->BankView().Rows().at(size_t(bankRow(a))).Reconciled);
}

// ---- automatic reconciliation

TEST_F(BankReconciliationTest, AutomaticRunProposesWithinTheDayWindow)
{
    // Three lines with different fates: 80 has its match three days later, inside the window of 5;
    // 70 has it six days later, outside; 90 has one on its own day, but lies before the start date
    // of 1 March.
    const int near = statement(QDate(2026, 3, 3), QStringLiteral("H"), QStringLiteral("80"));
    statement(QDate(2026, 3, 3), QStringLiteral("H"), QStringLiteral("70"));
    statement(QDate(2026, 2, 27), QStringLiteral("H"), QStringLiteral("90"));
    const TJournalLineKey six = journal(1, QDate(2026, 3, 6), QStringLiteral("D"), QStringLiteral("80"));
    journal(2, QDate(2026, 3, 9), QStringLiteral("D"), QStringLiteral("70"));
    journal(3, QDate(2026, 2, 27), QStringLiteral("D"), QStringLiteral("90"));
    m_card->Reload();
    int asked = 0;
    // The callback is asked once for each pair proposed. A count of one therefore shows that the
    // lines of 70 and 90 were never offered.
    const auto outcome = m_card->ReconcileAutomatically(QDate(2026, 3, 1), 5, [&] {
        ++asked;
        return TAutoAnswer::Yes;
    });
    EXPECT_TRUE(outcome.Message.isEmpty());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(test::reconciliationPairs(*s_db), QStringList {pair(near, six)});
    // The window given to the run stays set in both views and also applies to later searches.
    EXPECT_EQ(m_card->LedgerView().DayWindow(), 5);
    EXPECT_EQ(m_card->BankView().DayWindow(), 5);
}

TEST_F(BankReconciliationTest, AutomaticRunAnswers)
{
    // The amounts 10, 11 and 12 are all different, so each statement line has a single possible
    // match, on its own day, and the proposals come in the order of the indexes.
    QList<int> lines;
    QList<TJournalLineKey> keys;
    for (int i = 0; i < 3; ++i) {
        lines << statement(QDate(2026, 3, 2 + i), QStringLiteral("H"), QString::number(10 + i));
        keys << journal(i + 1, QDate(2026, 3, 2 + i), QStringLiteral("D"), QString::number(10 + i));
    }
    struct Case {
        const char *name;
        std::vector<TAutoAnswer> answers;
        int asked;
        QList<int> paired; // indexes of the lines reconciled
    };
    const Case cases[] = {
        {"yes to all asks once", {TAutoAnswer::YesToAll}, 1, {0, 1, 2}},
        {"no skips one pair", {TAutoAnswer::Yes, TAutoAnswer::No, TAutoAnswer::Yes}, 3, {0, 2}},
        {"cancel keeps the earlier pairs", {TAutoAnswer::Yes, TAutoAnswer::Cancel}, 2, {0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The pairs of the previous case are removed and the card loaded again, since lines that
        // are still reconciled would not be proposed.
        s_db->exec(QStringLiteral("DELETE FROM BancosMovimientosConciliacion"));
        m_card->Reload();
        size_t asked = 0;
        // at() throws if the run asks more often than the case has answers, so a surplus question
        // ends the test instead of reading past the end.
        m_card->ReconcileAutomatically(QDate(2026, 3, 1), 5, [&] { return c.answers.at(asked++); });
        EXPECT_EQ(int(asked), c.asked);
        QStringList expected;
        for (int i : c.paired)
            expected << pair(lines[i], keys[i]);
        // The pair accepted before Cancel stays in the table, so the run is not undone as a whole.
        EXPECT_EQ(test::reconciliationPairs(*s_db), expected);
    }
}

// ---- undo

TEST_F(BankReconciliationTest, UndoRemovesTheGroupFromEitherGrid)
{
    // One statement line of 150 is reconciled with two journal lines, 100 + 50. The line of 20
    // forms a group of its own that must survive each undo.
    const int num = statement(QDate(2026, 3, 5), QStringLiteral("H"), QStringLiteral("150"));
    const int other = statement(QDate(2026, 3, 6), QStringLiteral("H"), QStringLiteral("20"));
    const TJournalLineKey a = journal(1, QDate(2026, 3, 5), QStringLiteral("D"), QStringLiteral("100"));
    const TJournalLineKey b = journal(2, QDate(2026, 3, 5), QStringLiteral("D"), QStringLiteral("50"));
    const TJournalLineKey c = journal(3, QDate(2026, 3, 6), QStringLiteral("D"), QStringLiteral("20"));
    for (auto grid : {TBankReconciliation::Grid::Bank, TBankReconciliation::Grid::Ledger}) {
        SCOPED_TRACE(grid == TBankReconciliation::Grid::Bank ? "bank grid" : "ledger grid");
        // The first pass removes the group, so the pairs are deleted and written again for each
        // grid.
        s_db->exec(QStringLiteral("DELETE FROM BancosMovimientosConciliacion"));
        for (const TJournalLineKey &k : {a, b})
            test::writeReconciliationPair(*s_db, num, k.Ejercicio, k.Numero, k.Linea);
        test::writeReconciliationPair(*s_db, other, c.Ejercicio, c.Numero, c.Linea);
        m_card->Reload();
        if (grid == TBankReconciliation::Grid::Bank)
            m_card->ClickBankRow(bankRow(num), true);
        else
            m_card->ClickLedgerRow(ledgerRow(b), true);
        // One click brings in the whole group: in the ledger pass only the 50 was clicked, and the
        // 100 is selected through the statement line they share.
        EXPECT_EQ(m_card->LedgerView().Selection().size(), 2);
        EXPECT_TRUE(m_card->CheckUndo(grid).isEmpty());
        EXPECT_TRUE(m_card->Undo(grid).Written);
        // Both pairs of the group are gone whichever grid the undo started from, and the other
        // group is untouched.
        EXPECT_EQ(test::reconciliationPairs(*s_db), QStringList {pair(other, c)});
        EXPECT_FALSE(m_card->LedgerView().Rows().at(size_t(ledgerRow(a))).Reconciled);
        EXPECT_TRUE(m_card->LedgerView().Selection().isEmpty());
    }
}

TEST_F(BankReconciliationTest, UndoRefusals)
{
    const int num = statement(QDate(2026, 3, 5), QStringLiteral("H"), QStringLiteral("150"));
    m_card->Reload();
    // Nothing has been clicked yet, so the check asks for a selection. An empty text from
    // CheckUndo would mean that the undo may go ahead.
    EXPECT_TRUE(m_card->CheckUndo(TBankReconciliation::Grid::Bank)
                    .startsWith(QStringLiteral("Debe seleccionar una línea de cialquiera de las dos lista\n\nNOTA: ")));
    m_card->ClickBankRow(bankRow(num), true);
    // A line is selected now, but without a grid the check can't tell which side's line is meant.
    EXPECT_EQ(m_card->CheckUndo(TBankReconciliation::Grid::None),
        QStringLiteral("Debe indicar la línea que desea desconciliar"));
    // The grid and the line are given, but no pair exists, so there is nothing to undo.
    EXPECT_EQ(m_card->CheckUndo(TBankReconciliation::Grid::Bank),
        QStringLiteral("No es posible desconciliar porque no esta Conciliado"));
}

// ---- period deletion

TEST_F(BankReconciliationTest, DeletingAPeriodDeletesItsLinesAndTheirPairs)
{
    // The four lines cover the limits: the day before the period, a day inside, its last day, and
    // a day inside that belongs to another bank.
    const int before = statement(QDate(2026, 2, 28), QStringLiteral("H"), QStringLiteral("10"));
    const int inside = statement(QDate(2026, 3, 2), QStringLiteral("H"), QStringLiteral("20"));
    const int last = statement(QDate(2026, 3, 31), QStringLiteral("H"), QStringLiteral("30"));
    const int otherBank = test::writeStatementLine(
        *s_db, {.bank = QStringLiteral("B2"), .date = QDate(2026, 3, 2), .sign = QStringLiteral("H"), .amount = "5"});
    const TJournalLineKey line = journal(1, QDate(2026, 3, 2), QStringLiteral("D"), QStringLiteral("20"));
    test::writeReconciliationPair(*s_db, inside, line.Ejercicio, line.Numero, line.Linea);
    // Both pairs point to the same journal line, so deleting pairs by that line would remove this
    // one too. It must stay, because its statement line is outside the period.
    test::writeReconciliationPair(*s_db, before, line.Ejercicio, line.Numero, line.Linea);
    m_card->Reload();

    // The period is written as two dates joined by two dots and includes both: the line of 31
    // March is deleted. An empty result means success.
    EXPECT_TRUE(m_card->DeletePeriod(QStringLiteral("01/03/2026..31/03/2026")).isEmpty());
    EXPECT_EQ(test::statementLineNumbers(*s_db), (QStringList {QString::number(before), QString::number(otherBank)}));
    EXPECT_EQ(test::reconciliationPairs(*s_db), QStringList {pair(before, line)});
    // The view is loaded again after the deletion. It shows the line of 28 February but not the
    // one of B2, which is still in the table.
    EXPECT_EQ(m_card->BankView().Rows().size(), 1u);
    Q_UNUSED(last);
    EXPECT_EQ(TBankReconciliation::DeletePeriodQuestion(QStringLiteral("Mes pasado")),
        QStringLiteral("¿Confirma el borrado de los movimientos bancarios C43 del periodo \"Mes pasado\"?"));
}

TEST_F(BankReconciliationTest, APeriodTheFilterRefusesDeletesNothing)
{
    statement(QDate(2026, 3, 2), QStringLiteral("H"), QStringLiteral("20"));
    m_card->Reload();
    // The text is not a period, so the filter refuses it, a message comes back and the statement
    // line is still there.
    EXPECT_FALSE(m_card->DeletePeriod(QStringLiteral("x'; DELETE FROM Bancos --")).isEmpty());
    EXPECT_EQ(test::statementLineNumbers(*s_db).size(), 1);
}

} // namespace
} // namespace talvo
