// The comparative of two fiscal years on PostgreSQL: the balances, debits
// and credits of both years, their differences and the deviation of the
// balance, on account rows and total lines; the years it needs and the
// monthly balances a row opens.
#include "accounting/kvLDG544.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwQuery.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/ReportEngine.h"
#include "shell/core/CompanyParameters.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/RecordedWindowOpens.h"

namespace talvo {
namespace {

using kvLDG544::TqrLDGComparativo;

// Sets the balances of 2024 against those of 2023 and checks the report's rows, totals, refusals
// and drill-down. SetUp writes the same entries for both years before each test, and no test
// changes them, so the expected figures can all be worked out from that one place. The report()
// helper designs the account and ten calculated columns, and their order fixes the order of the
// values in every expected row. A test changes options or filters between report() and run(),
// which returns the screen rows as text.
class ComparativeBalancesTest : public test::LedgerTest<ComparativeBalancesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_comparative")); }
    void SetUp() override
    {
        test::LedgerTest<ComparativeBalancesTest>::SetUp();
        s_db->clearTables({QStringLiteral("LDGAsientosLin"), QStringLiteral("LDGAsientosCab"),
            QStringLiteral("LDGEjercicios"), QStringLiteral("LDGCuentas")});
        // No parameters are given, so analytic accounting stays off; the refusals of a centre and
        // of imputation depend on that.
        test::writeCompany(*s_db, {});
        ReloadCompanySettings(m_conn.get());
        test::writeSmallChart(*s_db);
        // An account without entries, needed to tell a listing with zero rows from one limited to
        // movements.
        test::writeAccounts(*s_db, {{.code = QStringLiteral("43000003"), .title = QStringLiteral("Sin movimientos")}});
        test::writeFiscalYear(*s_db, {.year = 2023});
        test::writeFiscalYear(*s_db, {.year = 2024});
        // 2024: 43000001 150, 43000002 -50, 40000001 -150, 57200001 50.
        entry(2024, 1, 1, {{"43000001", "D", "150"}, {"40000001", "H", "150"}});
        entry(2024, 2, 1, {{"57200001", "D", "50"}, {"43000002", "H", "50"}});
        // 2023: 43000001 100, 43000002 100, 57200001 -200.
        entry(2023, 1, 1, {{"43000001", "D", "100"}, {"57200001", "H", "100"}});
        entry(2023, 2, 1, {{"43000002", "D", "100"}, {"57200001", "H", "100"}});
        // A draft counts in neither year.
        entry(2024, 3, 0, {{"43000001", "D", "999"}, {"40000001", "H", "999"}});
    }
    static void entry(int year, int number, int state, std::vector<test::FxEntryLine> lines)
    {
        test::writeJournalEntry(*s_db,
            {.year = year,
                .number = number,
                .date = QDate(year, 3, 10),
                .state = state,
                .month = 3,
                .lines = std::move(lines)});
    }
    std::unique_ptr<TqrLDGComparativo> report()
    {
        auto r = std::make_unique<TqrLDGComparativo>(m_owner.get(), m_conn.get(), TfwContext {.Company = 1});
        r->SetOption(QStringLiteral("Ejercicio1"), 2024);
        r->SetOption(QStringLiteral("Ejercicio2"), 2023);
        r->DesignColumns()->clear();
        r->DesignColumns()->Add(QStringLiteral("Cuenta"), QStringLiteral("LDGCuentas"))->Width = 80;
        // The expected rows list their values in exactly this order, so a column added or moved
        // here shifts all of them.
        for (const char *name :
            {"_SaldoEjercicio1", "_SaldoEjercicio2", "_SaldoDiferencia", "_SaldoDesviacion", "_DebeEjercicio1",
                "_DebeEjercicio2", "_DebeDiferencia", "_HaberEjercicio1", "_HaberEjercicio2", "_HaberDiferencia"}) {
            reports::TfwQueryReportCol *column = r->DesignColumns()->Add(QLatin1String(name));
            // The caption is copied from the report's own calculated column, so the title check
            // tests the report's texts and not texts written in the test.
            column->Title()->SetCaption(
                r->CalculatedColumns()->FindCalculated(QLatin1String(name))->Title()->GetCaption());
            // The deviation is marked too, but its total is not a sum. Under the filter 43* the
            // rows show 50, -150 and 0, which would add up to -100; the total line has -50, worked
            // out from the totals 100 and 200.
            column->Total = true;
        }
        return r;
    }
    // The screen rows of a run: the account rows as "code|values", the
    // total line as "B:TOTALES...|values".
    static QStringList run(TqrLDGComparativo &r)
    {
        test::ScreenViewer viewer;
        r.Run();
        return r.LineReport() ? test::screenRows(*r.LineReport()) : QStringList {};
    }
    // The first row with this start wins, so codes are passed with a closing "|" to keep a group
    // such as 43 from matching its own sub-accounts.
    static QString rowOf(const QStringList &rows, const QString &start)
    {
        for (const QString &row : rows)
            if (row.startsWith(start))
                return row;
        return QString();
    }
};

TEST_F(ComparativeBalancesTest, DifferencesAndDeviationOfEveryAccountAndOfTheTotals)
{
    auto r = report();
    const QStringList rows = run(*r);
    const QString all = rows.join(u'\n');
    // Columns: saldo 1, 2, difference, deviation; debe 1, 2, difference;
    // haber 1, 2, difference.
    struct Case {
        const char *account;
        const char *values;
    };
    // The deviation is the difference as a percentage of the second year's balance, with the sign
    // of that balance kept. For 57200001 the difference is 50 - (-200) = 250, and 250 over -200
    // gives -125, although the balance went up.
    const Case cases[] = {
        {"43000001", "150|100|50|50|150|100|50|0|0|0"},
        {"43000002", "-50|100|-150|-150|0|100|-100|50|0|50"},
        // A base of 0 gives no deviation.
        {"40000001", "-150|0|-150|0|0|0|0|150|0|150"},
        {"57200001", "50|-200|250|-125|50|0|50|0|200|-200"},
        {"43000003", "0|0|0|0|0|0|0|0|0|0"},
        // A group shows its members' sums.
        {"43", "100|200|-100|-50|150|200|-50|50|0|50"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rowOf(rows, QLatin1String(c.account) + u'|'), QLatin1String(c.account) + u'|' + c.values)
            << c.account << "\n"
            << all.toStdString();
    // Only the sub-accounts add up: both years balance, so the total's
    // deviation has a base of 0.
    const QString total = rowOf(rows, QStringLiteral("B:TOTALES"));
    // The two leading fields of the total line hold no amounts and are skipped. Debit and credit
    // come to 200 in each year; had the groups been added as well, these would be multiples of
    // 200.
    EXPECT_EQ(total.section(u'|', 2), QStringLiteral("0|0|0|0|200|200|0|200|200|0")) << all.toStdString();

    QStringList titles;
    for (int i = 1; i < r->LineReport()->ColumnCount(); ++i)
        titles << r->LineReport()->GetColumn(i)->Title().Caption();
    EXPECT_EQ(titles,
        (QStringList {"Saldo 2024", "Saldo 2023", "Diferencia Saldo", "% Desv. Saldo", "Debe 2024", "Debe 2023",
            "Diferencia Debe", "Haber 2024", "Haber 2023", "Diferencia Haber"}));
}

TEST_F(ComparativeBalancesTest, AccountFilterNarrowsTheListAndTheTotalsTakeTheDeviation)
{
    auto r = report();
    // The pattern takes in group 43 and its sub-accounts, and the totals cover only what is
    // listed: without 40 and 57 the years no longer balance out, so the deviation has a base.
    r->Filters()->Add(QStringLiteral("LDGCuentas"), QStringLiteral("Cuenta"))->Expression = QStringLiteral("43*");
    const QStringList rows = run(*r);
    EXPECT_TRUE(rowOf(rows, QStringLiteral("57200001|")).isEmpty()) << rows.join(u'\n').toStdString();
    // 100 against 200: -50 %.
    EXPECT_EQ(rowOf(rows, QStringLiteral("B:TOTALES")).section(u'|', 2),
        QStringLiteral("100|200|-100|-50|150|200|-50|50|0|50"))
        << rows.join(u'\n').toStdString();
}

TEST_F(ComparativeBalancesTest, LevelsListTheirCodesAndTotalTheDeepest)
{
    auto r = report();
    r->SetOption(QStringLiteral("Niveles"), QStringLiteral("2"));
    const QStringList rows = run(*r);
    QStringList accounts;
    // Total lines start with "B:" and are passed over, which leaves the account codes in the order
    // listed.
    for (const QString &row : rows)
        if (!row.startsWith(QLatin1String("B:")))
            accounts << row.section(u'|', 0, 0);
    EXPECT_EQ(accounts, (QStringList {"40", "43", "57"}));
    EXPECT_EQ(rowOf(rows, QStringLiteral("B:TOTALES")).section(u'|', 2), QStringLiteral("0|0|0|0|200|200|0|200|200|0"));
}

TEST_F(ComparativeBalancesTest, OnlyWithMovementsDropsTheRowsOfFourZeros)
{
    auto r = report();
    // Without this option 43000003 is listed with zeros, as the first test expects; here it has to
    // go.
    r->SetOption(QStringLiteral("SoloConMovimiento"), true);
    const QStringList rows = run(*r);
    EXPECT_TRUE(rowOf(rows, QStringLiteral("43000003|")).isEmpty());
    // One year's movement keeps a row.
    EXPECT_FALSE(rowOf(rows, QStringLiteral("40000001|")).isEmpty());
    // The group goes by its members' sums, so it stays along with 40000001, which moved only in
    // 2024.
    EXPECT_FALSE(rowOf(rows, QStringLiteral("4000|")).isEmpty());
}

TEST_F(ComparativeBalancesTest, ASecondYearWithoutFiscalYearListsZeros)
{
    auto r = report();
    // There is no fiscal year 2019. As the second year it counts as zeros, and the deviation is 0
    // for lack of a base; as the first year it stops the run, as the refusals below show.
    r->SetOption(QStringLiteral("Ejercicio2"), 2019);
    const QStringList rows = run(*r);
    EXPECT_EQ(rowOf(rows, QStringLiteral("43000001|")), QStringLiteral("43000001|150|0|150|0|150|0|150|0|0|0"));
    EXPECT_EQ(rowOf(rows, QStringLiteral("B:TOTALES")).section(u'|', 2), QStringLiteral("0|0|0|0|200|0|200|200|0|200"));
}

TEST_F(ComparativeBalancesTest, RefusalsStopTheRunBeforeAnyListing)
{
    struct Case {
        const char *option;
        QVariant value;
    };
    // The two month texts fail in different ways: "07..03" ends before it starts, and "5.6" has
    // one dot where a range has two.
    const Case cases[] = {
        {"Ejercicio1", 2019},
        {"Mes", QStringLiteral("07..03")},
        {"Mes", QStringLiteral("5.6")},
        // Analytic accounting is off in the company.
        {"Centro", QStringLiteral("C1")},
        {"ImputarIndirectos", true},
    };
    for (const Case &c : cases) {
        // Each case starts from a valid report and spoils one option, so the message can only come
        // from that option.
        auto r = report();
        r->SetOption(QLatin1String(c.option), c.value);
        // Set up before the run so that it would count a listing shown before the refusal.
        test::ScreenViewer viewer;
        EXPECT_FALSE(test::RaisedText([&] { r->Run(); }).isEmpty()) << c.option;
        EXPECT_EQ(viewer.shown, 0) << c.option;
    }
}

TEST_F(ComparativeBalancesTest, DrillDownOpensTheMonthlyBalancesOfBothYearsInTheColumnsSign)
{
    auto r = report();
    run(*r);
    ASSERT_TRUE(r->LineReport());
    reports::TLineReport &engine = *r->LineReport();
    // Finds a column by name, so the cases don't depend on positions. An unknown name gives null,
    // which the loop checks before using it.
    const auto column = [&](const char *name) -> reports::TLineReportCol * {
        for (int i = 0; i < engine.ColumnsCount(); ++i)
            if (engine.Columns(i).Name == QLatin1String(name))
                return &engine.Columns(i);
        return nullptr;
    };
    // The drill-down key of the row of 43000001, as the viewer hands it over.
    QString key;
    dataset::MemTable *t = engine.LineTable();
    const QString codeField = engine.GetColumn(0)->LineFieldName;
    for (t->First(); !t->Eof(); t->Next())
        if (t->FieldByName("#LT")->AsInteger() == 0 && t->FieldByName(codeField)->AsString() == "43000001")
            key = t->FieldByName("#DD")->AsString();
    ASSERT_FALSE(key.isEmpty());
    struct Case {
        const char *column;
        const char *opened;
    };
    // The last part of the key follows the column: H for credit columns, D for debit, S for
    // balances and for the account column itself. Both years are passed even when the column shows
    // just one.
    const Case cases[] = {
        {"_HaberEjercicio1", "TkvLDG511S=43000001,2024,2023,H"},
        {"_HaberDiferencia", "TkvLDG511S=43000001,2024,2023,H"},
        {"_DebeEjercicio2", "TkvLDG511S=43000001,2024,2023,D"},
        {"_SaldoDesviacion", "TkvLDG511S=43000001,2024,2023,S"},
        {"LDGCuentas_Cuenta", "TkvLDG511S=43000001,2024,2023,S"},
    };
    for (const Case &c : cases) {
        // A new recorder for each case, so the list holds only what this one click opened.
        test::RecordedWindowOpens opens;
        reports::TLineReportCol *col = column(c.column);
        ASSERT_NE(col, nullptr) << c.column;
        engine.DrillDown(col, nullptr, key);
        EXPECT_EQ(opens.opened, QStringList {QLatin1String(c.opened)}) << c.column;
    }
    // A total line opens nothing.
    test::RecordedWindowOpens opens;
    reports::TLineReportBand &band = engine.Bands(0);
    engine.DrillDown(column("_HaberEjercicio1"), &band, key);
    // An empty key opens nothing either, even on a column that does open a window for an account
    // row.
    engine.DrillDown(column("_HaberEjercicio1"), nullptr, QString());
    EXPECT_TRUE(opens.opened.isEmpty());
}

} // namespace
} // namespace talvo
