// The technical sheet's print: the styled paragraphs, the copies option,
// the standards with their classification texts, to a PDF read back.
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVariantMap>
#include <QTextCursor>
#include <QTextDocument>

#include "framework/data/fwContext.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwPageReports.h"
#include "platform/dataset/core/MemTable.h"
#include "platform/pagereport/PageReport.h"
#include "products/SheetPrints.h"
#include "reports/fwQueryPageReport.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/DocumentFormats.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PdfTools.h"

namespace talvo {
namespace {

// Checks the sheet's print from its small parts up to the finished PDF. The paragraph builder and
// the copy count are called directly, then ApplyTextStyle is tried on controls in a hand-built
// band fed by one-row data sets, and last whole reports run against a seeded database. There
// report() gives a report ready to run with a simple format; some tests replace that format with
// one written by SheetFormat before Execute, and pages() reads the resulting file back.
TEST(SheetParagraphTest, StylesTheLinesAndKeepsTheSeparatorsPlain)
{
    // Only the middle item has a style, so the text changes from plain to italic and back, and a
    // style that leaks into a separator shows on either side.
    const QString html = BuildSheetParagraph({{.text = QStringLiteral("Agua"), .style = 0},
        {.text = QStringLiteral("Azúcar"), .style = 3}, {.text = QStringLiteral("Sal"), .style = 0}});
    QTextDocument doc;
    doc.setHtml(html);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Agua, Azúcar, Sal"));
    const auto italicAt = [&doc](int position) {
        QTextCursor c(&doc);
        // charFormat gives the format of the character before the cursor, hence the + 1. Without
        // it, the A of Azúcar at position 6 would report the space at position 5.
        c.setPosition(position + 1);
        return c.charFormat().fontItalic();
    };
    const QString text = doc.toPlainText();
    EXPECT_FALSE(italicAt(int(text.indexOf(u'A'))));
    EXPECT_FALSE(italicAt(int(text.indexOf(u','))));
    EXPECT_TRUE(italicAt(int(text.indexOf(QStringLiteral("Azúcar")))));
    // The commas are at 4 and 12, on both sides of the italic word at 6 to 11, so each one is
    // checked by itself.
    EXPECT_FALSE(italicAt(int(text.lastIndexOf(u','))));
    EXPECT_FALSE(italicAt(int(text.indexOf(QStringLiteral("Sal")))));
    EXPECT_TRUE(html.contains(QStringLiteral("Trebuchet MS")));
    EXPECT_TRUE(html.contains(QStringLiteral("font-style:italic")));
}

TEST(SheetParagraphTest, CopiesOutsideOneToAHundredAreOne)
{
    // A number out of range is not cut to the nearest limit: 101 and 150 give 1, not 100. The
    // limits 1 and 100 are themselves accepted.
    for (const auto &[asked, taken] : {std::pair {0, 1}, {150, 1}, {101, 1}, {-3, 1}, {1, 1}, {100, 100}, {7, 7}})
        EXPECT_EQ(SheetPrintCopies(asked), taken) << asked;
}

// One row of a data set the format names, with the columns given.
class OneRow : public pagereport::TPageDataSet {
public:
    OneRow(QString name, QVariantMap row)
        : m_name(std::move(name))
        , m_row(std::move(row))
    {
    }
    QString Name() const override { return m_name; }
    // Going back to the first row only clears the end mark, so the single row can be walked again
    // after Next has passed it.
    void First() override { m_eof = false; }
    void Next() override { m_eof = true; }
    bool Eof() const override { return m_eof; }
    std::optional<QVariant> FieldValue(const QString &field) const override
    {
        // An empty optional stands for a column the row does not have, which differs from a column
        // with a null value. A data set without EstiloTexto is made simply by leaving the key out
        // of the map.
        if (m_eof || !m_row.contains(field))
            return std::nullopt;
        return m_row.value(field);
    }

private:
    QString m_name;
    QVariantMap m_row;
    // The cursor starts on the row, so values can be read without calling First. The style tests
    // below depend on this.
    bool m_eof = false;
};

TEST(SheetTextStyleTest, EveryStyleNumberGivesItsFont)
{
    // The number is not a set of bits: 1 is bold, 2 underline and 3 italic alone. 4 joins 1 and 2,
    // 5 joins 1 and 3, 6 joins 2 and 3, and 7 has all three. Outside 0 to 7 the text is plain.
    const struct {
        int style;
        bool bold, italic, underline;
    } cases[] = {{0, false, false, false}, {1, true, false, false}, {2, false, false, true}, {3, false, true, false},
        {4, true, false, true}, {5, true, true, false}, {6, false, true, true}, {7, true, true, true},
        {8, false, false, false}, {-1, false, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        pagereport::TfwQuickReport format;
        OneRow rows(QStringLiteral("dcFT_Envase"),
            {{QStringLiteral("Valor"), QStringLiteral("Caja")}, {QStringLiteral("EstiloTexto"), c.style}});
        // ApplyTextStyle gets only the control, so it has to reach the row's style through the
        // band and the report that holds the data sets.
        format.SetDataSets({&rows});
        auto *band = new pagereport::TfwQRBand(&format);
        auto *text = new pagereport::TfwQRDBText(band);
        text->SetField(QStringLiteral("dcFT_Envase"), QStringLiteral("Valor"));
        // A style set in the format gives way to the row's.
        text->SetFontStyle(true, true, true);
        kvPR051IT::TqrReport::ApplyTextStyle(text);
        EXPECT_EQ(text->FontBold(), c.bold);
        EXPECT_EQ(text->FontItalic(), c.italic);
        EXPECT_EQ(text->FontUnderline(), c.underline);
    }
}

TEST(SheetTextStyleTest, OnlyStyledFieldsOrTagTwoOfADataSetWithAStyleTakeIt)
{
    // Two conditions meet here. The data set must have EstiloTexto, and the control must either
    // show Texto, Valor or Detalles, in any letter case, or have tag 2. A label has no data set,
    // so tag 2 alone does nothing for it.
    const struct {
        const char *why;
        const char *dataSet;
        const char *field;
        int tag;
        bool label;
        bool styled;
    } cases[] = {
        {"bound to Texto", "dcFT_Claims", "Texto", 0, false, true},
        {"bound to Valor, any case", "dcFT_Claims", "vALOR", 0, false, true},
        {"bound to Detalles", "dcFT_Claims", "DETALLES", 0, false, true},
        {"another field", "dcFT_Claims", "Comentario", 0, false, false},
        {"another field, tag 2", "dcFT_Claims", "Comentario", 2, false, true},
        {"another field, tag 1", "dcFT_Claims", "Comentario", 1, false, false},
        {"a data set without EstiloTexto", "dcProductos", "Texto", 2, false, false},
        {"no such data set", "dcOtro", "Texto", 2, false, false},
        {"a label, tag 2", "", "", 2, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        pagereport::TfwQuickReport format;
        OneRow lines(QStringLiteral("dcFT_Claims"),
            {{QStringLiteral("Texto"), QStringLiteral("Sin gluten")}, {QStringLiteral("Valor"), QStringLiteral("x")},
                {QStringLiteral("Detalles"), QStringLiteral("y")}, {QStringLiteral("Comentario"), QStringLiteral("z")},
                {QStringLiteral("EstiloTexto"), 3}});
        // Texto and tag 2 would both ask for the style in this data set, so the missing
        // EstiloTexto is the one thing that stops it.
        OneRow product(QStringLiteral("dcProductos"), {{QStringLiteral("Texto"), QStringLiteral("Galleta")}});
        format.SetDataSets({&lines, &product});
        auto *band = new pagereport::TfwQRBand(&format);
        pagereport::TfwQRElement *control = nullptr;
        if (c.label) {
            control = new pagereport::TfwQRLabel(band);
        } else {
            // The rotated text is used here and the ordinary one in the test above, so the same
            // rule is seen to work on both kinds of control.
            auto *text = new pagereport::TfwQRDBRotateText(band);
            text->SetField(QLatin1String(c.dataSet), QLatin1String(c.field));
            control = text;
        }
        control->SetTag(c.tag);
        kvPR051IT::TqrReport::ApplyTextStyle(control);
        // The row's style is 3, so italic alone tells whether it was taken. Bold stays off in both
        // outcomes, which rules out a mix-up with another number.
        EXPECT_EQ(control->FontItalic(), c.styled);
        EXPECT_FALSE(control->FontBold());
    }
}

class SheetPrintTest : public test::DataConnectionTest<SheetPrintTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("products_sheet_prints")); }
    void SetUp() override
    {
        test::DataConnectionTest<SheetPrintTest>::SetUp();
        test::FxMasterCompany company;
        test::writeCompany(*s_db, company);
        // The texts have the same words and styles as in the paragraph test. ISO9001 has a text in
        // FichaTecnicaNormas and LIBRE has none, so a standard without its text has to print too.
        s_db->exec(QStringLiteral(
            "DELETE FROM ProductosFichaTecnica; DELETE FROM FichaTecnicaNormas; "
            "INSERT INTO ProductosFichaTecnica (Empresa, CodProducto, Revision, FechaRevision, Estado, "
            "FechaCreado, FechaModificado, Operador) VALUES (1, 'P1', 3, now(), 0, now(), now(), 1); "
            "INSERT INTO ProductosFichaTecnicaTextos (Empresa, CodProducto, Revision, Grupo, Posicion, Texto, "
            "EstiloTexto) VALUES (1, 'P1', 3, 1, 1, 'Agua', 0), (1, 'P1', 3, 1, 2, 'Azúcar', 3), "
            "(1, 'P1', 3, 1, 3, 'Sal', 0); "
            "INSERT INTO FichaTecnicaNormas (Grupo, Clave, Texto) VALUES (1, 'ISO9001', 'Gestion de calidad'); "
            "INSERT INTO ProductosFichaTecnicaNormas (Empresa, CodProducto, Revision, GrupoNormas, ClaveNorma, "
            "Posicion) VALUES (1, 'P1', 3, 1, 'ISO9001', 1), (1, 'P1', 3, 1, 'LIBRE', 2)"));
    }
    // Gives a report with its filter, options and output set, which needs only Execute. A caller
    // may still replace the format before that, and the other settings stay.
    std::unique_ptr<kvPR051IT::TqrReport> report(int copies)
    {
        auto r = reports::TfwQueryPageReport::Create<kvPR051IT::TqrReport>(nullptr, m_conn.get(), SessionContext());
        const test::FxDocumentFormat format {
            .groupExpression = QStringLiteral("dcProductosFichaTecnica.CodProducto + STR(VarsDataSet.CurrentCopy)"),
            .header = {{.label = QStringLiteral("Producto"),
                           .dataSet = QStringLiteral("dcProductosFichaTecnica"),
                           .field = QStringLiteral("CodProducto")},
                {.label = QStringLiteral("Lote"),
                    .dataSet = QStringLiteral("VarsDataSet"),
                    .field = QStringLiteral("Lote")}},
            .linesDataSet = QStringLiteral("dcFT_InstruccionesCalidad"),
            .lines = {{.dataSet = QStringLiteral("dcFT_InstruccionesCalidad"), .field = QStringLiteral("ClaveNorma")},
                {.dataSet = QStringLiteral("dcFT_InstruccionesCalidad"), .field = QStringLiteral("Texto")}}};
        r->SetFormatText(test::documentFormatText(format));
        r->Filters().Add(QStringLiteral("ProductosFichaTecnica"), QStringLiteral("CodProducto"))->Expression
            = QStringLiteral("P1");
        r->Options().FindField(QStringLiteral("Copias"))->SetValue(copies);
        // The lot is not in any seeded row, so it can reach the page only from the option by way
        // of VarsDataSet.
        r->Options().FindField(QStringLiteral("Lote"))->SetValue(QStringLiteral("L-77"));
        r->SetOutput(proPDF);
        // Prompt and viewer are off, so the run waits for no user.
        r->ConfirmPDFFileName = false;
        r->OpenPDFAfterRun = false;
        r->PDFEmailMode = 0;
        r->PDFFolder = m_dir.path();
        r->PDFFileName = QStringLiteral("ficha");
        // The print window reads the options before every run.
        r->ReadOptions();
        return r;
    }
    QList<QStringList> pages() const
    {
        // The file name is fixed and a later run in the same test writes to it again, so the pages
        // have to be read before the next Execute.
        return test::textPages(testsupport::pdfText(m_dir.filePath(QStringLiteral("ficha.pdf"))));
    }
    QTemporaryDir m_dir;
};

TEST_F(SheetPrintTest, CopiesOutOfRangePrintOnceWithTheStandardsTexts)
{
    // One number lies below the range and one above it. Both must end as a single copy, and so a
    // single page.
    for (int copies : {0, 150}) {
        SCOPED_TRACE(copies);
        auto r = report(copies);
        r->Execute();
        const QList<QStringList> printed = pages();
        ASSERT_EQ(printed.size(), 1);
        const QString page = printed.first().join(u'\n');
        EXPECT_TRUE(page.contains(QStringLiteral("Producto: P1"))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Lote: L-77"))) << page.toStdString();
        // The key and its text are two cells of one line, which the text read from the PDF joins
        // with a blank.
        EXPECT_TRUE(page.contains(QStringLiteral("ISO9001 Gestion de calidad"))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("LIBRE"))) << page.toStdString();
        EXPECT_EQ(r->LoadCount(), 1);
    }
}

namespace pr = talvo::pagereport;

// A sheet's format: a group per sheet copy on a new page, an empty detail;
// the test adds its controls.
struct SheetFormat {
    pr::TfwQuickReport report;
    // Points to a band made with the report as its parent. It is here so that a test can hang
    // controls on it, and must not be used after this struct is gone.
    pr::TfwQRGroup *group = nullptr;
    explicit SheetFormat(double groupHeight)
    {
        // This runs for every SheetFormat made, so registering the classes more than once in a
        // process has to do no harm.
        pr::RegisterPageReportClasses();
        report.setObjectName(QStringLiteral("Report"));
        report.SetPage(210, 297);
        // An A4 page with margins of 10 leaves 190 across. The controls the tests add keep within
        // that: the paragraph is 180 wide and the three columns end at 184.
        report.SetMargins(10, 10, 10, 10);
        group = new pr::TfwQRGroup(&report);
        group->setObjectName(QStringLiteral("Grupo"));
        group->SetBandType(pr::TfwQRBand::rbGroupHeader);
        group->SetExpression(QStringLiteral("dcProductosFichaTecnica.CodProducto + STR(VarsDataSet.CurrentCopy)"));
        // The key changes with the copy number, and each new group then starts a page. Two copies
        // of one product therefore give two pages, which is what the tests count.
        group->SetForceNewPage(true);
        group->SetHeight(groupHeight);
        // This band holds no control and adds no text, so a test may compare the whole text of a
        // page with what it put in the group itself.
        auto *detail = new pr::TfwQRBand(&report);
        detail->setObjectName(QStringLiteral("Detalle"));
        detail->SetHeight(1);
    }
    // SetFormatText takes text, so the format leaves in that form and the objects built here may
    // go when the caller returns.
    QString text() const { return pr::WritePageFormat(report); }
};

// A format with the ingredients' paragraph in a rich-text control.
QString paragraphFormat()
{
    SheetFormat format(20);
    auto *text = new pr::TfwQRDBRichText(format.group);
    text->setObjectName(QStringLiteral("Ingredientes"));
    // The column holds the three ingredient rows already joined into one paragraph, so one control
    // prints them all and no line band is needed.
    text->SetField(QStringLiteral("dcFT_TextosEnParrafos"), QStringLiteral("Ingredientes"));
    text->SetGeometry(0, 0, 180, 10);
    return format.text();
}

TEST_F(SheetPrintTest, TwoCopiesLoadOnceAndPrintTheParagraph)
{
    auto r = report(2);
    r->SetFormatText(paragraphFormat());
    r->Execute();
    const QList<QStringList> printed = pages();
    ASSERT_EQ(printed.size(), 2);
    // The whole page must equal the paragraph, so markup printed as plain text would fail here as
    // well as a lost separator.
    for (const QStringList &page : printed)
        EXPECT_EQ(page.join(u' '), QStringLiteral("Agua, Azúcar, Sal"));
    // Two pages from one load: the second copy repeats data the report already holds.
    EXPECT_EQ(r->LoadCount(), 1);
}

// The organoleptic characteristics under the header: the value, the key
// (tagged 2) and the comment, each in a family of its own so that the PDF's
// fonts tell which one took the row's style.
QString characteristicsFormat()
{
    SheetFormat format(6);
    auto *code = new pr::TfwQRDBText(format.group);
    code->setObjectName(QStringLiteral("Producto"));
    code->SetField(QStringLiteral("dcProductosFichaTecnica"), QStringLiteral("CodProducto"));
    code->SetGeometry(0, 0, 60, 5);
    // The sub-detail hangs on the report, not on the group, and has a data set of its own, so it
    // prints one line for each characteristic.
    auto *sub = new pr::TfwQRSubDetail(&format.report);
    sub->setObjectName(QStringLiteral("Caracteres"));
    sub->SetDataSet(QStringLiteral("dcFT_CaracteresOrganolepticos"));
    sub->SetHeight(6);
    const struct {
        const char *name;
        const char *field;
        const char *font;
        int tag;
    } columns[] = {{"Valor", "Valor", "DejaVu Serif", 0}, {"Clave", "ClaveCaracter", "DejaVu Sans Mono", 2},
        {"Comentario", "Comentario", "DejaVu Sans", 0}};
    // Columns start at 0, 62 and 124 and are 60 wide, so they never overlap and a row reads back
    // as one line.
    double left = 0;
    for (const auto &c : columns) {
        auto *text = new pr::TfwQRDBText(sub);
        text->setObjectName(QLatin1String(c.name));
        text->SetField(QStringLiteral("dcFT_CaracteresOrganolepticos"), QLatin1String(c.field));
        // The property is set by its name as text, so a misspelt name would still compile; the
        // font checks in the test would show it.
        text->setProperty("FontName", QLatin1String(c.font));
        // Valor takes the style by its field name. ClaveCaracter is not one of those names and
        // needs tag 2, while Comentario has neither.
        text->SetTag(c.tag);
        text->SetGeometry(left, 0, 60, 5);
        left += 62;
    }
    return format.text();
}

TEST_F(SheetPrintTest, CharacteristicsPrintInTheStyleOfTheirRows)
{
    s_db->exec(QStringLiteral(
        "INSERT INTO ProductosFichaTecnicaCaracteres (Empresa, CodProducto, Revision, GrupoCaracter, ClaveCaracter, "
        "Valor, Comentario, EstiloTexto, Posicion) VALUES (1, 'P1', 3, 0, 'Color', 'Dorado', 'Uniforme', 3, 1), "
        "(1, 'P1', 3, 0, 'Olor', 'Tostado', 'Suave', 0, 2)"));
    auto r = report(1);
    r->SetFormatText(characteristicsFormat());
    r->Execute();
    const QString file = m_dir.filePath(QStringLiteral("ficha.pdf"));
    const QList<QStringList> printed = pages();
    ASSERT_EQ(printed.size(), 1);
    const QString page = printed.first().join(u'\n');
    EXPECT_TRUE(page.contains(QStringLiteral("Dorado Color Uniforme"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Tostado Olor Suave"))) << page.toStdString();
    // Extracted text says nothing about italics, so the fonts used in the file are listed instead.
    // The pdffonts tool must be installed where the test runs.
    const QString fonts = testsupport::runTool(QStringLiteral("pdffonts"), {file});
    // The first row is italic in the value and in the tagged key, the
    // second plain in both; the comment takes no style.
    EXPECT_TRUE(fonts.contains(QStringLiteral("DejaVuSerif-Italic"))) << fonts.toStdString();
    // The same style 3 gives two endings, because DejaVu calls the slanted serif face Italic and
    // the slanted mono face Oblique.
    EXPECT_TRUE(fonts.contains(QStringLiteral("DejaVuSansMono-Oblique"))) << fonts.toStdString();
    // The upright name is also the start of the slanted one, so a plain search would match
    // DejaVuSerif-Italic too. The blank required after the name leaves only the upright face.
    EXPECT_TRUE(fonts.contains(QRegularExpression(QStringLiteral("DejaVuSerif\\s")))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QRegularExpression(QStringLiteral("DejaVuSansMono\\s")))) << fonts.toStdString();
    // The key's DejaVuSansMono-Oblique does not contain this name, so only a slanted comment could
    // make the check fail.
    EXPECT_FALSE(fonts.contains(QStringLiteral("DejaVuSans-Oblique"))) << fonts.toStdString();
}

} // namespace
} // namespace talvo
