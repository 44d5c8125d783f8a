// The portfolio against the ledger: each postable account's balance beside
// the pending amount of its bills, the options that narrow the list, the
// draft-entries question and the windows a cell opens.
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "shell/core/CompanyParameters.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "tests/treasury/reports/PortfolioReportFixture.h"
#include "accounting/dmLDG.h"
#include "framework/data/fwContext.h"
#include "treasury/kvCA426.h"

namespace talvo {
namespace {

using treasury::TqrCACuadre;

// Compares ledger balances with pending bills on a database that is filled once and shared. One
// test adds a draft entry to it, so SetUp restores the ledger before each test. check() builds a
// new report each time, and the tests read its rows or send it clicks.
class PortfolioLedgerCheckTest : public test::PortfolioReportTest<PortfolioLedgerCheckTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("tr_cuadre"));
        s_db->exec(QStringLiteral("DELETE FROM Efectos; DELETE FROM LDGEjercicios; DELETE FROM LDGAsientosCab;"
                                  " DELETE FROM LDGAsientosLin; DELETE FROM LDGCuentas"));
        test::writeCompany(*s_db, {});
        test::writeFiscalYear(*s_db, {.year = 2026});
        test::writeSmallChart(*s_db);
        // A balanced entry, 1,000 against 500 and 500. It leaves the customer and the supplier in
        // agreement with their bills, and the bank with a balance that no bill explains.
        test::writeJournalEntry(*s_db,
            {.year = 2026,
                .number = 1,
                .date = QDate(2026, 1, 10),
                .lines = {{"43000001", "D", "1000"}, {"40000001", "H", "500"}, {"57200001", "H", "500"}}});
        // The bills 600 and 400 add up to the customer's 1,000. Account 43000002 has 200 pending
        // and no ledger balance, so it is the one account with bills that disagrees.
        const struct {
            int number, side;
            const char *account, *amount;
            int cancelled;
        } bills[] = {
            {1, 0, "43000001", "600", 0},
            {2, 0, "43000001", "400", 0},
            {3, 1, "40000001", "500", 0},
            {4, 0, "43000002", "200", 0},
            {5, 0, "43000002", "300", 1}, // settled: never counts
            {6, 1, "43000002", "50", 1},
        };
        for (const auto &b : bills) {
            test::FxBill row;
            row.number = b.number;
            row.side = b.side;
            row.account = QLatin1String(b.account);
            row.amount = QLatin1String(b.amount);
            row.cancelled = b.cancelled;
            test::writeBill(*s_db, row);
        }
    }
    void SetUp() override
    {
        test::PortfolioReportTest<PortfolioLedgerCheckTest>::SetUp();
        ReloadCompanySettings(m_conn.get());
        // Removes entry 2, the draft written by DraftEntriesMakeItAskFirst. The database outlives
        // each test, so a leftover draft would raise the question in any test that ran later.
        s_db->exec(QStringLiteral("DELETE FROM LDGAsientosCab WHERE Numero = 2; DELETE FROM LDGAsientosLin WHERE "
                                  "Numero = 2"));
    }
    void TearDown() override
    {
        ClearCompanySettings();
        test::PortfolioReportTest<PortfolioLedgerCheckTest>::TearDown();
    }

    // Builds a report with both narrowing options set explicitly, so the tests do not rely on
    // their defaults.
    TqrCACuadre *check(bool onlyWithBills, bool onlyDifferences)
    {
        auto *r = new TqrCACuadre(SessionContext(), m_conn.get(), &m_owner);
        // Sends the report's question to a message window, where the draft test can answer it with
        // scripted replies.
        r->Ask = WindowAsk();
        r->Options()->FindField(QStringLiteral("SoloCuentasConCartera"))->SetValue(onlyWithBills);
        r->Options()->FindField(QStringLiteral("SoloDescuadres"))->SetValue(onlyDifferences);
        // Orders by account; the tests compare rows in sequence and need a fixed order.
        r->GetOrder().Add(QStringLiteral("LDGCuentas"), QStringLiteral("Cuenta"));
        return r;
    }

    QObject m_owner;
};

// Runs the four combinations of the two options. The difference is balance minus pending, so
// 43000002 gives 0 - 200 = -200, and bills to pay count as negative.
TEST_F(PortfolioLedgerCheckTest, SetsEachAccountsBalanceBesideItsPendingBills)
{
    struct Case {
        bool onlyWithBills, onlyDifferences;
        QStringList rows;
    };
    // Account, title, pending, balance, difference. 43000001 agrees (1,000.00
    // against 1,000.00), so does the supplier (-500.00 against -500.00); the
    // bank has no bills; group accounts never show.
    const Case cases[] = {
        {false, false,
            {"40000001|Cuenta 40000001|-500,00|-500,00| ", "43000001|Cuenta 43000001|1.000,00|1.000,00| ",
                "43000002|Cuenta 43000002|200,00| |-200,00", "57200001|Cuenta 57200001| |-500,00|-500,00",
                "B:TOTALES (4)|||700,00| |-700,00"}},
        {false, true,
            {"43000002|Cuenta 43000002|200,00| |-200,00", "57200001|Cuenta 57200001| |-500,00|-500,00",
                "B:TOTALES (2)|||200,00|-500,00|-700,00"}},
        {true, false,
            {"40000001|Cuenta 40000001|-500,00|-500,00| ", "43000001|Cuenta 43000001|1.000,00|1.000,00| ",
                "43000002|Cuenta 43000002|200,00| |-200,00", "B:TOTALES (3)|||700,00|500,00|-200,00"}},
        {true, true, {"43000002|Cuenta 43000002|200,00| |-200,00", "B:TOTALES (1)|||200,00| |-200,00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.onlyWithBills << c.onlyDifferences);
        // The band counts and adds only the rows that are shown, so its figures change with the
        // options.
        EXPECT_EQ(shownRows(*check(c.onlyWithBills, c.onlyDifferences)), c.rows);
    }
}

TEST_F(PortfolioLedgerCheckTest, AccountFilterNarrowsRowsAndBalancesAlike)
{
    TqrCACuadre *r = check(false, false);
    // The account groups offered by the filter are one pattern joined with bars.
    // PortfolioAccountGroupsFilter builds such a pattern from two settings, and a semicolon inside
    // a setting also separates groups.
    EXPECT_EQ(r->Cuentas->Cuenta->GetAnnex()->GetEnumItems(), QStringList({"43|44|40|41|173|523"}));
    EXPECT_EQ(treasury::PortfolioAccountGroupsFilter(QStringLiteral("43"), QStringLiteral("40;41")), "43|40|41");
    // The filter has to reach both sides of the comparison. The totals show it: pending 1,200 and
    // balance 1,000, with nothing left from the supplier or the bank.
    r->Filters()->Find(QStringLiteral("LDGCuentas"), QStringLiteral("Cuenta"))->Expression = QStringLiteral("43*");
    EXPECT_EQ(shownRows(*r),
        QStringList({"43000001|Cuenta 43000001|1.000,00|1.000,00| ", "43000002|Cuenta 43000002|200,00| |-200,00",
            "B:TOTALES (2)|||1.200,00|1.000,00|-200,00"}));
}

TEST_F(PortfolioLedgerCheckTest, DraftEntriesMakeItAskFirst)
{
    // State 0 keeps the entry in the draft, which is what raises the question.
    test::writeJournalEntry(*s_db,
        {.year = 2026,
            .number = 2,
            .date = QDate(2026, 2, 1),
            .state = 0,
            .lines = {{"43000002", "D", "200"}, {"57200001", "H", "200"}}});
    // Each answer gets its own report and its own message script, so a line report left by one run
    // cannot affect the check of the other.
    for (const int answer : {int(mrNo), int(mrYes)}) {
        TfwScriptedMessages boxes;
        // The reply must be queued before Run(), because the question is asked during that call.
        boxes.answer(TfwScriptedMessages::result(answer));
        TqrCACuadre *r = check(false, true);
        r->Run();
        ASSERT_EQ(boxes.messages.size(), 1);
        EXPECT_EQ(boxes.texts().value(0),
            "ATENCIÓN: Hay Asientos en el Borrador pendientes de pasar al Diario. Para que los saldos de las cuentas "
            "sean actuales recomendamos realizar la \"Diagnosis del Borrador\".\n\n¿Desea continuar con el informe?");
        // Answering no stops before the line report is created, so its absence shows that nothing
        // ran.
        EXPECT_EQ(r->LineReport() != nullptr, answer == mrYes);
    }
}

TEST_F(PortfolioLedgerCheckTest, CellsOpenTheAccountsBillsOrItsStatement)
{
    TqrCACuadre *r = check(false, false);
    // Run for its side effect: LineReport() and its columns are needed for the clicks below.
    shownRows(*r);
    reports::TLineReport *engine = r->LineReport();
    ASSERT_NE(engine, nullptr);
    // Clicks each of the five columns with the same account. The third, the pending amount, opens
    // TkvLDG521E; the others open TkvLDG531.
    for (int i = 0; i < engine->ColumnCount(); ++i)
        r->DoDrillDown(engine->GetColumn(i), nullptr, QVariant(QStringLiteral("43000002")));
    // A click without an account opens nothing, so the list below still has five windows after six
    // clicks.
    r->DoDrillDown(engine->GetColumn(0), nullptr, QVariant(QString()));
    QStringList seen;
    for (const auto &o : opened)
        seen << o.className + u'=' + o.key.toString();
    EXPECT_EQ(seen,
        QStringList({"TkvLDG531=43000002", "TkvLDG531=43000002", "TkvLDG521E=43000002", "TkvLDG531=43000002",
            "TkvLDG531=43000002"}));
}

} // namespace
} // namespace talvo
