// The labels and the packing list of delivery notes, run through fixture
// layouts: the label counts the line-label window offers, the package
// labels' numbering and SSCC (read back from the printed bar code), the
// copies, the single-line print's inspection and the packing list's order,
// its empty note and its printed flag, and the commands that open them.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/store/fwQueryViews.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/data/fwExceptions.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "platform/pagereport/PageReport.h"
#include "reports/PreparedPages.h"
#include "sales/DeliveryNoteLabelReports.h"
#include "sales/PackingListReport.h"
#include "sales/ui/SalesWindows.h"
#include "sales/ui/kvVE202.h"
#include "sales/ui/kvVE202E.h"
#include "sales/ui/kvVE302.h"
#include "sales/ui/kvVE302ET.h"
#include "sales/ui/kvVE303.h"
#include "stock/ui/StockWindows.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/DocumentFormats.h"
#include "tests/support/DocumentPrintBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PdfTools.h"
#include "tests/support/ProductBuilders.h"
#include "tests/support/SalesBuilders.h"

namespace talvo::sales {
namespace {

void registerLabelWindows()
{
    RegisterStockWindows();
    RegisterSalesWindows();
}

// Builds the column maps for both the keys and the values of the row helpers. If a name is given
// twice, the later value replaces the earlier one.
QVariantMap keyOf(std::initializer_list<std::pair<const char *, QVariant>> pairs)
{
    QVariantMap map;
    for (const auto &p : pairs)
        map.insert(QString::fromLatin1(p.first), p.second);
    return map;
}

// "Label: value" for each "DataSet.Field".
QList<test::FxFormatField> fields(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    QList<test::FxFormatField> out;
    for (const auto &p : pairs) {
        const QString path = QString::fromLatin1(p.second);
        // The path is split at its first dot: "dcClientes.Nombre" gives the data set dcClientes
        // and the field Nombre. A path without a dot would put the whole text into both. An empty
        // label is allowed, and the value is then printed alone.
        const qsizetype dot = path.indexOf(u'.');
        out << test::FxFormatField {QString::fromLatin1(p.first), path.left(dot), path.mid(dot + 1)};
    }
    return out;
}

// Units are given as text, so that 2.5 and 3.5, whose rounding the tests check, reach the database
// exactly as written.
test::FxSalesLine lineOf(int linea, const char *unidades)
{
    test::FxSalesLine line;
    line.linea = linea;
    line.unidades = QString::fromLatin1(unidades);
    return line;
}

// Customer and product last for the suite, while documents and packages are written by each test.
// Reports are checked in two ways: by the pages handed to the preview, counted in shownPages, or
// by the text of a PDF written to m_pdfDir.
class DeliveryNoteLabelsTest : public test::AreaWindowTest<DeliveryNoteLabelsTest, registerLabelWindows> {
protected:
    using Base = test::AreaWindowTest<DeliveryNoteLabelsTest, registerLabelWindows>;
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("sales_note_labels"));
        test::FxMasterCustomer customer;
        customer.name = QStringLiteral("Ferreteria Lopez");
        test::writeCustomer(*s_db, customer);
        test::writeProduct(*s_db, test::FxProduct {});
    }
    void SetUp() override
    {
        Base::SetUp();
        // Emptying these tables lets each test write AL1 or P1 again without a clash. Contents go
        // before packages and lines before headers, so no row is left for a moment without its
        // parent.
        s_db->clearTables(
            {QStringLiteral("AlbaranesVentasEmbalajesContenido"), QStringLiteral("AlbaranesVentasEmbalajes"),
                QStringLiteral("AlbaranesVentasLin"), QStringLiteral("AlbaranesVentasCab"),
                QStringLiteral("DocumentosVentasLin"), QStringLiteral("DocumentosVentasCab"),
                QStringLiteral("AlmacenesInspecciones"), QStringLiteral("AlmacenesInspeccionesAnalisis"),
                QStringLiteral("_Modules"), QStringLiteral("_ModulesUser")});
        reports::TfwPageReportServices services;
        // The preview is replaced by a counter, so that a printed window shows nothing on screen.
        // There is no preview window to hand back, hence the null.
        services.Preview = [this](reports::TfwPreparedPages &pages, const QString &) -> QObject * {
            shownPages += pages.PageCount();
            return nullptr;
        };
        // Replace gives back the former services. They must be kept, because the new ones capture
        // this fixture and may not stay in place after it.
        m_previousServices
            = reports::ReportsServices::Replace(&reports::TReportsServices::pageReport, services, "test");
    }
    void TearDown() override
    {
        // The former preview returns before the base class tears down, so nothing can call into a
        // fixture that is going away.
        reports::ReportsServices::Replace(&reports::TReportsServices::pageReport, m_previousServices, "test");
        Base::TearDown();
    }

    // Note AL1 of the customer: 2.5, 3.5 and -1 units, then a text line.
    void writeNote(const QString &numero = QStringLiteral("AL1"))
    {
        test::FxSalesHeader h;
        h.numero = numero;
        test::writeSalesDocument(*s_db, h, {lineOf(1, "2.5"), lineOf(2, "3.5"), lineOf(3, "-1"), lineOf(4, "1")});
        const char *descriptions[] = {"Tornillo", "Tuerca", "Devuelto", ""};
        for (int linea = 1; linea <= 4; ++linea)
            test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, numero, linea,
                keyOf({{"Descripcion", QString::fromUtf8(descriptions[linea - 1])}}));
    }
    void writePackage(const QString &numero, int pos, const QString &ean, const QList<std::pair<int, double>> &contents)
    {
        test::insertRow(*s_db, QStringLiteral("AlbaranesVentasEmbalajes"),
            keyOf({{"Empresa", 1}, {"Numero", numero}, {"Pos", pos}}), keyOf({{"EAN", ean}, {"TipoEmbalaje", 1}}));
        for (const auto &[linea, packs] : contents)
            test::insertRow(*s_db, QStringLiteral("AlbaranesVentasEmbalajesContenido"),
                keyOf({{"Empresa", 1}, {"Numero", numero}, {"Pos", pos}, {"Linea", linea}}),
                keyOf({{"Cantidad", packs}}));
    }
    QString noteColumn(const QString &numero, const QString &column)
    {
        return test::rowColumn(
            *s_db, QStringLiteral("AlbaranesVentasCab"), keyOf({{"Empresa", 1}, {"Numero", numero}}), column);
    }

    void toPdf(reports::TfwQueryPageReport &report, const QString &name)
    {
        // The options are read first, so the output settings that follow have the last word before
        // Execute. Confirmation and opening of the file are switched off, since no user is there
        // to answer.
        report.ReadOptions();
        report.SetOutput(proPDF);
        report.ConfirmPDFFileName = false;
        report.OpenPDFAfterRun = false;
        report.PDFEmailMode = 0;
        report.PDFFolder = m_pdfDir.path();
        report.PDFFileName = name;
        report.Execute();
    }
    QString pdfPath(const QString &name) const { return m_pdfDir.filePath(name + QStringLiteral(".pdf")); }
    QList<QStringList> pdfPages(const QString &name) const
    {
        // One list per page, holding the page's printed texts in order. Tests compare by position,
        // so the order of the fields in a layout matters.
        return test::textPages(testsupport::pdfText(pdfPath(name)));
    }

    // Adds up over all previews of one test; it is a page total, not the size of the last print.
    int shownPages = 0;
    // The directory and the PDFs in it are removed when the fixture is destroyed.
    QTemporaryDir m_pdfDir;
    reports::TfwPageReportServices m_previousServices;
};

// The sheet line of the label window's n-th label entry.
TfwDataSheetNode *labelLine(TfwModulePageLabels *w, int n)
{
    // The label entries are the children of the sheet's master node, counted from 0. The result is
    // null when the node is missing or n lies past the last entry.
    TfwDataSheetNode *master = w->Sheet()->FindNode(QStringLiteral("__MasterNode"));
    return master && n < master->ChildCount() ? master->Child(n) : nullptr;
}

TEST_F(DeliveryNoteLabelsTest, LineLabelWindowOffersTheUnitsOfLinesWithDescription)
{
    writeNote();
    // AL2 has the same lines as AL1. Without the preset filter the window would offer six entries
    // instead of three.
    writeNote(QStringLiteral("AL2"));
    auto *w = static_cast<TkvVE302ET *>(CreateModule(QStringLiteral("TkvVE302ET")));
    // The name points to a file the test never writes, so no stored view can change what the
    // window offers.
    w->Views()->DefaultsFile = m_dir.filePath(QStringLiteral("none.xml"));
    // Filter and layout are set before ShowModule, because the window collects its lines when it
    // is shown.
    PresetFiltersOf(w)->Add(QStringLiteral("AlbaranesVentasLin"), QStringLiteral("Numero"), QStringLiteral("AL1"));
    w->Report()->SetFormatText(test::documentFormatText(
        {.groupExpression = QStringLiteral("STR(dcAlbaranesVentasLin.Linea) + STR(VarsDataSet.CurrentCopy)"),
            .header = fields({{"Nota", "dcAlbaranesVentasCab.Numero"}, {"Linea", "dcAlbaranesVentasLin.Descripcion"},
                {"Cliente", "dcClientes.Nombre"}})}));
    w->ShowModule();
    test::settle();
    EXPECT_EQ(w->windowTitle().contains(QStringLiteral("Etiquetas Líneas")), true) << w->windowTitle().toStdString();
    EXPECT_FALSE(w->AskPrinter);
    TfwDataSheetNode *master = w->Sheet()->FindNode(QStringLiteral("__MasterNode"));
    ASSERT_TRUE(master);
    struct Entry {
        QString caption;
        int labels;
    };
    QList<Entry> entries;
    for (int i = 0; i < master->ChildCount(); ++i)
        entries << Entry {master->Child(i)->GetCaption(), master->Child(i)->AsInteger()};
    ASSERT_EQ(entries.size(), 3) << "the text line gets no entry, the other note none";
    // The units are rounded to whole labels with halves going to the even number: 2.5 gives 2 and
    // 3.5 gives 4. A return of -1 gives 0 but keeps its entry, so a count can still be typed in.
    const Entry expected[]
        = {{QStringLiteral("Tornillo"), 2}, {QStringLiteral("Tuerca"), 4}, {QStringLiteral("Devuelto"), 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[i].caption, expected[i].caption);
        EXPECT_EQ(entries[i].labels, expected[i].labels) << expected[i].caption.toStdString();
    }

    // The typed counts print: 2 + 1 labels, each with its note and customer.
    labelLine(w, 1)->SetValue(1);
    w->StartButton()->click();
    test::settle();
    // Tornillo keeps its 2 labels, Tuerca has the typed 1 and Devuelto has 0, so three pages reach
    // the preview.
    EXPECT_EQ(shownPages, 3);
    w->Free();
}

TEST_F(DeliveryNoteLabelsTest, LineLabelsPrintTheirHeaderAndStopOnAMissingOne)
{
    writeNote();
    QTemporaryDir dir;
    kvVE302ET::TqrLiniaEtiquetas report(SessionContext());
    // The report is made directly, without a window, so the test has to make this call itself
    // before it sets a layout or filters.
    report.AfterConstruction();
    report.SetFormatText(test::documentFormatText(
        {.groupExpression = QStringLiteral("STR(dcAlbaranesVentasLin.Linea) + STR(VarsDataSet.CurrentCopy)"),
            .header = fields({{"Nota", "dcAlbaranesVentasCab.Numero"}, {"Linea", "dcAlbaranesVentasLin.Descripcion"},
                {"Cliente", "dcClientes.Nombre"}})}));
    report.Filters().Add(QStringLiteral("AlbaranesVentasLin"), QStringLiteral("Numero"))->Expression
        = QStringLiteral("AL1");
    // The collection is made after the filter is in place, and SetPrintCollected then has the run
    // print those records with their label counts.
    report.CollectRecords();
    report.SetPrintCollected(true);
    toPdf(report, QStringLiteral("Lineas"));
    const QList<QStringList> pages = pdfPages(QStringLiteral("Lineas"));
    ASSERT_EQ(pages.size(), 6) << "2 + 4 labels";
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Nota: AL1"))) << pages[0].join(u'|').toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Linea: Tornillo")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Cliente: Ferreteria Lopez")));
    // The lines print in order, first 2 labels of Tornillo and then 4 of Tuerca, so the last page,
    // index 5, belongs to Tuerca. The returned line with 0 labels prints none.
    EXPECT_TRUE(pages[5].contains(QStringLiteral("Linea: Tuerca")));

    // Lines whose header went: the run stops with the component's error.
    s_db->clearTables({QStringLiteral("AlbaranesVentasCab")});
    EXPECT_THROW(toPdf(report, QStringLiteral("SinCabecera")), EfwDCRecordNotFound);
}

TEST_F(DeliveryNoteLabelsTest, OrderLineLabelsCountTheOrdersLines)
{
    test::FxSalesHeader h;
    h.kind = test::FxSalesKind::Order;
    h.numero = QStringLiteral("P1");
    test::writeSalesDocument(*s_db, h, {lineOf(1, "2.5"), lineOf(2, "1")});
    test::setSalesDocumentColumns(
        *s_db, test::FxSalesKind::Order, QStringLiteral("P1"), 1, keyOf({{"Descripcion", QStringLiteral("Caja")}}));
    test::setSalesDocumentColumns(
        *s_db, test::FxSalesKind::Order, QStringLiteral("P1"), 2, keyOf({{"Descripcion", QString()}}));
    kvVE202E::TqrLiniaEtiquetas report(SessionContext());
    report.AfterConstruction();
    // The line table also keys its rows by document type, so the number alone would not single out
    // the order. Type 2 is the one the order card is opened with further down.
    report.Filters().Add(QStringLiteral("DocumentosVentasLin"), QStringLiteral("TipoDoc"))->Expression
        = QStringLiteral("2");
    report.Filters().Add(QStringLiteral("DocumentosVentasLin"), QStringLiteral("Numero"))->Expression
        = QStringLiteral("P1");
    report.CollectRecords();
    TfwRecordToPrintCollection &records = report.RecordsToPrint();
    // Here the line without a description stays in the collection but is not selected. The window
    // test above sees the other side of this: such a line gets no entry in the sheet.
    ASSERT_EQ(records.Count(), 2);
    EXPECT_EQ(records.GetItem(0)->Description.toString(), QStringLiteral("Caja"));
    EXPECT_EQ(records.GetItem(0)->Copies(), 2);
    EXPECT_FALSE(records.GetItem(1)->Selected());

    report.SetFormatText(test::documentFormatText(
        {.groupExpression = QStringLiteral("STR(dcDocumentosVentasLin.Linea) + STR(VarsDataSet.CurrentCopy)"),
            .header = fields({{"Pedido", "dcDocumentosVentasCab.Numero"}, {"Cliente", "dcClientes.Nombre"}})}));
    report.SetPrintCollected(true);
    toPdf(report, QStringLiteral("Pedido"));
    const QList<QStringList> pages = pdfPages(QStringLiteral("Pedido"));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Pedido: P1"))) << pages[1].join(u'|').toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Cliente: Ferreteria Lopez")));
}

// A label layout of 100 x 60 mm with the package's Code 128 bar code.
QString packageLabelFormat()
{
    namespace pr = talvo::pagereport;
    // The report classes are registered before the layout is built, so that its text can be turned
    // back into objects when a report loads it.
    pr::RegisterPageReportClasses();
    pr::TfwQuickReport report;
    report.setObjectName(QStringLiteral("Report"));
    report.SetPage(100, 60);
    report.SetMargins(0, 0, 0, 0);
    // The bands take the report as their parent and the fields take the group, so they go away
    // with the local report and nothing is deleted here.
    auto *group = new pr::TfwQRGroup(&report);
    group->setObjectName(QStringLiteral("Bulto"));
    group->SetBandType(pr::TfwQRBand::rbGroupHeader);
    // Position and copy together make the group, and each group starts a page. Three packages give
    // three pages, and three copies of one package give three as well.
    group->SetExpression(QStringLiteral("STR(dcAlbaranesVentasEmbalajes.Pos) + STR(VarsDataSet.CurrentCopy)"));
    group->SetForceNewPage(true);
    // The header's 58 mm and the 1 mm detail band fit together on the 60 mm page, which has no
    // margins. A taller band would push part of a label to a second page and upset the page
    // counts.
    group->SetHeight(58);
    // The package test reads the page texts by position, so this order has to match its expected
    // values: number, total, code text, packs.
    const char *texts[]
        = {"Calculados.NumeroBulto", "Calculados.TotalBultos", "Calculados.SSCCTexto", "Calculados.TotalEnvases"};
    double top = 0;
    int n = 0;
    for (const char *path : texts) {
        auto *text = new pr::TfwQRDBText(group);
        text->setObjectName(QStringLiteral("T%1").arg(++n));
        const QString p = QString::fromLatin1(path);
        text->SetField(p.section(u'.', 0, 0), p.section(u'.', 1, 1));
        text->SetGeometry(2, top, 96, 5);
        // The texts start at 0, 6, 12 and 18 mm. The last ends at 23, clear of the bar code, which
        // takes the space from 28 to 53.
        top += 6;
    }
    auto *code = new pr::TfwQRDBBarcode(group);
    code->setObjectName(QStringLiteral("Codigo"));
    code->SetField(QStringLiteral("Calculados"), QStringLiteral("SSCC"));
    code->SetType(pr::TfwQRDBBarcode::bcCode128B);
    code->SetGeometry(5, 28, 90, 25);
    auto *detail = new pr::TfwQRBand(&report);
    detail->setObjectName(QStringLiteral("Detail"));
    detail->SetHeight(1);
    return pr::WritePageFormat(report);
}

TEST_F(DeliveryNoteLabelsTest, PackageLabelsNumberThePackagesAndCarryTheirSSCC)
{
    writeNote();
    // The last digit is a valid check digit. Weighting the first 17 digits with 3 and 1 in turn,
    // starting with 3, gives 50 for 18412345, nothing for the zeros and 21 for the 7. The sum of
    // 71 needs 9 to reach 80.
    const QString sscc = QStringLiteral("184123450000000079");
    // The three packages cover the cases of the code: a full one with 2 + 3 = 5 packs, an empty
    // one with 1 pack, and one with a letter in it and no contents.
    writePackage(QStringLiteral("AL1"), 1, sscc, {{1, 2}, {2, 3}});
    writePackage(QStringLiteral("AL1"), 2, QString(), {{2, 1}});
    writePackage(QStringLiteral("AL1"), 3, QStringLiteral("18412A450000000079"), {});
    TqrEmbalajesEtiquetas report(nullptr, m_conn.get(), SessionContext());
    report.AfterConstruction();
    report.SetFormatText(packageLabelFormat());
    report.Filters().Add(QStringLiteral("AlbaranesVentasEmbalajes"), QStringLiteral("Numero"))->Expression
        = QStringLiteral("AL1");
    // The flag is read before the run too, so the 1 found afterwards must come from the print. The
    // test asks for "not 1" so that a null column passes as well as a zero.
    EXPECT_NE(noteColumn(QStringLiteral("AL1"), QStringLiteral("ImpresoPackingList")), QStringLiteral("1"));
    toPdf(report, QStringLiteral("Bultos"));

    const QList<QStringList> pages = pdfPages(QStringLiteral("Bultos"));
    ASSERT_EQ(pages.size(), 3);
    // Number, total, text, packs: the first package's code keeps its check
    // digit, an empty code is "000", a letter puts the error in the text.
    const QStringList expected[]
        = {{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("(00)") + sscc, QStringLiteral("5")},
            {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("(00)0"), QStringLiteral("1")},
            {QStringLiteral("3"), QStringLiteral("3")}};
    // The inner loop runs over the expected values, not over those printed, so the shorter third
    // entry is compared only as far as it goes.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < expected[i].size(); ++j)
            EXPECT_EQ(pages[i].value(j), expected[i][j]) << i << " " << pages[i].join(u'|').toStdString();
    EXPECT_NE(pages[2].value(2), QStringLiteral("(00)")) << "the error is written instead of a code";
    EXPECT_EQ(noteColumn(QStringLiteral("AL1"), QStringLiteral("ImpresoPackingList")), QStringLiteral("1"));

    // The bar code of the first label reads back as "00" and the SSCC.
    const QString prefix = m_pdfDir.filePath(QStringLiteral("bulto"));
    // The tool turns only the first page into an image; 300 dots per inch leave the bars fine
    // enough to be read back.
    testsupport::runTool(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-f"), QStringLiteral("1"),
            QStringLiteral("-l"), QStringLiteral("1"), pdfPath(QStringLiteral("Bultos")), prefix});
    // pdftoppm adds the page number to the prefix, so the image is looked up by pattern. The count
    // of one also guards the first() below.
    const QStringList images = QDir(m_pdfDir.path()).entryList({QStringLiteral("bulto*.png")});
    ASSERT_EQ(images.size(), 1);
    // With --raw the reader gives just the data, without the name of the code type in front. The
    // line break at the end is trimmed away.
    const QString read = testsupport::runTool(
        QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), m_pdfDir.filePath(images.first())})
                             .trimmed();
    // The bars hold plain "00" and the code; the brackets of "(00)" belong to the printed text
    // alone.
    EXPECT_EQ(read, QStringLiteral("00") + sscc);
}

TEST_F(DeliveryNoteLabelsTest, CopiesOutsideOneToAHundredPrintOne)
{
    writeNote();
    writePackage(QStringLiteral("AL1"), 1, QStringLiteral("184123450000000079"), {{1, 1}});
    struct Case {
        int copias;
        int pages;
    };
    // 0 and 101 lie just outside the range on either side and fall back to a single label. 3 lies
    // inside and is taken as given.
    for (const Case c : {Case {0, 1}, Case {101, 1}, Case {3, 3}}) {
        SCOPED_TRACE(c.copias);
        // A new report for each case keeps the copies of the previous one from carrying over.
        TqrEmbalajesEtiquetas report(nullptr, m_conn.get(), SessionContext());
        report.AfterConstruction();
        report.SetFormatText(packageLabelFormat());
        report.Filters().Add(QStringLiteral("AlbaranesVentasEmbalajes"), QStringLiteral("Numero"))->Expression
            = QStringLiteral("AL1");
        // The copies must be set before toPdf, which reads the options and runs the report in one
        // go.
        report.Options().FindField(QStringLiteral("Copias"))->SetValue(c.copias);
        toPdf(report, QStringLiteral("Copias"));
        EXPECT_EQ(pdfPages(QStringLiteral("Copias")).size(), c.pages);
    }
}

TEST_F(DeliveryNoteLabelsTest, SingleLinePrintTakesTheLatestInspectionUpToTheNotesDate)
{
    writeNote();
    const QString warehouse = QStringLiteral("Central");
    struct Inspection {
        QDateTime fecha;
        const char *comment;
    };
    // The note is of 15 January 2024.
    for (const Inspection &i : {Inspection {QDateTime(QDate(2023, 12, 1), QTime()), "Diciembre"},
             Inspection {QDateTime(QDate(2024, 1, 10), QTime()), "Enero"},
             Inspection {QDateTime(QDate(2024, 2, 1), QTime()), "Febrero"}}) {
        test::insertRow(*s_db, QStringLiteral("AlmacenesInspecciones"),
            keyOf({{"Empresa", 1}, {"Almacen", warehouse}, {"Fecha", i.fecha}}),
            keyOf({{"Comentario", QString::fromLatin1(i.comment)}}));
        // Each analysis name ends in its inspection's comment, so a printed "AcidezEnero" tells
        // which inspection it came from. Humedad is written before Acidez, while the page must
        // list them the other way round, by name.
        for (const char *analysis : {"Humedad", "Acidez"})
            test::insertRow(*s_db, QStringLiteral("AlmacenesInspeccionesAnalisis"),
                keyOf({{"Empresa", 1}, {"Almacen", warehouse}, {"Fecha", i.fecha},
                    {"Analisis", QString(QString::fromLatin1(analysis) + QString::fromLatin1(i.comment))}}),
                keyOf({{"Valor", 1.5}}));
    }
    // Both runs build a new report on the same line, 2, so that only the note's date differs
    // between them.
    const auto run = [this](const QString &name) {
        kvVE302DI::TqrReport report(SessionContext());
        report.AfterConstruction();
        report.SetFormatText(test::documentFormatText(
            {.groupExpression = QStringLiteral("STR(dcAlbaranesVentasLin.Linea) + STR(VarsDataSet.CurrentCopy)"),
                .header = fields({{"Linea", "dcAlbaranesVentasLin.Descripcion"},
                    {"Inspeccion", "dcAlmacenesInspecciones.Comentario"}}),
                .linesDataSet = QStringLiteral("dcAlmacenesInspeccionesAnalisis"),
                .lines = fields({{"", "dcAlmacenesInspeccionesAnalisis.Analisis"}})}));
        report.Filters().Add(QStringLiteral("AlbaranesVentasLin"), QStringLiteral("Numero"))->Expression
            = QStringLiteral("AL1");
        report.Filters().Add(QStringLiteral("AlbaranesVentasLin"), QStringLiteral("Linea"))->Expression
            = QStringLiteral("2");
        toPdf(report, name);
        return pdfPages(name);
    };
    QList<QStringList> pages = run(QStringLiteral("Linea"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0],
        (QStringList {QStringLiteral("Linea: Tuerca"), QStringLiteral("Inspeccion: Enero"),
            QStringLiteral("AcidezEnero"), QStringLiteral("HumedadEnero")}));

    // A warehouse without inspections up to the note's date prints none.
    test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, QStringLiteral("AL1"), 0,
        keyOf({{"Fecha", QDateTime(QDate(2023, 6, 1), QTime())}}));
    pages = run(QStringLiteral("SinInspeccion"));
    ASSERT_EQ(pages.size(), 1);
    // The label is still printed with nothing behind it, and no analysis lines follow.
    EXPECT_EQ(pages[0], (QStringList {QStringLiteral("Linea: Tuerca"), QStringLiteral("Inspeccion:")}));
}

QString packingListFormat()
{
    // The rows run over dcPickingList but take the description from the note's line, so each row
    // also shows that the two are in step. The unlabelled fields of a row are printed side by side
    // with a space between them.
    return test::documentFormatText(
        {.groupExpression = QStringLiteral("dcAlbaranesVentasCab.Numero + STR(VarsDataSet.CurrentCopy)"),
            .header = fields({{"Nota", "dcAlbaranesVentasCab.Numero"}, {"Copia", "CabeceraVars.Copia"}}),
            .linesDataSet = QStringLiteral("dcPickingList"),
            .lines = fields({{"", "dcPickingList.EAN"}, {"", "dcPickingList.Linea"},
                {"", "dcAlbaranesVentasLin.Descripcion"}, {"", "dcPickingList.Cantidad"}})});
}

TEST_F(DeliveryNoteLabelsTest, PackingListPrintsThePackagesInSSCCOrder)
{
    writeNote();
    writeNote(QStringLiteral("AL2"));
    // Position 1 holds the larger code: the list follows the codes.
    writePackage(QStringLiteral("AL1"), 1, QStringLiteral("184123450000000093"), {{2, 3}, {1, 2}});
    writePackage(QStringLiteral("AL1"), 2, QStringLiteral("184123450000000079"), {{1, 1}});
    // A package without contents gives no row. Its code lies between the other two, and the
    // expected page goes straight from one to the other.
    writePackage(QStringLiteral("AL1"), 3, QStringLiteral("184123450000000086"), {});
    TqrPackingListBase report(nullptr, m_conn.get(), SessionContext());
    report.AfterConstruction();
    report.SetFormatText(packingListFormat());
    // One expression with a bar selects both notes, and each starts its own page.
    report.Filters().Add(QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Numero"))->Expression
        = QStringLiteral("AL1|AL2");
    toPdf(report, QStringLiteral("Packing"));
    const QList<QStringList> pages = pdfPages(QStringLiteral("Packing"));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0],
        (QStringList {QStringLiteral("Nota: AL1"), QStringLiteral("Copia: 1"),
            QStringLiteral("184123450000000079 1 Tornillo 1"), QStringLiteral("184123450000000093 1 Tornillo 2"),
            QStringLiteral("184123450000000093 2 Tuerca 3")}));
    EXPECT_EQ(pages[1], (QStringList {QStringLiteral("Nota: AL2"), QStringLiteral("Copia: 1")}))
        << "a note without packages prints its header";
    EXPECT_EQ(noteColumn(QStringLiteral("AL1"), QStringLiteral("ImpresoPackingList")), QStringLiteral("1"));
    // AL2 is marked as printed as well, although it has no package to list.
    EXPECT_EQ(noteColumn(QStringLiteral("AL2"), QStringLiteral("ImpresoPackingList")), QStringLiteral("1"));
}

TEST_F(DeliveryNoteLabelsTest, PackingListCopiesZeroTakeTheCustomersAndMarkTheNote)
{
    writeNote();
    // The company's own number is left as it is; only the customer's is changed, so the total
    // shows that the two are added and not chosen between.
    test::setRowColumns(
        *s_db, QStringLiteral("Clientes"), keyOf({{"Empresa", 1}, {"Codigo", 1}}), keyOf({{"CopiasALb", 2}}));
    TqrPackingListBase report(nullptr, m_conn.get(), SessionContext());
    report.AfterConstruction();
    report.SetFormatText(packingListFormat());
    report.Filters().Add(QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Numero"))->Expression
        = QStringLiteral("AL1");
    report.Options().FindField(QStringLiteral("Copias"))->SetValue(0);
    toPdf(report, QStringLiteral("Copias"));
    const QList<QStringList> pages = pdfPages(QStringLiteral("Copias"));
    // The customer's two and the company's one.
    ASSERT_EQ(pages.size(), 3);
    // The copies are numbered through, 1 to 3, and do not start again between the customer's and
    // the company's.
    EXPECT_EQ(pages[2].value(1), QStringLiteral("Copia: 3"));
    EXPECT_EQ(noteColumn(QStringLiteral("AL1"), QStringLiteral("ImpresoPackingList")), QStringLiteral("1"));
}

TEST_F(DeliveryNoteLabelsTest, PrintCommandsOpenTheirWindowOnTheNote)
{
    writeNote();
    struct Seen {
        QString className;
        QString caption;
        QStringList presets;
    };
    QList<Seen> seen;
    // The print window the command shows, closed once read.
    const auto readShown = [&seen](const test::DeferredContext &scope) {
        // The reading is scheduled before the command runs, as the print window may hold its
        // caller until it closes. The scope ties the timer to one command, so a reading that never
        // ran cannot pick up the window of the next.
        QTimer::singleShot(0, scope.get(), [&seen] {
            for (QWidget *widget : QApplication::allWidgets()) {
                auto *w = qobject_cast<TfwCustomPageReportForm *>(widget);
                // Windows of other kinds, and print windows that are not visible, are passed over;
                // a closed one that still waits to be freed does not count.
                if (!w || !w->isVisible())
                    continue;
                // The class name comes with its namespaces; the part after the last colon is the
                // bare name. A window without a report gets an empty caption.
                Seen s {.className = QString::fromLatin1(w->metaObject()->className()).section(u':', -1),
                    .caption = w->Report() ? w->Report()->DocumentTitle() : QString(),
                    .presets = {}};
                if (TfwFieldFilters *presets = PresetFiltersOf(w))
                    for (int i = 0; i < presets->Count(); ++i)
                        s.presets << presets->GetItem(i)->TableName + QLatin1Char('.') + presets->GetItem(i)->FieldName
                                + QLatin1Char('=') + presets->GetItem(i)->Expression;
                seen << s;
                // The cancel closes the window without printing. The return follows at once, so
                // each command adds one entry and the widget list is not walked on after the
                // close.
                w->CloseWithResult(mrCancel);
                return;
            }
        });
    };
    auto *card = open<TkvVE302>(QStringLiteral("TkvVE302"), QStringLiteral("AL1"));
    {
        const test::DeferredContext scope = test::NewDeferredContext();
        readShown(scope);
        card->Command(QStringLiteral("Etiquetas..."))->trigger();
        test::settle();
    }
    card->CloseModule();
    test::settle();

    test::FxSalesHeader order;
    order.kind = test::FxSalesKind::Order;
    order.numero = QStringLiteral("P1");
    test::writeSalesDocument(*s_db, order, {lineOf(1, "1")});
    // The order card is handled through its base type here, though the module is opened by its own
    // name. Its key is a pair, type 2 and number, where the note card takes the number alone.
    auto *orderCard = open<TkvSalesDocumentCard>(QStringLiteral("TkvVE202"), QVariantList {2, QStringLiteral("P1")});
    {
        const test::DeferredContext scope = test::NewDeferredContext();
        readShown(scope);
        orderCard->Command(QStringLiteral("Etiquetas..."))->trigger();
        test::settle();
    }
    orderCard->CloseModule();
    test::settle();

    auto *packages = open<TkvVE303>(QStringLiteral("TkvVE303"), QStringLiteral("AL1"));
    for (const char *command : {"Packing List...", "Etiquetas..."}) {
        // The lines are not packed: the distribution question comes first.
        boxes.answer(TfwScriptedMessages::result(mrYes));
        const test::DeferredContext scope = test::NewDeferredContext();
        readShown(scope);
        // The action is looked up by its exact text. If none matched, nothing would open and the
        // count of four below would fail.
        for (QAction *action : packages->findChildren<QAction *>())
            if (action->text() == QString::fromLatin1(command))
                action->trigger();
        test::settle();
    }
    packages->CloseModule();
    test::settle();

    // The entries are compared by index, so this has to stop the test when a command opened
    // nothing.
    ASSERT_EQ(seen.size(), 4);
    // The entries stand in the order the commands were triggered. The order's window has two
    // filters, because its lines are found by type and number; the others need the note number
    // alone.
    const Seen expected[] = {
        {QStringLiteral("TkvVE302ET"), QStringLiteral("Etiquetas Líneas"),
            {QStringLiteral("AlbaranesVentasLin.Numero=AL1")}},
        {QStringLiteral("TkvVE202E"), QStringLiteral("Etiquetas Líneas"),
            {QStringLiteral("DocumentosVentasLin.TipoDoc=2"), QStringLiteral("DocumentosVentasLin.Numero=P1")}},
        {QStringLiteral("TkvVE303PL"), QStringLiteral("Impresión Packing List"),
            {QStringLiteral("AlbaranesVentasCab.Numero=AL1")}},
        {QStringLiteral("TkvVE303E"), QStringLiteral("Etiquetas Embalajes"),
            {QStringLiteral("AlbaranesVentasEmbalajes.Numero=AL1")}},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i].className, expected[i].className);
        EXPECT_EQ(seen[i].caption, expected[i].caption) << expected[i].className.toStdString();
        EXPECT_EQ(seen[i].presets, expected[i].presets) << expected[i].className.toStdString();
    }
}

} // namespace
} // namespace talvo::sales
