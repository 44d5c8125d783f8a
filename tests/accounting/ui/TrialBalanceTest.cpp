// The trial balance on the fixture ledger: its columns for the month ranges
// and the opening option, the levels its totals sum, the rows without
// movements, its refusals, the printed page and date, the drill-down into the
// entry detail, and its windows with the months selector and the
// direct-centre picker.
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include "accounting/kvLDG541.h"
#include "accounting/kvLDGSaldos.h"
#include "accounting/ui/AccountingArea.h"
#include "accounting/ui/kvLDG541.h"
#include "accounting/ui/kvLDG542DC.h"
#include "accounting/ui/kvLDG543.h"
#include "accounting/ui/kvLDG582M.h"
#include "accounting/ui/kvLDGBalanceWindows.h"
#include "accounting/ui/kvLDGMeses.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/Field.h"
#include "reports/ui/ReportEngineProgressForm.h"
#include "shell/core/CompanyParameters.h"
#include "tests/masterdata/ui/MasterDataWindowTest.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PdfTools.h"

namespace talvo {
namespace {

using kvLDG541::TBalanceDetailFilter;
using kvLDG541::TqrLDGBalances;

// Stands in for the desktop so that a URL handed over during a run launches nothing: the call is
// swallowed and answered as a success. SetUp installs it and TearDown puts the earlier one back.
class TrialBalanceDesktop final : public TfwDesktop {
public:
    bool OpenUrl(const QUrl &) override { return true; }
};

// The windows asked for by class name, with the key each was given.
class RecordedOpens {
public:
    // The opener is installed while m_previous is being initialised, and m_previous is declared
    // after classes and keys, so both lists already exist when the first call can arrive. Moving
    // m_previous above them would break that. The null QVariant handed back is the answer of a
    // cancelled dialog.
    RecordedOpens()
        : m_previous(SetModuleWindowOpener([this](const QString &cls, const QVariant &key, bool) {
            classes << cls;
            keys << key;
            return QVariant();
        }))
    {
    }
    // Puts back whatever was installed before, so nested recorders must end in the reverse order
    // of their creation, as plain local variables do.
    ~RecordedOpens() { SetModuleWindowOpener(m_previous); }
    // The installed lambda holds the address of this object. A copy would record nothing itself,
    // yet would restore the opener a second time when destroyed.
    RecordedOpens(const RecordedOpens &) = delete;
    RecordedOpens &operator=(const RecordedOpens &) = delete;
    // Filled in step with keys: the entry at one index in both lists belongs to the same call.
    QStringList classes;
    QVariantList keys;

private:
    TfwModuleWindowOpener m_previous;
};

// The order here is the order of the figures in the expected rows of these tests: opening, month
// and accumulated triples, then debit and credit balance. Moving or adding a name means rewriting
// the expected texts.
const char *const kFigureColumns[] = {"_DebeIni", "_HaberIni", "_SaldoIni", "_DebeMes", "_HaberMes", "_SaldoMes",
    "_DebeAcu", "_HaberAcu", "_SaldoAcu", "_SaldoDeudorAcu", "_SaldoAcreedorAcu"};

// Each test starts from a freshly written fixture ledger with analytics on, builds a report with
// report(), changes its options and compares the texts that run() returns. Tests that need other
// company settings change them after SetUp.
class TrialBalanceTest : public test::MasterDataWindowTest<TrialBalanceTest> {
protected:
    // Runs once per test suite, not once per test. CentrePickerTest inherits it, so it runs again
    // for that suite, with the same database name.
    static void SetUpTestSuite()
    {
        accounting::RegisterArea();
        OpenDatabase(QStringLiteral("ldg_trial_balance"));
    }
    // The base SetUp comes first because the lines after it already use the main window, the
    // database and, through analytics(), the connection.
    void SetUp() override
    {
        test::MasterDataWindowTest<TrialBalanceTest>::SetUp();
        m_main->resize(1280, 800);
        analytics(true);
        test::writeFixtureLedger(*s_db);
        m_owner = std::make_unique<QObject>();
        m_previousDesktop = SetDesktop(&m_desktop);
    }
    // Undoes SetUp backwards. The desktop is replaced before the fixture and its m_desktop member
    // go away, and the owner is destroyed while whatever the base class tears down is still in
    // place.
    void TearDown() override
    {
        SetDesktop(m_previousDesktop);
        m_owner.reset();
        test::MasterDataWindowTest<TrialBalanceTest>::TearDown();
    }
    // Writes the switch into the company parameters and then reloads the settings through the
    // connection, so a test can flip it after SetUp has turned it on, as the refusals test does.
    void analytics(bool on)
    {
        test::writeCompany(*s_db,
            {.parameters = {on ? QStringLiteral("ContableAnaliticaActivada=True")
                               : QStringLiteral("ContableAnaliticaActivada=False")}});
        ReloadCompanySettings(m_conn.get());
    }
    // A report of the fixture's calendar year showing the code and every
    // figure column.
    std::unique_ptr<TqrLDGBalances> report()
    {
        // The caller holds the report and has to release it before m_owner is reset in TearDown.
        // Tests do so by keeping it in a local variable.
        auto r = std::make_unique<TqrLDGBalances>(m_owner.get(), m_conn.get(), SessionContext());
        r->SetOption(QStringLiteral("Ejercicio"), test::kFixtureYear);
        // The report's own columns are removed first, so a screen row holds exactly the code and
        // the eleven figures and can be compared as one text.
        r->DesignColumns()->clear();
        r->DesignColumns()->Add(QStringLiteral("Cuenta"), QStringLiteral("LDGCuentas"));
        // Total is asked for on all eleven columns, yet the expected total lines end in "||": the
        // debit and credit balance columns stay blank there.
        for (const char *name : kFigureColumns)
            r->DesignColumns()->Add(QLatin1String(name))->Total = true;
        return r;
    }
    // The rows of a screen run; the total line as "TOTAL|" and its figures.
    static QStringList run(TqrLDGBalances &r)
    {
        // The viewer has to exist before Run and stay alive through it, since it is what receives
        // the finished screen report.
        test::ScreenViewer viewer;
        r.Run();
        // EXPECT_TRUE only records the failure and goes on, so the check after it is what prevents
        // a null dereference. ASSERT_TRUE cannot be used in a function that returns a value.
        EXPECT_TRUE(r.LineReport());
        if (!r.LineReport())
            return {};
        QStringList out;
        // A total row starts with "B:", and its first two fields are replaced by the word TOTAL.
        // "B:x|y|1000|1000" becomes "TOTAL|1000|1000"; other rows pass unchanged.
        for (const QString &row : test::screenRows(*r.LineReport()))
            out << (row.startsWith(QLatin1String("B:")) ? QStringLiteral("TOTAL|") + row.section(u'|', 2) : row);
        return out;
    }
    // The rows of `codes` (and the total line) out of a run.
    static QStringList only(const QStringList &rows, const QStringList &codes)
    {
        // Compares the whole first field, so "4" does not also pick "40000001". The result keeps
        // the order of the run and not that of `codes`, so expected lists must be written in
        // report order.
        QStringList out;
        for (const QString &row : rows)
            if (codes.contains(row.section(u'|', 0, 0)))
                out << row;
        return out;
    }

    // Passed as owner to every report that report() builds.
    std::unique_ptr<QObject> m_owner;
    TrialBalanceDesktop m_desktop;
    // The desktop found by SetUp, not owned here, only kept to be put back.
    TfwDesktop *m_previousDesktop = nullptr;
};

// Each row: code, then opening debit, credit and balance, month debit,
// credit and balance, accumulated debit, credit and balance, debit and
// credit balance; worked out by hand from the fixture ledger (drafts of 999
// in months 5 and 12 nowhere).
TEST_F(TrialBalanceTest, ColumnsOfEachRangeWithAndWithoutTheOpeningInTheAccumulated)
{
    struct Case {
        const char *months;
        std::vector<bool> openingInAccumulated; // each gives the same rows
        QStringList rows;
    };
    // "4" is a group and the rest are sub-accounts, so a row summed from its children is checked
    // along with the rows that hold the movements.
    const QStringList codes {"4", "40000001", "43000001", "43000002", "57200001", "TOTAL"};
    // The month columns show the last month of the range. For "00..12" group 4 has an accumulated
    // debit of 830,5 and a credit of 50,5, but its balance is -220 because the opening credit of
    // 1000 counts in the balance whatever the option says: 830,5 - 1050,5. The option only moves
    // that 1000 into the credit column, which then reads 1050,5. For "01..12" the opening is out
    // of the range, and the balance is 830,5 - 50,5 = 780.
    const Case cases[] = {
        {"00..12", {false},
            {"4|0|1000|-1000|120|0|120|830,5|50,5|-220|0|220", "40000001|0|1000|-1000|0|0|0|0|50,5|-1050,5|0|1050,5",
                "43000001|0|0|0|120|0|120|780|0|780|780|0", "43000002|0|0|0|0|0|0|50,5|0|50,5|50,5|0",
                "57200001|1000|0|1000|0|120|-120|0|780|220|220|0", "TOTAL|1000|1000|0|120|120|0|830,5|830,5|0||"}},
        {"00..12", {true},
            {"4|0|1000|-1000|120|0|120|830,5|1050,5|-220|0|220",
                "40000001|0|1000|-1000|0|0|0|0|1050,5|-1050,5|0|1050,5", "43000001|0|0|0|120|0|120|780|0|780|780|0",
                "43000002|0|0|0|0|0|0|50,5|0|50,5|50,5|0", "57200001|1000|0|1000|0|120|-120|1000|780|220|220|0",
                "TOTAL|1000|1000|0|120|120|0|1830,5|1830,5|0||"}},
        // Without the opening month in the range the option changes nothing.
        {"01..12", {false, true},
            {"4|0|1000|-1000|120|0|120|830,5|50,5|780|780|0", "40000001|0|1000|-1000|0|0|0|0|50,5|-50,5|0|50,5",
                "43000001|0|0|0|120|0|120|780|0|780|780|0", "43000002|0|0|0|0|0|0|50,5|0|50,5|50,5|0",
                "57200001|1000|0|1000|0|120|-120|0|780|-780|0|780", "TOTAL|1000|1000|0|120|120|0|830,5|830,5|0||"}},
        // One month: the month and the accumulated columns agree.
        {"05", {false, true},
            {"4|0|1000|-1000|100,5|50,5|50|100,5|50,5|50|50|0",
                "40000001|0|1000|-1000|0|50,5|-50,5|0|50,5|-50,5|0|50,5", "43000001|0|0|0|50|0|50|50|0|50|50|0",
                "43000002|0|0|0|50,5|0|50,5|50,5|0|50,5|50,5|0", "57200001|1000|0|1000|0|50|-50|0|50|-50|0|50",
                "TOTAL|1000|1000|0|100,5|100,5|0|100,5|100,5|0||"}},
    };
    // Each combination gets a new report, so no option carries over. A failure prints the complete
    // run, not only the compared rows.
    for (const Case &c : cases) {
        for (const bool on : c.openingInAccumulated) {
            auto r = report();
            r->SetOption(QStringLiteral("Mes"), QString::fromLatin1(c.months));
            r->SetOption(QStringLiteral("SaldoInicialEnAcumulados"), on);
            const QStringList all = run(*r);
            EXPECT_EQ(only(all, codes), c.rows) << c.months << " " << on << "\n" << all.join(u'\n').toStdString();
        }
    }
}

TEST_F(TrialBalanceTest, TotalsSumTheDeepestLevelListedOnly)
{
    // Every code of the chart is listed without levels; the totals hold the
    // sub-accounts once, however many groups above them print.
    auto r = report();
    const QStringList all = run(*r);
    QStringList listed;
    for (const QString &row : all)
        listed << row.section(u'|', 0, 0);
    // The order counts too: the listing has to follow the chart, with the total line last.
    EXPECT_EQ(listed, test::smallChartCodes() + QStringList {"TOTAL"}) << all.join(u'\n').toStdString();

    // Levels 1 and 2: the groups of two digits are the ones summed.
    r = report();
    r->SetOption(QStringLiteral("Niveles"), QStringLiteral("1;2"));
    const QStringList groups = run(*r);
    listed.clear();
    for (const QString &row : groups)
        listed << row.section(u'|', 0, 0);
    // Sub-accounts and deeper groups are gone, while both requested levels are listed.
    EXPECT_EQ(listed, QStringList({"4", "40", "43", "5", "57", "TOTAL"}));
    // The same total as a listing of the full chart. Only level 2 is added up: the opening debit
    // of 1000 comes from 57, and adding its parent 5 as well would show 2000.
    EXPECT_EQ(groups.last(), "TOTAL|1000|1000|0|120|120|0|830,5|830,5|0||");
}

TEST_F(TrialBalanceTest, OnlyWithMovementsDropsTheRowsOfSixZeros)
{
    // 43000003 has nothing; 40000002 only a draft; 43000004 only the
    // closing month, which no range reaches.
    test::writeAccounts(*s_db, {{.code = "43000003"}, {.code = "40000002"}, {.code = "43000004"}});
    // Both added entries are balanced against 57200001, an account that has to stay listed in
    // either case.
    test::writeJournalEntry(*s_db,
        {.year = test::kFixtureYear,
            .number = 40,
            .date = QDate(2024, 3, 3),
            .state = 0,
            .month = 3,
            .lines = {{"40000002", "D", "5"}, {"57200001", "H", "5"}}});
    test::writeJournalEntry(*s_db,
        {.year = test::kFixtureYear,
            .number = 41,
            .date = QDate(2024, 12, 31),
            .type = 2,
            .month = 13,
            .lines = {{"43000004", "D", "7"}, {"57200001", "H", "7"}}});
    const QStringList idle {"40000002", "43000003", "43000004"};
    // The run with the option off proves that the three idle accounts are in the chart and would
    // be listed, so their absence in the second run is the work of the option.
    for (const bool on : {false, true}) {
        auto r = report();
        r->SetOption(QStringLiteral("Mes"), QStringLiteral("05"));
        r->SetOption(QStringLiteral("SoloConMovimiento"), on);
        const QStringList all = run(*r);
        EXPECT_EQ(only(all, idle).size(), on ? 0 : 3) << on;
        // Every account with a figure stays, 43000002 with its month 5 alone.
        EXPECT_EQ(only(all, {"40000001", "43000001", "43000002", "57200001"}).size(), 4) << on;
    }
}

TEST_F(TrialBalanceTest, AnAccountFilterListsAndLoadsThoseAccountsOnly)
{
    auto r = report();
    // The pattern is matched against the codes of groups too, so 43, 430 and 4300 stay, while the
    // parent 4 does not match and is left out.
    r->Filters()->Add(QStringLiteral("LDGCuentas"), QStringLiteral("Cuenta"))->Expression = QStringLiteral("43*");
    const QStringList all = run(*r);
    QStringList listed;
    for (const QString &row : all)
        listed << row.section(u'|', 0, 0);
    EXPECT_EQ(listed, QStringList({"43", "430", "4300", "43000001", "43000002", "TOTAL"}));
    // The total covers the filtered accounts alone and so need not balance: 780 from 43000001 plus
    // 50,5 from 43000002 give 830,5 of debit with no credit against it.
    EXPECT_EQ(all.last(), "TOTAL|0|0|0|120|0|120|830,5|0|830,5||");
}

TEST_F(TrialBalanceTest, RefusalsStopTheRunWithTheirTexts)
{
    struct Case {
        const char *what;
        // Applies one single change to a fresh report, so the text raised can be traced to that
        // change.
        std::function<void(TqrLDGBalances &)> set;
        QString text;
    };
    const Case cases[] = {
        {"title filter",
            [](TqrLDGBalances &r) {
                r.Filters()->Add(QStringLiteral("LDGCuentas"), QStringLiteral("Titulo"))->Expression
                    = QStringLiteral("Cuenta*");
            },
            QStringLiteral("No es posible utilizar el filtro: Titulo en los Balances")},
        {"missing year", [](TqrLDGBalances &r) { r.SetOption(QStringLiteral("Ejercicio"), 2030); },
            QStringLiteral("La clave \"2030\" no existe en la tabla")},
        {"single point", [](TqrLDGBalances &r) { r.SetOption(QStringLiteral("Mes"), QStringLiteral("5.6")); },
            QStringLiteral("Rango Incorrecto. Falta un punto entre los meses")},
        {"backwards", [](TqrLDGBalances &r) { r.SetOption(QStringLiteral("Mes"), QStringLiteral("07..03")); },
            QStringLiteral("El Rango de Meses Incorrecto")},
        {"centre", [](TqrLDGBalances &r) { r.SetOption(QStringLiteral("Centro"), QStringLiteral("A01")); },
            QStringLiteral("Solo es posible Indicar un centro en el caso de tener activada la contabilidad analítica")},
        {"impute", [](TqrLDGBalances &r) { r.SetOption(QStringLiteral("ImputarIndirectos"), true); },
            QStringLiteral(
                "Solo es posible imputar los indirectos en el caso de tener activada la contabilidad analítica")},
    };
    // The last two cases are refused only while analytics is off. The others are expected to raise
    // their own texts in the same state.
    analytics(false);
    for (const Case &c : cases) {
        auto r = report();
        c.set(*r);
        test::ScreenViewer viewer;
        // Stays empty if Run raises nothing, and an empty text starts with none of the expected
        // ones, so a missing refusal fails as well.
        QString raised;
        try {
            r->Run();
        } catch (const MessageError &e) {
            raised = e.message();
        }
        // Only the beginning is compared, which leaves room for the message to go on after the
        // expected text.
        EXPECT_TRUE(raised.startsWith(c.text)) << c.what << ": " << raised.toStdString();
        EXPECT_EQ(viewer.shown, 0) << c.what;
        // Whichever step refuses, no loaded balances may remain in the report.
        EXPECT_FALSE(r->SaldosAcumulados->IsLoaded()) << c.what;
    }
    // A title filter left empty is no filter.
    auto r = report();
    r->Filters()->Add(QStringLiteral("LDGCuentas"), QStringLiteral("Titulo"));
    // One row for each code of the chart plus the total line, even with the title filter present
    // but without an expression.
    EXPECT_EQ(run(*r).size(), test::smallChartCodes().size() + 1);
}

TEST_F(TrialBalanceTest, ACentreCountsTheLinesOfThatCentreOnly)
{
    // The month 5 entry has its debit on A01 and its credit on A02.
    auto r = report();
    r->SetOption(QStringLiteral("Mes"), QStringLiteral("05"));
    r->SetOption(QStringLiteral("Centro"), QStringLiteral("A01"));
    // With A01 the debit of 50,5 on 43000002 stays and the credit of 50,5 on 40000001 disappears,
    // as does its opening credit of 1000. The row of zeros is still listed because
    // SoloConMovimiento is not set.
    EXPECT_EQ(only(run(*r), {"43000002", "40000001"}),
        QStringList({"40000001|0|0|0|0|0|0|0|0|0|0|0", "43000002|0|0|0|50,5|0|50,5|50,5|0|50,5|50,5|0"}));
}

TEST_F(TrialBalanceTest, PageNumberAndListingDatePrintInTheHeading)
{
    auto r = report();
    // The directory and the PDF in it are deleted when this object goes out of scope, so the text
    // has to be extracted before the test ends.
    QTemporaryDir dir;
    r->Output = reports::TfwLineReportOutput::lroPDF;
    r->ExportFileName = dir.filePath(QStringLiteral("balance.pdf"));
    r->SetOption(QStringLiteral("Pagina"), 5);
    r->SetOption(QStringLiteral("FechaListado"), QDate(2024, 12, 31));
    reports::InstallReportEngineWindows();
    r->Run();
    const QString text = testsupport::pdfText(r->ExportFileName);
    EXPECT_TRUE(text.contains(QStringLiteral("31-12-2024"))) << text.toStdString();
    // The line break belongs to the pattern: without it "Pág: 50" would match as well.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pág: 5\\n")))) << text.toStdString();
    // The given number replaces the count from 1 and is not printed beside it.
    EXPECT_FALSE(text.contains(QStringLiteral("Pág: 1\n")));
    // A run that succeeds also lets go of its balances once the output is written.
    EXPECT_FALSE(r->SaldosAcumulados->IsLoaded());
}

TEST_F(TrialBalanceTest, DrillDownOpensTheEntryDetailOfEachColumnGroup)
{
    // The first three fields set up the run and pick the column clicked; `month` is the month
    // expression expected in the detail window's filters.
    struct Case {
        const char *months;
        bool openingInAccumulated;
        const char *column;
        const char *month;
    };
    // Month columns lead to the last month of the range, "7", and opening columns to "0".
    // Accumulated debit and credit without the opening skip month 0, so "00..07" turns into
    // "1..7"; with the option on, or with a range starting later, the range goes through as typed.
    // Balances and the code column take the whole range, since a balance includes the opening
    // whenever the range does.
    const Case cases[] = {
        {"00..07", false, "_DebeMes", "7"},
        {"00..07", false, "_SaldoIni", "0"},
        {"00..07", false, "_HaberAcu", "1..7"},
        {"00..07", true, "_DebeAcu", "00..07"},
        {"02..07", false, "_DebeAcu", "02..07"},
        {"00..07", false, "_SaldoAcu", "00..07"},
        {"00..07", false, "_SaldoAcreedorAcu", "00..07"},
        {"00..07", false, "LDGCuentas_Cuenta", "00..07"},
    };
    for (const Case &c : cases) {
        auto r = report();
        r->SetOption(QStringLiteral("Mes"), QString::fromLatin1(c.months));
        r->SetOption(QStringLiteral("SaldoInicialEnAcumulados"), c.openingInAccumulated);
        r->SetOption(QStringLiteral("Centro"), QStringLiteral("A01|A02"));
        run(*r);
        ASSERT_TRUE(r->LineReport());
        // Points into the line report held by r, so it is usable only while r lives and is not run
        // again. The code column is found under table and field name joined by an underscore, the
        // figure columns under their own names.
        reports::TLineReportCol *column = nullptr;
        for (int i = 0; i < r->LineReport()->ColumnsCount(); ++i)
            if (r->LineReport()->Columns(i).Name == QLatin1String(c.column))
                column = &r->LineReport()->Columns(i);
        ASSERT_TRUE(column) << c.column;
        // Created anew for each case, so the lists start empty and the earlier opener is back
        // before the next report runs.
        RecordedOpens opens;
        // The key of a row is its code and title. A group is used here on purpose: its code has to
        // reach the filter as "4300*" to take in the accounts below it.
        const QVariant rowKey = QVariantList {QStringLiteral("4300"), QStringLiteral("Cuenta 4300")};
        r->DoDrillDown(column, nullptr, rowKey);
        ASSERT_EQ(opens.classes, QStringList {"TkvLDG541D"}) << c.column;
        // The order of the filters is part of the comparison: account, months, year, centre.
        const QList<TBalanceDetailFilter> expected {{"LDGCuentas", "Cuenta", "4300*"},
            {"LDGAsientosCab", "Mes", QString::fromLatin1(c.month)}, {"LDGAsientosCab", "Ejercicio", "2024"},
            {"LDGAsientosLin", "Centro", "A01|A02"}};
        // value(0) yields a null QVariant if nothing was recorded, where an index access would be
        // out of range.
        EXPECT_EQ(kvLDG541::BalanceDetailFilters(opens.keys.value(0)), expected) << c.months << " " << c.column;
        EXPECT_EQ(kvLDG541::BalanceDetailRowKey(opens.keys.value(0)), rowKey);
        // A total line opens nothing.
        r->DoDrillDown(column, nullptr, QVariantList {QVariant(), QVariant()});
        EXPECT_EQ(opens.classes.size(), 1);
    }
}

TEST_F(TrialBalanceTest, ParameterButtonsOpenTheirDialogsOnTheCurrentText)
{
    struct Case {
        const char *option;
        const char *dialog;
        QVariant current;
        QVariant key; // what the dialog is opened on
        QVariant chosen; // what it hands back; null: cancelled
        QVariant kept;
    };
    // Mes and Niveles pass their current text to the dialog, while Centro passes a null key even
    // when it holds "A01". Niveles gets its answer as a list holding the text, the others as plain
    // text. A null answer leaves the option as it was.
    const Case cases[] = {
        {"Mes", "TkvLDGMesesForm", "00..12", "00..12", "03..05", "03..05"},
        {"Mes", "TkvLDGMesesForm", "00..12", "00..12", QVariant(), "00..12"},
        {"Centro", "TkvLDG582M", "A01", QVariant(), "A01|A03", "A01|A03"},
        {"Centro", "TkvLDG582M", "A01", QVariant(), QVariant(), "A01"},
        {"Niveles", "TkvLDGNiveles", "5", "5", QVariantList {"1;2"}, "1;2"},
        {"Niveles", "TkvLDGNiveles", "5", "5", QVariant(), "5"},
    };
    for (const Case &c : cases) {
        auto r = report();
        r->SetOption(QLatin1String(c.option), c.current);
        QStringList opened;
        QVariantList keys;
        // RecordedOpens does not fit here, because this opener must also give the chosen answer
        // and note whether the call was modal. Its lambda refers to variables of this loop pass,
        // so the previous opener has to be back before the pass ends.
        const TfwModuleWindowOpener previous
            = SetModuleWindowOpener([&](const QString &cls, const QVariant &key, bool modal) {
                  opened << cls + (modal ? QStringLiteral(" modal") : QString());
                  keys << key;
                  return c.chosen;
              });
        // Calls the button handler of the option directly, with the option itself as its argument,
        // so no window is needed.
        r->Options()
            ->FindField(QLatin1String(c.option))
            ->OnButtonClick(*r->Options()->FindField(QLatin1String(c.option)));
        SetModuleWindowOpener(previous);
        EXPECT_EQ(opened, QStringList {QLatin1String(c.dialog) + QStringLiteral(" modal")}) << c.option;
        // Compared as text, where a null key and an empty one are the same.
        EXPECT_EQ(keys.value(0).toString(), c.key.toString()) << c.option;
        EXPECT_EQ(r->Option(QLatin1String(c.option)).toString(), c.kept.toString()) << c.option;
    }
}

TEST_F(TrialBalanceTest, EntryDetailTakesTheDrillDownFiltersAndRowKey)
{
    const QVariant rowKey = QVariantList {QStringLiteral("43000001"), QStringLiteral("Cuenta 43000001")};
    // Packs the filters and the row key into the single value a window can be opened on; the
    // detail window has to take the two apart again.
    const QVariant key = kvLDG541::BalanceDetailKey(
        {{"LDGCuentas", "Cuenta", "43000001*"}, {"LDGAsientosCab", "Mes", "5"}, {"LDGAsientosLin", "Centro", ""}},
        rowKey);
    QPointer<TkvLDG541D> w = open<TkvLDG541D>(QStringLiteral("TkvLDG541D"), key);
    ASSERT_TRUE(w);
    QStringList filters;
    for (int i = 0; i < w->FieldFilters()->Count(); ++i) {
        const TfwFieldFilter *f = w->FieldFilters()->GetItem(i);
        filters << f->TableName + u'.' + f->FieldName + u'=' + f->Expression;
    }
    // An empty centre is no filter.
    EXPECT_EQ(filters, QStringList({"LDGCuentas.Cuenta=43000001*", "LDGAsientosCab.Mes=5"}));
    // The link keeps the plain row key, not the packed value the window was opened with.
    EXPECT_EQ(w->Link()->KeyValue, rowKey);
    w->Free();
}

TEST_F(TrialBalanceTest, WindowsOpenFromTheMenuAndRun)
{
    struct Case {
        const char *cls;
        const char *caption;
    };
    // Both windows run the same report class, so one list of parameters and defaults holds for the
    // two.
    for (const Case &c : {Case {"TkvLDG541", "Balances"}, Case {"TkvLDG543", "Saldos"}}) {
        QPointer<reports::TfwModuleLinesReport> w
            = qobject_cast<reports::TfwModuleLinesReport *>(OpenModule(QString::fromLatin1(c.cls)));
        test::settle();
        ASSERT_TRUE(w) << c.cls;
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        auto *r = qobject_cast<TqrLDGBalances *>(w->Report());
        ASSERT_TRUE(r) << c.cls;
        // The parameters in their order, with their defaults.
        QStringList names;
        for (int i = 0; i < r->Options()->Count(); ++i)
            names << r->Options()->GetItem(i)->Name();
        EXPECT_EQ(names,
            QStringList({"Ejercicio", "Mes", "Centro", "ImputarIndirectos", "Niveles", "SoloConMovimiento",
                "SaldoInicialEnAcumulados", "SoloTotales", "FechaListado", "Pagina"}));
        EXPECT_EQ(r->Option(QStringLiteral("Mes")).toString(), "00..12");
        EXPECT_EQ(r->Option(QStringLiteral("Ejercicio")).toInt(), QDate::currentDate().year());
        // The default year is today's, while the ledger written by SetUp belongs to the fixture
        // year.
        r->SetOption(QStringLiteral("Ejercicio"), test::kFixtureYear);
        test::ScreenViewer viewer;
        w->StartReport(0);
        test::settle();
        EXPECT_EQ(viewer.shown, 1) << c.cls;
        // A refusal or an empty listing reported in a message box would show up here.
        EXPECT_TRUE(boxes.messages.isEmpty()) << c.cls;
        w->Free();
    }
}

TEST_F(TrialBalanceTest, SingleAccountBalanceKeepsItsFourValuesOverAStoredView)
{
    // Created without being shown, because the four values and the account filter have to be set
    // before ShowModule.
    auto *w = static_cast<TkvLDG542DC *>(CreateModule(QStringLiteral("TkvLDG542DC")));
    QPointer<TkvLDG542DC> guard(w);
    w->Ejercicio = test::kFixtureJulyYear;
    w->Mes = QStringLiteral("03..06");
    w->Centro = QStringLiteral("A01");
    w->ImputarIndirectos = true;
    w->FieldFilters()->Add(QStringLiteral("LDGCuentas"), QStringLiteral("Cuenta"), QStringLiteral("43000001"));
    w->ShowModule();
    test::settle();
    EXPECT_EQ(w->ModuleCaption(), "Balance");
    TqrLDGBalances *r = w->Balances();
    // Reads the options from the report each time it is called, not from the window's fields, so
    // it shows what a run would use.
    const auto four = [r] {
        return QStringList {r->Option(QStringLiteral("Ejercicio")).toString(),
            r->Option(QStringLiteral("Mes")).toString(), r->Option(QStringLiteral("Centro")).toString(),
            r->Option(QStringLiteral("ImputarIndirectos")).toString()};
    };
    const QStringList given {"2025", "03..06", "A01", "true"};
    EXPECT_EQ(four(), given);
    // The view stored with other values, then loaded again.
    r->SetOption(QStringLiteral("Ejercicio"), 2024);
    r->SetOption(QStringLiteral("Mes"), QStringLiteral("00..12"));
    r->SetOption(QStringLiteral("Centro"), QString());
    r->SetOption(QStringLiteral("ImputarIndirectos"), false);
    w->SaveViewUserData();
    // Makes sure the other values really were in the report when the view was saved. If they had
    // not been, the last comparison would pass without proving anything.
    ASSERT_EQ(r->Option(QStringLiteral("Mes")).toString(), "00..12");
    w->SelectView(w->ActiveView());
    // The window's own four values win over those of the view just loaded.
    EXPECT_EQ(four(), given);
    w->Free();
}

TEST_F(TrialBalanceTest, MonthsSelectorRanges)
{
    QPointer<TkvLDGMesesForm> w = open<TkvLDGMesesForm>(QStringLiteral("TkvLDGMesesForm"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), "Selección Periodo Meses");
    EXPECT_EQ(w->DesdeMes()->title(), " Desde Mes ");
    EXPECT_EQ(w->HastaMes()->title(), " Hasta Mes ");
    EXPECT_EQ(w->btnOk()->text(), "Aceptar");
    EXPECT_EQ(w->btnCancel()->text(), "Cancelar");
    QStringList captions;
    for (QRadioButton *b : w->HastaMes()->findChildren<QRadioButton *>())
        captions << b->text();
    // One button for the opening and one for each of the twelve months; a closing month is not
    // offered.
    ASSERT_EQ(captions.size(), 13);
    EXPECT_EQ(captions.first(), "00 - Saldo Inicial");
    EXPECT_EQ(captions.at(1), "01 - enero");
    EXPECT_EQ(captions.last(), "12 - diciembre");
    // Each text after the one before: what does not parse keeps the months.
    struct Case {
        const char *set;
        const char *get;
    };
    // The cases depend on their order, since a refused text leaves the result of the one before:
    // "5.6", "07..03" and "13" all still give the "07..12" set by "7..". A missing start counts as
    // 00 and a missing end as 12, months come back with two digits, and a range of one month
    // shrinks to that month, "1..1" to "01".
    const Case cases[] = {{"", "00..12"}, {"05", "05"}, {"03..06", "03..06"}, {"..04", "00..04"}, {"7..", "07..12"},
        {"5.6", "07..12"}, {"07..03", "07..12"}, {"13", "07..12"}, {"1..1", "01"}, {"00", "00"}};
    for (const Case &c : cases) {
        w->SetRange(QString::fromLatin1(c.set));
        EXPECT_EQ(w->GetRange(), QString::fromLatin1(c.get)) << c.set;
    }
    w->Free();

    // Opened on a range, Aceptar hands back the chosen one.
    w = open<TkvLDGMesesForm>(QStringLiteral("TkvLDGMesesForm"), QStringLiteral("02..09"));
    EXPECT_EQ(w->GetRange(), "02..09");
    w->SetMonths(4, 4);
    w->btnOk()->click();
    // Right after the click the window still exists, so its result can be read. It is gone only
    // after the pending events have run, as the last check shows.
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Link()->ResultValue.toString(), "04");
    EXPECT_EQ(w->ModalResult(), mrOk);
    test::settle();
    EXPECT_FALSE(w);
}

// Adds helpers that read and select rows in the centre picker. Both move the cursor of the
// window's own result set, so no test may rely on its position afterwards.
class CentrePickerTest : public TrialBalanceTest {
protected:
    QStringList codes(TkvLDG582M *w)
    {
        QStringList out;
        dataset::DataSet *rows = w->RunMaker()->QueryData();
        for (rows->First(); !rows->Eof(); rows->Next())
            out << rows->FieldByName(QStringLiteral("Codigo"))->AsString();
        return out;
    }
    // Every wanted code must be among the rows found. The row under the cursor is selected after
    // the search loop without checking that the loop stopped on a match.
    void select(TkvLDG582M *w, const QStringList &wanted)
    {
        dataset::DataSet *rows = w->RunMaker()->QueryData();
        for (const QString &code : wanted) {
            // Goes back to the first row for each code, so the codes may be given in any order.
            for (rows->First(); !rows->Eof(); rows->Next())
                if (rows->FieldByName(QStringLiteral("Codigo"))->AsString() == code)
                    break;
            w->Grid()->SelectedRows()->setCurrentRowSelected(true);
        }
    }
};

TEST_F(CentrePickerTest, ListsActiveCentresAndReturnsTheSelectedCodes)
{
    QPointer<TkvLDG582M> w = open<TkvLDG582M>(QStringLiteral("TkvLDG582M"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), "Seleccionar Centros Directos");
    // Set before Search in each of these tests, so all the searches run in the same mode.
    w->SetSimpleMode(true);
    w->Search();
    // B01 is withdrawn; the indirect I01 is active and listed too.
    EXPECT_EQ(codes(w), QStringList({"A01", "A02", "A03", "I01"}));
    // Nothing selected: "Conforme" keeps the window and returns nothing.
    w->Confirm();
    test::settle();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->Link()->ResultValue.isNull());
    // The codes come back in the order of the grid's list of selected rows.
    select(w, {"A03", "I01", "A01"});
    EXPECT_EQ(w->SelectedCodes(), "A01|A03|I01");
    w->Confirm();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Link()->ResultValue.toString(), "A01|A03|I01");
    EXPECT_EQ(w->ModalResult(), mrOk);
    test::settle();
    EXPECT_FALSE(w);
}

TEST_F(CentrePickerTest, SearchTextsAndTheCallersCodes)
{
    // Q03 is withdrawn through its status, but both its code and its description would match some
    // of the searches below. Its absence from the results shows that the status is applied along
    // with the text.
    test::writeCentres(*s_db,
        {{.code = "Q01", .description = "Taller d'Andorra"}, {.code = "Q02", .description = "Administración"},
            {.code = "Q03", .description = "Q01 de baja", .status = 1}});
    struct Case {
        const char *text;
        QStringList codes;
    };
    // "d'And" shows that a quote is searched as an ordinary character. "ad min" finds
    // Administración, which contains both pieces but not the text as typed. "  q0  " matches codes
    // despite the blanks around it and the lower case. The text written as SQL finds nothing, and
    // the count after the loop shows that the table is still there.
    const Case cases[] = {
        {"d'And", {"Q01"}},
        {"ad min", {"A02", "Q02"}},
        {"tall*", {"A03", "Q01"}},
        {"  q0  ", {"Q01", "Q02"}},
        {"'; DROP TABLE LDGCentros; --", {}},
    };
    for (const Case &c : cases) {
        QPointer<TkvLDG582M> w = open<TkvLDG582M>(QStringLiteral("TkvLDG582M"));
        w->SetSimpleMode(true);
        w->SearchEdit()->setText(QString::fromUtf8(c.text));
        w->Search();
        EXPECT_EQ(codes(w), c.codes) << c.text;
        w->Free();
    }
    // The five centres of the fixture, withdrawn B01 included, and the three written above.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM LDGCentros"), QStringList({"8"}));
    // The caller's codes as a filter, over any search text, still without
    // withdrawn centres.
    QPointer<TkvLDG582M> w = open<TkvLDG582M>(QStringLiteral("TkvLDG582M"), QStringLiteral("A02|B01|Q03|I01"));
    w->SetSimpleMode(true);
    w->SearchEdit()->setText(QStringLiteral("Q"));
    w->Search();
    // Of the four codes given, B01 and Q03 drop out as withdrawn. The search text "Q" does not
    // keep A02 and I01 from being listed.
    EXPECT_EQ(codes(w), QStringList({"A02", "I01"}));
    w->Free();
}

} // namespace
} // namespace talvo
