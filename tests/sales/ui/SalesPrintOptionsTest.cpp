// The print options of sales documents offscreen: the copies the print
// dialog opens with, the PDF's name and folder, a cancelled PDF and the
// valuation of a delivery note.
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include "framework/forms/ui/fwDataSheet.h"
#include "platform/pagedevice/PageDevice.h"
#include "reports/PreparedPages.h"
#include "reports/fwQueryPageReport.h"
#include "reports/ui/fwPDFOptions.h"
#include "sales/FacturaeExport.h"
#include "sales/SalesServices.h"
#include "sales/ui/SalesWindows.h"
#include "sales/ui/kvVE202B.h"
#include "sales/ui/kvVE302B.h"
#include "sales/ui/kvVE402C.h"
#include "sales/ui/kvVE402I.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/DocumentFormats.h"
#include "tests/support/DocumentPrintBuilders.h"
#include "tests/support/SalesBuilders.h"

namespace talvo {
namespace {

// The printer the print dialog "chooses", with the copies it was opened with
// unless the test changes them.
class ChosenPrinter final : public TPageDevice {
public:
    explicit ChosenPrinter(int copies)
        : m_copies(copies)
    {
    }
    QPagedPaintDevice *paintDevice() const override { return nullptr; }
    void setTitle(const QString &) override { }
    QString targetName() const override { return QStringLiteral("Oficina"); }
    int copies() const override { return m_copies; }

private:
    int m_copies;
};

// Builds a format from a "dataset.field" path, split at the dot: "dcFacturasVentas.Numero" gives
// data set dcFacturasVentas and field Numero. The group expression appends the current copy to the
// number, so invoice A000001 in two copies makes two groups, one page each, and the page count
// shows how many copies came out.
test::FxDocumentFormat numberFormat(const char *field)
{
    const QString path = QString::fromLatin1(field);
    return {.groupExpression = path + QStringLiteral(" + STR(VarsDataSet.CurrentCopy)"),
        .header = {{QStringLiteral("Numero"), path.section(u'.', 0, 0), path.section(u'.', 1)},
            {QStringLiteral("Copia"), QStringLiteral("VarsDataSet"), QStringLiteral("CurrentCopy")}}};
}

// Fixture that swaps the print, preview and printer-choice services for counters, so no test needs
// a printer or a visible preview. SetUp also lays down the company, a customer and one format for
// each kind of document; TearDown returns the services.
class SalesPrintOptionsTest : public test::AreaWindowTest<SalesPrintOptionsTest, sales::RegisterSalesWindows> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("sales_print_options")); }
    void SetUp() override
    {
        test::AreaWindowTest<SalesPrintOptionsTest, sales::RegisterSalesWindows>::SetUp();
        s_db->clearTables({QStringLiteral("FacturasVentas"), QStringLiteral("FacturasVentasIVA"),
            QStringLiteral("FacturasVentasAlba"), QStringLiteral("AlbaranesVentasCab"),
            QStringLiteral("AlbaranesVentasLin"), QStringLiteral("DocumentosVentasCab"),
            QStringLiteral("DocumentosVentasLin"), QStringLiteral("FormatosDocumentosLin")});
        test::FxMasterCompany company;
        company.name = QStringLiteral("Ejemplo S.L.");
        // One copy for the company here and one for the customer below (CopiasFra): the invoice
        // dialog is expected to open with 1 + 1 = 2.
        company.parameters = {QStringLiteral("AlmacenCentral=Central"), QStringLiteral("CopiasFacturasVentas=1")};
        test::writeCompany(*s_db, company);
        // The settings are reloaded after the company row is written, so the new copies parameter
        // is in force when a window asks for it.
        ReloadCompanySettings(m_conn.get());
        CurrentCompanyName = company.name;
        test::writeCustomer(*s_db, {});
        test::setRowColumns(*s_db, QStringLiteral("Clientes"), {{"Empresa", 1}, {"Codigo", 1}},
            {{"CopiasFra", 1}, {"EMail1", QStringLiteral("uno@x.es")}});
        // Kinds 1, 2 and 3 are told apart by the data set they print from: orders, delivery notes
        // and invoices. All three share the name Estandard.
        test::writeDocumentFormat(*s_db, QStringLiteral("Estandard"), 1,
            test::documentFormatText(numberFormat("dcDocumentosVentasCab.Numero")));
        test::writeDocumentFormat(*s_db, QStringLiteral("Estandard"), 2,
            test::documentFormatText(numberFormat("dcAlbaranesVentasCab.Numero")));
        test::writeDocumentFormat(
            *s_db, QStringLiteral("Estandard"), 3, test::documentFormatText(numberFormat("dcFacturasVentas.Numero")));

        reports::TfwPageReportServices services;
        services.Print
            = [this](reports::TfwPreparedPages &pages, const QString &, int) { printedPages += pages.PageCount(); };
        services.Preview = [this](reports::TfwPreparedPages &pages, const QString &) -> QObject * {
            shownPages += pages.PageCount();
            return nullptr;
        };
        m_previousServices
            = reports::ReportsServices::Replace(&reports::TReportsServices::pageReport, services, "test");
        // The copies are noted before the cancel flag is looked at, so a cancelled dialog leaves
        // its entry as well. A null device is how the factory reports a cancelled choice.
        m_previousFactory
            = SetPrinterDeviceFactory([this](const TPrinterRequest &request) -> std::unique_ptr<TPageDevice> {
                  dialogCopies << request.copies;
                  return printerCancelled ? nullptr : std::make_unique<ChosenPrinter>(request.copies);
              });
    }
    void TearDown() override
    {
        // Both replacements capture this fixture, so they are taken out before it is destroyed.
        SetPrinterDeviceFactory(m_previousFactory);
        reports::ReportsServices::Replace(&reports::TReportsServices::pageReport, m_previousServices, "test");
        test::AreaWindowTest<SalesPrintOptionsTest, sales::RegisterSalesWindows>::TearDown();
    }
    // Creates the window by its registered name, gives it the document before showing it, and lets
    // pending events run. The cast is unchecked, so W has to be the class registered under
    // className.
    template<class W> W *window(const QString &className, const QString &numero)
    {
        auto *w = static_cast<W *>(CreateModule(className));
        w->PrepareDocument(1, 1, numero);
        w->ShowModule();
        test::settle();
        return w;
    }

    reports::TfwPageReportServices m_previousServices;
    TPrinterDeviceFactory m_previousFactory;
    QList<int> dialogCopies;
    bool printerCancelled = false;
    int printedPages = 0;
    int shownPages = 0;
};

TEST_F(SalesPrintOptionsTest, InvoicePrintDialogOpensWithTheCompanysAndTheCustomersCopies)
{
    test::writePostingInvoice(*s_db, {});
    auto *w = window<sales::TkvVE402C>(QStringLiteral("TkvVE402C"), QStringLiteral("A000001"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Imprimir Factura"));
    EXPECT_TRUE(w->btnXML()->isVisible());
    EXPECT_EQ(w->EmailAddress, QStringLiteral("uno@x.es"));
    printerCancelled = true;
    w->btnPrint()->click();
    EXPECT_EQ(printedPages, 0);
    EXPECT_TRUE(w->isVisible()) << "a cancelled print dialog keeps the window";
    printerCancelled = false;
    w->btnPrint()->click();
    // One entry from the cancelled click and one from the accepted one; both opened with two
    // copies.
    EXPECT_EQ(dialogCopies, QList<int>({2, 2}));
    EXPECT_EQ(printedPages, 2);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
}

TEST_F(SalesPrintOptionsTest, TheFacturaeButtonRunsTheInstalledExportAndARefusalKeepsTheWindow)
{
    QStringList exported;
    bool answer = false;
    // The exporter captures the locals exported and answer by reference, so the previous one goes
    // back in the last line, before they go out of scope. The checks in between are EXPECT ones,
    // which carry on after a failure and still reach it.
    const sales::TFacturaeExporter previous = sales::SalesServices::Replace(
        &sales::TSalesServices::facturaeExport,
        [&](const QString &numero) {
            exported << numero;
            return answer;
        },
        "facturaeExport");
    test::writePostingInvoice(*s_db, {});
    auto *w = window<sales::TkvVE402C>(QStringLiteral("TkvVE402C"), QStringLiteral("A000001"));
    w->btnXML()->click();
    EXPECT_TRUE(w->isVisible());
    answer = true;
    w->btnXML()->click();
    EXPECT_FALSE(w->isVisible());
    // One call per click, each with the number of the window's invoice: a refusal is not
    // remembered and the export can be tried again.
    EXPECT_EQ(exported, QStringList({"A000001", "A000001"}));
    sales::SalesServices::Replace(&sales::TSalesServices::facturaeExport, previous, "facturaeExport");
}

TEST_F(SalesPrintOptionsTest, OrderPdfIsNamedAfterTheOrderAndTheCompanyWithoutItsFinalDot)
{
    test::writeSalesDocument(*s_db, {.kind = test::FxSalesKind::Order, .numero = QStringLiteral("P-1")}, {{}});
    auto *w = window<sales::TkvVE202B>(QStringLiteral("TkvVE202B"), QStringLiteral("P-1"));
    const QString folder = m_dir.filePath(QStringLiteral("pdf"));
    QDir().mkpath(folder);
    // Cancelled PDF options: the order was shown, nothing written, the window stays.
    {
        // The answer is held by this inner block, so it is gone before the accepting answer below
        // is set up.
        const test::DeferredContext answering = test::answerModals<reports::TfwPDFOptions>(
            {[](reports::TfwPDFOptions *options) { options->btnCancel()->click(); }});
        w->btnPDF()->click();
    }
    EXPECT_EQ(shownPages, 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    const test::DeferredContext answering
        = test::answerModals<reports::TfwPDFOptions>({[&](reports::TfwPDFOptions *options) {
              // Folder and e-mail are set before Ok is clicked, since the click accepts the sheet
              // as it stands; with e-mail unticked the outcome to check is the file alone.
              options->DataSheet()->NodeByName(QStringLiteral("Carpeta"))->SetValue(folder);
              options->DataSheet()->NodeByName(QStringLiteral("EnviarPorEmail"))->SetValue(false);
              options->btnOk()->click();
          }});
    w->btnPDF()->click();
    // The company name Ejemplo S.L. loses its last dot and then takes .pdf, giving S.L.pdf rather
    // than S.L..pdf.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"Pedido P-1 - Ejemplo S.L.pdf"}));
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
}

TEST_F(SalesPrintOptionsTest, AnUntickedValuationIsStoredBeforeTheNoteIsShown)
{
    test::writeSalesDocument(*s_db, {.numero = QStringLiteral("AL0001")}, {{}});
    auto *w = window<sales::TkvVE302B>(QStringLiteral("TkvVE302B"), QStringLiteral("AL0001"));
    // Starting from valued makes the later untick a real change; the sheet's value has to win over
    // the one set here.
    w->SetValued(true);
    w->DataSheet()->NodeByName(QStringLiteral("Valorar"))->SetValue(false);
    w->btnView()->click();
    EXPECT_EQ(shownPages, 1);
    // Read back from the table, not from the window, so the check covers what was stored.
    EXPECT_EQ(test::rowColumn(*s_db, QStringLiteral("AlbaranesVentasCab"), {{"Empresa", 1}, {"Numero", "AL0001"}},
                  QStringLiteral("ValorarAlbaran")),
        "0");
    EXPECT_EQ(test::deliveryNoteStates(*s_db), QStringList({"AL0001=1"}));
}

TEST_F(SalesPrintOptionsTest, InvoiceKindChoiceOffersTheThreeKinds)
{
    auto *w = static_cast<sales::TkvVE402I *>(CreateModule(QStringLiteral("TkvVE402I")));
    w->ShowModule();
    test::settle();
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Imprimir Facturas"));
    TfwDataSheetNode *kind = w->DataSheet()->NodeByName(QStringLiteral("TipoeFactura"));
    EXPECT_EQ(kind->Items(), QStringList({"", "PDF", "Factura-e 3.2"}));
    kind->SetValue(QStringLiteral("PDF"));
    w->btnOk()->click();
    // The choice outlives the click: Ok hides the window and the caller reads the kind from it
    // afterwards.
    EXPECT_EQ(w->InvoiceKind(), QStringLiteral("PDF"));
    EXPECT_FALSE(w->isVisible());
}

} // namespace
} // namespace talvo
