// "Regenerar Saldos" through the ledger's steps (a double here): the
// five-character accounts go only in a five-level chart, and both balance
// summaries are rebuilt in one transaction, so a failure in the second
// leaves the first as it was.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "framework/data/fwDBQuery.h"
#include "masterdata/BalanceRegeneration.h"
#include "masterdata/MasterDataServices.h"
#include "tests/framework/data/DataTestSupport.h"

namespace talvo {
namespace {

// Writes down each step as text, so a test can compare order, arguments and transaction state in
// one list. The ledger step also rewrites fx_saldos for real, which is what makes a rollback
// visible.
class FxLedgerSteps : public ILedgerRegeneration {
public:
    QStringList calls;
    // When set, the bank step queries a table this suite does not create, so it fails after the
    // ledger rows have already been replaced.
    bool failBank = false;

    void DeleteAccountsOfLength(TfwConnection &, int company, int length) override
    {
        calls << QStringLiteral("borrar %1 %2").arg(company).arg(length);
    }
    void RegenerateHigherLevelAccounts(TfwConnection &, int company) override
    {
        calls << QStringLiteral("nivel mayor %1").arg(company);
    }
    void RegenerateLedgerBalanceViews(TfwConnection &connection) override
    {
        // The suffix is added just while a transaction is open, so the expected texts also pin
        // down which steps run inside it.
        calls << QStringLiteral("saldos contables") + (connection.InTransaction() ? " (tx)" : "");
        run(connection, QStringLiteral("DELETE FROM fx_saldos"));
        run(connection, QStringLiteral("INSERT INTO fx_saldos (Cuenta, Saldo) VALUES ('43000001', 99)"));
    }
    void RegenerateBankBalanceView(TfwConnection &connection) override
    {
        calls << QStringLiteral("saldos bancos") + (connection.InTransaction() ? " (tx)" : "");
        if (failBank)
            run(connection, QStringLiteral("SELECT * FROM fx_no_existe"));
    }

private:
    static void run(TfwConnection &connection, const QString &sql)
    {
        TfwDBCommand command;
        command.SetDBConnection(&connection);
        command.SetCommandText(sql);
        command.Execute();
    }
};

class BalanceRegenerationTest : public test::DataConnectionTest<BalanceRegenerationTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("md_balances"),
            QStringLiteral("CREATE TABLE fx_saldos (Cuenta varchar(12) PRIMARY KEY, Saldo integer)"));
    }
    void SetUp() override
    {
        test::DataConnectionTest<BalanceRegenerationTest>::SetUp();
        // One old row, 57000001=10. A finished regeneration leaves 43000001=99 instead, so
        // balances() tells at once which state survived.
        s_db->exec(QStringLiteral("DELETE FROM fx_saldos; INSERT INTO fx_saldos VALUES ('57000001', 10)"));
    }
    QStringList balances()
    {
        QStringList out;
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT Cuenta || '=' || Saldo FROM fx_saldos ORDER BY Cuenta"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
};

TEST_F(BalanceRegenerationTest, StepsByTheLevelsOfTheChart)
{
    // With 5 levels the accounts of length 5 go first, before the higher levels are rebuilt; with
    // 6 that step is missing and the other three stay in order.
    const struct {
        int levels;
        QStringList expected;
    } cases[] = {
        {5, {"borrar 3 5", "nivel mayor 3", "saldos contables (tx)", "saldos bancos (tx)"}},
        {6, {"nivel mayor 3", "saldos contables (tx)", "saldos bancos (tx)"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.levels);
        FxLedgerSteps steps;
        RegenerateBalances(*m_conn, 3, c.levels, steps);
        EXPECT_EQ(steps.calls, c.expected);
        // The transaction opened for the summaries must be closed again on return.
        EXPECT_FALSE(m_conn->InTransaction());
    }
    EXPECT_EQ(balances(), QStringList {QStringLiteral("43000001=99")});
}

TEST_F(BalanceRegenerationTest, AFailureInTheBankSummaryKeepsTheOldLedgerRows)
{
    FxLedgerSteps steps;
    steps.failBank = true;
    EXPECT_ANY_THROW(RegenerateBalances(*m_conn, 1, 5, steps));
    EXPECT_FALSE(m_conn->InTransaction());
    EXPECT_EQ(balances(), QStringList {QStringLiteral("57000001=10")});
    // A second run repeats every step.
    steps.failBank = false;
    // The failed run recorded its steps too, the bank one included, so without clearing the count
    // would not be 4.
    steps.calls.clear();
    RegenerateBalances(*m_conn, 1, 5, steps);
    EXPECT_EQ(steps.calls.size(), 4);
    EXPECT_EQ(balances(), QStringList {QStringLiteral("43000001=99")});
}

TEST_F(BalanceRegenerationTest, WithoutTheLedgerStepsNothingRuns)
{
    // Replace hands back the registered service, kept here to be restored by hand.
    // EXPECT_ANY_THROW swallows the exception, so the restoring call below is reached.
    const auto previous
        = MasterDataServices::Replace(&TMasterDataServices::ledgerRegeneration, nullptr, "ledgerRegeneration");
    // Called without steps, the function depends on the registered service; with none it has to
    // throw before touching the old row.
    EXPECT_ANY_THROW(RegenerateBalances(*m_conn, 1, 5));
    MasterDataServices::Replace(&TMasterDataServices::ledgerRegeneration, previous, "ledgerRegeneration");
    EXPECT_EQ(balances(), QStringList {QStringLiteral("57000001=10")});
}

} // namespace
} // namespace talvo
