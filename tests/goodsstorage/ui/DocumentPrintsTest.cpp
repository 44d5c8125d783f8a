// The prints of entries and exits: the document print with its copies, its
// lines' storage products and the printed state it sets; the entry labels
// with their count per line and bar-code text; the entries and exits lists
// kept to their kind; the print windows offscreen.
#include <QTemporaryDir>

#include "framework/data/fwContext.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwPageReports.h"
#include "framework/forms/ui/fwModules.h"
#include "goodsstorage/MFSDocumentPrints.h"
#include "goodsstorage/ui/GoodsStorageArea.h"
#include "goodsstorage/ui/kvMF030I.h"
#include "reports/PreparedPages.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/DocumentFormats.h"
#include "tests/support/GoodsStorageBuilders.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PdfTools.h"

namespace talvo::goodsstorage {
namespace {

// Checks what goods-storage documents print, from the text of a label's bar code to the pages of a
// PDF. The fixture writes entries and exits to a shared database, and its helpers run a page
// report into a PDF or a line report into rows that can be compared. Page reports take their
// filters, options and format first, then Execute, and only then can the PDF be read back. The
// document print also changes the stored state of what it printed, so that state is read before
// and after.
TEST(MFSLabelBarCode, CustomerProductAndLot)
{
    struct Case {
        int customer;
        const char *product;
        const char *lot;
        const char *code;
    };
    // The customer is padded with zeros to five digits but not cut, so 123456 keeps its six.
    // Product and lot take five characters each, cut or filled with blanks: PRODUCTO1 becomes
    // PRODU, L123456 becomes L1234, and AB gets three blanks. Empty values still leave their ten
    // blanks.
    const Case cases[] = {
        {7, "AB", "L123456", "00007AB   L1234"},
        {123456, "PRODUCTO1", "L1", "123456PRODUL1   "},
        {0, "", "", "00000          "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MFSLabelBarCode(c.customer, QString::fromLatin1(c.product), QString::fromLatin1(c.lot)),
            QString::fromLatin1(c.code));
}

// The fixture for prints that need a database and the registered area. Its helpers share the
// temporary folder: toPdf sends a report there and pages reads the result.
class DocumentPrintsTest : public test::AreaWindowTest<DocumentPrintsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<DocumentPrintsTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("goods_storage_prints_ui")); }
    void SetUp() override
    {
        Base::SetUp();
        // The database is opened once for the suite, so rows of an earlier test would otherwise
        // show up in the lists and labels.
        test::clearGoodsStorage(*s_db);
        s_db->clearTables({QStringLiteral("_ModulesUser")});
        // The default product is AB, named Aceituna, as the printed lines below expect.
        test::writeStorageProduct(*s_db, {});
        test::writeStorageProduct(*s_db, {.code = QStringLiteral("CD"), .name = QStringLiteral("Berenjena")});
    }
    // Entry E1 of customer 7 with its lines: product, lot, units and
    // description each.
    struct Line {
        const char *product;
        const char *lot;
        const char *units;
        const char *description;
    };
    // Writes the document, then each line, then the line's description, which is set on a line
    // already stored. Lines are numbered from 1 in the order given; kind 0 makes an entry and 1 an
    // exit.
    static void entry(const QString &number, const QList<Line> &lines, int kind = 0)
    {
        const test::FxStorageDocument d {.kind = kind, .number = number};
        test::writeStorageDocument(*s_db, d);
        int n = 0;
        for (const Line &l : lines) {
            ++n;
            test::writeStorageLine(*s_db, d,
                {.line = n,
                    .product = QString::fromLatin1(l.product),
                    .lot = QString::fromLatin1(l.lot),
                    .units = QString::fromLatin1(l.units)});
            test::setStorageLineDescription(*s_db, d, n, QString::fromUtf8(l.description));
        }
    }
    // Prepares a report to write its PDF unattended: no question about the file name, no viewer
    // opened afterwards. The caller still has to call Execute.
    void toPdf(reports::TfwQueryPageReport &r, const test::FxDocumentFormat &format)
    {
        r.SetFormatText(test::documentFormatText(format));
        r.SetOutput(proPDF);
        r.ConfirmPDFFileName = false;
        r.OpenPDFAfterRun = false;
        r.PDFEmailMode = 0;
        r.PDFFolder = m_pdfDir.path();
        // The name goes without its extension; pages() looks for impreso.pdf, so the two have to
        // change together.
        r.PDFFileName = QStringLiteral("impreso");
    }
    // Gives the text rows of each page, and needs an Execute after toPdf to have written the file.
    QList<QStringList> pages() const
    {
        return test::textPages(testsupport::pdfText(m_pdfDir.filePath(QStringLiteral("impreso.pdf"))));
    }
    static QStringList run(reports::TfwQueryLineReport &report)
    {
        report.Run();
        // A run that made no report yields a marker row, not an empty list. Otherwise the case
        // that expects no rows would pass without any report.
        if (!report.LineReport())
            return {QStringLiteral("<no report>")};
        return test::screenRows(*report.LineReport());
    }

    // A new folder for each test, removed with the fixture, so a PDF of another test cannot be
    // read by mistake.
    QTemporaryDir m_pdfDir;
    test::ScreenViewer m_viewer;
};

TEST_F(DocumentPrintsTest, DocumentPrintCopiesLinesAndPrintedState)
{
    entry(QStringLiteral("S1"), {{"AB", "L1", "1", "a"}, {"CD", "L2", "1", "b"}}, 1);
    auto r = reports::TfwQueryPageReport::Create<kvMF030I::TqrReport>(nullptr, m_conn.get(), SessionContext());

    struct Copies {
        int asked;
        int printed;
    };
    // From 1 to 100 the number asked for is kept; outside that range it falls back to one copy, so
    // 101 gives 1 and not 100. The order counts: the last pair leaves 2 copies set for the print
    // further down.
    for (const Copies c : {Copies {0, 1}, Copies {-3, 1}, Copies {101, 1}, Copies {100, 100}, Copies {2, 2}}) {
        r->Options().FindField(QStringLiteral("Copias"))->SetValue(c.asked);
        // The option's new value reaches GetCopies through this call.
        r->ReadOptions();
        EXPECT_EQ(r->GetCopies(), c.printed) << c.asked;
    }

    // The opener's filters name the kind as shown; each line prints beside
    // its storage product; an exit in "Edición" becomes "Impresa".
    r->Filters().Add(QStringLiteral("MFSEntradasSalidasCab"), QStringLiteral("Tipo"))->Expression
        = QStringLiteral("Salida");
    r->Filters().Add(QStringLiteral("MFSEntradasSalidasCab"), QStringLiteral("Numero"))->Expression
        = QStringLiteral("S1");
    // The group joins the document's number and the current copy, so each copy starts a group, and
    // a page, of its own.
    toPdf(*r,
        {.groupExpression = QStringLiteral("MFSEntradasSalidasCab.Numero + STR(VarsDataSet.CurrentCopy)"),
            .header = {{.label = QStringLiteral("Salida"),
                .dataSet = QStringLiteral("MFSEntradasSalidasCab"),
                .field = QStringLiteral("Numero")}},
            .linesDataSet = QStringLiteral("MFSEntradasSalidasLin"),
            .lines = {{.dataSet = QStringLiteral("MFSEntradasSalidasLin"), .field = QStringLiteral("Producto")},
                {.dataSet = QStringLiteral("MFSProductos"), .field = QStringLiteral("Nombre")}}});
    // The starting state is checked so that the 1 found after printing is known to come from the
    // print.
    ASSERT_EQ(test::storageDocumentState(*s_db, 1, QStringLiteral("S1")), 0);
    r->Execute();
    const QList<QStringList> printed = pages();
    // One document in the two copies left by the loop above.
    ASSERT_EQ(printed.size(), 2);
    // The first row of the page is the header with the document's number, so the lines start at
    // the second.
    EXPECT_EQ(printed.first().mid(1), (QStringList {QStringLiteral("AB Aceituna"), QStringLiteral("CD Berenjena")}));
    EXPECT_EQ(test::storageDocumentState(*s_db, 1, QStringLiteral("S1")), 1);

    // A preview is an output too.
    entry(QStringLiteral("E1"), {{"AB", "L1", "1", "a"}});
    int shown = 0;
    reports::TfwPageReportServices services;
    // Counts the pages handed to the preview and returns no window, so nothing is left open.
    services.Preview = [&shown](reports::TfwPreparedPages &pages, const QString &) -> QObject * {
        shown += pages.PageCount();
        return nullptr;
    };
    // The services are shared by all reports, so the former ones are kept and put back right after
    // the run, ahead of the checks.
    const reports::TfwPageReportServices previous
        = reports::ReportsServices::Replace(&reports::TReportsServices::pageReport, services, "test");
    auto preview = reports::TfwQueryPageReport::Create<kvMF030I::TqrReport>(nullptr, m_conn.get(), SessionContext());
    preview->SetFormatText(r->FormatText());
    // The kind alone is enough to pick the document: E1 is the one entry stored, and S1 is an
    // exit.
    preview->Filters().Add(QStringLiteral("MFSEntradasSalidasCab"), QStringLiteral("Tipo"))->Expression
        = QStringLiteral("Entrada");
    preview->SetOutput(proScreen);
    preview->Execute();
    reports::ReportsServices::Replace(&reports::TReportsServices::pageReport, previous, "test");
    // The copies set on the first report do not carry over: this one shows E1 on a single page.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(test::storageDocumentState(*s_db, 0, QStringLiteral("E1")), 1);
}

TEST_F(DocumentPrintsTest, EntryLabelsOnePerUnitWithTheirBarCode)
{
    // Five lines, each for one rule of the label count: two halves, a plain fraction, zero units
    // and an empty description.
    entry(QStringLiteral("E1"),
        {{"AB", "L123456", "2.5", "Aceituna"}, {"AB", "L2", "3.5", "Aceituna"}, {"AB", "L3", "2.6", "Aceituna"},
            {"AB", "L4", "0", "Aceituna"}, {"AB", "L5", "5", ""}});
    // A second entry, which the filter on E1 has to keep out of the records.
    entry(QStringLiteral("E2"), {{"CD", "L9", "1", "Berenjena"}});
    auto r = reports::TfwQueryPageReport::Create<kvMF030E::TqrEntradasSalidasEtiquetas>(
        nullptr, m_conn.get(), SessionContext());
    r->Filters().Add(QStringLiteral("MFSEntradasSalidasLin"), QStringLiteral("Numero"))->Expression
        = QStringLiteral("E1");
    // Fills the records to print from the filtered lines; they can then be read and unticked
    // before the run.
    r->CollectRecords();
    TfwRecordToPrintCollection &records = r->RecordsToPrint();
    QStringList labels;
    for (int i = 0; i < records.Count(); ++i) {
        const TfwRecordToPrint *record = records.GetItem(i);
        // A line left unticked is shown as a dash, whatever its copies.
        labels << (record->Selected()
                ? record->Description.toString() + QStringLiteral(" x") + QString::number(record->Copies())
                : QStringLiteral("-"));
    }
    // Units are rounded to whole labels with halves going to the even number: 2.5 gives 2, 3.5
    // gives 4, and 2.6 gives 3. Zero units stay ticked with no copies, while the line without
    // description starts unticked despite its 5 units.
    EXPECT_EQ(labels,
        (QStringList {QStringLiteral("Aceituna x2"), QStringLiteral("Aceituna x4"), QStringLiteral("Aceituna x3"),
            QStringLiteral("Aceituna x0"), QStringLiteral("-")}));

    // The first line alone: two labels with its bar code.
    for (int i = 1; i < records.Count(); ++i)
        records.GetItem(i)->SetSelected(false);
    // Grouping by line and copy puts each label on its own page, so pages can be counted as
    // labels.
    toPdf(*r,
        {.groupExpression = QStringLiteral("STR(MFSEntradasSalidasLin.Linea) + STR(VarsDataSet.CurrentCopy)"),
            .header = {{.label = QStringLiteral("Barras"),
                .dataSet = QStringLiteral("VarsDataSet"),
                .field = QStringLiteral("CodigoBarras")}}});
    r->Execute();
    const QList<QStringList> printed = pages();
    // The 2.5 units of the first line make two labels; a line still ticked would add its own
    // pages.
    ASSERT_EQ(printed.size(), 2);
    // The PDF's text shows a run of blanks as one.
    EXPECT_EQ(printed.first(), QStringList {QStringLiteral("Barras: 00007AB L1234")});
}

TEST_F(DocumentPrintsTest, ListsKeepToTheirKind)
{
    entry(QStringLiteral("E1"), {{"AB", "L1", "1", "a"}, {"CD", "L2", "1", "b"}});
    entry(QStringLiteral("E2"), {{"AB", "L3", "1", "c"}});
    // An exit with the number of an entry: a list that did not separate the kinds would show E2
    // with the wrong line.
    entry(QStringLiteral("E2"), {{"AB", "L1", "1", "d"}}, 1);
    struct Case {
        const char *name;
        int kind;
        const char *typeFilter; // the user's own filter on Tipo; empty: none
        QStringList rows;
    };
    // In the last case the user's filter asks for kind 1 in the entries list. It narrows the
    // list's own kind and does not replace it, so nothing is left.
    const Case cases[] = {
        {"entries", 0, "", {QStringLiteral("E1|AB"), QStringLiteral("E1|CD"), QStringLiteral("E2|AB")}},
        {"exits", 1, "", {QStringLiteral("E2|AB")}},
        {"entries asked for exits", 0, "1", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Held by the common base, because the two lists are classes of the same name in different
        // namespaces.
        std::unique_ptr<TqrMFSEntradasSalidasList> report;
        if (c.kind == 0)
            report = std::make_unique<kvMF032::TqrMFSEntradasSalidas>(m_conn.get(), SessionContext());
        else
            report = std::make_unique<kvMF042::TqrMFSEntradasSalidas>(m_conn.get(), SessionContext());
        // With just these two columns each row reads as number and product, such as E1|AB.
        test::setViewColumns(*report,
            {QStringLiteral("MFSEntradasSalidasCab.Numero"), QStringLiteral("MFSEntradasSalidasLin.Producto")});
        if (*c.typeFilter)
            report->Filters()->Add(QStringLiteral("MFSEntradasSalidasCab"), QStringLiteral("Tipo"))->Expression
                = QString::fromLatin1(c.typeFilter);
        QStringList rows = run(*report);
        // Sorted, so the check does not depend on the order in which the lists give their rows.
        rows.sort();
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(DocumentPrintsTest, PrintWindowsOpenOffscreen)
{
    const struct {
        const char *className;
        const char *caption;
    } windows[] = {
        {"TkvMF030I", "Imprimir Entrada MFS"},
        {"TkvMF040I", "Imprimir Salida MFS"},
        {"TkvMF030E", "Etiquetas de Entradas MFS"},
        {"TkvMF032", "Listado Entradas MFS"},
        {"TkvMF042", "Listado Salidas MFS"},
    };
    for (const auto &w : windows) {
        auto *window = open<TfwModuleForm>(QString::fromLatin1(w.className));
        ASSERT_NE(window, nullptr) << w.className;
        // Compared by its start, so a title may carry more text after the caption.
        EXPECT_TRUE(window->windowTitle().startsWith(QString::fromUtf8(w.caption))) << w.className;
        // Each window is closed and its events are settled before the next one opens.
        window->CloseModule();
        test::settle();
    }
}

} // namespace
} // namespace talvo::goodsstorage
