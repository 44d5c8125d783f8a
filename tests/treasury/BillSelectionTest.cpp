// Settling bills selected from a journal entry: the lines written after the
// entry's last one, the counterparts, accounts outside the chart, and the
// bills deleted, settled or linked to an invoice that roll everything back.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include <functional>
#include <future>
#include <thread>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "tests/framework/data/DataTestSupport.h"
#include "shell/core/CompanyParameters.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "tests/treasury/FakeCashBasisVat.h"
#include "platform/sql/DbScript.h"
#include "treasury/BillSelection.h"
#include "treasury/TreasuryServices.h"

namespace talvo {
namespace {

// Calls SettleSelectedBills on a database and compares the rows it leaves behind. reset() leaves
// one journal entry with a single bank line, bill() adds pending bills, settle() makes the call,
// and lines() together with test::billSettlement reads the entry and the bills back as text joined
// by bars. The tests prepare and read rows through s_db, while the settling runs on m_conn or on a
// second TfwConnection. A success is checked line by line, and a refusal by finding the entry's
// lines or the bills' states as they were before the call.
constexpr int kYear = 2026;
constexpr int kEntry = 5;

class BillSelectionTest : public test::DataConnectionTest<BillSelectionTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tr_selection")); }

    void SetUp() override
    {
        test::DataConnectionTest<BillSelectionTest>::SetUp();
        // The table-driven tests call reset() again for each case, because gtest runs SetUp once
        // per TEST_F and not once per row of a cases array.
        reset();
    }

    // Only the chart, the fiscal year and the entry being edited.
    static void reset()
    {
        // The fiscal year is not deleted here, so writeFiscalYear below also runs over a year that
        // an earlier reset() has written.
        s_db->exec(QStringLiteral("DELETE FROM Efectos; DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab; "
                                  "DELETE FROM LDGCuentas"));
        test::writeFiscalYear(*s_db, test::FxFiscalYear {.year = kYear});
        test::writeSmallChart(*s_db);
        // The entry being edited: the bank line the user typed first.
        test::FxJournalEntry entry;
        entry.year = kYear;
        entry.number = kEntry;
        // kSettled carries this same date in its third field; change both together.
        entry.date = QDate(2026, 5, 20);
        entry.state = 0;
        entry.month = 5;
        entry.lines = {{QStringLiteral("57200001"), QStringLiteral("D"), QStringLiteral("60")}};
        test::writeJournalEntry(*s_db, entry);
    }

    // A pending bill of `side` on `account`, document "F<number>", named "Nombre <number>".
    static void bill(int number, int side, const QString &account, const QString &amount, int accountingInvoice = 0)
    {
        // Fields not set here keep FxBill's defaults, and those are what make the bill read as
        // kPending.
        test::FxBill row;
        row.number = number;
        row.side = side;
        row.account = account;
        row.document = QStringLiteral("F%1").arg(number);
        row.name = QStringLiteral("Nombre %1").arg(number);
        row.amount = amount;
        // The number doubles as the day of April, so bill 3 falls due on 03-04-26 in the line's
        // concept. Numbers must stay between 1 and 30 for the date to be valid.
        row.dueDate = QDate(2026, 4, number);
        row.accountingInvoice = accountingInvoice;
        test::writeBill(*s_db, row);
    }

    // The order of `bills` matters, since the lines are written in that order. `connection` lets a
    // test settle from a second session; when it is null the fixture's m_conn is used.
    BillSelectionResult settle(const QList<int> &bills, int model = 0, TfwConnection *connection = nullptr)
    {
        return SettleSelectedBills(
            connection ? *connection : *m_conn, BillSelectionEntry {1, kYear, kEntry, model}, bills);
    }

    // One text for each line of the entry: line number, account, account error, sign, amount,
    // concept, document, bill number and model.
    static QStringList lines() { return test::entryLineRows(*s_db, 1, kYear, kEntry); }

    static const inline QString kBankLine = QStringLiteral("1|57200001||D|60.00||||");
    // The settlement text starts with the cancelled flag and the state. The date in the third
    // field is not FechaCancel: the race test below sets FechaCancel by SQL and still reads that
    // field empty.
    static const inline QString kPending = QStringLiteral("0|0||0");
    static const inline QString kSettled = QStringLiteral("1|3|2026-05-20|1");
};

TEST_F(BillSelectionTest, WritesTheBillLinesAndTheirCounterpartsAfterTheLastLine)
{
    const struct {
        const char *name;
        // The case {3, 1} writes bill 3 before bill 1, and its single counterpart is 12.50 +
        // 100.00 = 112.50. With more than one bill selected the counterparts say VARIOS, even when
        // each side has just one bill, as in {1, 2}.
        QList<int> bills;
        // A model of 7 ends up in the last field of the bills' own lines but not in the
        // counterparts; 0 leaves the field empty.
        int model;
        QStringList added;
    } cases[] = {
        {"one receivable: the counterpart named after it", {1}, 0,
            {"10001|43000001||H|100.00|COBRO FACTURA VTO: 01-04-26|F1|1|", "20001|||D|100.00|Nombre 1|F1||"}},
        {"receivable and payable of one account: 'D' and 'H' counterparts", {1, 2}, 7,
            {"10001|43000001||H|100.00|COBRO FACTURA VTO: 01-04-26|F1|1|7",
                "20001|43000001||D|40.00|PAGO FACTURA VTO: 02-04-26|F2|2|7", "30001|||D|100.00|VARIOS|VARIOS||",
                "40001|||H|40.00|VARIOS|VARIOS||"}},
        {"two receivables: one counterpart for both", {3, 1}, 0,
            {"10001|43000002||H|12.50|COBRO FACTURA VTO: 03-04-26|F3|3|",
                "20001|43000001||H|100.00|COBRO FACTURA VTO: 01-04-26|F1|1|", "30001|||D|112.50|VARIOS|VARIOS||"}},
        {"an account outside the chart goes to the account error", {4}, 0,
            {"10001||43999999|D|7.00|PAGO FACTURA VTO: 04-04-26|F4|4|", "20001|||H|7.00|Nombre 4|F4||"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // All four bills exist in each case, so the loop at the end also shows that the ones not
        // selected stay pending.
        bill(1, 0, QStringLiteral("43000001"), QStringLiteral("100"));
        bill(2, 1, QStringLiteral("43000001"), QStringLiteral("40"));
        bill(3, 0, QStringLiteral("43000002"), QStringLiteral("12.5"));
        bill(4, 1, QStringLiteral("43999999"), QStringLiteral("7"));
        const BillSelectionResult result = settle(c.bills, c.model);
        const QStringList expected = QStringList {kBankLine} + c.added;
        EXPECT_EQ(lines(), expected);
        // The result counts the lines added, without the bank line: 2 for one bill, 4 for a
        // receivable with a payable.
        EXPECT_EQ(result.lines, expected.size() - 1);
        for (int number = 1; number <= 4; ++number)
            EXPECT_EQ(test::billSettlement(*s_db, 1, number), c.bills.contains(number) ? kSettled : kPending)
                << "bill " << number;
    }
}

// Bill 1 is in order and is selected first; only bill 2 has changed. Finding bill 1 still pending
// shows that no part of the selection is kept. The invoice number 9 that stops the last case is
// accepted in the cash-basis test below, where company settings and a VAT registrar are in place.
TEST_F(BillSelectionTest, ABillGoneSettledOrLinkedToAnInvoiceRollsEverythingBack)
{
    const struct {
        const char *name;
        // Runs after both bills are written and before settle(), in the place of another user's
        // change between the search and the settlement.
        std::function<void()> meanwhile;
        QList<int> bills;
        bool notFound; // the record-not-found error, else a stop
    } cases[] = {
        {"deleted after the search", [] { test::deleteBill(*s_db, 1, 2); }, {1, 2}, true},
        {"settled after the search",
            [] {
                test::FxBill row;
                row.number = 2;
                row.side = 1;
                row.cancelled = 1;
                row.cancelledOn = QDate(2026, 5, 1);
                test::writeBill(*s_db, row);
            },
            {1, 2}, false},
        {"remitted after the search",
            [] {
                // This bill is not cancelled, yet with a remittance and state 2 it no longer
                // counts as pending.
                test::FxBill row;
                row.number = 2;
                row.side = 1;
                row.remittance = QStringLiteral("R-1");
                row.state = 2;
                test::writeBill(*s_db, row);
            },
            {1, 2}, false},
        {"linked to an accounting invoice", [] { bill(2, 1, QStringLiteral("40000001"), QStringLiteral("5"), 9); },
            {1, 2}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        bill(1, 0, QStringLiteral("43000001"), QStringLiteral("100"));
        bill(2, 1, QStringLiteral("40000001"), QStringLiteral("40"));
        c.meanwhile();
        // Read after the change and not compared with a constant, because bill 2 is deleted,
        // cancelled, remitted or linked depending on the case.
        const QString secondBefore = test::billSettlement(*s_db, 1, 2);
        if (c.notFound)
            EXPECT_THROW(settle(c.bills), EfwDCRecordNotFound);
        else
            EXPECT_THROW(settle(c.bills), EStop);
        EXPECT_EQ(lines(), QStringList {kBankLine});
        EXPECT_EQ(test::billSettlement(*s_db, 1, 1), kPending);
        EXPECT_EQ(test::billSettlement(*s_db, 1, 2), secondBefore);
        // The next case settles on the same connection, so a refusal must not leave a transaction
        // open on it.
        EXPECT_FALSE(m_conn->InTransaction());
    }
}

TEST_F(BillSelectionTest, AnEntryGoneIsNotFoundAndChangesNoBill)
{
    bill(1, 0, QStringLiteral("43000001"), QStringLiteral("100"));
    // The bill stays in place, so the error can only come from the entry that is gone.
    s_db->exec(QStringLiteral("DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab"));
    EXPECT_THROW(settle({1}), EfwDCRecordNotFound);
    EXPECT_EQ(test::billSettlement(*s_db, 1, 1), kPending);
}

// The first selection is complete before the second starts, so the second reads the bill as
// already settled. The race test below covers the other moment, when the bill still looks pending
// as it is read, and there the message is a different one.
TEST_F(BillSelectionTest, TwoSelectionsOfOneBillSettleItOnce)
{
    bill(1, 0, QStringLiteral("43000001"), QStringLiteral("100"));
    TfwConnection other;
    other.Open();
    settle({1}, 0, &other);
    try {
        settle({1});
        // ADD_FAILURE records the failure without leaving the test, so the checks of the lines and
        // the bill still run.
        ADD_FAILURE() << "the second selection settled the bill again";
    } catch (const EStop &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("El efecto 1 ya no está pendiente")))
            << e.message().toStdString();
    }
    EXPECT_EQ(lines(),
        (QStringList {kBankLine, QStringLiteral("10001|43000001||H|100.00|COBRO FACTURA VTO: 01-04-26|F1|1|"),
            QStringLiteral("20001|||D|100.00|Nombre 1|F1||")}));
    EXPECT_EQ(test::billSettlement(*s_db, 1, 1), kSettled);
}

TEST_F(BillSelectionTest, ASelectionThatLosesTheRaceForABillWritesNothing)
{
    bill(1, 0, QStringLiteral("43000001"), QStringLiteral("100"));
    // Another session settles the bill and keeps its transaction open until
    // this selection waits on the bill's row, then commits.
    std::promise<void> holding;
    std::future<void> held = holding.get_future();
    // Taken before the thread starts: a QSqlDatabase connection may only be used in the thread
    // that created it, so the thread gets the name and opens its own.
    const QString database = s_db->name();
    std::thread other([database, &holding] {
        {
            QSqlDatabase db = sql::openConnection(QStringLiteral("tr_race_other"), test::testServer(), database);
            // A second connection watches, so that the polling stays out of the open transaction.
            QSqlDatabase watch = sql::openConnection(QStringLiteral("tr_race_watch"), test::testServer(), database);
            QSqlQuery q(db);
            q.exec(QStringLiteral("BEGIN"));
            // The row stays locked until the COMMIT, while a plain read from another session still
            // sees the bill as pending.
            q.exec(
                QStringLiteral("UPDATE Efectos SET Cancelado = 1, Estado = 3, FechaCancel = now() WHERE Numero = 1"));
            // Signalled only after the UPDATE, so the selection cannot start before the row is
            // locked.
            holding.set_value();
            QSqlQuery w(watch);
            // Generous: a loaded machine may take long to reach the wait.
            for (int i = 0; i < 3000; ++i) {
                w.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                                      "wait_event_type = 'Lock'"));
                if (w.next() && w.value(0).toInt() > 0)
                    break;
                // 3000 rounds of 100 ms make about five minutes. The COMMIT follows even when no
                // waiter was seen, so the selection is not blocked for good.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            q.exec(QStringLiteral("COMMIT"));
        }
        // Qt wants a connection's QSqlDatabase and QSqlQuery objects destroyed before
        // removeDatabase, hence the inner block that ends just above.
        QSqlDatabase::removeDatabase(QStringLiteral("tr_race_other"));
        QSqlDatabase::removeDatabase(QStringLiteral("tr_race_watch"));
    });
    held.wait();
    try {
        settle({1});
        ADD_FAILURE() << "the selection settled a bill another session had settled";
    } catch (const EStop &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ha sido modificado por otro usuario")))
            << e.message().toStdString();
    }
    other.join();
    EXPECT_EQ(lines(), QStringList {kBankLine});
    // What the other session wrote, with the third field empty: the selection left no trace on the
    // bill.
    EXPECT_EQ(test::billSettlement(*s_db, 1, 1), QStringLiteral("1|3||1"));
    EXPECT_FALSE(m_conn->InTransaction());
}

// A bill whose invoice is under the cash-basis scheme gets its VAT lines from
// the registrar, in the side's accounts and signs, right after its own line.
TEST_F(BillSelectionTest, CashBasisVatOfTheInvoiceAddsItsTwoLines)
{
    test::writeCompany(*s_db, test::FxMasterCompany());
    // The settings are loaded again because the company row has only just been written.
    ReloadCompanySettings(m_conn.get());
    QStringList calls;
    // The factory keeps a reference to the local `calls`, so it has to be taken out again before
    // this test returns.
    TreasuryServices::Replace(
        &TTreasuryServices::cashBasisVat,
        [&calls](TfwConnection &, const TfwContext &) { return std::make_unique<test::FakeCashBasisVat>(calls); },
        "cashBasisVat");
    bill(1, 0, QStringLiteral("43000001"), QStringLiteral("100"), 9);
    bill(2, 1, QStringLiteral("43000001"), QStringLiteral("40"), 9);
    settle({1, 2});
    TreasuryServices::Replace(&TTreasuryServices::cashBasisVat, nullptr, "cashBasisVat");
    ClearCompanySettings();
    // The registrar is asked once per bill, in the order of the selection.
    EXPECT_EQ(calls, (QStringList {QStringLiteral("Register 1"), QStringLiteral("Register 2")}));
    // Each bill takes three lines, its own and two of VAT. The pair has 2.10 on each side and
    // cancels out, so the counterparts stay at 100.00 and 40.00.
    const QStringList written = lines();
    // The VAT accounts are outside the small chart: the user sees them in
    // CuentaError.
    EXPECT_EQ(written.mid(1),
        (QStringList {QStringLiteral("10001|43000001||H|100.00|COBRO FACTURA VTO: 01-04-26|F1|1|"),
            QStringLiteral("20001||47701001|D|2.10|Nombre 1|F1||"),
            QStringLiteral("30001||47700001|H|2.10|Nombre 1|F1||"),
            QStringLiteral("40001|43000001||D|40.00|PAGO FACTURA VTO: 02-04-26|F2|2|"),
            QStringLiteral("50001||47201001|H|2.10|Nombre 2|F2||"),
            QStringLiteral("60001||47200001|D|2.10|Nombre 2|F2||"), QStringLiteral("70001|||D|100.00|VARIOS|VARIOS||"),
            QStringLiteral("80001|||H|40.00|VARIOS|VARIOS||")}));
}

} // namespace
} // namespace talvo
