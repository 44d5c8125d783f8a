// The portfolio listings: the side's bills with the data of their masters,
// settled bills in or out, the running total per line and group, totals
// only, and the bill card a line opens.
#include "tests/support/MasterDataBuilders.h"
#include "framework/data/fwContext.h"
#include "tests/support/TreasuryBuilders.h"
#include "tests/treasury/reports/PortfolioReportFixture.h"
#include "treasury/kvCA420.h"

namespace talvo {
namespace {

using treasury::kvCA420::TqrEfectos;

// The bills are written once for the suite and the tests only read them, so the expected rows can
// name fixed bill numbers. A test varies the report, not the data: side, settled bills, grouping
// and order are all set on a report it makes for itself.
class PortfolioListingsTest : public test::PortfolioReportTest<PortfolioListingsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("tr_listings"));
        // The expectations count whole listings, such as "TOTALES (3)", so a bill left in the
        // table would change both the count and the running totals.
        s_db->exec(QStringLiteral("DELETE FROM Efectos"));
        test::writeCompany(*s_db, {});
        test::writeBank(*s_db, {});
        test::writeBillParty(*s_db, {.side = 0, .code = 1, .account = QStringLiteral("43000001")});
        test::writeBillParty(*s_db, {.side = 1, .code = 1, .account = QStringLiteral("40000001")});
        // Receivables: two accounts, a settled bill, a credit note that
        // brings the running total back to zero, one bill of no party or bank.
        const struct {
            int number, side;
            const char *account, *amount;
            int cancelled, partner;
            const char *bank;
        } bills[] = {
            {1, 0, "43000001", "100", 0, 1, "B1"},
            {2, 0, "43000002", "50", 0, 0, ""},
            {3, 0, "43000001", "30", 1, 1, "B1"},
            {4, 0, "43000002", "-150", 0, 0, ""},
            {5, 1, "40000001", "70", 0, 1, "B1"},
            {6, 1, "40000001", "5", 1, 1, ""},
        };
        for (const auto &b : bills) {
            test::FxBill row;
            row.number = b.number;
            row.side = b.side;
            row.account = QLatin1String(b.account);
            row.amount = QLatin1String(b.amount);
            row.cancelled = b.cancelled;
            // Partner 0 and an empty bank leave the name and bank account parts blank, as in
            // "2|||50|150,00", yet the bill must still be listed.
            row.partner = b.partner;
            row.bank = QLatin1String(b.bank);
            row.document = QStringLiteral("F%1").arg(b.number);
            test::writeBill(*s_db, row);
        }
    }

    // Replaces the report's own columns with four fixed ones, so a line reads number, name, bank
    // account, amount, and then the running total that the report adds by itself. With `open`
    // false the report has no IncluirCancelados option and lists settled bills too.
    TqrEfectos *listing(int side, bool open)
    {
        auto *r = new TqrEfectos(side, open, SessionContext(), m_conn.get(), &m_owner);
        r->DesignColumns()->clear();
        r->DesignColumns()->Add(QStringLiteral("Numero"), QStringLiteral("Efectos"));
        // The holder's name comes from a different master on each side, so the column's table has
        // to follow `side`.
        r->DesignColumns()->Add(
            QStringLiteral("Nombre"), side == 0 ? QStringLiteral("Clientes") : QStringLiteral("Proveedores"));
        r->DesignColumns()->Add(QStringLiteral("CuentaContable"), QStringLiteral("Bancos"));
        // The amount is the one column marked for totals; group and final bands show a sum under
        // it.
        r->DesignColumns()->Add(QStringLiteral("ImportePdte"), QStringLiteral("Efectos"))->Total = true;
        // A running total depends on the order of the lines. By number, the open receivables give
        // 100, then 150, then 0.
        r->GetOrder().Add(QStringLiteral("Efectos"), QStringLiteral("Numero"));
        return r;
    }
    // The option must exist on the report, because the result of FindField is used unchecked; on a
    // listing made with `open` false, IncluirCancelados is not there.
    static void option(TqrEfectos &r, const char *name, bool on)
    {
        r.Options()->FindField(QLatin1String(name))->SetValue(on);
    }

    QObject m_owner;
};

TEST_F(PortfolioListingsTest, ListsTheSidesBillsWithARunningTotal)
{
    // A band row has one part more than a bill row: its text comes first, followed by a part for
    // each column. "B:TOTALES (3)||||0| " is therefore the text, three blanks, the sum 0 and the
    // blank running total.
    struct Case {
        int side;
        bool includeSettled;
        QStringList rows;
    };
    // A running total of exactly zero shows as a blank.
    const Case cases[] = {
        {0, false, {"1|Titular 1|57200001|100|100,00", "2|||50|150,00", "4|||-150| ", "B:TOTALES (3)||||0| "}},
        {0, true,
            {"1|Titular 1|57200001|100|100,00", "2|||50|150,00", "3|Titular 1|57200001|30|180,00", "4|||-150|30,00",
                "B:TOTALES (4)||||30|30,00"}},
        {1, false, {"5|Titular 1|57200001|70|70,00", "B:TOTALES (1)||||70|70,00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " " << c.includeSettled);
        TqrEfectos *r = listing(c.side, true);
        // Set in both directions, so the case does not lean on the option's default. With bill 3
        // in, side 0 runs 100, 150, 180, 30; without it, 100, 150, 0.
        option(*r, "IncluirCancelados", c.includeSettled);
        EXPECT_EQ(shownRows(*r), c.rows);
    }
}

TEST_F(PortfolioListingsTest, GroupsShowTheirOwnSumWhileTheLineTotalRunsOn)
{
    TqrEfectos *r = listing(0, true);
    r->GroupBy()->Add(QStringLiteral("Efectos"), QStringLiteral("Cuenta"));
    r->GroupByShow()->Add(QStringLiteral("Efectos"), QStringLiteral("Cuenta"));
    // listing() has already put the number in the order. It is cleared so that the account leads,
    // which keeps a group's lines together, and the number only sorts within an account.
    r->GetOrder().Clear();
    r->GetOrder().Add(QStringLiteral("Efectos"), QStringLiteral("Cuenta"));
    r->GetOrder().Add(QStringLiteral("Efectos"), QStringLiteral("Numero"));
    // 43000001: 100; 43000002: 50 and -150, the line total going on from 100.
    const QString dots = QStringLiteral("  ..................................................");
    // In the closing band of 43000002 the last part is the group's own sum, 50 - 150 = -100, while
    // the line just above it stands at 100 + 50 - 150 = 0 and so shows a blank.
    EXPECT_EQ(shownRows(*r),
        QStringList({"B:43000001|||||", "1|Titular 1|57200001|100|100,00", "B:43000001 (1)" + dots + "||||100|100,00",
            "B:43000002|||||", "2|||50|150,00", "4|||-150| ", "B:43000002 (2)" + dots + "||||-100|-100,00",
            "B:TOTALES (3)||||0| "}));

    // The same report runs a second time. Opening bands and bill lines drop out, and the closing
    // bands keep the sums they had with the lines shown.
    option(*r, "SoloTotales", true);
    EXPECT_EQ(shownRows(*r),
        QStringList({"B:43000001 (1)" + dots + "||||100|100,00", "B:43000002 (2)" + dots + "||||-100|-100,00",
            "B:TOTALES (3)||||0| "}));
}

TEST_F(PortfolioListingsTest, RiskListingsKeepSettledBillsAndLinesOpenTheSidesCard)
{
    TqrEfectos *risk = listing(0, false);
    // The option is absent rather than switched off, so settled bill 3 is among the rows counted
    // next.
    EXPECT_EQ(risk->Options()->FindField(QStringLiteral("IncluirCancelados")), nullptr);
    EXPECT_EQ(shownRows(*risk).size(), 5); // four bills and the totals
    // The column and the second argument are null here: the key and the report's side are enough
    // to choose and open the card.
    risk->DoDrillDown(nullptr, nullptr, QVariant(QStringLiteral("3")));
    risk->SetCartera(1);
    // Changing the side on the existing report takes effect at the next run: bills 5 and 6, the
    // settled one included, and the totals.
    EXPECT_EQ(shownRows(*risk).size(), 3);
    risk->DoDrillDown(nullptr, nullptr, QVariant(QStringLiteral("6")));
    risk->DoDrillDown(nullptr, nullptr, QVariant()); // a band line: nothing
    // Three drill-downs leave two windows, which shows that the null key opened nothing; the check
    // also guards the indexing below.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].className + u'=' + opened[0].key.toString(), "TkvCA601=3");
    EXPECT_EQ(opened[1].className + u'=' + opened[1].key.toString(), "TkvCA401=6");
}

} // namespace
} // namespace talvo
