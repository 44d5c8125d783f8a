// The technical sheet's print: the styled paragraphs, the copies option,
// the standards with their classification texts, to a PDF read back.
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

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

TEST(SheetParagraphTest, StylesTheLinesAndKeepsTheSeparatorsPlain)
{
    const QString html = BuildSheetParagraph({{.text = QStringLiteral("Agua"), .style = 0},
        {.text = QStringLiteral("Azúcar"), .style = 3}, {.text = QStringLiteral("Sal"), .style = 0}});
    QTextDocument doc;
    doc.setHtml(html);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Agua, Azúcar, Sal"));
    const auto italicAt = [&doc](int position) {
        QTextCursor c(&doc);
        c.setPosition(position + 1);
        return c.charFormat().fontItalic();
    };
    const QString text = doc.toPlainText();
    EXPECT_FALSE(italicAt(int(text.indexOf(u'A'))));
    EXPECT_FALSE(italicAt(int(text.indexOf(u','))));
    EXPECT_TRUE(italicAt(int(text.indexOf(QStringLiteral("Azúcar")))));
    EXPECT_FALSE(italicAt(int(text.lastIndexOf(u','))));
    EXPECT_FALSE(italicAt(int(text.indexOf(QStringLiteral("Sal")))));
    EXPECT_TRUE(html.contains(QStringLiteral("Trebuchet MS")));
    EXPECT_TRUE(html.contains(QStringLiteral("font-style:italic")));
}

TEST(SheetParagraphTest, CopiesOutsideOneToAHundredAreOne)
{
    for (const auto &[asked, taken] : {std::pair {0, 1}, {150, 1}, {101, 1}, {-3, 1}, {1, 1}, {100, 100}, {7, 7}})
        EXPECT_EQ(SheetPrintCopies(asked), taken) << asked;
}

class SheetPrintTest : public test::DataConnectionTest<SheetPrintTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("products_sheet_prints")); }
    void SetUp() override
    {
        test::DataConnectionTest<SheetPrintTest>::SetUp();
        test::FxMasterCompany company;
        test::writeCompany(*s_db, company);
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
    std::unique_ptr<kvPR051IT::TqrReport> report(int copies)
    {
        auto r = reports::TfwQueryPageReport::Create<kvPR051IT::TqrReport>(nullptr, m_conn.get());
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
        r->Options().FindField(QStringLiteral("Lote"))->SetValue(QStringLiteral("L-77"));
        r->SetOutput(proPDF);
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
        return test::textPages(testsupport::pdfText(m_dir.filePath(QStringLiteral("ficha.pdf"))));
    }
    QTemporaryDir m_dir;
};

TEST_F(SheetPrintTest, CopiesOutOfRangePrintOnceWithTheStandardsTexts)
{
    for (int copies : {0, 150}) {
        SCOPED_TRACE(copies);
        auto r = report(copies);
        r->Execute();
        const QList<QStringList> printed = pages();
        ASSERT_EQ(printed.size(), 1);
        const QString page = printed.first().join(u'\n');
        EXPECT_TRUE(page.contains(QStringLiteral("Producto: P1"))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Lote: L-77"))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("ISO9001 Gestion de calidad"))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("LIBRE"))) << page.toStdString();
        EXPECT_EQ(r->LoadCount(), 1);
    }
}

// A format with the ingredients' paragraph in a rich-text control.
QString paragraphFormat()
{
    namespace pr = talvo::pagereport;
    pr::RegisterPageReportClasses();
    pr::TfwQuickReport report;
    report.setObjectName(QStringLiteral("Report"));
    report.SetPage(210, 297);
    report.SetMargins(10, 10, 10, 10);
    auto *group = new pr::TfwQRGroup(&report);
    group->setObjectName(QStringLiteral("Grupo"));
    group->SetBandType(pr::TfwQRBand::rbGroupHeader);
    group->SetExpression(QStringLiteral("dcProductosFichaTecnica.CodProducto + STR(VarsDataSet.CurrentCopy)"));
    group->SetForceNewPage(true);
    group->SetHeight(20);
    auto *text = new pr::TfwQRDBRichText(group);
    text->setObjectName(QStringLiteral("Ingredientes"));
    text->SetField(QStringLiteral("dcFT_TextosEnParrafos"), QStringLiteral("Ingredientes"));
    text->SetGeometry(0, 0, 180, 10);
    auto *detail = new pr::TfwQRBand(&report);
    detail->setObjectName(QStringLiteral("Detalle"));
    detail->SetHeight(1);
    return pr::WritePageFormat(report);
}

TEST_F(SheetPrintTest, TwoCopiesLoadOnceAndPrintTheParagraph)
{
    auto r = report(2);
    r->SetFormatText(paragraphFormat());
    r->Execute();
    const QList<QStringList> printed = pages();
    ASSERT_EQ(printed.size(), 2);
    for (const QStringList &page : printed)
        EXPECT_EQ(page.join(u' '), QStringLiteral("Agua, Azúcar, Sal"));
    EXPECT_EQ(r->LoadCount(), 1);
}

} // namespace
} // namespace talvo
