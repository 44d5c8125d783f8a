// The printout, listing and analysis windows offscreen: opened by class name,
// their captions and the report each one runs; the sections table lists the
// company's sections by code in its default columns.
#include <QPointer>

#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "manufacturing/ProductionAnalyses.h"
#include "manufacturing/ProductionListings.h"
#include "manufacturing/ProductionOrderPrintouts.h"
#include "manufacturing/dmProduccionMaquinas.h"
#include "manufacturing/ui/ManufacturingArea.h"
#include "manufacturing/ui/ProductionReportWindows.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "reports/PreparedPages.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/manufacturing/ShippedDesigns.h"
#include "tests/support/PdfTools.h"
#include "tests/support/ProductionBuilders.h"

namespace talvo::manufacturing {
namespace {

// One database, filled once with order OP7, its consumption line and its output line, serves these
// tests. Two tests open windows by class name and check caption and report type, a third writes
// its own sections before opening their table, and the last leaves the windows out and runs the
// two printouts straight to PDF with the shipped designs. Opened windows sit in a QPointer, which
// turns null when the window is destroyed, and are closed before the test ends.
class ProductionReportWindowsTest : public test::AreaWindowTest<ProductionReportWindowsTest, RegisterArea> {
protected:
    // GoogleTest calls this once before the first test of the suite, so a row added here is seen
    // by the tests after it. The database has to be open before the builders write through s_db.
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("production_report_windows"));
        // Only the codes are given. The printout test looks for "Nombre C1", a text this suite
        // never writes, so it depends on the name the builder gives the product.
        for (const char *code : {"KIT", "C1"})
            test::writeProductionProduct(*s_db, {.code = QString::fromLatin1(code)});
        test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP7"), .state = 1});
        // Component C1 is left partly consumed, 2 of 3, while the output line below has its single
        // KIT fully produced. The result printout is expected to show both codes' lines, the order
        // printout only the component's.
        test::writeConsumptionLine(*s_db, QStringLiteral("OP7"),
            {.line = 10000,
                .product = QStringLiteral("C1"),
                .needed = QStringLiteral("3"),
                .consumed = QStringLiteral("2"),
                .date = QStringLiteral("2026-03-02")});
        test::writeOutputLine(*s_db, QStringLiteral("OP7"),
            {.line = 100000,
                .product = QStringLiteral("KIT"),
                .needed = QStringLiteral("1"),
                .produced = QStringLiteral("1"),
                .date = QStringLiteral("2026-03-02")});
    }
};

// TkvPR535 and TkvPR540 carry the same caption, so only the report type tells those two apart.
TEST_F(ProductionReportWindowsTest, ListingWindowsRunTheirReports)
{
    // The type to test for is fixed at compile time, so each row brings its own cast as a
    // function. The namespace matters: TqrOrdenesProduccion and TqrAnalisisProduccion exist in
    // several, and a cast to the wrong one gives null.
    const struct {
        const char *className;
        const char *caption;
        std::function<bool(reports::TfwQueryLineReport *)> isItsReport;
    } cases[] = {
        {"TkvPR514", "Listado Consumos de O.P.",
            [](auto *r) { return qobject_cast<kvPR514::TqrOrdenesProduccion *>(r) != nullptr; }},
        {"TkvPR518", "Listado Resultados de O.P.",
            [](auto *r) { return qobject_cast<kvPR518::TqrOrdenesProduccion *>(r) != nullptr; }},
        {"TkvPR535", "Analisis Costos Producción",
            [](auto *r) { return qobject_cast<kvPR535::TqrAnalisisProduccion *>(r) != nullptr; }},
        {"TkvPR536", "Analisis Productividad",
            [](auto *r) { return qobject_cast<kvPR536::TqrAnalisisProduccion *>(r) != nullptr; }},
        {"TkvPR538", "Analisis Plazos Producción",
            [](auto *r) { return qobject_cast<kvPR538::TqrAnalisisProduccion *>(r) != nullptr; }},
        {"TkvPR540", "Analisis Costos Producción",
            [](auto *r) { return qobject_cast<kvPR540::TqrAnalisisCostosResumido *>(r) != nullptr; }},
    };
    for (const auto &c : cases) {
        QPointer<reports::TfwModuleLinesReport> w = open<reports::TfwModuleLinesReport>(QLatin1String(c.className));
        // A window that doesn't open ends the whole test here, before the pointer is used. The two
        // checks below only record a failure and let the remaining rows run.
        ASSERT_TRUE(w) << c.className;
        // The table's captions are UTF-8 and some have accents, as in "Producción". Reading them
        // as Latin-1 would split each accented letter in two and the comparison would fail.
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        EXPECT_TRUE(c.isItsReport(w->Report())) << c.className;
        w->close();
        test::settle();
    }
}

TEST_F(ProductionReportWindowsTest, PrintoutWindowsRunTheirReports)
{
    QPointer<TkvPR510P> sheet = open<TkvPR510P>(QStringLiteral("TkvPR510P"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->ModuleCaption(), QStringLiteral("Imprimir Orden Producción"));
    // Both printouts call their report TqrReport, so the namespace in the cast decides which one
    // is accepted. A null Report() also casts to null and fails the check.
    EXPECT_NE(dynamic_cast<kvPR510P::TqrReport *>(sheet->Report()), nullptr);
    sheet->close();
    QPointer<TkvPR510E> result = open<TkvPR510E>(QStringLiteral("TkvPR510E"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->ModuleCaption(), QStringLiteral("Imprimir O.P. (Resultado)"));
    EXPECT_NE(dynamic_cast<kvPR510E::TqrReport *>(result->Report()), nullptr);
    result->close();
    test::settle();
}

TEST_F(ProductionReportWindowsTest, SectionsTableListsTheCompanysSectionsByCode)
{
    // The sections are written through their own data component, on the test's connection and
    // owned by m_owner, before the window opens and reads them.
    auto *writer = TfwDataComponent::Create<TdcOrdenesProduccionSecciones>(
        m_owner.get(), QStringLiteral("Secciones"), m_conn.get(), SessionContext());
    writer->SelectAll();
    // S2 is posted before S1 on purpose: the S1, S2 expected at the end then can't come from the
    // order of insertion and must come from sorting by code.
    for (const auto &[code, description] : {std::pair {"S2", "Envasado"}, std::pair {"S1", "Mezcla"}}) {
        writer->DataSet()->Append();
        writer->Codigo->setAsString(QLatin1String(code));
        writer->Descripcion->setAsString(QLatin1String(description));
        writer->DataSet()->Post();
    }
    QPointer<TkvPR519> w = open<TkvPR519>(QStringLiteral("TkvPR519"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Tabla Secciones Producción"));
    QStringList visible;
    // Hidden columns are skipped, so the grid may have more fields than the two expected. The
    // visible ones must match in number and in order.
    for (int i = 0; i < w->Grid()->Columns().count(); ++i)
        if (w->Grid()->Columns().item(i)->Visible())
            visible << w->Grid()->Columns().item(i)->FieldName();
    EXPECT_EQ(visible, (QStringList {"Codigo", "Descripcion"}));
    QStringList codes;
    dataset::DataSet *ds = w->Sections()->DataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
        codes << ds->FieldByName(QStringLiteral("Codigo"))->AsString();
    // The comparison is exact. Another section written to this suite's database before this test
    // would make it fail.
    EXPECT_EQ(codes, (QStringList {"S1", "S2"}));
    w->close();
    test::settle();
}

// The layouts shipped for a new database print the order with its lines.
TEST_F(ProductionReportWindowsTest, ShippedLayoutsPrintTheOrderAndItsLines)
{
    const QMap<QString, QString> designs = test::shippedPageReportDesigns(QStringLiteral("TkvPR510"));
    // One design per printout, keyed by the report's class name. The test stops on another count
    // because QMap::value gives an empty string for an absent key, and the report would then be
    // read from no design.
    ASSERT_EQ(designs.size(), 2);
    const TProductionRights rights {.AccesoAreasRestingidas = true};
    // The unique_ptr makes a row impossible to copy, hence the loop by reference. A const
    // unique_ptr still gives access to a non-const report, which is why the loop can set it up and
    // run it.
    const struct {
        std::unique_ptr<reports::TfwQueryPageReport> report;
        const char *id;
        QStringList shows;
    } cases[] = {
        {reports::TfwQueryPageReport::Create<kvPR510P::TqrReport>(SessionContext(), rights, nullptr), "TkvPR510P",
            {QStringLiteral("ORDEN DE PRODUCCIÓN"), QStringLiteral("OP7"), QStringLiteral("Nombre C1")}},
        {reports::TfwQueryPageReport::Create<kvPR510E::TqrReport>(SessionContext(), rights, nullptr), "TkvPR510E",
            {QStringLiteral("RESULTADO ORDEN DE PRODUCCIÓN"), QStringLiteral("OP7"), QStringLiteral("Nombre C1"),
                QStringLiteral("KIT")}},
    };
    for (const auto &c : cases) {
        reports::TfwQueryPageReport &report = *c.report;
        ReadPageReportDesignText(designs.value(QLatin1String(c.id)), report);
        // Limits the run to OP7 by its number.
        report.Filters().Add(QStringLiteral("OrdenesProduccionCab"), QStringLiteral("Numero"))->Expression
            = QStringLiteral("OP7");
        // The output settings must be in place before Execute. The file name is given without
        // extension, and the result is read back from the same folder with ".pdf" added, for
        // example TkvPR510P.pdf.
        report.SetOutput(proPDF);
        report.ConfirmPDFFileName = false;
        report.OpenPDFAfterRun = false;
        report.PDFEmailMode = 0;
        report.PDFFolder = m_dir.path();
        report.PDFFileName = QLatin1String(c.id);
        report.Execute();
        const QString text = testsupport::pdfText(m_dir.filePath(QLatin1String(c.id) + QStringLiteral(".pdf")));
        // Checks only that each text appears somewhere in the PDF, not where. On failure the whole
        // extracted text is shown.
        for (const QString &shown : c.shows)
            EXPECT_TRUE(text.contains(shown)) << c.id << ": " << shown.toStdString() << " in " << text.toStdString();
    }
}

} // namespace
} // namespace talvo::manufacturing
