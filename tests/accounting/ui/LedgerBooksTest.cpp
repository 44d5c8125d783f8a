// The general ledger and the journal printouts: journal entries only, the
// fiscal year of the ledger, its running balance, the entry numbering of the
// journal and the page and date options.
#include <QTemporaryDir>
#include <QUrl>

#include "accounting/LedgerReports.h"
#include "accounting/ui/AccountingArea.h"
#include "accounting/ui/kvLDG532.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwExecut.h"
#include "reports/ui/ReportEngineProgressForm.h"
#include "shell/core/CompanyParameters.h"
#include "tests/masterdata/ui/MasterDataWindowTest.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PdfTools.h"

namespace talvo {
namespace {

// Runs the general ledger and the journal over a small set of entries and compares the rows shown
// on a screen viewer, or the text of a PDF, with figures worked out by hand. The fixture rebuilds
// the same company, chart, years and entries before each test, and the tests differ in the
// filters, grouping, order and options they give the report before Run. While a test runs, a
// desktop that accepts any URL and opens nothing replaces the installed one, which is put back
// afterwards.
class SilentDesktop final : public TfwDesktop {
public:
    bool OpenUrl(const QUrl &) override { return true; }
};

class LedgerBooksTest : public test::MasterDataWindowTest<LedgerBooksTest> {
protected:
    static void SetUpTestSuite()
    {
        accounting::RegisterArea();
        OpenDatabase(QStringLiteral("ldg_books"));
    }
    void SetUp() override
    {
        test::MasterDataWindowTest<LedgerBooksTest>::SetUp();
        // The same entry numbers are written again for each test, so the earlier ones have to go
        // first.
        s_db->clearTables({QStringLiteral("LDGAsientosLin"), QStringLiteral("LDGAsientosCab"),
            QStringLiteral("LDGEjercicios"), QStringLiteral("LDGCuentas")});
        test::writeCompany(*s_db, {});
        // Runs after the company is written, so that the settings are read from the new row.
        ReloadCompanySettings(m_conn.get());
        test::writeSmallChart(*s_db);
        // Both years must exist: the range 2023..2024 is then refused for being a range and not
        // for a missing year.
        test::writeFiscalYear(*s_db, {.year = 2023, .state = 1});
        test::writeFiscalYear(*s_db, {.year = 2024});
        // Entries 5, 7 and 9 in the journal, 8 a draft.
        entry(5, 1, {{"43000001", "D", "100"}, {"40000001", "H", "100"}});
        // Account 43000001 gets 100 debit, 60 credit and 10 debit from entries 5, 7 and 9, so its
        // balance runs 100, 40, 50.
        entry(7, 1, {{"57200001", "D", "60"}, {"43000001", "H", "60"}});
        entry(8, 0, {{"43000001", "D", "999"}, {"40000001", "H", "999"}});
        entry(9, 1, {{"43000001", "D", "10"}, {"40000001", "H", "10"}});
        m_owner = std::make_unique<QObject>();
        // SetDesktop hands back the desktop it replaces. TearDown reinstalls that one before
        // m_desktop is destroyed with the fixture.
        m_previousDesktop = SetDesktop(&m_desktop);
    }
    void TearDown() override
    {
        SetDesktop(m_previousDesktop);
        m_owner.reset();
        test::MasterDataWindowTest<LedgerBooksTest>::TearDown();
    }
    // The number is also the day in February 2024, so entry 7 is dated 7 February and dates rise
    // with the numbers. Only 1 to 29 gives a valid date.
    void entry(int number, int state, std::vector<test::FxEntryLine> lines)
    {
        test::writeJournalEntry(*s_db,
            {.year = 2024,
                .number = number,
                .date = QDate(2024, 2, number),
                .state = state,
                .lines = std::move(lines)});
    }
    // Gives the text of the MessageError that the step raises, or an empty string when it raises
    // none. Exceptions of other types pass through and fail the test.
    static QString raised(const std::function<void()> &step)
    {
        try {
            step();
        } catch (const MessageError &e) {
            return e.message();
        }
        return QString();
    }
    // Replaces the report's columns with the named ones, in that order, which is also the order of
    // the cells in a screen row. A name with a leading underscore is added without a table, Numero
    // comes from the entry heading, and any other name is taken from the entry lines. A new
    // heading field would therefore need its own branch here.
    static void columns(reports::TfwQueryLineReport &report, std::initializer_list<const char *> names)
    {
        report.DesignColumns()->clear();
        for (const char *name : names) {
            const QString n = QString::fromLatin1(name);
            if (n.startsWith(u'_'))
                report.DesignColumns()->Add(n);
            else if (n == QLatin1String("Numero"))
                report.DesignColumns()->Add(n, QStringLiteral("LDGAsientosCab"));
            else
                report.DesignColumns()->Add(n, QStringLiteral("LDGAsientosLin"))->Total
                    = n == QLatin1String("Debe") || n == QLatin1String("Haber");
        }
    }

    std::unique_ptr<QObject> m_owner;
    SilentDesktop m_desktop;
    TfwDesktop *m_previousDesktop = nullptr;
};

TEST_F(LedgerBooksTest, GeneralLedgerNeedsOneExistingYearQuotedAsTyped)
{
    TqrLDGLibroMayor report(m_owner.get(), m_conn.get(), SessionContext());
    columns(report, {"Numero", "Debe", "Haber", "_Saldo"});
    // Counts what reaches the screen. It must still be 0 at the end, which shows that each refusal
    // comes before anything is displayed.
    test::ScreenViewer viewer;
    EXPECT_EQ(raised([&] { report.Run(); }), QStringLiteral("Debe indicar el ejercicio para sacar el Libro de Mayor"));
    // A filter that is present but has no expression must be refused with the same message as a
    // missing filter.
    TfwQueryFilter *year = report.Filters()->Add(QStringLiteral("LDGAsientosCab"), QStringLiteral("Ejercicio"));
    EXPECT_EQ(raised([&] { report.Run(); }), QStringLiteral("Debe indicar el ejercicio para sacar el Libro de Mayor"));
    for (const char *text : {"2023..2024", "2022"}) {
        // The message repeats the expression unchanged, for instance "El Ejercicio: 2023..2024 no
        // Existe para este empresa".
        year->Expression = QString::fromLatin1(text);
        EXPECT_EQ(raised([&] { report.Run(); }),
            QStringLiteral("El Ejercicio: ") + QLatin1String(text) + QStringLiteral(" no Existe para este empresa"));
    }
    EXPECT_EQ(viewer.shown, 0);
}

TEST_F(LedgerBooksTest, GeneralLedgerRunsTheBalanceOfEachAccountFromItsFirstLine)
{
    TqrLDGLibroMayor report(m_owner.get(), m_conn.get(), SessionContext());
    columns(report, {"Numero", "Debe", "Haber", "_Saldo"});
    report.Filters()->Add(QStringLiteral("LDGAsientosCab"), QStringLiteral("Ejercicio"))->Expression
        = QStringLiteral("2024");
    report.GroupBy()->Add(QStringLiteral("LDGAsientosLin"), QStringLiteral("Cuenta"));
    report.GetOrder().Clear();
    // Sorting by account first keeps each account's lines together. Sorting by number next matters
    // because the balance depends on the order of the lines.
    report.GetOrder().Add(QStringLiteral("LDGAsientosLin"), QStringLiteral("Cuenta"));
    report.GetOrder().Add(QStringLiteral("LDGAsientosCab"), QStringLiteral("Numero"));
    test::ScreenViewer viewer;
    report.Run();
    ASSERT_TRUE(report.LineReport());
    // Rows that start with B: are bands and are left out, so only entry lines are compared. For
    // 40000001 the credits of 100 and 10 give -100 and -110. 43000001 starts again at 100, falls
    // to 40 after the credit of 60 and ends at 50. 57200001 has its single 60.
    QStringList details;
    const QStringList all = test::screenRows(*report.LineReport());
    for (const QString &row : all)
        if (!row.startsWith(QLatin1String("B:")))
            details << row;
    // The draft's 999 never shows; each account's first line is its own
    // debit - credit.
    EXPECT_EQ(
        details, (QStringList {"5|0|100|-100", "9|0|10|-110", "5|100|0|100", "7|0|60|40", "9|10|0|50", "7|60|0|60"}))
        << all.join(u'\n').toStdString();
}

TEST_F(LedgerBooksTest, JournalNumbersEntriesInPrintOrder)
{
    // No year filter is added: unlike the general ledger, the journal runs without one.
    TqrLDGDiario report(m_owner.get(), m_conn.get(), SessionContext());
    columns(report, {"Cuenta", "Debe", "Haber"});
    report.GroupBy()->Add(QStringLiteral("LDGAsientosCab"), QStringLiteral("Numero"));
    report.GroupByShow()->Add(QStringLiteral("LDGAsientosCab"), QStringLiteral("Numero"));
    report.GetOrder().Clear();
    report.GetOrder().Add(QStringLiteral("LDGAsientosCab"), QStringLiteral("Numero"));
    report.GetOrder().Add(QStringLiteral("LDGAsientosLin"), QStringLiteral("Linea"));
    // One report object runs twice, so the second pass also shows that the numbering starts again
    // at 1 and does not go on from 3.
    for (const bool totalsOnly : {false, true}) {
        report.SetSoloTotales(totalsOnly);
        // A new viewer for each pass keeps the rows of the two runs apart.
        test::ScreenViewer viewer;
        report.Run();
        ASSERT_TRUE(report.LineReport());
        QStringList bands;
        int details = 0;
        for (const QString &row : test::screenRows(*report.LineReport())) {
            // The first cell without its B: prefix is what counts, so a heading band gives
            // "ASIENTO: 1 - 5". Other bands are neither collected nor counted as details.
            if (row.startsWith(QLatin1String("B:ASIENTO")))
                bands << row.section(u'|', 0, 0).mid(2).simplified();
            else if (!row.startsWith(QLatin1String("B:")))
                ++details;
        }
        const QString dots(20, u'.');
        // Totals only keeps each entry's heading and totals lines, still
        // numbered in print order; the lines go.
        const QStringList expected {"ASIENTO: 1 - 5", "ASIENTO: 1 " + dots, "ASIENTO: 2 - 7", "ASIENTO: 2 " + dots,
            "ASIENTO: 3 - 9", "ASIENTO: 3 " + dots};
        EXPECT_EQ(bands, expected) << totalsOnly;
        // Entries 5, 7 and 9 have two lines each, which makes 6; the draft would raise it to 8.
        EXPECT_EQ(details, totalsOnly ? 0 : 6);
    }
}

TEST_F(LedgerBooksTest, JournalInTotalsPrintsEachEntryHeadingAboveItsTotals)
{
    TqrLDGDiario report(m_owner.get(), m_conn.get(), SessionContext());
    columns(report, {"Cuenta", "Debe", "Haber"});
    report.GroupBy()->Add(QStringLiteral("LDGAsientosCab"), QStringLiteral("Numero"));
    report.GroupByShow()->Add(QStringLiteral("LDGAsientosCab"), QStringLiteral("Numero"));
    report.GetOrder().Clear();
    report.GetOrder().Add(QStringLiteral("LDGAsientosCab"), QStringLiteral("Numero"));
    report.GetOrder().Add(QStringLiteral("LDGAsientosLin"), QStringLiteral("Linea"));
    report.SetSoloTotales(true);
    // The folder and the PDF in it are deleted when dir goes out of scope, so the text has to be
    // read within the test.
    QTemporaryDir dir;
    report.Output = reports::TfwLineReportOutput::lroPDF;
    report.ExportFileName = dir.filePath(QStringLiteral("diario.pdf"));
    reports::InstallReportEngineWindows();
    report.Run();
    const QString text = testsupport::pdfText(report.ExportFileName);
    // The totals line's dots are cut to the first column's width.
    static const QRegularExpression dots(QStringLiteral("\\.+…?"));
    // Keeps the first four words of each entry line. A heading such as "ASIENTO: 1 - 5" is whole
    // at four, while in a totals line the fourth word is the first amount, 100,00. The run of dots
    // is then cut to three, whatever its printed length. A point inside an amount would be
    // replaced too, so the amounts here stay below a thousand.
    QStringList printed;
    for (const QString &line : text.split(u'\n'))
        if (line.contains(QLatin1String("ASIENTO: ")))
            printed << line.simplified().section(u' ', 0, 3).replace(dots, QStringLiteral("..."));
    EXPECT_EQ(printed,
        (QStringList {"ASIENTO: 1 - 5", "ASIENTO: 1 ... 100,00", "ASIENTO: 2 - 7", "ASIENTO: 2 ... 60,00",
            "ASIENTO: 3 - 9", "ASIENTO: 3 ... 10,00"}))
        << text.toStdString();
    // No line of an entry is printed.
    EXPECT_FALSE(text.contains(QStringLiteral("43000001"))) << text.toStdString();
}

TEST_F(LedgerBooksTest, GeneralLedgerInTotalsPrintsTheTotalsLinesAlone)
{
    // The journal's headings in totals are its own: other printouts keep
    // the engine's totals lines alone.
    TqrLDGLibroMayor report(m_owner.get(), m_conn.get(), SessionContext());
    columns(report, {"Numero", "Debe", "Haber", "_Saldo"});
    // Without a single existing year the general ledger refuses to run, in totals as well.
    report.Filters()->Add(QStringLiteral("LDGAsientosCab"), QStringLiteral("Ejercicio"))->Expression
        = QStringLiteral("2024");
    report.GroupBy()->Add(QStringLiteral("LDGAsientosLin"), QStringLiteral("Cuenta"));
    report.GetOrder().Clear();
    report.GetOrder().Add(QStringLiteral("LDGAsientosLin"), QStringLiteral("Cuenta"));
    report.SetSoloTotales(true);
    test::ScreenViewer viewer;
    report.Run();
    ASSERT_TRUE(report.LineReport());
    const QStringList rows = test::screenRows(*report.LineReport());
    QStringList bands;
    for (const QString &row : rows) {
        // In totals no entry line may appear, so a row that is not a band ends the test at once.
        ASSERT_TRUE(row.startsWith(QLatin1String("B:"))) << row.toStdString();
        bands << row.section(u'|', 0, 0).mid(2).simplified();
    }
    // One totals line per account and the report's total; no heading.
    ASSERT_EQ(bands.size(), 4) << rows.join(u'\n').toStdString();
    // The size check above makes these three indexes valid. They are the accounts 40000001,
    // 43000001 and 57200001; the fourth band, the report's total, is not checked for dots. The
    // leader here is fifty dots long, against twenty in the journal.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(bands[i].endsWith(QString(50, u'.'))) << bands[i].toStdString();
}

TEST_F(LedgerBooksTest, PageNumberAndListingDateOptionsReachThePages)
{
    TqrLDGDiario report(m_owner.get(), m_conn.get(), SessionContext());
    columns(report, {"Cuenta", "Debe", "Haber"});
    QTemporaryDir dir;
    report.Output = reports::TfwLineReportOutput::lroPDF;
    report.ExportFileName = dir.filePath(QStringLiteral("diario.pdf"));
    // Numbering starts at the given page, so the first sheet reads "Pág: 5" and no sheet may read
    // "Pág: 1".
    report.SetPagina(5);
    report.SetFechaListado(QDate(2024, 12, 31));
    reports::InstallReportEngineWindows();
    report.Run();
    const QString text = testsupport::pdfText(report.ExportFileName);
    EXPECT_TRUE(text.contains(QStringLiteral("31-12-2024"))) << text.toStdString();
    // The line break in the pattern pins the whole number: without it "Pág: 5" would also match
    // page 50.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pág: 5\\n")))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Pág: 1\n")));
    // 999 is the amount of draft entry 8, which must stay out of the PDF too.
    EXPECT_FALSE(text.contains(QStringLiteral("999")));
}

TEST_F(LedgerBooksTest, WindowsOpenOnTheirReports)
{
    QPointer<TkvLDG532> mayor = open<TkvLDG532>(QStringLiteral("TkvLDG532"));
    ASSERT_TRUE(mayor);
    EXPECT_EQ(mayor->ModuleCaption(), QStringLiteral("Libro de Mayor"));
    // The window has to bring its report with it, ready before anything is run.
    EXPECT_NE(mayor->Mayor(), nullptr);
    mayor->Free();
    QPointer<TkvLDG535> diario = open<TkvLDG535>(QStringLiteral("TkvLDG535"));
    ASSERT_TRUE(diario);
    EXPECT_EQ(diario->ModuleCaption(), QStringLiteral("Diario Asientos"));
    EXPECT_NE(diario->Diario(), nullptr);
    diario->Free();
}

} // namespace
} // namespace talvo
