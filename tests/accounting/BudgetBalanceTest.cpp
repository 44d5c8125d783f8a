// The budget balance on PostgreSQL: actual balances of the last month and
// of the range against the budgets, differences, percentages realised,
// total lines over one code length, refusals and the drill-down.
#include "accounting/kvLDG541.h"
#include "accounting/kvLDG586.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/ReportEngine.h"
#include "shell/core/CompanyParameters.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

using kvLDG586::TqrLDGBalances;

// The order matters: report() adds the columns in this sequence, and the expected row strings list
// their values in the same one. Six month columns come first, then the six accumulated ones.
const char *const kBudgetColumns[] = {"_SaldoPresupuestoMes", "_DebeMes", "_HaberMes", "_SaldoMes", "_DiferenciaMes",
    "_PorcRealizMes", "_SaldoPresupuestoAcu", "_DebeAcu", "_HaberAcu", "_SaldoAcu", "_DiferenciaAcu", "_PorcRealizAcu"};

// Fixture with one small set of entries and budgets that the tests share. SetUp rebuilds it for
// each test, so a test may add accounts or budgets freely; the expected totals depend on exactly
// these amounts.
class BudgetBalanceTest : public test::LedgerTest<BudgetBalanceTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_budget_balance")); }
    void SetUp() override
    {
        test::LedgerTest<BudgetBalanceTest>::SetUp();
        s_db->clearTables({QStringLiteral("LDGAsientosLin"), QStringLiteral("LDGAsientosCab"),
            QStringLiteral("LDGEjercicios"), QStringLiteral("LDGCuentas"), QStringLiteral("LDGCuentasPresupuesto")});
        test::writeCompany(*s_db, {});
        // The settings are read again after the company row is rewritten, so the report does not
        // work with those of an earlier test.
        ReloadCompanySettings(m_conn.get());
        test::writeSmallChart(*s_db);
        test::writeFiscalYear(*s_db, {.year = 2024});
        // Opening: 43000001 100 against 40000001.
        entry(1, 0, 0, {{"43000001", "D", "100"}, {"40000001", "H", "100"}});
        entry(2, 3, 1, {{"43000002", "D", "30"}, {"57200001", "H", "30"}});
        entry(3, 12, 1, {{"43000001", "D", "50"}, {"57200001", "H", "50"}});
        // A draft counts nowhere.
        test::writeJournalEntry(*s_db,
            {.year = 2024,
                .number = 4,
                .state = 0,
                .month = 12,
                .lines = {{"43000001", "D", "999"}, {"57200001", "H", "999"}}});
        // Over months 0 to 12, account 43000001 has a budget of 40 + 10 = 50, of which 40 falls in
        // the last month. Account 57200001 has a credit budget, which counts as -20.
        budget("43000001", 12, "40", "0");
        budget("43000001", 3, "10", "0");
        budget("57200001", 3, "0", "20");
    }
    static void entry(int number, int month, int type, std::vector<test::FxEntryLine> lines)
    {
        // Month 0 is the opening and has no calendar date, so qMax dates it in January while the
        // month field stays 0. That field, not the date, is what sets the opening apart from
        // January.
        test::writeJournalEntry(*s_db,
            {.year = 2024,
                .number = number,
                .date = QDate(2024, qMax(1, month), 10),
                .type = type,
                .month = month,
                .lines = std::move(lines)});
    }
    static void budget(const char *account, int month, const char *debe, const char *haber)
    {
        // Amounts are passed as numerals in text and pasted unquoted, so they must be valid SQL
        // numbers. The centre is an empty string, not NULL.
        s_db->exec(QStringLiteral("INSERT INTO LDGCuentasPresupuesto (Empresa, Ejercicio, Cuenta, Centro, Mes, Debe, "
                                  "Haber) VALUES (1, 2024, '%1', '', %2, %3, %4)")
                       .arg(QLatin1String(account))
                       .arg(month)
                       .arg(QLatin1String(debe), QLatin1String(haber)));
    }
    // Builds a report whose printed rows start with the account code, followed by the budget
    // columns. The default columns are cleared first, as any left over would shift the values in
    // the expected strings.
    std::unique_ptr<TqrLDGBalances> report(const QString &months)
    {
        auto r = std::make_unique<TqrLDGBalances>(m_owner.get(), m_conn.get(), TfwContext {.Company = 1});
        r->SetOption(QStringLiteral("Ejercicio"), 2024);
        r->SetOption(QStringLiteral("Mes"), months);
        r->DesignColumns()->clear();
        r->DesignColumns()->Add(QStringLiteral("Cuenta"), QStringLiteral("LDGCuentas"))->Width = 80;
        for (const char *name : kBudgetColumns) {
            reports::TfwQueryReportCol *column = r->DesignColumns()->Add(QLatin1String(name));
            column->Title()->SetCaption(
                r->CalculatedColumns()->FindCalculated(QLatin1String(name))->Title()->GetCaption());
            // Totals are requested for the percentages too, so that the total line test can show
            // they are not added up.
            column->Total = true;
        }
        return r;
    }
    static QStringList run(TqrLDGBalances &r)
    {
        // The viewer has to be in scope while the report runs. A run that produces no line report
        // gives an empty list instead of a null access.
        test::ScreenViewer viewer;
        r.Run();
        return r.LineReport() ? test::screenRows(*r.LineReport()) : QStringList {};
    }
    // Callers pass the code with its separator, so "43|" finds the group and not "43000001|",
    // which would also begin with 43. A missing row gives a null string, which the tests check
    // with isEmpty.
    static QString rowOf(const QStringList &rows, const QString &start)
    {
        for (const QString &row : rows)
            if (row.startsWith(start))
                return row;
        return QString();
    }
};

TEST_F(BudgetBalanceTest, ActualAgainstBudgetForTheRangeFromTheOpeningAndWithoutIt)
{
    // Columns: budget month, debe, haber, saldo month, difference, %;
    // budget accumulated, debe, haber, saldo accumulated, difference, %.
    struct Case {
        const char *months;
        const char *account;
        const char *values;
    };
    // Differences are budget minus balance, percentages balance over budget. In the first row the
    // month gives 40 - 50 = -10 and 50 / 40 = 125 %. With the opening, the accumulated balance is
    // 100 + 50 = 150 against 50, so -100 and 300 %; from month 1 it is 50 against 50, so 0 and 100
    // %. For 57200001, -80 against -20 gives 60 and 400 %. Group 43 adds the 30 of 43000002: 180
    // against 50 is 360 %.
    const Case cases[] = {
        // The accumulated debit and credit leave the opening out, the
        // accumulated balance and what follows from it take it in.
        {"00..12", "43000001", "40|50|0|50|-10|125|50|50|0|150|-100|300"},
        {"01..12", "43000001", "40|50|0|50|-10|125|50|50|0|50|0|100"},
        {"00..12", "40000001", "0|0|0|0|0|0|0|0|0|-100|100|0"},
        {"01..12", "40000001", "0|0|0|0|0|0|0|0|0|0|0|0"},
        // No month budget: no percentage, whatever the month's balance.
        {"00..12", "57200001", "0|0|50|-50|50|0|-20|0|80|-80|60|400"},
        {"00..12", "43000002", "0|0|0|0|0|0|0|30|0|30|-30|0"},
        // A group takes the budgets of its members through the view.
        {"00..12", "43", "40|50|0|50|-10|125|50|80|0|180|-130|360"},
    };
    for (const Case &c : cases) {
        auto r = report(QLatin1String(c.months));
        const QStringList rows = run(*r);
        // The whole row is compared, so an extra or missing column fails as well as a wrong
        // amount.
        EXPECT_EQ(rowOf(rows, QLatin1String(c.account) + u'|'), QLatin1String(c.account) + u'|' + c.values)
            << c.months << " " << c.account << "\n"
            << rows.join(u'\n').toStdString();
    }
}

TEST_F(BudgetBalanceTest, TotalLineSumsOneCodeLengthAndPrintsNoPercentage)
{
    auto r = report(QStringLiteral("00..12"));
    // The accumulated budget is 50 - 20 = 30, debit is 50 + 30 = 80 and credit 30 + 50 = 80. The
    // differences add up to -100 - 30 + 60 + 100 = 30. Adding the percentages would give 125 for
    // the month and 700 accumulated; the line must hold 0 in both.
    const QStringList rows = run(*r);
    // Sub-accounts only: the group rows above would count each amount again.
    EXPECT_EQ(
        rowOf(rows, QStringLiteral("B:TOTALES")).section(u'|', 2), QStringLiteral("40|50|50|0|40|0|30|80|80|0|30|0"))
        << rows.join(u'\n').toStdString();

    auto groups = report(QStringLiteral("00..12"));
    // Limits the listing to codes of two characters. The totals must equal those of the
    // sub-accounts, because each sub-account belongs to one such group.
    groups->SetOption(QStringLiteral("Niveles"), QStringLiteral("2"));
    const QStringList groupRows = run(*groups);
    EXPECT_EQ(groups->DeepestLength(), 2);
    // Groups 40, 43, 57: budget month 40; month balance 50 - 50.
    EXPECT_EQ(rowOf(groupRows, QStringLiteral("B:TOTALES")).section(u'|', 2),
        QStringLiteral("40|50|50|0|40|0|30|80|80|0|30|0"))
        << groupRows.join(u'\n').toStdString();
    EXPECT_TRUE(rowOf(groupRows, QStringLiteral("43000001|")).isEmpty());

    // The percentages' zero section is blank.
    for (const char *name : {"_PorcRealizMes", "_PorcRealizAcu"})
        EXPECT_EQ(r->CalculatedColumns()->FindCalculated(QLatin1String(name))->Format, QStringLiteral("#,##0.00;; "));
}

TEST_F(BudgetBalanceTest, OnlyWithMovementsDropsRowsOfTenZeros)
{
    // This account has neither entries nor budget, so its ten amounts are zero and the option must
    // drop it. The two percentages are not among the ten.
    test::writeAccounts(*s_db, {{.code = QStringLiteral("43000003"), .title = QStringLiteral("Quieta")}});
    // A budget of 1 in month 5 leaves the month columns at zero, as the last month is 12, and
    // shows in the accumulated ones. This row must therefore stay.
    budget("43000004", 5, "1", "0");
    test::writeAccounts(*s_db, {{.code = QStringLiteral("43000004"), .title = QStringLiteral("Solo presupuesto")}});
    auto r = report(QStringLiteral("01..12"));
    r->SetOption(QStringLiteral("SoloConMovimiento"), true);
    const QStringList rows = run(*r);
    EXPECT_TRUE(rowOf(rows, QStringLiteral("43000003|")).isEmpty()) << rows.join(u'\n').toStdString();
    // A budget alone is a movement.
    EXPECT_FALSE(rowOf(rows, QStringLiteral("43000004|")).isEmpty()) << rows.join(u'\n').toStdString();
}

TEST_F(BudgetBalanceTest, RefusalsStopTheRunBeforeAnyListing)
{
    struct Case {
        const char *option;
        QVariant value;
        const char *text;
    };
    // Each case changes one option of an otherwise valid report, so the text can come from that
    // option alone. The centre and the indirect costs are refused because the fixture's company
    // does not have analytical accounting on.
    const Case cases[] = {
        {"Mes", QStringLiteral("07..03"), "El Rango de Meses Incorrecto"},
        {"Mes", QStringLiteral("5.6"), "Rango Incorrecto. Falta un punto entre los meses"},
        {"Centro", QStringLiteral("C1"),
            "Solo es posible Indicar un centro en el caso de tener activada la contabilidad analítica"},
        {"ImputarIndirectos", true,
            "Solo es posible imputar los indirectos en el caso de tener activada la contabilidad analítica"},
    };
    for (const Case &c : cases) {
        auto r = report(QStringLiteral("00..12"));
        r->SetOption(QLatin1String(c.option), c.value);
        test::ScreenViewer viewer;
        EXPECT_EQ(test::RaisedText([&] { r->Run(); }), QString::fromUtf8(c.text)) << c.option;
        // The refusal must come before anything reaches the viewer, not after a partial listing.
        EXPECT_EQ(viewer.shown, 0) << c.option;
    }
    auto missingYear = report(QStringLiteral("00..12"));
    // No fiscal year 2019 is written in SetUp. The test requires an error here but does not fix
    // its wording.
    missingYear->SetOption(QStringLiteral("Ejercicio"), 2019);
    EXPECT_FALSE(test::RaisedText([&] { missingYear->Run(); }).isEmpty());

    auto filtered = report(QStringLiteral("00..12"));
    // A filter on the title is refused, whereas the drill-down test below filters the same table
    // by code and runs.
    filtered->Filters()->Add(QStringLiteral("LDGCuentas"), QStringLiteral("Titulo"))->Expression
        = QStringLiteral("Cuenta*");
    EXPECT_EQ(test::RaisedText([&] { filtered->Run(); }),
        QStringLiteral("No es posible utilizar el filtro: Titulo en los Balances"));
}

TEST_F(BudgetBalanceTest, DrillDownOpensTheEntriesOfTheLastMonth)
{
    // The range ends at month 9, so the drill-down must ask for month 9 even though the entry of
    // 43000002 is in month 3.
    auto r = report(QStringLiteral("01..09"));
    r->Filters()->Add(QStringLiteral("LDGCuentas"), QStringLiteral("Cuenta"))->Expression = QStringLiteral("43*");
    const QStringList rows = run(*r);
    EXPECT_TRUE(rowOf(rows, QStringLiteral("57200001|")).isEmpty());
    ASSERT_TRUE(r->LineReport());
    reports::TLineReport &engine = *r->LineReport();
    QString key;
    dataset::MemTable *t = engine.LineTable();
    // The table's field name for the code is taken from the first column, which report() makes the
    // account. The loop then looks for the row of 43000002 with line type 0 and keeps its
    // drill-down key.
    const QString codeField = engine.GetColumn(0)->LineFieldName;
    for (t->First(); !t->Eof(); t->Next())
        if (t->FieldByName("#LT")->AsInteger() == 0 && t->FieldByName(codeField)->AsString() == "43000002")
            key = t->FieldByName("#DD")->AsString();
    ASSERT_FALSE(key.isEmpty());
    QStringList opened;
    QVariant openedKey;
    // Replaces the process-wide opener with one that records the class and key and opens nothing.
    // It refers to local variables, so the previous opener is put back before the test ends.
    const TfwModuleWindowOpener previous = SetModuleWindowOpener([&](const QString &cls, const QVariant &k, bool) {
        opened << cls;
        openedKey = k;
        return QVariant();
    });
    // The same column and key are used twice, first without a band and then with one. The list
    // checked below holds a single window, so just one of the two calls may open it.
    engine.DrillDown(&engine.Columns(1), nullptr, key);
    reports::TLineReportBand &band = engine.Bands(0);
    engine.DrillDown(&engine.Columns(1), &band, key);
    SetModuleWindowOpener(previous);
    EXPECT_EQ(opened, QStringList {QStringLiteral("TkvLDG541D")});
    QStringList filters;
    // The key is opaque to the test, so it is turned back into filters with the detail module's
    // own function. The account comes back with a trailing asterisk, and the centre as an empty
    // expression.
    for (const kvLDG541::TBalanceDetailFilter &f : kvLDG541::BalanceDetailFilters(openedKey))
        filters << f.table + u'.' + f.field + u'=' + f.expression;
    EXPECT_EQ(filters,
        (QStringList {"LDGCuentas.Cuenta=43000002*", "LDGAsientosCab.Mes=9", "LDGAsientosCab.Ejercicio=2024",
            "LDGAsientosLin.Centro="}));
}

} // namespace
} // namespace talvo
