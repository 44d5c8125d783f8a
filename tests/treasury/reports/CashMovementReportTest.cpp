// The cash movement report: one line per payment line of the registered
// movements, the till's running balance (a line that did not go to the till
// resets it, a count's carried balance restarts it), the pending report
// leaving out what a count already closed, and the card a line opens.
#include "tests/support/CashDeskBuilders.h"
#include "framework/data/fwContext.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "tests/treasury/reports/PortfolioReportFixture.h"
#include "treasury/kvCX020.h"

namespace talvo {
namespace {

using treasury::kvCX020::TqrInforme;

class CashMovementReportTest : public test::PortfolioReportTest<CashMovementReportTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("tr_cash_report"));
        test::writeCompany(*s_db, {});
        test::clearCashDesks(*s_db);
        test::writeCashDesk(*s_db, {});
        const QDate day(2026, 3, 2);
        const auto at = [day](int minute) { return QDateTime(day, QTime(10, minute)); };
        // A closed period (count A1), then the open one carried from 320.
        const test::FxCashMovement movements[] = {
            {.numero = "000000001", .count = "A1", .at = at(1), .lines = {{.sign = 0, .amount = "100"}}},
            {.numero = "000000002",
                .count = "A1",
                .at = at(2),
                .lines = {{.method = "TARJETA", .sign = 0, .amount = "30", .account = "57201001"}}},
            {.numero = "000000003", .count = "A1", .at = at(3), .lines = {{.sign = 1, .amount = "20"}}},
            {.numero = "000000004",
                .kind = 4,
                .carriedBalance = "320",
                .at = at(4),
                .lines = {{.sign = 0, .amount = "0"}}},
            {.numero = "000000005", .at = at(5), .lines = {{.sign = 0, .amount = "10"}}},
            {.numero = "000000006", .at = at(6), .lines = {{.sign = 1, .amount = "15"}}},
            // Open movements never show.
            {.numero = "000000007", .state = 0, .at = at(7), .lines = {{.sign = 0, .amount = "999"}}},
        };
        for (const test::FxCashMovement &m : movements)
            test::writeCashMovement(*s_db, m);
    }

    TqrInforme *report(bool pendingOnly)
    {
        auto *r = new TqrInforme(pendingOnly, SessionContext(), m_conn.get(), &m_owner);
        r->DesignColumns()->clear();
        r->DesignColumns()->Add(QStringLiteral("Numero"), QStringLiteral("CajasMovimientos"));
        r->DesignColumns()->Add(QStringLiteral("CALImporte"));
        return r;
    }

    QObject m_owner;
};

TEST_F(CashMovementReportTest, RunningBalanceOfTheTill)
{
    const struct {
        bool pendingOnly;
        QStringList rows;
    } cases[] = {
        {false,
            {"000000001|100|100,00", "000000002|30| ", "000000003|-20|-20,00", "000000004|0|320,00",
                "000000005|10|330,00", "000000006|-15|315,00"}},
        // The movements a count closed are left out; the carried balance opens the period.
        {true, {"000000004|0|320,00", "000000005|10|330,00", "000000006|-15|315,00"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pendingOnly);
        QStringList rows = shownRows(*report(c.pendingOnly));
        rows.removeIf([](const QString &row) { return row.startsWith(QStringLiteral("B:")); });
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(CashMovementReportTest, ALineOpensTheCardOfItsMovement)
{
    test::writeCashMovement(*s_db, {.numero = "000000008", .kind = 3, .count = "A1", .lines = {}});
    TqrInforme *r = report(false);
    const struct {
        QVariantList key;
        const char *window; // nullptr: none
        const char *opened;
    } cases[] = {
        {{"000000005", 2}, "TkvCX013", "000000005"},
        {{"000000009", 0}, "TkvCX011", "000000009"},
        {{"000000009", 1}, "TkvCX012", "000000009"},
        // A count's movement opens the count it belongs to.
        {{"000000008", 3}, "TkvCX030", "A1"},
        // The carried balance belongs to no count yet.
        {{"000000004", 4}, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.first().toString().toStdString());
        opened.clear();
        r->DoDrillDown(nullptr, nullptr, c.key);
        if (!c.window) {
            EXPECT_TRUE(opened.empty());
            continue;
        }
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened.front().className, QLatin1String(c.window));
        EXPECT_EQ(opened.front().key.toString(), QLatin1String(c.opened));
    }
}

} // namespace
} // namespace talvo
