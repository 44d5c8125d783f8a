// The risk statistic and the payment forecast: period keys, columns and
// titles from the data, one line per account, the cap on periods, weeks on
// Monday, and the filters a cell hands the listing it opens.
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwContext.h"
#include "platform/core/FormatDateTime.h"
#include "shell/core/CompanyParameters.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "tests/treasury/reports/PortfolioReportFixture.h"
#include "treasury/kvCA625.h"

namespace talvo {
namespace {

using treasury::TPeriodInterval;
using treasury::TqrEstadistica;

// Bills are emptied and written anew for each test, since the period columns come from the due
// dates found in the data: one stray bill would add a column.
class RiskStatisticsTest : public test::PortfolioReportTest<RiskStatisticsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("tr_riesgo"));
        test::writeCompany(*s_db, {});
    }
    void SetUp() override
    {
        test::PortfolioReportTest<RiskStatisticsTest>::SetUp();
        // Needs the connection that the base SetUp opens, so it comes after it.
        ReloadCompanySettings(m_conn.get());
        s_db->exec(QStringLiteral("DELETE FROM Efectos"));
        m_number = 0;
    }
    void TearDown() override
    {
        // The settings are dropped before the base class closes the connection they were loaded
        // through.
        ClearCompanySettings();
        test::PortfolioReportTest<RiskStatisticsTest>::TearDown();
    }
    // Writes a bill under the next number, starting at 1 in each test, so callers give only what
    // the statistic depends on: side, account, due date, amount, and whether it is settled.
    void bill(
        int side, const char *account, const QDate &due, const char *amount, int cancelled = 0, const char *bank = "")
    {
        test::FxBill row;
        row.number = ++m_number;
        row.side = side;
        row.account = QLatin1String(account);
        row.dueDate = due;
        row.amount = QLatin1String(amount);
        row.cancelled = cancelled;
        row.bank = QLatin1String(bank);
        row.document = QStringLiteral("F%1").arg(m_number);
        test::writeBill(*s_db, row);
    }
    // Builds the statistic with the account as its one design column. A row then reads account,
    // one amount per period, total; column 0 is the account and the first period is column 1.
    TqrEstadistica *statistic(int side, TPeriodInterval interval)
    {
        auto *r = new TqrEstadistica(side, SessionContext(), m_conn.get(), &m_owner);
        r->DesignColumns()->clear();
        r->DesignColumns()->Add(QStringLiteral("Cuenta"), QStringLiteral("Efectos"));
        r->Options()->FindField(QStringLiteral("IntervaloPeriodos"))->SetValue(int(interval));
        return r;
    }
    // Call it after a run: the columns are read from the line report, whose period columns are
    // made from the data.
    static QStringList titles(TqrEstadistica &r)
    {
        QStringList out;
        for (int i = 0; i < r.LineReport()->ColumnCount(); ++i)
            out << r.LineReport()->GetColumn(i)->Name + u'=' + r.LineReport()->GetColumn(i)->Title().Caption();
        return out;
    }

    QObject m_owner;
    int m_number = 0;
};

TEST_F(RiskStatisticsTest, MonthsOfMarchAndAprilGiveOneLinePerAccount)
{
    bill(0, "43000001", {2014, 3, 5}, "100", 0, "B1");
    bill(0, "43000002", {2014, 4, 2}, "200");
    bill(0, "43000001", {2014, 3, 20}, "50");
    bill(0, "43000001", {2014, 4, 10}, "30");
    bill(0, "43000002", {2014, 3, 15}, "999", 1); // settled
    bill(1, "40000001", {2014, 3, 1}, "70"); // the other side
    TqrEstadistica *r = statistic(0, TPeriodInterval::Months);
    // The view sorts by due date: the rows of an account are apart in it.
    r->GetOrder().Add(QStringLiteral("Efectos"), QStringLiteral("FechaVto"));
    // Account 43000001 has 100 + 50 = 150 in March and 30 in April, 180 in all; 43000002 shows 0
    // for March because its 999 is settled. The bands add up to 150, 230 and 380.
    EXPECT_EQ(shownRows(*r), QStringList({"43000001|150|30|180", "43000002|0|200|200", "B:TOTALES (2)||150|230|380"}));
    // One-digit months are padded with a blank, which sorts before any digit, so "2014/ 3" comes
    // before "2014/12" when keys are compared as text.
    EXPECT_EQ(r->PeriodKeys(), QStringList({"2014/ 3", "2014/ 4"}));
    EXPECT_EQ(titles(*r),
        QStringList({"Efectos_Cuenta=Cuenta", "2014/ 3=2014\nmar", "2014/ 4=2014\nabr", "_TotalImporte=Total"}));
    // Gathering the rows of an account needs an order by account, and that must not be left behind
    // in the order the user chose.
    EXPECT_EQ(r->GetOrder().Count(), 1); // the view keeps its own order

    // Settled bills count when asked for.
    r->Options()->FindField(QStringLiteral("IncluirCancelados"))->SetValue(true);
    // The settled 999 now fills the March cell of 43000002, and its total becomes 999 + 200 =
    // 1199.
    EXPECT_EQ(shownRows(*r).value(1), "43000002|999|200|1199");
}

TEST_F(RiskStatisticsTest, CellsOpenTheListingOnTheAccountAndThePeriod)
{
    bill(0, "43000001", {2014, 3, 5}, "100", 0, "B1");
    // Due in April on the other side, so the March column can only come from side 0 and the April
    // one from side 1 after the switch below.
    bill(1, "40000001", {2014, 4, 5}, "10");
    TqrEstadistica *r = statistic(0, TPeriodInterval::Months);
    // The user's due-date filter gives way to the clicked period.
    r->Filters()->Find(QStringLiteral("Efectos"), QStringLiteral("Banco"))->Expression = QStringLiteral("B1");
    r->Filters()->Find(QStringLiteral("Efectos"), QStringLiteral("FechaVto"))->Expression
        = QStringLiteral("01-01-2014..31-12-2014");
    // The run comes before the clicks because it creates the columns that are passed to
    // DoDrillDown.
    shownRows(*r);
    r->DoDrillDown(r->LineReport()->GetColumn(1), nullptr, QVariant(QStringLiteral("43000001")));
    // With March as the only period, column 2 is the total.
    r->DoDrillDown(r->LineReport()->GetColumn(2), nullptr, QVariant(QStringLiteral("43000001")));
    r->DoDrillDown(r->LineReport()->GetColumn(1), nullptr, QVariant()); // a band line: nothing
    ASSERT_EQ(opened.size(), 2u);
    // Unpacks the filters carried in the window's key, in their own order, as
    // "table.field=expression".
    const auto filters = [](const QVariant &key) {
        QStringList out;
        for (const auto &f : treasury::PresetFiltersOf(key))
            out << f.table + u'.' + f.field + u'=' + f.expression;
        return out;
    };
    EXPECT_EQ(opened[0].className, "TkvCA625D");
    EXPECT_TRUE(opened[0].modal);
    // The user's bank filter comes first, then the clicked account, the whole of March in place of
    // the year-long range, and Cancelado=0 because settled bills were not included.
    EXPECT_EQ(filters(opened[0].key),
        QStringList({"Efectos.Banco=B1", "Efectos.Cuenta=43000001", "Efectos.FechaVto=01-03-2014..31-03-2014",
            "Efectos.Cancelado=0"}));
    // The total column is no period: no date range.
    EXPECT_EQ(filters(opened[1].key).value(2), "Efectos.FechaVto=");

    // From here the same report serves the other side. With the bank filter cleared the list
    // starts at the account, and with settled bills included Cancelado is passed on empty, which
    // leaves it unrestricted.
    r->SetCartera(1);
    r->Options()->FindField(QStringLiteral("IncluirCancelados"))->SetValue(true);
    r->Filters()->Find(QStringLiteral("Efectos"), QStringLiteral("Banco"))->Expression.clear();
    r->Filters()->Find(QStringLiteral("Efectos"), QStringLiteral("FechaVto"))->Expression.clear();
    // Runs again to rebuild the columns: column 1 was March and is now April, the month of the
    // only bill on this side.
    shownRows(*r);
    r->DoDrillDown(r->LineReport()->GetColumn(1), nullptr, QVariant(QStringLiteral("40000001")));
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[2].className, "TkvCA425D");
    EXPECT_EQ(filters(opened[2].key),
        QStringList({"Efectos.Cuenta=40000001", "Efectos.FechaVto=01-04-2014..30-04-2014", "Efectos.Cancelado="}));
}

// The two bills fall on neighbouring days, so they share a week if it starts on Sunday and part if
// it starts on Monday.
TEST_F(RiskStatisticsTest, WeeksBeginOnMondayWhateverTheServerSays)
{
    bill(0, "43000001", {2014, 3, 9}, "1"); // a Sunday
    bill(0, "43000001", {2014, 3, 10}, "2"); // the Monday after
    TfwDBCommand command;
    command.SetDBConnection(m_conn.get());
    // Makes Sunday the first day of the week on the very connection the report uses; the setting
    // belongs to the session, so another connection would not test anything.
    command.SetCommandText(QStringLiteral("SET DATEFIRST 7"));
    command.Execute();
    TqrEstadistica *r = statistic(0, TPeriodInterval::Weeks);
    // One bill in each week, 1 and 2, and the total 3. Sunday-based weeks would have given a
    // single column of 3.
    EXPECT_EQ(shownRows(*r).value(0), "43000001|1|2|3");
    EXPECT_EQ(r->PeriodKeys(), QStringList({"2014/10", "2014/11"}));
    EXPECT_EQ(titles(*r).value(1), "2014/10=03.03.14 09.03.14");
}

// Checks the period functions on keys alone, without a report or bills, including keys that match
// no real period.
TEST_F(RiskStatisticsTest, KeysTitlesAndRangesOfEveryInterval)
{
    const struct {
        // An empty `range` means that PeriodDateRange must return false, as for 30 February, month
        // 13 or quarter 5. Week 1 of 2014 begins in the year before, on 30 December 2013.
        TPeriodInterval interval;
        const char *key, *name, *title, *range;
    } cases[] = {
        {TPeriodInterval::Days, "2014/ 3/ 7", "2014/ 3/ 7", "viernes\n07.03.14", "07-03-2014..07-03-2014"},
        {TPeriodInterval::Days, "2014/ 2/30", "2014/ 2/30", "2014/ 2/30", ""},
        {TPeriodInterval::Weeks, "2014/ 1", "2014/ 1", "30.12.13 05.01.14", "30-12-2013..05-01-2014"},
        {TPeriodInterval::Months, "2014/12", "2014/12", "2014\ndic", "01-12-2014..31-12-2014"},
        {TPeriodInterval::Months, "2014/13", "2014/13", "", ""},
        {TPeriodInterval::Quarters, "2014/ 1", "2014/ 1", "2014\nene-mar", "01-01-2014..31-03-2014"},
        {TPeriodInterval::Quarters, "2014/ 4", "2014/ 4", "2014\noct-dic", "01-10-2014..31-12-2014"},
        {TPeriodInterval::Quarters, "2014/ 5", "2014/ 5", "2014\n", ""},
        {TPeriodInterval::Years, "2014/", "2014/", "2014", "01-01-2014..31-12-2014"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(treasury::PeriodColumnName(QLatin1String(c.key), c.interval), QLatin1String(c.name));
        EXPECT_EQ(treasury::PeriodTitle(QLatin1String(c.key), c.interval), QString::fromUtf8(c.title));
        QDate from, to;
        const bool ok = treasury::PeriodDateRange(QLatin1String(c.key), c.interval, from, to);
        // The dates are read only when the call succeeds; after a refusal the text compared is
        // empty.
        EXPECT_EQ(ok ? DateToStr(from) + QStringLiteral("..") + DateToStr(to) : QString(), QLatin1String(c.range));
    }
}

TEST_F(RiskStatisticsTest, OnlyTheFirstPeriodsGetColumns)
{
    // 300 days in a row reach 27 October 2015, which is more periods than the report gives columns
    // to.
    for (int i = 0; i < 300; ++i)
        bill(0, "43000001", QDate(2015, 1, 1).addDays(i), "1");
    TqrEstadistica *r = statistic(0, TPeriodInterval::Days);
    const QStringList rows = shownRows(*r);
    const QStringList keys = r->PeriodKeys();
    // Stops the test here if the count is wrong, before first() and last() are taken from the
    // list.
    ASSERT_EQ(keys.size(), TqrEstadistica::MaxPeriods);
    EXPECT_EQ(keys.first(), "2015/ 1/ 1");
    EXPECT_EQ(keys.last(), "2015/ 9/11"); // text order: October to December sort first as "2015/1x"
    // One account column, the capped periods and the total.
    EXPECT_EQ(r->LineReport()->ColumnCount(), 1 + TqrEstadistica::MaxPeriods + 1);
    // Each bill is worth 1, so the total 254 equals the days shown, 1 January to 11 September (243
    // + 11). Bills past the cap are left out of the total as well as of the columns.
    EXPECT_TRUE(rows.value(0).endsWith(QStringLiteral("|254"))) << rows.value(0).toStdString();

    // An empty result has no period columns.
    s_db->exec(QStringLiteral("DELETE FROM Efectos"));
    shownRows(*r);
    // The keys of the run before must not survive a run that finds no bills.
    EXPECT_TRUE(r->PeriodKeys().isEmpty());
}

} // namespace
} // namespace talvo
