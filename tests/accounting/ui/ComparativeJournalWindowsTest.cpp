// The comparative of two years and the summarised journal offscreen at
// 1280x800: each window opens on its report and runs to the screen, and a
// comparative row's monthly balances open on both years in its sign.
#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTemporaryDir>

#include "accounting/kvLDG536.h"
#include "accounting/kvLDG544.h"
#include "accounting/kvLDGSaldosMensuales.h"
#include "accounting/ui/AccountingArea.h"
#include "accounting/ui/kvLDG536.h"
#include "accounting/ui/kvLDG544.h"
#include "accounting/ui/kvLDGBalanceWindows.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwModuleOpener.h"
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

// Checks the two-year comparative and the summarised journal at three levels: the windows run to
// the screen, the comparative printed to PDF, and the monthly balances window opened for one
// account. All of them read the same four journal entries, two in 2023 and two in 2024, written
// afresh before a test. The real window opener is installed for the length of a test and the
// former one is put back afterwards, so the order in SetUp and TearDown matters.
class ComparativeJournalWindowsTest : public test::MasterDataWindowTest<ComparativeJournalWindowsTest> {
protected:
    static void SetUpTestSuite()
    {
        accounting::RegisterArea();
        OpenDatabase(QStringLiteral("ldg_comparative_windows"));
    }
    void SetUp() override
    {
        test::MasterDataWindowTest<ComparativeJournalWindowsTest>::SetUp();
        m_main->resize(1280, 800);
        // Entries are removed along with years and accounts, because the expected rows are totals
        // per account and an old entry would change them.
        s_db->clearTables({QStringLiteral("LDGAsientosLin"), QStringLiteral("LDGAsientosCab"),
            QStringLiteral("LDGEjercicios"), QStringLiteral("LDGCuentas")});
        test::writeCompany(*s_db, {});
        ReloadCompanySettings(m_conn.get());
        test::writeSmallChart(*s_db);
        test::writeFiscalYear(*s_db, {.year = 2023});
        test::writeFiscalYear(*s_db, {.year = 2024});
        // With the 2023 entry below, 43000001 has a debit balance of 150 in 2024 and 100 in 2023.
        test::writeJournalEntry(*s_db,
            {.year = 2024, .number = 1, .month = 1, .lines = {{"43000001", "D", "150"}, {"40000001", "H", "150"}}});
        // The 2023 entries state their date, so that year, month and date agree.
        test::writeJournalEntry(*s_db,
            {.year = 2023,
                .number = 1,
                .date = QDate(2023, 1, 15),
                .month = 1,
                .lines = {{"43000001", "D", "100"}, {"40000001", "H", "100"}}});
        // 43000002: -50 in 2024 against 100 in 2023.
        test::writeJournalEntry(*s_db,
            {.year = 2024, .number = 2, .month = 1, .lines = {{"57200001", "D", "50"}, {"43000002", "H", "50"}}});
        test::writeJournalEntry(*s_db,
            {.year = 2023,
                .number = 2,
                .date = QDate(2023, 1, 15),
                .month = 1,
                .lines = {{"43000002", "D", "100"}, {"57200001", "H", "100"}}});
        // Setting null hands back the opener in force, which is kept for TearDown. This must come
        // before the install, or the former opener would be lost.
        m_previousOpener = SetModuleWindowOpener(nullptr);
        InstallModuleWindowOpener();
    }
    void TearDown() override
    {
        // The opener outlives the fixture, so it is put back here; otherwise later tests in the
        // same program would run with this one.
        SetModuleWindowOpener(m_previousOpener);
        test::MasterDataWindowTest<ComparativeJournalWindowsTest>::TearDown();
    }
    // The detail rows of the window's screen run.
    static QStringList runToScreen(reports::TfwModuleLinesReport *w)
    {
        // Lives until the helper returns, so it covers the run and the reading of its rows.
        test::ScreenViewer viewer;
        w->StartReport(0);
        test::settle();
        EXPECT_EQ(viewer.shown, 1) << w->ClassName().toStdString();
        QStringList details;
        // Rows marked "B:" are left out and the others returned. Without an engine the list stays
        // empty, and the callers' comparisons then fail instead of crashing.
        if (reports::TLineReport *engine = w->Report()->LineReport())
            for (const QString &row : test::screenRows(*engine))
                if (!row.startsWith(QLatin1String("B:")))
                    details << row;
        return details;
    }

    TfwModuleWindowOpener m_previousOpener;
};

TEST_F(ComparativeJournalWindowsTest, WindowsOpenOnTheirReportsAndRunToTheScreen)
{
    // Held by QPointer, which turns null if the window is destroyed, so the check that follows
    // never reads a dead object.
    QPointer<TkvLDG544> comparative = open<TkvLDG544>(QStringLiteral("TkvLDG544"));
    ASSERT_TRUE(comparative);
    EXPECT_EQ(comparative->ModuleCaption(), QStringLiteral("Comparativo Saldos"));
    ASSERT_NE(comparative->Comparativo(), nullptr);
    comparative->Comparativo()->SetOption(QStringLiteral("Ejercicio1"), 2024);
    comparative->Comparativo()->SetOption(QStringLiteral("Ejercicio2"), 2023);
    // The options were set on the report and not through the window, so the sheet is rebuilt
    // before the run.
    comparative->RebuildSheet();
    const QStringList comparativeRows = runToScreen(comparative);
    // As many detail rows as the small chart has codes. Only the number is compared here; amounts
    // are checked in the PDF test.
    EXPECT_EQ(comparativeRows.size(), test::smallChartCodes().size()) << comparativeRows.join(u'\n').toStdString();
    comparative->Free();

    QPointer<TkvLDG536> journal = open<TkvLDG536>(QStringLiteral("TkvLDG536"));
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->ModuleCaption(), QStringLiteral("Diario Resumido"));
    ASSERT_NE(journal->Diario(), nullptr);
    journal->Diario()->SetOption(QStringLiteral("Ejercicio"), 2024);
    journal->RebuildSheet();
    // Debit and credit per account for 2024 alone, in account order. 43000002 shows credit 50 and
    // nothing of its 100 debit from 2023.
    EXPECT_EQ(runToScreen(journal),
        (QStringList {"40000001|Cuenta 40000001|0|150", "43000001|Cuenta 43000001|150|0",
            "43000002|Cuenta 43000002|0|50", "57200001|Cuenta 57200001|50|0"}));
    journal->Free();
}

// The balances and their deviation as printed: two decimals, the sign in
// front.
TEST_F(ComparativeJournalWindowsTest, PrintedDeviationHasTwoDecimals)
{
    // The report is run without its window, so columns and output are set by hand.
    kvLDG544::TqrLDGComparativo report(m_owner.get(), m_conn.get(), SessionContext());
    report.SetOption(QStringLiteral("Ejercicio1"), 2024);
    report.SetOption(QStringLiteral("Ejercicio2"), 2023);
    // The default columns are dropped so that a printed line holds just the account and the four
    // amounts, in the order added below.
    report.DesignColumns()->clear();
    report.DesignColumns()->Add(QStringLiteral("Cuenta"), QStringLiteral("LDGCuentas"))->Width = 80;
    for (const char *name : {"_SaldoEjercicio1", "_SaldoEjercicio2", "_SaldoDiferencia", "_SaldoDesviacion"})
        report.DesignColumns()->Add(QLatin1String(name));
    // The directory is deleted when this object goes out of scope, so the PDF has to be read
    // within the test.
    QTemporaryDir dir;
    report.Output = reports::TfwLineReportOutput::lroPDF;
    report.ExportFileName = dir.filePath(QStringLiteral("comparativo.pdf"));
    reports::InstallReportEngineWindows();
    report.Run();
    const QString text = testsupport::pdfText(report.ExportFileName);
    QStringList lines;
    // Keeps the two customer accounts, 43000001 and 43000002. Runs of spaces left by the page
    // layout shrink to one, so column positions don't affect the comparison.
    for (const QString &line : text.split(u'\n'))
        if (line.startsWith(QLatin1String("4300000")))
            lines << line.simplified();
    // The deviation is the difference as a percentage of the second year. For 43000001, 150 - 100
    // = 50, and 50 / 100 gives 50,00. For 43000002, -50 - 100 = -150, and -150 / 100 gives
    // -150,00.
    EXPECT_EQ(lines, (QStringList {"43000001 150,00 100,00 50,00 50,00", "43000002 -50,00 100,00 -150,00 -150,00"}))
        << text.toStdString();
}

TEST_F(ComparativeJournalWindowsTest, MonthlyBalancesOpenOnBothYearsInTheSignAsked)
{
    OpenMonthlyBalances(QStringLiteral("43000001"), 2024, 2023, u'H');
    test::settle();
    TkvLDG511S *monthly = nullptr;
    // The call above returns no window, so it is looked for among the application's widgets by its
    // type.
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *form = qobject_cast<TkvLDG511S *>(widget))
            monthly = form;
    ASSERT_NE(monthly, nullptr);
    EXPECT_EQ(monthly->Account, QStringLiteral("43000001"));
    EXPECT_EQ(monthly->Year, 2024);
    EXPECT_EQ(monthly->CompareYear, 2023);
    EXPECT_EQ(monthly->SignMode(), u'H');
    TfwMemoryDataSet *t = monthly->Balances()->Table();
    // The labels join the side asked for and the year, the first year in the first column. 'H'
    // gives "Haber" although the account has a debit balance.
    EXPECT_EQ(t->FieldByName("Importe1")->DisplayLabel(), "Haber 2024");
    EXPECT_EQ(t->FieldByName("Importe2")->DisplayLabel(), "Haber 2023");
    monthly->Free();
}

} // namespace
} // namespace talvo
