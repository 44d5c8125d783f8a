// The summarised journal on PostgreSQL: one group per accounting month of a
// fiscal year opening in July, the opening and closing entries as months of
// their own, journal entries only.
#include "accounting/kvLDG536.h"
#include "framework/data/fwContext.h"
#include "shell/core/CompanyParameters.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

using kvLDG536::TqrLDGReport;

// Each test starts from the same small ledger, written by SetUp for fiscal year 2024 (July 2024 to
// June 2025), and runs the report against it. Groups are keyed by accounting month: 0 is the
// opening entry, 1 to 12 count from July, and 13 is the closing entry.
class SummaryJournalTest : public test::LedgerTest<SummaryJournalTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_summary_journal")); }
    void SetUp() override
    {
        test::LedgerTest<SummaryJournalTest>::SetUp();
        // The database is opened once for the whole suite, so rows of the previous test are still
        // there. Without the clearing, entries 1 to 7 would be written again for each test.
        s_db->clearTables({QStringLiteral("LDGAsientosLin"), QStringLiteral("LDGAsientosCab"),
            QStringLiteral("LDGEjercicios"), QStringLiteral("LDGCuentas")});
        test::writeCompany(*s_db, {});
        // Must follow writeCompany, so that the settings loaded are those of the company row just
        // written.
        ReloadCompanySettings(m_conn.get());
        test::writeSmallChart(*s_db);
        test::writeFiscalYear(*s_db, {.year = 2024, .opening = QDate(2024, 7, 1), .closing = QDate(2025, 6, 30)});
        entry(1, 1, 0, {{"43000001", "D", "500"}, {"40000001", "H", "500"}});
        // Two entries share July so that the report has to add them up: account 43000001 shows 100
        // + 20 = 120.
        entry(2, 1, 1, {{"43000001", "D", "100"}, {"57200001", "H", "100"}});
        entry(3, 1, 1, {{"43000001", "D", "20"}, {"57200001", "H", "20"}});
        // 47000009 is not in the chart.
        entry(4, 1, 7,
            {{"57200001", "D", "30"}, {"43000002", "H", "30"}, {"47000009", "D", "5"}, {"57200001", "H", "5"}});
        entry(5, 1, 12, {{"43000002", "D", "10"}, {"57200001", "H", "10"}});
        // The closing entry mirrors the opening one with the sides swapped, under month 13.
        entry(6, 1, 13, {{"40000001", "D", "500"}, {"43000001", "H", "500"}});
        // A draft of July is left out.
        entry(7, 0, 1, {{"43000001", "D", "999"}, {"40000001", "H", "999"}});
    }
    // Entry `number` of 2024 in the journal (state 1) or a draft (0).
    static void entry(int number, int state, int month, std::vector<test::FxEntryLine> lines)
    {
        // The date is derived from the accounting month and kept inside the year: month 7 gives 1
        // January 2025, month 0 gives 1 July 2024 and month 13 gives 1 June 2025. Opening and July
        // therefore share a date, as do June and closing; only month and type tell them apart.
        test::writeJournalEntry(*s_db,
            {.year = 2024,
                .number = number,
                .date = QDate(2024, 7, 1).addMonths(qBound(0, month - 1, 11)),
                .state = state,
                .type = month == 0 ? 0
                    : month == 13  ? 2
                                   : 1,
                .month = month,
                .lines = std::move(lines)});
    }
    // Takes a "from..to" range of accounting months. The viewer has to exist before Run and
    // outlive it. A run that leaves no line report gives an empty list, which fails the comparison
    // instead of dereferencing null.
    QStringList run(const QString &months)
    {
        TqrLDGReport report(m_owner.get(), m_conn.get(), TfwContext {.Company = 1});
        report.SetOption(QStringLiteral("Ejercicio"), 2024);
        report.SetOption(QStringLiteral("Mes"), months);
        test::ScreenViewer viewer;
        report.Run();
        return report.LineReport() ? test::screenRows(*report.LineReport()) : QStringList {};
    }
};

TEST_F(SummaryJournalTest, MonthsOfAYearOpeningInJulyWithOpeningAndClosing)
{
    // The range ends at 12, yet the closing entry of month 13 is expected too: reaching the last
    // month brings it in.
    const QStringList rows = run(QStringLiteral("00..12"));
    // Band lines "B:" + text, then Cuenta|Titulo|Debe|Haber.
    const QStringList expected {
        "B:APERTURA 2024||||",
        "40000001|Cuenta 40000001|0|500",
        "43000001|Cuenta 43000001|500|0",
        "B:TOTAL APERTURA 2024 .............|||500|500",
        "B:JULIO 2024||||",
        "43000001|Cuenta 43000001|120|0",
        "57200001|Cuenta 57200001|0|120",
        "B:TOTAL JULIO 2024 .............|||120|120",
        "B:ENERO 2025||||",
        "43000002|Cuenta 43000002|0|30",
        "47000009||5|0",
        "57200001|Cuenta 57200001|30|5",
        "B:TOTAL ENERO 2025 .............|||35|35",
        "B:JUNIO 2025||||",
        "43000002|Cuenta 43000002|10|0",
        "57200001|Cuenta 57200001|0|10",
        "B:TOTAL JUNIO 2025 .............|||10|10",
        "B:CIERRE 2025||||",
        "40000001|Cuenta 40000001|500|0",
        "43000001|Cuenta 43000001|0|500",
        "B:TOTAL CIERRE 2025 .............|||500|500",
        "B:TOTALES (11)|||1165|1165",
    };
    EXPECT_EQ(rows, expected) << rows.join(u'\n').toStdString();
}

// The shared fixture ledger's year opening in July: its group labels and
// totals; the draft of January (777) counts nowhere.
TEST_F(SummaryJournalTest, GroupsAndTotalsOfTheFixtureLedgersJulyYear)
{
    test::writeFixtureLedger(*s_db);
    TqrLDGReport report(m_owner.get(), m_conn.get(), TfwContext {.Company = 1});
    // Mes is not set here, and the expected bands still run from opening to closing.
    report.SetOption(QStringLiteral("Ejercicio"), test::kFixtureJulyYear);
    test::ScreenViewer viewer;
    report.Run();
    ASSERT_TRUE(report.LineReport());
    QStringList bands;
    // Account rows are dropped, but the count in the TOTALES band still covers them.
    for (const QString &row : test::screenRows(*report.LineReport()))
        if (row.startsWith(QLatin1String("B:")))
            bands << row;
    const QStringList expected {
        "B:APERTURA 2025||||",
        "B:TOTAL APERTURA 2025 .............|||1050,5|1050,5",
        "B:JULIO 2025||||",
        "B:TOTAL JULIO 2025 .............|||25|25",
        "B:DICIEMBRE 2025||||",
        "B:TOTAL DICIEMBRE 2025 .............|||100|100",
        "B:ENERO 2026||||",
        "B:TOTAL ENERO 2026 .............|||300|300",
        "B:JUNIO 2026||||",
        "B:TOTAL JUNIO 2026 .............|||40|40",
        "B:CIERRE 2026||||",
        "B:TOTAL CIERRE 2026 .............|||950,5|950,5",
        "B:TOTALES (16)|||2466|2466",
    };
    EXPECT_EQ(bands, expected) << bands.join(u'\n').toStdString();
}

TEST_F(SummaryJournalTest, RangeBeforeTheLastMonthLeavesOutOpeningAndClosing)
{
    // Months 1 to 11 exclude the opening (0), June (12) and the closing (13), which leaves the
    // entries of months 1 and 7.
    const QStringList rows = run(QStringLiteral("01..11"));
    QStringList bands;
    // Keeps group headings only: the "B:TOTAL" prefix also matches the final "B:TOTALES", and the
    // cut at the first bar removes the empty cells.
    for (const QString &row : rows)
        if (row.startsWith(QLatin1String("B:")) && !row.startsWith(QLatin1String("B:TOTAL")))
            bands << row.section(u'|', 0, 0);
    EXPECT_EQ(bands, (QStringList {"B:JULIO 2024", "B:ENERO 2025"})) << rows.join(u'\n').toStdString();
}

TEST_F(SummaryJournalTest, MonthLabelsFollowTheYearsOpeningMonth)
{
    struct Case {
        int month;
        QDate opening;
        QDate closing;
        const char *label;
    };
    const QDate july(2024, 7, 1), june(2025, 6, 30), january(2024, 1, 1), december(2024, 12, 31);
    // Month 1 is the month of the opening date, so month 7 of a July year is July plus six,
    // January 2025. The opening label takes the year of the opening date, the closing label that
    // of the closing date.
    const Case cases[] = {
        {0, july, june, "APERTURA 2024"},
        {1, july, june, "JULIO 2024"},
        {6, july, june, "DICIEMBRE 2024"},
        {7, july, june, "ENERO 2025"},
        {12, july, june, "JUNIO 2025"},
        {13, july, june, "CIERRE 2025"},
        {1, january, december, "ENERO 2024"},
        {12, january, december, "DICIEMBRE 2024"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SummaryJournalMonthLabel(c.month, c.opening, c.closing), QLatin1String(c.label)) << c.month;
}

TEST_F(SummaryJournalTest, AMissingYearOrABadRangeStopsTheRun)
{
    // Each pair has one fault: 2019 has no fiscal year but a valid range, while 2024 exists but
    // its range runs backwards.
    for (const auto &[year, months] : {std::pair {2019, "00..12"}, std::pair {2024, "07..03"}}) {
        TqrLDGReport report(m_owner.get(), m_conn.get(), TfwContext {.Company = 1});
        report.SetOption(QStringLiteral("Ejercicio"), year);
        report.SetOption(QStringLiteral("Mes"), QLatin1String(months));
        test::ScreenViewer viewer;
        EXPECT_FALSE(test::RaisedText([&] { report.Run(); }).isEmpty()) << year;
        // The error has to come before anything reaches the viewer.
        EXPECT_EQ(viewer.shown, 0) << year;
    }
}

} // namespace
} // namespace talvo
