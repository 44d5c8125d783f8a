/*
 * Runs the sales report, and a few reports derived on the spot, against a test database and checks
 * what comes out: the PDF text read back page by page, the service calls captured in lists, and
 * the order of the closing hooks. The fixture installs its own services and session connection for
 * each test and puts the former ones back afterwards. A test that needs another service copies the
 * current set, replaces one callback and installs the copy. The database is shared by the whole
 * suite, while report, connection and folder are new for each test.
 */
#include "reports/fwQueryPageReport.h"
#include "reports/PreparedPages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/MemTable.h"
#include "platform/pagedevice/PageDevice.h"
#include "platform/pagereport/PageReport.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/reports/QueryPageReportFixture.h"
#include "tests/reports/QueryReportFixture.h"
#include "tests/support/PdfTools.h"
#include "tests/support/ReportsAsks.h"
#include "tests/support/TestDatabase.h"

using namespace talvo;
using namespace talvo::reports;
using namespace talvo::reports::test;
using talvo::dataset::FieldType;
using talvo::dataset::MemTable;
namespace pr = talvo::pagereport;
using talvo::reports::test::add;

namespace {

// Runs of spaces are collapsed as well as blank lines dropped, so expectations compare words and
// their order, not the layout. Three labels side by side therefore read as one line, E1 E2 E3.
QStringList nonBlankLines(const QString &text)
{
    QStringList out;
    for (const QString &l : text.split(QLatin1Char('\n'))) {
        if (!l.trimmed().isEmpty())
            out << l.simplified();
    }
    return out;
}

// Splits the text at form feeds, one list of lines per page. A part without text is dropped, such
// as the one after a final form feed, so a page with nothing on it would not be counted.
QList<QStringList> pdfPages(const QString &file)
{
    QList<QStringList> pages;
    const QStringList parts = talvo::testsupport::pdfText(file).split(QLatin1Char('\f'));
    for (const QString &p : parts) {
        const QStringList lines = nonBlankLines(p);
        if (!lines.isEmpty())
            pages << lines;
    }
    return pages;
}

// Where a word starts on the first page, in points from the top; -1 when absent.
double wordTop(const QString &file, const QString &word)
{
    const QString boxes = talvo::testsupport::runTool(
        QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    // The word goes into the pattern as it is, so it must hold no characters special to regular
    // expressions. The part before the closing bracket cannot run past its own tag, which ties the
    // yMin to the word that follows it.
    const QRegularExpression re(QStringLiteral("yMin=\"([0-9.]+)\"[^>]*>%1</word>").arg(word));
    const QRegularExpressionMatch m = re.match(boxes);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

// Each test starts with a PDF report over the three sales V01, V02 and V03, with no dialog, no
// opening and no mail. A test turns on just what it checks.
class QueryPageReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_db = new talvo::test::TestDatabase(QStringLiteral("reports_querypagereport"));
        createSales(*s_db);
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    void SetUp() override
    {
        setFormatSettings(FormatSettings::spanish());
        talvo::test::PointSessionAt(*s_db);
        CurrentCompany = 1;
        CurrentCompanyName = QStringLiteral("Empresa Uno");
        CurrentUserName = QStringLiteral("PRUEBA");
        m_conn = std::make_unique<TfwConnection>();
        m_conn->Open();
        m_previousConnection = SessionConnection;
        // The session's connection is a plain pointer to an object this fixture owns, so TearDown
        // puts the former pointer back before it destroys the connection.
        SessionConnection = m_conn.get();
        talvo::test::GiveReportsTheWindowsAsks();
        // Starts from an empty set of services with three callbacks that only record. Tests that
        // need a preview, a printer or a save dialog add their own callback to a copy of this set.
        TfwPageReportServices s;
        s.OpenPDF = [this](const QString &path) { opened << path; };
        s.SendPDF = [this](bool, const QString &to, const QString &path) { mailed << to + QStringLiteral("|") + path; };
        s.EmailOptions = [this](const QString &, const QString &path, const QString &to, const QString &) {
            mailOptions << to + QStringLiteral("|") + path;
        };
        m_previousServices = ReportsServices::Replace(&TReportsServices::pageReport, s, "test");
        report = TfwQueryPageReport::Create<TqpVentas>(m_conn.get());
        report->SetFormatText(documentFormat());
        report->Filters().Add(QStringLiteral("qr_ventas"), QStringLiteral("Serie"))->Expression = QStringLiteral("A");
        report->SetOutput(proPDF);
        report->ConfirmPDFFileName = false;
        report->OpenPDFAfterRun = false;
        report->PDFEmailMode = 0;
        // The folder ends in a separator and the name has no extension; the run joins them, adds
        // .pdf and writes the full path back into PDFFileName. A test that runs the report again
        // under the short name has to set it again.
        report->PDFFolder = m_dir.path() + QStringLiteral("/");
        report->PDFFileName = QStringLiteral("Ventas");
        report->ReportCaption = QStringLiteral("Ventas");
    }
    // The report goes first because it works on the connection. The services are replaced before
    // the fixture ends because their callbacks capture it.
    void TearDown() override
    {
        report.reset();
        ReportsServices::Replace(&TReportsServices::pageReport, m_previousServices, "test");
        SessionConnection = m_previousConnection;
        m_conn.reset();
    }

    static inline talvo::test::TestDatabase *s_db = nullptr;
    talvo::test::SessionGuard m_guard;
    std::unique_ptr<TfwConnection> m_conn;
    TfwConnection *m_previousConnection = nullptr;
    TfwPageReportServices m_previousServices;
    QTemporaryDir m_dir;
    std::unique_ptr<TqpVentas> report;
    QStringList opened;
    QStringList mailed;
    QStringList mailOptions;
};

} // namespace

// Three sales with two copies each give six pages, with the copies of one document next to each
// other. Page index 3 is the second copy of V02, as 3 % 2 + 1 is 2.
TEST_F(QueryPageReportTest, EachDocumentPrintsItsCopiesInARowWithThePageNumberRestarting)
{
    report->Copies = 2;
    report->Execute();
    const QString file = m_dir.filePath(QStringLiteral("Ventas.pdf"));
    EXPECT_EQ(report->PDFFileName, file);
    const QList<QStringList> pages = pdfPages(file);
    ASSERT_EQ(pages.size(), 6) << talvo::testsupport::pdfText(file).toStdString();
    const QStringList docs = {"V01", "V01", "V02", "V02", "V03", "V03"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // The lines follow the bands of documentFormat: page header, group title, detail, the
        // child printed though empty, then the two lines. The caption Oculta is missing because
        // its child band was left out.
        QStringList expected = {"Pagina 1", QStringLiteral("Doc %1 copia %2 de 2").arg(docs[i]).arg(i % 2 + 1),
            "Total:", "Siempre", QStringLiteral("Linea %1.1").arg(docs[i]), QStringLiteral("Linea %1.2").arg(docs[i])};
        // The summary closes the whole report, not each document, so only the last page carries
        // it.
        if (i == 5)
            expected << "Fin del informe";
        EXPECT_EQ(pages[i], expected);
    }
    EXPECT_EQ(report->events, QStringList({"AfterPrint", "AfterExecute"}));
    EXPECT_FALSE(report->VarsDataSet()->State() == dataset::DataSetState::Inactive) << "the variables stay open";
    EXPECT_EQ(talvo::testsupport::pdfInfoField(file, "Title"), "Ventas - " + ApplicationTitleText());
    // The document's title, never the file's local path.
    EXPECT_EQ(talvo::testsupport::pdfInfoField(file, "Subject"), "Ventas");
}

// V01 gives two pages, V02 none and V03 one. The lowered count for V03 also reaches the printed
// total, which reads 1 de 1 and not 1 de 2.
TEST_F(QueryPageReportTest, SkippedDocumentsAndDocumentsWithoutCopiesAreDropped)
{
    report->Copies = 2;
    report->skipped = {"V02"};
    report->fewerCopies = {{"V03", 1}};
    report->Execute();
    QStringList titles;
    for (const QStringList &page : pdfPages(m_dir.filePath(QStringLiteral("Ventas.pdf"))))
        titles << page.value(1);
    EXPECT_EQ(titles, QStringList({"Doc V01 copia 1 de 2", "Doc V01 copia 2 de 2", "Doc V03 copia 1 de 1"}));
    EXPECT_EQ(report->prepared, QStringList({"V01/1", "V01/2", "V02/1", "V03/1"}))
        << "a skipped document is passed over, not asked for its second copy";
}

// Without an override of PrepareRecord no document is accepted. The page header and the summary
// still print, which leaves one page.
TEST_F(QueryPageReportTest, TheBaseReportSkipsEveryDocument)
{
    TfwQueryPageReport base;
    // The report is built on the stack and not through Create, so this step is called by hand
    // before the report is set up.
    base.AfterConstruction();
    // The data component belongs to the fixture's report, which outlives this local one.
    base.GetSources().Add(report->ventas);
    base.GetKeyCols().Add(QStringLiteral("qr_ventas"), QStringLiteral("Codigo"));
    base.SetFormatText(documentFormat());
    base.SetOutput(proPDF);
    base.ConfirmPDFFileName = false;
    base.OpenPDFAfterRun = false;
    base.PDFEmailMode = 0;
    // No folder is set on this report, so the name carries the full path.
    base.PDFFileName = m_dir.filePath(QStringLiteral("base"));
    base.Execute();
    const QList<QStringList> pages = pdfPages(base.PDFFileName);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0], QStringList({"Pagina 1", "Fin del informe"}));
}

TEST_F(QueryPageReportTest, APdfNamePartCannotWriteIntoAnotherFolder)
{
    // Without confirmation too: the name part is cleaned, the folder keeps one separator.
    report->PDFFileName = QStringLiteral("../Factura/2026");
    report->Execute();
    const QFileInfo written(report->PDFFileName);
    EXPECT_EQ(written.absolutePath(), QDir(m_dir.path()).absolutePath()) << report->PDFFileName.toStdString();
    EXPECT_TRUE(written.exists());
    EXPECT_FALSE(report->PDFFileName.contains(QStringLiteral("//")));
    // Each slash inside the name becomes a space, so Factura/2026 ends as Factura 2026.pdf. The
    // check looks at the end of the name only and leaves open what becomes of the leading dots.
    EXPECT_TRUE(written.fileName().endsWith(QStringLiteral("Factura 2026.pdf"))) << written.fileName().toStdString();

    // The save dialog is given the cleaned name too.
    QString proposed;
    TfwPageReportServices s = PageReportServices();
    s.AskPDFFileName = [&proposed](const QString &p) {
        proposed = p;
        // An empty optional is the answer of a cancelled dialog: the run only has to propose a
        // name, not write a file.
        return std::optional<QString>();
    };
    ReportsServices::Replace(&TReportsServices::pageReport, s, "test");
    report->ConfirmPDFFileName = true;
    report->PDFFileName = QStringLiteral("Cliente/Caso");
    report->Execute();
    EXPECT_EQ(proposed, m_dir.path() + QStringLiteral("/Cliente Caso.pdf"));
}

// Makes Execute fail at three stages: with no format, while a record is being prepared, and right
// after the query opens. Each time the exception reaches the caller, but only after both closing
// hooks have run and the query is closed.
TEST_F(QueryPageReportTest, MissingFormatFailsAndFailuresStillCloseTheData)
{
    report->SetFormatText(QString());
    EXPECT_THROW(report->Execute(), MessageError);
    EXPECT_EQ(report->events, QStringList({"AfterPrint", "AfterExecute"})) << "the query is closed again";
    EXPECT_FALSE(report->Maker().QueryData()->Active());

    // The events add up over the runs of one report, so they are cleared before the next step.
    report->events.clear();
    report->SetFormatText(documentFormat());
    report->fewerCopies.clear();
    report->Copies = 1;
    // PrepareRecord failing mid-run.
    report->skipped.clear();
    // The local types change one method each and inherit the constructor, so Create can hand them
    // the connection as it does for TqpVentas.
    struct Failing : TqpVentas {
        using TqpVentas::TqpVentas;
        void PrepareRecord(const QVariant &, quint16, quint16 &, bool &) override
        {
            throw MessageError(QStringLiteral("roto"));
        }
    };
    auto failing = TfwQueryPageReport::Create<Failing>(m_conn.get());
    failing->SetFormatText(documentFormat());
    failing->SetOutput(proPDF);
    failing->ConfirmPDFFileName = false;
    failing->PDFFileName = m_dir.filePath(QStringLiteral("roto"));
    EXPECT_THROW(failing->Execute(), MessageError);
    EXPECT_EQ(failing->events, QStringList({"AfterPrint", "AfterExecute"}));
    EXPECT_FALSE(failing->Maker().QueryData()->Active());
    EXPECT_FALSE(failing->doc->Active());

    // A failure right after the query opened closes it too.
    struct FailingQuery : TqpVentas {
        using TqpVentas::TqpVentas;
        void DoAfterOpenQuery(TfwQueryMaker &) override { throw MessageError(QStringLiteral("consulta")); }
    };
    auto query = TfwQueryPageReport::Create<FailingQuery>(m_conn.get());
    query->SetFormatText(documentFormat());
    EXPECT_THROW(query->Execute(), MessageError);
    EXPECT_FALSE(query->Maker().QueryData()->Active());
    EXPECT_EQ(query->events, QStringList({"AfterPrint", "AfterExecute"}));
}

// Runs the report once for each mail mode. The file is opened all three times, while the mail
// options and the sending are each called in just one of the modes.
TEST_F(QueryPageReportTest, ThePdfIsOpenedAndMailedAsAsked)
{
    report->OpenPDFAfterRun = true;
    report->EmailAddress = QStringLiteral("a@b.es");
    const QString file = m_dir.filePath(QStringLiteral("Ventas.pdf"));
    for (quint8 mode : {0, 1, 2}) {
        // The run before left the full path here, so the short name is set again for each mode.
        report->PDFFileName = QStringLiteral("Ventas");
        report->SetPDFEmailMode(mode);
        report->Execute();
    }
    EXPECT_EQ(opened, QStringList({file, file, file}));
    EXPECT_EQ(mailOptions, QStringList({"a@b.es|" + file}));
    EXPECT_EQ(mailed, QStringList({"a@b.es|" + file}));

    // Cancelling the save dialog: no output, no error.
    TfwPageReportServices s = PageReportServices();
    s.AskPDFFileName = [](const QString &) { return std::optional<QString>(); };
    ReportsServices::Replace(&TReportsServices::pageReport, s, "test");
    report->ConfirmPDFFileName = true;
    report->events.clear();
    report->Execute();
    // A cancelled dialog differs from a failure: nothing was printed, so AfterPrint does not run,
    // but AfterExecute still does.
    EXPECT_EQ(report->events, QStringList({"AfterExecute"}));
}

// The format prints Total: while the table holds total. The mark is set aside for the search and
// put back after the translation, which gives Amount:.
TEST_F(QueryPageReportTest, FormatTextsAreTranslatedKeepingOneTrailingMark)
{
    // Each of the three texts covers one case: a translation into EN, an empty one into EN, and
    // one that exists only in FR.
    s_db->exec(
        QStringLiteral("DELETE FROM TextosIdiomas; DELETE FROM Textos;"
                       "INSERT INTO Textos (Id, TextoBase) VALUES (1, 'total'), (2, 'Siempre'), (3, 'Fin del informe');"
                       "INSERT INTO TextosIdiomas VALUES (1, 'EN', 'Amount'), (2, 'EN', ''), (3, 'FR', 'Fin');"));
    report->SetTranslateTexts(true);
    ASSERT_NE(report->LanguageOption(), nullptr);
    EXPECT_FALSE(report->LanguageOption()->RestoreValue());
    report->LanguageOption()->SetValue(QStringLiteral("EN"));
    // Only V01 is left, so one page carries everything: the total at index 2, Siempre at 3, the
    // two lines at 4 and 5, the summary at 6.
    report->skipped = {"V02", "V03"};
    report->Execute();
    const QList<QStringList> pages = pdfPages(m_dir.filePath(QStringLiteral("Ventas.pdf")));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].value(2), "Amount:") << "the stem is found without regard to case";
    EXPECT_EQ(pages[0].value(3), "Siempre") << "an empty translation leaves the text";
    EXPECT_EQ(pages[0].value(6), "Fin del informe") << "another language's text is not used";
    EXPECT_EQ(report->TranslateText(QStringLiteral("Total")), "Amount");
    EXPECT_EQ(report->TranslateText(QStringLiteral("Total;")), "Amount;");
    // Taking one colon off leaves Total:, which is not in the table, so the text comes back
    // unchanged.
    EXPECT_EQ(report->TranslateText(QStringLiteral("Total::")), "Total::") << "only one mark is set aside";
}

// Prints four labels on a sheet of three columns, once from position 1 and once from position 4.
// The text is the same both times, so only the height of E1 on the page tells the two runs apart.
TEST_F(QueryPageReportTest, LabelsStartAtTheChosenPositionOfAThreeColumnSheet)
{
    pr::RegisterPageReportClasses();
    pr::TfwQuickReport sheet;
    sheet.setObjectName(QStringLiteral("Report"));
    // With no margins, 90 mm make three columns of 30 mm. The code field starts at 1 mm and is 28
    // mm wide, so it stays inside its column.
    sheet.SetPage(90, 80);
    sheet.SetMargins(0, 0, 0, 0);
    sheet.SetColumns(3, 0);
    auto *detail = add<pr::TfwQRBand>(&sheet, QStringLiteral("Detail"));
    detail->SetHeight(20);
    auto *code = add<pr::TfwQRDBText>(detail, QStringLiteral("Code"));
    code->SetField(QStringLiteral("Doc"), QStringLiteral("Codigo"));
    code->SetGeometry(1, 1, 28, 6);
    const QString format = pr::WritePageFormat(sheet);

    struct Labels : TfwQueryLabelPageReport {
        void PrepareRecord(const QVariant &keys, quint16, quint16 &, bool &skip) override
        {
            skip = false;
            doc->Close();
            doc->Open();
            doc->Append();
            // The records below have a single key each, set as a plain string, so the value is
            // used directly and not taken out of a list.
            doc->FieldByName(QStringLiteral("Codigo"))->setValue(keys);
            doc->Post();
        }
        MemTable *doc = nullptr;
    };
    for (int start : {1, 4}) {
        SCOPED_TRACE(start);
        // No connection is passed: the records are added by hand below and printed as collected
        // ones.
        auto labels = TfwQueryPageReport::Create<Labels>();
        // The report owns the table. Its name must be Doc because the format's field looks for it
        // under that name.
        labels->doc = new MemTable(labels.get());
        labels->doc->setObjectName(QStringLiteral("Doc"));
        labels->doc->addFieldDef(QStringLiteral("Codigo"), FieldType::String, 10);
        labels->DataSets().Add(labels->doc);
        labels->SetFormatText(format);
        TfwInputField *option = nullptr;
        for (int i = 0; i < labels->Options().Count(); ++i)
            if (labels->Options().GetItem(i)->Caption() == QString::fromUtf8(kLabelStartOption))
                option = labels->Options().GetItem(i);
        ASSERT_NE(option, nullptr) << "the label window finds the option by its caption";
        option->SetValue(start);
        for (const char *key : {"E1", "E2", "E3", "E4"}) {
            TfwRecordToPrint *r = labels->RecordsToPrint().Add();
            r->Keys = QString::fromLatin1(key);
            r->SetCopies(1);
        }
        // Makes the run take the four records added above.
        labels->SetPrintCollected(true);
        labels->SetOutput(proPDF);
        labels->ConfirmPDFFileName = false;
        labels->OpenPDFAfterRun = false;
        labels->PDFEmailMode = 0;
        labels->PDFFileName = m_dir.filePath(QStringLiteral("labels%1").arg(start));
        labels->Execute();
        // The value typed into the option has to arrive in the report's own StartPosition during
        // the run.
        EXPECT_EQ(labels->StartPosition, start);
        const QList<QStringList> pages = pdfPages(labels->PDFFileName);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(pages[0], QStringList({"E1 E2 E3", "E4"}));
        // Start 4 leaves the first row of the sheet (20 mm, 56.7 points) empty.
        const double top = wordTop(labels->PDFFileName, QStringLiteral("E1"));
        // One row is 20 mm, or 20 / 25.4 * 72 = 56.7 points. From position 1 the label lies 1 mm
        // from the top, under 20 points; from position 4 it begins in the second row, beyond 56.7.
        if (start == 1)
            EXPECT_LT(top, 20);
        else
            EXPECT_GT(top, 56.7);
    }
}

// Covers the page counts of the preview in four runs: two with all documents in two copies, one
// with collected records, and one with an empty list.
TEST_F(QueryPageReportTest, XmlOutputPreviewsLikeTheScreenAndCollectedRecordsPrintTheirOwnCopies)
{
    QList<int> previewed;
    TfwPageReportServices s = PageReportServices();
    s.Preview = [&previewed](TfwPreparedPages &pages, const QString &) -> QObject * {
        // The count is taken inside the callback, while the prepared pages are at hand. Returning
        // null means that no preview window was made.
        previewed << pages.PageCount();
        return nullptr;
    };
    ReportsServices::Replace(&TReportsServices::pageReport, s, "test");
    report->Copies = 2;
    for (TfwPageReportOutput output : {proScreen, proXML}) {
        report->SetOutput(output);
        report->Execute();
    }
    // Three documents with two copies each make six pages, for the XML output as well as for the
    // screen.
    EXPECT_EQ(previewed, QList<int>({6, 6}));
    EXPECT_FALSE(report->HasDataImage());

    // Collected records: each prints its own copies, none for a record left at 0.
    report->CollectRecords();
    ASSERT_EQ(report->RecordsToPrint().Count(), 3);
    // The keys follow the order of the key columns, code first and series second.
    EXPECT_EQ(report->RecordsToPrint().GetItem(1)->Keys, QVariant(QVariantList({"V02", "A"})));
    // The copies of the records replace the report's own count of 2: 1 for V01, none for V02 and 3
    // for V03 make the four pages expected below.
    report->RecordsToPrint().GetItem(0)->SetCopies(1);
    report->RecordsToPrint().GetItem(2)->SetCopies(3);
    report->SetPrintCollected(true);
    // The earlier runs logged their calls here too, so the list is emptied to show this run alone.
    report->prepared.clear();
    report->Execute();
    EXPECT_EQ(previewed.last(), 4);
    EXPECT_EQ(report->prepared, QStringList({"V01/1", "V02/1", "V03/1", "V03/2", "V03/3"}))
        << "V02 is asked for once and has no copy to print";

    // An empty list prints an empty report.
    report->RecordsToPrint().Clear();
    report->Execute();
    EXPECT_EQ(previewed.last(), 1);
}

// Each entry reads printer, pages x copies: three documents of one page each, sent with a copy
// count of 1.
TEST_F(QueryPageReportTest, PrintingGoesToThePrinterChosenByIndexOrName)
{
    QStringList printed;
    TfwPageReportServices s = PageReportServices();
    s.PrinterNames = [] { return QStringList({"Oficina", "Almacen"}); };
    s.Print = [&printed](TfwPreparedPages &pages, const QString &printer, int copies) {
        printed << QStringLiteral("%1 %2x%3").arg(printer).arg(pages.PageCount()).arg(copies);
    };
    ReportsServices::Replace(&TReportsServices::pageReport, s, "test");
    report->SetOutput(proPrinter);
    // Index 1 is the second installed name, Almacen.
    report->SetPrinterIndex(1);
    report->Execute();
    report->SetPrinterName(QStringLiteral("Oficina"));
    report->Execute();
    EXPECT_EQ(printed, QStringList({"Almacen 3x1", "Oficina 3x1"}));
    // Choosing Oficina by name moved the index from 1 to 0, the place of that name in the list.
    EXPECT_EQ(report->PrinterIndex, 0) << "the name wins over the index";
}

namespace {
// The printer the tests' print dialog "chooses".
class DialogPrinter final : public TPageDevice {
public:
    DialogPrinter(QString name, int copies)
        : m_name(std::move(name))
        , m_copies(copies)
    {
    }
    // There is nothing to paint on: this device only carries the name and the copies that
    // SelectPrinter takes over.
    QPagedPaintDevice *paintDevice() const override { return nullptr; }
    void setTitle(const QString &) override { }
    QString targetName() const override { return m_name; }
    int copies() const override { return m_copies; }

private:
    QString m_name;
    int m_copies;
};
} // namespace

// The dialog opens on the stored printer while it is installed; a
// confirmation keeps name, index and copies, a cancellation changes nothing.
TEST_F(QueryPageReportTest, SelectPrinterPresetsTheDialogAndKeepsOnlyAConfirmedChoice)
{
    TfwPageReportServices s = PageReportServices();
    s.PrinterNames = [] { return QStringList({"Oficina", "Almacen"}); };
    ReportsServices::Replace(&TReportsServices::pageReport, s, "test");
    QList<TPrinterRequest> requests;
    QString chosen;
    // Puts the former factory back when the test ends, also when a failed assertion leaves it
    // early. It is declared after requests and chosen, which the factory refers to, so it is
    // destroyed before them.
    struct FactoryGuard {
        TPrinterDeviceFactory previous;
        ~FactoryGuard() { SetPrinterDeviceFactory(previous); }
    } guard {SetPrinterDeviceFactory([&](const TPrinterRequest &request) -> std::unique_ptr<TPageDevice> {
        requests << request;
        // No chosen name plays a cancelled dialog; otherwise the dialog confirms that printer with
        // 3 copies.
        return chosen.isEmpty() ? nullptr : std::make_unique<DialogPrinter>(chosen, 3);
    })};
    report->SetPrinterName(QStringLiteral("Retirada"));
    report->SetCopies(2);
    EXPECT_FALSE(report->SelectPrinter());
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].printerName.isEmpty()) << "a printer no longer installed is not proposed";
    EXPECT_EQ(requests[0].copies, 2);
    // The stored name stays even though that printer is not installed: only a confirmed dialog
    // replaces it.
    EXPECT_EQ(report->PrinterName, "Retirada");
    EXPECT_EQ(report->GetCopies(), 2);

    chosen = QStringLiteral("Almacen");
    EXPECT_TRUE(report->SelectPrinter());
    EXPECT_EQ(report->PrinterName, "Almacen");
    EXPECT_EQ(report->PrinterIndex, 1);
    EXPECT_EQ(report->GetCopies(), 3);
    // Asked a second time, the dialog is given Almacen, since the name stored by the first
    // confirmation is among the installed ones.
    EXPECT_TRUE(report->SelectPrinter());
    EXPECT_EQ(requests.last().printerName, "Almacen");
}

TEST_F(QueryPageReportTest, TheOwnersTranslationComesFirstAndAStartPositionWithoutDetailOnlyWarns)
{
    // The hook works on the text in place and is used although this test does not turn on
    // SetTranslateTexts. Texts it leaves alone print as they are.
    report->OnTranslateText = [](QString &text) {
        if (text == QStringLiteral("Siempre"))
            text = QStringLiteral("  Always  ");
    };
    report->skipped = {"V02", "V03"};
    report->Execute();
    const QList<QStringList> pages = pdfPages(m_dir.filePath(QStringLiteral("Ventas.pdf")));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].value(3), "Always");

    // A format without a detail band cannot take a start position: a warning, then the run.
    TfwScriptedMessages boxes;
    // This format has a summary band and nothing else, so there is no detail that a start position
    // could shift.
    pr::RegisterPageReportClasses();
    pr::TfwQuickReport bare;
    bare.setObjectName(QStringLiteral("Report"));
    auto *summary = add<pr::TfwQRBand>(&bare, QStringLiteral("Summary"));
    summary->SetBandType(pr::TfwQRBand::rbSummary);
    add<pr::TfwQRLabel>(summary, QStringLiteral("End"))->SetCaption(QStringLiteral("Fin"));
    report->SetFormatText(pr::WritePageFormat(bare));
    report->StartPosition = 3;
    report->PDFFileName = QStringLiteral("bare");
    report->Execute();
    // Exactly one warning is shown, and the run goes on to write its single page.
    EXPECT_EQ(boxes.texts(), QStringList({QString::fromUtf8(kStartPositionFailed)}));
    EXPECT_EQ(pdfPages(m_dir.filePath(QStringLiteral("bare.pdf"))), QList<QStringList>({{"Fin"}}));
}

// The hook can change both the text and the font of an element, and the PDF shows both changes.
TEST_F(QueryPageReportTest, ThePrintHookSeesEveryTextElementBeforeItIsDrawn)
{
    QSet<QString> seen;
    report->OnPrintControl = [&seen](pr::TfwQRElement *control, QString &text) {
        seen << control->objectName();
        if (control->objectName() == QStringLiteral("AlwaysLabel")) {
            text = QStringLiteral("Siempre visible");
            control->SetFontStyle(true, false, false);
        }
    };
    report->skipped = {"V02", "V03"};
    report->Execute();
    const QList<QStringList> pages = pdfPages(m_dir.filePath(QStringLiteral("Ventas.pdf")));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].value(3), "Siempre visible");
    // AlwaysText is in the list although its field is empty: the hook is called for an element of
    // a printed band even when it has no text.
    for (const char *name : {"PageText", "DocTitle", "TotalLabel", "AlwaysLabel", "AlwaysText", "LineText"})
        EXPECT_TRUE(seen.contains(QLatin1String(name))) << name;
    const QString fonts
        = talvo::testsupport::runTool(QStringLiteral("pdffonts"), {m_dir.filePath(QStringLiteral("Ventas.pdf"))});
    // The format sets no bold font itself, so a bold face in the file comes from the style set
    // inside the hook, which must therefore take effect before the text is drawn.
    EXPECT_TRUE(fonts.contains(QStringLiteral("DejaVuSans-Bold"))) << fonts.toStdString();
}
