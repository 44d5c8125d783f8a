// The ledger's steps as the program reaches them: the balance regeneration,
// the view regeneration and the company window's areas.
#include "accounting/AccountingServices.h"
#include "accounting/LedgerRegeneration.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/BalanceRegeneration.h"
#include "masterdata/MasterDataServices.h"
#include "shell/core/CompanyCreation.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/SummaryCheck.h"

namespace talvo {
namespace {

// Runs the balance regeneration, the view regeneration and the company window's slots against a
// real database, each through the registered entry point. Set-up empties the ledger tables,
// registers the ledger's steps and puts a counter in place of the bank's rebuild; tear-down takes
// those registrations out again. The tests write entries, spoil or delete derived rows, run a step
// and then compare the stored balances with sums taken afresh from the journal lines.
class LedgerRegenerationTest : public test::LedgerTest<LedgerRegenerationTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_regeneration")); }
    void SetUp() override
    {
        test::LedgerTest<LedgerRegenerationTest>::SetUp();
        for (const char *table : {"LDGEjercicios", "LDGCuentas", "LDGAsientosCab", "LDGAsientosLin"})
            s_db->exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        RegisterLedgerRegenerations(WindowAskText());
        // Installed after the registration, so this counter is what runs during the test. It
        // captures the fixture, which GoogleTest destroys after each test, so TearDown has to
        // remove it.
        AccountingServices::Replace(
            &TAccountingServices::bankBalanceRegeneration, [this](TfwConnection &) { ++m_bankRebuilds; }, "test");
    }
    void TearDown() override
    {
        MasterDataServices::Replace(&TMasterDataServices::ledgerRegeneration, nullptr, "ledgerRegeneration");
        AccountingServices::Replace(&TAccountingServices::bankBalanceRegeneration, {}, "test");
        RegisterViewRegeneration(TViewRegeneration::RegenerateLedgerBalanceViews, {});
        CompanyWindowSlots() = TCompanyWindowSlots();
        test::LedgerTest<LedgerRegenerationTest>::TearDown();
    }
    QStringList codes(const QString &sql)
    {
        // A failing query is reported here but does not stop the test; the loop then finds no row
        // and the list comes back empty.
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql));
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    QStringList summaryDifferences()
    {
        // The first seven columns are the summary's key. State and month are stored in the entry's
        // header, hence the join on company, year and number. An empty result means that the table
        // and the journal agree.
        return test::SummaryDifferences(s_db->connection(), QStringLiteral("LDGSubcuentasSaldos"),
            QStringLiteral("SELECT L.Empresa, L.Ejercicio, C.Estado, L.Cuenta, L.Centro, L.Proyecto, C.Mes, "
                           "SUM(L.Debe), SUM(L.Haber), COUNT(*) FROM LDGAsientosLin L JOIN LDGAsientosCab C "
                           "ON C.Empresa = L.Empresa AND C.Ejercicio = L.Ejercicio AND C.Numero = L.Numero "
                           "GROUP BY 1, 2, 3, 4, 5, 6, 7"));
    }

    int m_bankRebuilds = 0;
};

TEST_F(LedgerRegenerationTest, RegenerateBalancesRunsTheLedgerSteps)
{
    for (const char *code : {"43000", "43000001", "57200001"})
        s_db->exec(
            QStringLiteral("INSERT INTO LDGCuentas (Empresa, Cuenta) VALUES (1, '%1')").arg(QLatin1String(code)));
    s_db->exec(QStringLiteral("INSERT INTO LDGCuentas (Empresa, Cuenta) VALUES (2, '43000')"));
    test::writeJournalEntry(*s_db, {.lines = {{"43000001", "D", "10"}, {"57200001", "H", "10"}}});
    // Puts every stored debit out by 1. The check below proves that the balances really differ, so
    // their later agreement must come from the regeneration.
    s_db->exec(QStringLiteral("UPDATE LDGSubcuentasSaldos SET Debe = Debe + 1"));
    ASSERT_NE(summaryDifferences(), QStringList());

    ASSERT_TRUE(LedgerRegeneration());
    RegenerateBalances(*m_conn, 1, 5);
    // Company 1 gets the one to four character prefixes of its two subaccounts and loses 43000,
    // which is neither. Company 2 keeps its own 43000 and gains no prefixes, so the step stays
    // within the company asked for.
    EXPECT_EQ(codes(QStringLiteral("SELECT Empresa || ':' || Cuenta FROM LDGCuentas ORDER BY 1")),
        (QStringList {"1:4", "1:43", "1:430", "1:4300", "1:43000001", "1:5", "1:57", "1:572", "1:5720", "1:57200001",
            "2:43000"}));
    EXPECT_EQ(summaryDifferences(), QStringList());
    EXPECT_EQ(m_bankRebuilds, 1);

    // Here the summary starts empty instead of wrong, so the view step must insert the rows and
    // not just correct them.
    s_db->exec(QStringLiteral("DELETE FROM LDGSubcuentasSaldos"));
    EXPECT_TRUE(RunViewRegeneration(TViewRegeneration::RegenerateLedgerBalanceViews, *m_conn));
    EXPECT_EQ(summaryDifferences(), QStringList());
}

TEST_F(LedgerRegenerationTest, CompanyWindowSlotsChangeTheChartAndItsBalances)
{
    for (const char *code : {"4300", "43000001", "6000", "60000001"})
        s_db->exec(
            QStringLiteral("INSERT INTO LDGCuentas (Empresa, Cuenta) VALUES (1, '%1')").arg(QLatin1String(code)));
    test::writeJournalEntry(*s_db, {.lines = {{"43000001", "D", "10"}, {"60000001", "H", "10"}}});
    const TCompanyWindowSlots &areas = CompanyWindowSlots();
    ASSERT_TRUE(areas.lengthenSubaccounts && areas.regenerateHigherAccounts && areas.regenerateLedgerBalanceViews
        && areas.activateAnalytics);
    // Leaves only the two subaccounts, from which the higher accounts have to be derived again:
    // 43000001 gives 4, 43, 430 and 4300.
    s_db->exec(QStringLiteral("DELETE FROM LDGCuentas WHERE length(Cuenta) < 8"));
    areas.regenerateHigherAccounts(*m_conn, 1);
    EXPECT_EQ(codes(QStringLiteral("SELECT Cuenta FROM LDGCuentas WHERE length(Cuenta) < 8 ORDER BY 1")),
        (QStringList {"4", "43", "430", "4300", "6", "60", "600", "6000"}));
    EXPECT_TRUE(areas.lengthenSubaccounts(*m_conn, 1, 8, 9));
    // Going from 8 to 9 characters adds a zero inside the code and keeps its ending: 43000001
    // becomes 430000001, not 430000010.
    EXPECT_EQ(codes(QStringLiteral("SELECT Cuenta FROM LDGAsientosLin ORDER BY Linea")),
        (QStringList {"430000001", "600000001"}));
    TfwScriptedMessages messages;
    // The answer must be queued before the call, which asks for the centre while it runs. Only the
    // account starting with 6 receives C1; the other line's centre stays null and is read as a
    // dash.
    messages.answer(TfwScriptedMessages::text(QStringLiteral("C1")));
    areas.activateAnalytics(*m_conn, 1, QStringLiteral("6"));
    EXPECT_EQ(codes(QStringLiteral("SELECT Cuenta || ':' || COALESCE(Centro, '-') FROM LDGAsientosLin ORDER BY Linea")),
        (QStringList {"430000001:-", "600000001:C1"}));
    // Account and centre are both part of the summary's key, so the rebuilt rows must carry the
    // lengthened codes and the new centre.
    s_db->exec(QStringLiteral("DELETE FROM LDGSubcuentasSaldos"));
    areas.regenerateLedgerBalanceViews(*m_conn);
    EXPECT_EQ(summaryDifferences(), QStringList());
}

} // namespace
} // namespace talvo
