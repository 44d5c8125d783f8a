/*
 * Runs small sales reports through the print engine and checks the result from outside, by reading
 * the produced PDF back as text, as document fields, as word boxes or as a rendered image. The
 * report tests share a fixture that swaps in fixed session values, a fixed clock and a recording
 * desktop, then puts back what those swaps returned. Printer output is steered through replaceable
 * hooks, so no dialog or real printer takes part. The later tests drive the PDF printer directly,
 * calling BeginDoc, NewLine, DrawText and EndDoc in that order, and compare positions after
 * converting device units to points.
 */
#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

#include "../ExportTestSupport.h"
#include "framework/data/fwSession.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/util/fwExecut.h"
#include "platform/core/FormatSettings.h"
#include "platform/pagedevice/PageDevice.h"
#include "reports/ReportEnginePrint.h"
#include "reports/ReportsServices.h"
#include "reports/ui/ReportEngineProgressForm.h"
#include "tests/support/PdfTools.h"

using namespace talvo;
using namespace talvo::reports;
using namespace talvo::reports::exporttest;
using namespace talvo::testsupport;

namespace {

// Stands in for the system desktop: it answers that the file was opened and keeps its local path,
// so a test can tell whether a viewer would have been started, and for which file.
class RecordingDesktop final : public TfwDesktop {
public:
    bool OpenUrl(const QUrl &url) override
    {
        opened << url.toLocalFile();
        return true;
    }
    QStringList opened;
};

// Three zones, each heading on a page of its own; a fixed clock and user.
class PagedReportTest : public ::testing::Test {
protected:
    // Each replaced service hands back its predecessor, which TearDown needs. The session values
    // are copied before the edits, since a later copy would already hold the test user and title.
    void SetUp() override
    {
        // The expected texts depend on these formats: the date reads 17-12-2026 and the total
        // 126,00 with a decimal comma.
        setFormatSettings(FormatSettings::spanish());
        m_saved = Session().Values();
        Session().EditValues("test").CurrentUserName = QStringLiteral("PRUEBA");
        Session().EditValues("test").ApplicationTitle = QStringLiteral("TALVO sql");
        TReportEngineDocumentSettings settings;
        settings.keywords = QStringLiteral("https://www.talvo.es");
        // The page header prints this moment without its seconds, as 17-12-2026 09:05, so the
        // header text is the same on every run.
        settings.clock = [] { return QDateTime(QDate(2026, 12, 17), QTime(9, 5, 30)); };
        m_settings = ReportsServices::Replace(&TReportsServices::reportEngineDocuments, settings, "test");
        m_desktop = SetDesktop(&desktop);
        InstallReportEngineWindows();
    }
    // The desktop pointer is put back while the recording desktop still exists. The fixture's
    // members are destroyed after TearDown, so the service is not left pointing at a dead object.
    void TearDown() override
    {
        SetDesktop(m_desktop);
        ReportsServices::Replace(&TReportsServices::reportEngineDocuments, m_settings, "test");
        Session().SetValues(m_saved);
    }

    // Gives 3 zones of 4 rows, each for 10.5, so the totals band must show 12 lines and 12 x 10.5
    // = 126,00. The rows of a zone stand together, which yields one group per zone when the report
    // is grouped by it.
    static QList<SaleRow> threeZones()
    {
        QList<SaleRow> rows;
        for (const QString &zone : {QStringLiteral("Centro"), QStringLiteral("Norte"), QStringLiteral("Sur")})
            for (int i = 1; i <= 4; ++i)
                rows.append({zone, QStringLiteral("Cliente %1 %2").arg(zone).arg(i), i, QStringLiteral("10.5"),
                    QDate(2026, 5, i), 1.5, i % 2 == 0});
        return rows;
    }

    // The bind has to come first: the "Zona" band is looked up in the bound report and its pointer
    // is used without a test. Grouping is switched on here because the page break hangs on that
    // band.
    static void bindThreePages(SalesListing &sales, TLineReport &report)
    {
        sales.bind(report, true);
        report.FindBand(QStringLiteral("Zona"))->ForceNewPage = true;
    }

    // Every page carries the titles, the moment, its number and the column titles.
    static void expectPages(const QString &file)
    {
        // A form feed ends each page in the extracted text, so splitting leaves an empty piece
        // after the last one. Skipping empty parts keeps the count at 3 instead of 4.
        const QStringList pages = pdfText(file).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        // The assertion guards the at() calls below. It leaves this helper alone, so the calling
        // test goes on after a wrong page count.
        ASSERT_EQ(pages.size(), 3);
        for (int n = 1; n <= 3; ++n) {
            const QString &page = pages.at(n - 1);
            EXPECT_TRUE(page.contains(QStringLiteral("Compañía Española de Prueba, S.L."))) << n;
            // pdftotext may narrow the two blanks to one.
            EXPECT_TRUE(page.contains(QRegularExpression(QStringLiteral("17-12-2026 09:05 +Pág: %1\\n").arg(n))))
                << page.toStdString();
            EXPECT_TRUE(page.contains(QStringLiteral("Listado de ventas en €"))) << n;
            EXPECT_TRUE(page.contains(QStringLiteral("Cliente"))) << n;
            EXPECT_TRUE(page.contains(QStringLiteral("Unidades"))) << n;
        }
        // Zone and page must go together: the fourth customer of the first zone closes page 1 and
        // the next zone starts on page 2. The totals follow the last zone on page 3 instead of
        // taking a page of their own.
        EXPECT_TRUE(pages.at(0).contains(QStringLiteral("Cliente Centro 4")));
        EXPECT_FALSE(pages.at(0).contains(QStringLiteral("Cliente Norte 1")));
        EXPECT_TRUE(pages.at(1).contains(QStringLiteral("Cliente Norte 1")));
        EXPECT_TRUE(pages.at(2).contains(QStringLiteral("TOTALES (12)")));
        EXPECT_TRUE(pages.at(2).contains(QStringLiteral("126,00")));
        // Receives the checker's output, so a damaged file is reported with the reason and not
        // just as false.
        QString check;
        EXPECT_TRUE(qpdfCheck(file, &check)) << check.toStdString();
    }

    // SetDesktop receives the address of this member, so it has to live in the fixture and outlast
    // each run of the test body.
    RecordingDesktop desktop;

private:
    TfwSessionValues m_saved;
    TReportEngineDocumentSettings m_settings;
    TfwDesktop *m_desktop = nullptr;
};

// The document fields are built from the session values and settings of SetUp. The title joins the
// report's name and the application title, and the author joins the application title and the
// user.
TEST_F(PagedReportTest, GroupedReportToPdf)
{
    SalesListing sales(threeZones());
    TLineReport report;
    bindThreePages(sales, report);
    const QString file = sales.run(report, TLineReportOutput::roPDF, QStringLiteral("ventas.pdf"));

    expectPages(file);
    EXPECT_EQ(pdfInfoField(file, QStringLiteral("Pages")), QStringLiteral("3"));
    EXPECT_EQ(pdfInfoField(file, QStringLiteral("Title")), QStringLiteral("Ventas - TALVO sql"));
    EXPECT_EQ(pdfInfoField(file, QStringLiteral("Author")), QStringLiteral("TALVO sql - PRUEBA"));
    EXPECT_EQ(pdfInfoField(file, QStringLiteral("Creator")), QStringLiteral("TALVO sql"));
    EXPECT_EQ(pdfInfoField(file, QStringLiteral("Producer")), QStringLiteral("TALVO sql"));
    EXPECT_EQ(pdfInfoField(file, QStringLiteral("Keywords")), QStringLiteral("https://www.talvo.es"));
    // A4 is 210 x 297 mm; at 72 points to the inch that gives about 595 x 842, so this also proves
    // portrait orientation.
    EXPECT_EQ(pdfInfoField(file, QStringLiteral("Page size")), QStringLiteral("595 x 842 pts (A4)"));
    // The finished file opens in the viewer.
    EXPECT_EQ(desktop.opened, QStringList {file});
}

TEST_F(PagedReportTest, PrinterRunsOnAQPrinterThroughThePrinterSeam)
{
    SalesListing sales(threeZones());
    const QString file = sales.dir.filePath(QStringLiteral("impresora.pdf"));
    int asked = 0;
    // The hook takes the place of the printer dialog and returns what a user would have chosen:
    // here a QPrinter that writes a landscape PDF, so the printer path can be read back like the
    // PDF one.
    TfwModuleForm::SetPrinterSetup([&](QWidget *) {
        ++asked;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        printer->setPageOrientation(QPageLayout::Landscape);
        return printer;
    });
    TLineReport report;
    bindThreePages(sales, report);
    report.SetOutput(TLineReportOutput::roPrinter);
    report.AskPrinter = true;
    report.Execute();
    // The hook holds references to locals of this test, so it is removed before they go out of
    // scope.
    TfwModuleForm::SetPrinterSetup({});

    EXPECT_EQ(asked, 1);
    // The dialog's orientation reached the report's settings and the pages.
    EXPECT_EQ(report.PrinterSettings().Orientation, TPrinterOrientation::poLandscape);
    // The same A4 sheet with its sides swapped, which shows that the orientation reached the file
    // itself and not just the settings.
    EXPECT_EQ(pdfInfoField(file, QStringLiteral("Page size")), QStringLiteral("842 x 595 pts (A4)"));
    expectPages(file);
    // Printing must not open a viewer, even though the target here happens to be a PDF file.
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// An empty printer pointer is how the setup hook reports a cancelled dialog. The run must end
// before BeforeGenerate, so a handler that prepares data is not called for a job that will not
// happen.
TEST_F(PagedReportTest, CancelledPrinterDialogRunsNothing)
{
    SalesListing sales(threeZones());
    TfwModuleForm::SetPrinterSetup([](QWidget *) { return std::unique_ptr<QPrinter>(); });
    TLineReport report;
    bindThreePages(sales, report);
    bool started = false;
    report.BeforeGenerate = [&](TCustomLineReport &) { started = true; };
    report.SetOutput(TLineReportOutput::roPrinter);
    report.Execute();
    TfwModuleForm::SetPrinterSetup({});
    EXPECT_FALSE(started);
}

// A printer whose job the user stops after a number of pages.
class AbortingPrinter final : public TPageDevice {
public:
    AbortingPrinter(const QString &fileName, int pages)
        : m_writer(fileName)
        , m_pages(pages)
    {
    }
    // The interface asks for a changeable paint device from a const method, while the writer is a
    // plain member; the cast bridges the two.
    QPagedPaintDevice *paintDevice() const override { return const_cast<QPdfWriter *>(&m_writer); }
    void setTitle(const QString &title) override { m_writer.setTitle(title); }
    // The page is counted and still started, even when it is the one that reaches the limit. That
    // is why the second zone can leave text in the file although the job is already aborted.
    bool newPage() override
    {
        ++m_started;
        return m_writer.newPage();
    }
    // With a limit of 2 this is false on the first page (1 >= 2) and true from the first newPage()
    // on (2 >= 2).
    bool aborted() const override { return m_started >= m_pages; }
    QString targetName() const override { return QStringLiteral("Oficina"); }

private:
    QPdfWriter m_writer;
    int m_pages;
    // Starts at 1 because a PDF writer has its first page open without a call to newPage().
    int m_started = 1;
};

// The job is stopped as the second zone's page begins. That zone's first line is still printed,
// while the third zone and the totals band must be missing, since totals over part of the data
// would mislead.
TEST_F(PagedReportTest, AbortedJobStopsTheRunWithoutEndBands)
{
    SalesListing sales(threeZones());
    const QString file = sales.dir.filePath(QStringLiteral("abortado.pdf"));
    const TPrinterDeviceFactory previous
        = SetPrinterDeviceFactory([&](const TPrinterRequest &) { return std::make_unique<AbortingPrinter>(file, 2); });
    TLineReport report;
    bindThreePages(sales, report);
    QString target;
    // The target name is read while the report runs. The engine puts "Impresora" before the
    // device's own name, "Oficina".
    report.OnFillColumns = [&](TCustomLineReport &r) { target = r.OutputTargetName(); };
    report.SetOutput(TLineReportOutput::roPrinter);
    report.AskPrinter = false;
    report.Execute();
    // The factory refers to the local file name, so the former one is put back before the test
    // ends.
    SetPrinterDeviceFactory(previous);

    // An aborted run must also leave the report idle, or the object would look busy to its next
    // user.
    EXPECT_FALSE(report.Generating());
    EXPECT_EQ(target, QStringLiteral("Impresora Oficina"));
    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("Cliente Norte 1")));
    EXPECT_FALSE(text.contains(QStringLiteral("Cliente Sur 1")));
    EXPECT_FALSE(text.contains(QStringLiteral("TOTALES")));
}

// The first page of a PDF at 96 dpi.
QImage firstPage(const QString &pdf)
{
    // With -singlefile the tool adds just ".png" to the prefix and no page number, which makes the
    // image's name predictable. At 96 dpi one image pixel equals one logical pixel of the report,
    // so tests can use layout measures as coordinates.
    const QString prefix = pdf + QStringLiteral("-img");
    runTool(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
            prefix});
    // A file that cannot be loaded gives a null image, so callers assert on isNull() before
    // counting pixels.
    return QImage(prefix + QStringLiteral(".png"));
}

// Runs of shaded pixels down a column of the image.
int shadedRuns(const QImage &image, int x)
{
    // Counts the changes from unshaded to shaded, not the pixels, so the height of a line does not
    // matter. Two shaded lines that touch would count as one run, and text crossing the column
    // would split a run in two.
    int runs = 0;
    bool inRun = false;
    for (int y = 0; y < image.height(); ++y) {
        const QColor c = image.pixelColor(x, y);
        // Equal channels between 225 and 245 mean a light grey: white paper at 255 lies above the
        // range and dark text below it.
        const bool shaded = c.red() == c.green() && c.green() == c.blue() && c.red() >= 225 && c.red() <= 245;
        if (shaded && !inRun)
            ++runs;
        inRun = shaded;
    }
    return runs;
}

// Strong red with little green and blue. White fails on its green and blue, and black or grey
// fails because its channels are equal.
bool hasRed(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                return true;
        }
    return false;
}

// Three runs of one report object: two with the red style, to follow the shading from one run to
// the next, and one without it as the counterpart for the colour check.
TEST_F(PagedReportTest, OblongShadesEverySecondLineAcrossRunsAndNegativesPrintRed)
{
    SalesListing sales({});
    // Just the third line is negative, so any red on the page has to come from its amount.
    for (int i = 1; i <= 5; ++i)
        sales.append({QStringLiteral("Z"), QStringLiteral("C%1").arg(i), i,
            i == 3 ? QStringLiteral("-5") : QStringLiteral("5"), QDate(2026, 1, i), 1.0, false});
    TLineReport report;
    sales.bind(report, false);
    report.Oblong = true;
    report.Columns(3).RedStyle = 1;
    // The active settings are copied and one value changed, so the fixed clock and keywords stay
    // in force; openPdf is off because these files are read by the test alone.
    TReportEngineDocumentSettings settings = ReportsServices::Get(&TReportsServices::reportEngineDocuments);
    settings.openPdf = false;
    const TReportEngineDocumentSettings previous
        = ReportsServices::Replace(&TReportsServices::reportEngineDocuments, settings, "test");
    const QString first = sales.run(report, TLineReportOutput::roPDF, QStringLiteral("oblongo1.pdf"));
    // The same report object is used again on purpose. Its lines continue the count as 6 to 10,
    // and with the odd ones shaded that leaves 7 and 9, hence 2 runs.
    const QString second = sales.run(report, TLineReportOutput::roPDF, QStringLiteral("oblongo2.pdf"));
    report.Columns(3).RedStyle = 0;
    const QString plain = sales.run(report, TLineReportOutput::roPDF, QStringLiteral("sinrojo.pdf"));
    ReportsServices::Replace(&TReportsServices::reportEngineDocuments, previous, "test");

    // x inside the customer column, right of its short texts.
    const int x = 15 + 90 + 150;
    // At 96 dpi x is pixel 255, counted from the paper's edge, since 15 is the left margin.
    const QImage one = firstPage(first);
    ASSERT_FALSE(one.isNull());
    EXPECT_EQ(shadedRuns(one, x), 3); // lines 1, 3 and 5
    // The phase runs on: five lines later the next run starts unshaded.
    EXPECT_EQ(shadedRuns(firstPage(second), x), 2);
    EXPECT_TRUE(hasRed(one));
    EXPECT_FALSE(hasRed(firstPage(plain)));
}

// Ink with a clear blue cast: black and grey text has none.
bool hasBlue(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Navy (0, 0, 128) passes with a difference of 128 on both sides, while greys have a
            // difference of 0. The margin of 40 absorbs slight colour shifts at the edges of
            // letters.
            if (c.blue() - c.red() > 40 && c.blue() - c.green() > 40)
                return true;
        }
    return false;
}

// The first file is printed before the band gets its colour, so it shows that blue does not come
// from elsewhere on the page. Grouping is needed here, because the coloured text belongs to the
// zone band.
TEST_F(PagedReportTest, BandTextsPrintInTheirOwnColour)
{
    SalesListing sales(threeZones());
    TLineReport report;
    sales.bind(report, true);
    TReportEngineDocumentSettings settings = ReportsServices::Get(&TReportsServices::reportEngineDocuments);
    settings.openPdf = false;
    const TReportEngineDocumentSettings previous
        = ReportsServices::Replace(&TReportsServices::reportEngineDocuments, settings, "test");
    const QString plain = sales.run(report, TLineReportOutput::roPDF, QStringLiteral("bandasnegras.pdf"));
    report.FindBand(QStringLiteral("Zona"))->FontColor = QColor(0, 0, 0x80);
    const QString navy = sales.run(report, TLineReportOutput::roPDF, QStringLiteral("bandasazules.pdf"));
    ReportsServices::Replace(&TReportsServices::reportEngineDocuments, previous, "test");

    const QImage coloured = firstPage(navy);
    ASSERT_FALSE(coloured.isNull());
    EXPECT_TRUE(hasBlue(coloured));
    EXPECT_FALSE(hasBlue(firstPage(plain)));
}

// Red and green must both be high and blue low; white paper has high red and green too, so the
// limit on blue is what tells them apart.
bool hasYellow(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 200 && c.blue() < 80)
                return true;
        }
    return false;
}

// Cells of the paper's colour are left unpainted; a column of its own
// colour still shows it.
TEST_F(PagedReportTest, ColumnsOfTheirOwnColourPaintTheirBackground)
{
    SalesListing sales(threeZones());
    TLineReport report;
    sales.bind(report, false);
    TReportEngineDocumentSettings settings = ReportsServices::Get(&TReportsServices::reportEngineDocuments);
    settings.openPdf = false;
    const TReportEngineDocumentSettings previous
        = ReportsServices::Replace(&TReportsServices::reportEngineDocuments, settings, "test");
    const QString plain = sales.run(report, TLineReportOutput::roPDF, QStringLiteral("blanco.pdf"));
    report.Columns(1).SetColor(QColor(255, 255, 0));
    const QString yellow = sales.run(report, TLineReportOutput::roPDF, QStringLiteral("amarillo.pdf"));
    ReportsServices::Replace(&TReportsServices::reportEngineDocuments, previous, "test");

    EXPECT_TRUE(hasYellow(firstPage(yellow)));
    EXPECT_FALSE(hasYellow(firstPage(plain)));
    // Leaving the background unpainted must not drop the text of the cell.
    EXPECT_TRUE(pdfText(plain).contains(QStringLiteral("Cliente Centro 4")));
}

// Checks the printer's arithmetic without a report: the default margins, the scale from logical to
// device units, and the position of the line cursor on the first page and after a page break.
TEST(PageMeasuresTest, MarginsAndScaleFollowTheDeviceResolution)
{
    TReportEnginePrinterSettings settings;
    EXPECT_EQ(settings.EffectiveMarginLeft(), 15);
    EXPECT_EQ(settings.EffectiveMarginTop(), 20);
    EXPECT_EQ(settings.EffectiveMarginRight(), 0);
    EXPECT_EQ(settings.EffectiveMarginBottom(), 20);

    QTemporaryDir dir;
    TReportEnginePDFPrinter printer(dir.filePath(QStringLiteral("medidas.pdf")));
    // The device's resolution is known once the document is open, so scales and positions are read
    // after this call.
    printer.BeginDoc();
    // QPdfWriter draws at 1200 dpi: 96 logical pixels are one inch.
    EXPECT_EQ(printer.ScaleX(96), 1200);
    // 15 x 1200 / 96 = 187.5.
    EXPECT_EQ(printer.ScaleY(15), 188); // 187.5 rounds up
    EXPECT_EQ(printer.X, printer.ScaleX(15));
    EXPECT_EQ(printer.Y, printer.ScaleY(20));
    // The first line of a page is the top line; the next one is a line lower.
    printer.NewLine();
    EXPECT_EQ(printer.Y, printer.ScaleY(20));
    printer.NewLine();
    EXPECT_EQ(printer.Y, printer.ScaleY(20) + printer.LineHeight());
    // A line below the bottom margin starts a new page and follows its header.
    int headers = 0;
    printer.OnNewPage = [&] { ++headers; };
    // The loop stops at the first line that falls on page 2, whatever the line height of the
    // default font is.
    while (printer.PageNumber() == 1)
        printer.NewLine();
    EXPECT_EQ(headers, 1);
    // The counting handler draws nothing, so the line that caused the break lands at the top
    // margin of the new page.
    EXPECT_EQ(printer.Y, printer.ScaleY(20));
    printer.EndDoc();
}

} // namespace

// Words of a PDF's first page with their boxes (points), as pdftotext sees them.
struct PdfWord {
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
};

// Limits the tool to page 1 and has it write to standard output. The text is taken as it stands in
// the HTML, with entities left encoded, and a cell text with blanks arrives as several words.
QList<PdfWord> pdfWords(const QString &pdf)
{
    const QString html = runTool(QStringLiteral("pdftotext"),
        {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
            pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    QList<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The text is the fourth capture but the first field, so the order here has to follow the
        // struct.
        words.append({m.captured(4), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble()});
    }
    return words;
}

// Returns the first exact match. A missing word records a failure and gives a word with zero
// positions, so the caller goes on and its distance checks may fail as well.
PdfWord findWord(const QList<PdfWord> &words, const QString &text)
{
    for (const PdfWord &w : words)
        if (w.text == text)
            return w;
    ADD_FAILURE() << "no word " << text.toStdString();
    return {};
}

// Cells of a plain text are drawn from the line their measure laid out: they
// must sit where the full layout of a rectangle puts a text (a tab sends a
// text through it), and a text too long for a left-aligned cell is still cut
// with an ellipsis, the same text and width measured once for the whole run.
TEST(PageTextTest, CellsDrawnFromTheirMeasureSitWhereTheLayoutPutsThem)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("celdas.pdf"));
    TReportEnginePDFPrinter printer(file);
    printer.BeginDoc();
    printer.SetFont(QFont(QStringLiteral("Arial"), 8));
    // 200 logical pixels are 2500 device units at 1200 dpi, which is 150 points in the file.
    const int width = printer.ScaleX(200);
    const int indent = printer.ScaleX(3);
    const int left = printer.ScaleX(15);
    // The first line sets a plain text beside one with a tab, the second holds the right-aligned
    // and centred texts, and the third has just the narrow cell. That cell is drawn on all three
    // lines, so the later ones can use the first one's measure.
    for (int line = 0; line < 3; ++line) {
        printer.NewLine();
        const QRect cell(left, printer.Y, width, printer.CurrentLineHeight());
        const QRect next(left + width, printer.Y, width, printer.CurrentLineHeight());
        const QRect narrow(left + 2 * width, printer.Y, printer.ScaleX(40), printer.CurrentLineHeight());
        const int top = printer.ScaleX(1);
        if (line == 0) {
            printer.DrawText(cell, indent, false, TAlignment::taLeftJustify, QStringLiteral("Izquierda"), top);
            printer.DrawText(next, indent, false, TAlignment::taLeftJustify, QStringLiteral("Con\tlayout"), top);
        } else if (line == 1) {
            printer.DrawText(cell, indent, false, TAlignment::taRightJustify, QStringLiteral("1.234,50"), top);
            printer.DrawText(next, indent, false, TAlignment::taCenter, QStringLiteral("Centro"), top);
        }
        printer.DrawText(narrow, indent, false, TAlignment::taLeftJustify,
            QStringLiteral("Descripción demasiado larga para la columna"), top);
    }
    printer.EndDoc();

    const QList<PdfWord> words = pdfWords(file);
    // One device unit is 0.06 points, the unit of the word boxes.
    const double pt = 72.0 / 1200.0;
    const PdfWord leftWord = findWord(words, QStringLiteral("Izquierda"));
    const PdfWord laidOut = findWord(words, QStringLiteral("Con"));
    // The same baseline as the laid-out text, the same distance from the cell's left.
    EXPECT_NEAR(leftWord.yMin, laidOut.yMin, 0.05);
    EXPECT_NEAR(laidOut.xMin - leftWord.xMin, width * pt, 0.2);
    // The cell's edge is worked back from a word found in the file, so the checks below compare
    // texts with each other and not with an assumed margin.
    const double cellLeft = leftWord.xMin - indent * pt;
    EXPECT_NEAR(findWord(words, QStringLiteral("1.234,50")).xMax, cellLeft + (width - indent) * pt, 0.5);
    const PdfWord centre = findWord(words, QStringLiteral("Centro"));
    // The centred text is in the second cell, so its middle lies one and a half widths from the
    // first cell's left: 225 points.
    EXPECT_NEAR((centre.xMin + centre.xMax) / 2, cellLeft + width * pt + width * pt / 2, 0.5);
    int cut = 0;
    for (const PdfWord &w : words) {
        // U+2026 is the ellipsis. A cut text must also end within its 40-pixel cell, which starts
        // two widths to the right.
        if (w.text.endsWith(QChar(0x2026))) {
            ++cut;
            EXPECT_LE(w.xMax, cellLeft + (2 * width + printer.ScaleX(40)) * pt + 0.5);
        }
        EXPECT_FALSE(w.text.contains(QStringLiteral("larga"))) << w.text.toStdString();
    }
    EXPECT_EQ(cut, 3);
}

// A text is cut for the width of the cell it is in: the same text in a
// narrow, a wide and again a narrow cell is cut, whole and cut.
TEST(PageTextTest, ATextIsCutForEachWidthItMeets)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("anchos.pdf"));
    TReportEnginePDFPrinter printer(file);
    printer.BeginDoc();
    printer.SetFont(QFont(QStringLiteral("Arial"), 8));
    const QString text = QStringLiteral("Descripción larga del artículo");
    // The wide cell comes between the narrow ones, so a cut kept for 40 must not be used at 400,
    // nor the whole text at 40 afterwards.
    for (const int width : {40, 400, 40}) {
        printer.NewLine();
        const QRect cell(printer.ScaleX(15), printer.Y, printer.ScaleX(width), printer.CurrentLineHeight());
        printer.DrawText(cell, printer.ScaleX(3), false, TAlignment::taLeftJustify, text, printer.ScaleX(1));
    }
    printer.EndDoc();

    const QString shown = pdfText(file);
    EXPECT_EQ(shown.count(QStringLiteral("Descripción larga del artículo")), 1) << shown.toStdString();
    EXPECT_EQ(shown.count(QChar(0x2026)), 2) << shown.toStdString();
}

// A column whose texts never repeat stops keeping them: the texts measured
// after that are still drawn whole, each against its own cell's right edge.
TEST(PageTextTest, TextsNoLongerKeptStillEndAtTheirCellsEdge)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("importes.pdf"));
    TReportEnginePDFPrinter printer(file);
    printer.BeginDoc();
    printer.SetFont(QFont(QStringLiteral("Arial"), 8));
    const int width = printer.ScaleX(100);
    const int left = printer.ScaleX(15);
    constexpr int Lines = 60;
    constexpr int Cells = 6;
    for (int line = 0; line < Lines; ++line) {
        printer.NewLine();
        for (int c = 0; c < Cells; ++c) {
            const QRect cell(left + c * width, printer.Y, width, printer.CurrentLineHeight());
            printer.DrawText(cell, printer.ScaleX(3), false, TAlignment::taRightJustify,
                QStringLiteral("%1,%2").arg(line * Cells + c + 1).arg(c * 11, 2, 10, QLatin1Char('0')), 0);
        }
    }
    // The word boxes are read from the first page alone, so amounts on a second page would be
    // missed.
    ASSERT_EQ(printer.PageNumber(), 1);
    printer.EndDoc();

    // Every amount ends where the first (measured while texts were kept)
    // ends in its own cell.
    const double pt = 72.0 / 1200.0;
    const QList<PdfWord> words = pdfWords(file);
    const double edge = findWord(words, QStringLiteral("1,00")).xMax;
    int amounts = 0;
    for (const PdfWord &w : words) {
        const int comma = int(w.text.indexOf(u','));
        if (comma < 0)
            continue;
        ++amounts;
        // Reads the column back from the decimals: "16,33" gives 33 / 11 = 3. Taking off 3 widths
        // of 75 points must bring its right end to the edge of "1,00".
        const int c = w.text.mid(comma + 1).toInt() / 11;
        EXPECT_NEAR(w.xMax - c * width * pt, edge, 0.5) << w.text.toStdString();
    }
    // Guards against lost or split texts, which the loop above would pass over in silence.
    EXPECT_EQ(amounts, Lines * Cells);
}
