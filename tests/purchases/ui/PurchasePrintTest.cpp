// The printed purchase orders and invoices and the print options of a
// purchase order, offscreen on a database.
#include <QDir>
#include <QPushButton>

#include "framework/data/fwContext.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/util/fwExecut.h"
#include "purchases/kvPV230.h"
#include "purchases/kvPV410.h"
#include "purchases/ui/PurchasesArea.h"
#include "purchases/ui/kvPV202B.h"
#include "reports/PreparedPages.h"
#include "reports/ui/fwPDFOptions.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/DocumentFormats.h"
#include "tests/support/DocumentPrintBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PdfTools.h"
#include "tests/support/PurchaseBuilders.h"
#include "tests/support/TreasuryBuilders.h"

namespace talvo {
namespace {

using test::FxFormatField;

// The mail program: records what would have been started.
class MailDesktop final : public TfwDesktop {
public:
    // One element per start of the mail program, holding its full argument list.
    QList<QStringList> mails;
    // Reports success for any program, so callers go on as if it had started, but keeps the
    // arguments of xdg-email alone.
    bool StartDetached(const QString &program, const QStringList &arguments) override
    {
        if (program == QLatin1String("xdg-email"))
            mails << arguments;
        return true;
    }
};

// Turns pairs of label and path into format fields.
QList<FxFormatField> fields(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    QList<FxFormatField> out;
    for (const auto &p : pairs) {
        const QString path = QString::fromLatin1(p.second);
        // The path is split at its first dot: CabeceraVars.Copia becomes the data set CabeceraVars
        // and the field Copia. An empty label is used for line fields, which print as bare values.
        out << FxFormatField {QString::fromLatin1(p.first), path.section(u'.', 0, 0), path.section(u'.', 1)};
    }
    return out;
}

// Replaces the outer ends of printing for the length of a test: printed pages are only counted,
// previews give no window and started programs are recorded. PDF files are really written, into
// the fixture's directory, and their text is read back page by page. The tests run the order and
// invoice reports directly or through the print window, on rows and document formats they write
// themselves.
class PurchasePrintTest : public test::AreaWindowTest<PurchasePrintTest, purchases::RegisterArea> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("purchases_print")); }
    void SetUp() override
    {
        test::AreaWindowTest<PurchasePrintTest, purchases::RegisterArea>::SetUp();
        s_db->clearTables({QStringLiteral("DocumentosComprasCab"), QStringLiteral("DocumentosComprasLin"),
            QStringLiteral("FacturasCompras"), QStringLiteral("FacturasComprasIVA"),
            QStringLiteral("FacturasComprasAlba"), QStringLiteral("AlbaranesComprasCab"),
            QStringLiteral("AlbaranesComprasLin"), QStringLiteral("Efectos"), QStringLiteral("FormatosDocumentosLin"),
            QStringLiteral("TiposIVA")});
        test::writeVatTypes(*s_db, {{.name = "A", .iva = "21", .re = "5.2"}, {.name = "B", .iva = "10", .re = "1.4"}});
        test::writeSupplier(*s_db,
            {.name = QStringLiteral("Suministros Norte"),
                .email1 = QStringLiteral("a@x.es"),
                .email2 = QStringLiteral("b@x.es")});
        test::writeProduct(*s_db, {.code = QStringLiteral("P001")});
        // Ends up in the name of the mailed PDF, so the last test depends on this exact text.
        CurrentCompanyName = QStringLiteral("Empresa de Pruebas");
        // Adds up the pages of every print run instead of reaching a printer. The lambda captures
        // this fixture, which ties the services to its lifetime.
        reports::TfwPageReportServices services;
        services.Print
            = [this](reports::TfwPreparedPages &pages, const QString &, int) { printedPages += pages.PageCount(); };
        services.Preview = [](reports::TfwPreparedPages &, const QString &) -> QObject * { return nullptr; };
        // Replace hands back the services that were active, and TearDown needs them to undo the
        // change.
        m_previousServices
            = reports::ReportsServices::Replace(&reports::TReportsServices::pageReport, services, "test");
        m_previousDesktop = SetDesktop(&desktop);
    }
    // The installed desktop is a member and the print service refers to the fixture, so both are
    // taken out before the fixture goes away.
    void TearDown() override
    {
        SetDesktop(m_previousDesktop);
        reports::ReportsServices::Replace(&reports::TReportsServices::pageReport, m_previousServices, "test");
        test::AreaWindowTest<PurchasePrintTest, purchases::RegisterArea>::TearDown();
    }
    // Sends the report to a file without any question, viewer or mail. The name is given without
    // extension, and pdfPages adds .pdf when it looks for the file.
    void toPdf(reports::TfwQueryPageReport &report, const QString &name)
    {
        report.SetOutput(proPDF);
        report.ConfirmPDFFileName = false;
        report.OpenPDFAfterRun = false;
        report.PDFEmailMode = 0;
        report.PDFFolder = m_dir.path();
        report.PDFFileName = name;
    }
    QList<QStringList> pdfPages(const QString &name) const
    {
        return test::textPages(testsupport::pdfText(m_dir.filePath(name + QStringLiteral(".pdf"))));
    }
    // Stores order PC-1 with amounts 100, 50 and 30, together with the format it is printed with.
    // The VAT columns are filled in afterwards, by key, on the rows the builder has just written.
    void writeOrder()
    {
        test::writePurchaseDocument(*s_db, {.kind = test::FxPurchaseKind::Order, .numero = QStringLiteral("PC-1")},
            {{.linea = 1, .importe = "100"}, {.linea = 2, .importe = "50"}, {.linea = 3, .importe = "30"}});
        // Full key of one order line, shared by the three updates below.
        const auto line = [](int linea) {
            return QVariantMap {{"Empresa", 1}, {"TipoDoc", 2}, {"Numero", "PC-1"}, {"Linea", linea}};
        };
        test::setRowColumns(
            *s_db, QStringLiteral("DocumentosComprasLin"), line(1), {{"TipoIVA", "A"}, {"IVA", "21"}, {"RE", "5.2"}});
        test::setRowColumns(
            *s_db, QStringLiteral("DocumentosComprasLin"), line(2), {{"TipoIVA", "B"}, {"IVA", "10"}, {"RE", "1.4"}});
        // Another percentage of type A: left out of the VAT groups.
        test::setRowColumns(
            *s_db, QStringLiteral("DocumentosComprasLin"), line(3), {{"TipoIVA", "A"}, {"IVA", "10"}, {"RE", "0"}});
        // The header carries its own copy of the supplier's name and several codes, such as
        // CONTADO. The payment label still prints empty, since no payment method is stored here
        // and the format reads it from its own data set.
        test::setRowColumns(*s_db, QStringLiteral("DocumentosComprasCab"),
            {{"Empresa", 1}, {"TipoDoc", 2}, {"Numero", "PC-1"}},
            {{"ComNombre", "Suministros Norte"}, {"ComPoblacion", "Lugo"}, {"ComPais", "ES"}, {"Centro", "C1"},
                {"FrarProveedor", 1}, {"FormaPago", "CONTADO"}, {"GrupoContable", "NAC"}, {"Almacen", "Central"}});
        // The group value joins the order number and the copy number, so two copies of PC-1 fall
        // into separate groups instead of running together.
        test::FxDocumentFormat fx {
            .groupExpression = QStringLiteral("dcDocumentosComprasCab.Numero + STR(VarsDataSet.CurrentCopy)"),
            .header = fields({{"Numero", "dcDocumentosComprasCab.Numero"}, {"Copia", "CabeceraVars.Copia"},
                {"Proveedor", "dcProveedores.Nombre"}, {"Suma", "CabeceraVars.SumaImportes"},
                {"Base1", "CabeceraVars.Base1"}, {"CuotaIVA1", "CabeceraVars.CuotaIVA1"},
                {"CuotaRE1", "CabeceraVars.CuotaRE1"}, {"Base2", "CabeceraVars.Base2"},
                {"CuotaIVA2", "CabeceraVars.CuotaIVA2"}, {"CuotaRE2", "CabeceraVars.CuotaRE2"},
                {"Total", "CabeceraVars.Total"}, {"TotalIVA", "CabeceraVars.TotalIVA"}, {"Pago", "dcFormasPago.Codigo"},
                {"Cuenta", "dcProveedoresCtaPago.Codigo"}, {"Transportista", "dcTransportistas.Codigo"},
                {"Proyecto", "dcProyectosCompra.Codigo"}}),
            .linesDataSet = QStringLiteral("dcDocumentosComprasLin"),
            .lines = fields({{"", "dcDocumentosComprasLin.Linea"}, {"", "dcProductos.Codigo"},
                {"", "LineasVars.Clave1Descripcion"}, {"", "dcProductosTraducciones.Nombre"}})};
        // Stored in the database, where the order report finds it; the order tests never pass a
        // format text themselves.
        test::writeDocumentFormat(*s_db, QStringLiteral("Estandard"), 5, test::documentFormatText(fx));
    }
    QString orderState() const
    {
        return test::rowColumn(*s_db, QStringLiteral("DocumentosComprasCab"), {{"Empresa", 1}, {"Numero", "PC-1"}},
            QStringLiteral("Estado"));
    }

    // What SetUp replaced, held until TearDown puts it back.
    reports::TfwPageReportServices m_previousServices;
    MailDesktop desktop;
    TfwDesktop *m_previousDesktop = nullptr;
    // Total over all print runs of a test; writing a PDF adds nothing to it.
    int printedPages = 0;
};

TEST_F(PurchasePrintTest, OrderShowsItsVatGroupsAndTotalAndTurnsPrinted)
{
    writeOrder();
    auto report
        = reports::TfwQueryPageReport::Create<purchases::TqrPedidosCompras>(nullptr, m_conn.get(), SessionContext());
    report->DocumentNumber = QStringLiteral("PC-1");
    toPdf(*report, QStringLiteral("pedido"));
    report->PrintDocument();
    const QList<QStringList> pages = pdfPages(QStringLiteral("pedido"));
    // Total is 180 + 21 + 5.2 + 5 + 0.7 = 211.9. The third line adds its 30 to the sum, but the 3
    // that 10 % of it would make is not in the total.
    ASSERT_EQ(pages.size(), 1);
    // A: 100 at 21 % and 5,2 %; B: 50 at 10 % and 1,4 %; the third line
    // counts in the sum and the total but in no group.
    EXPECT_EQ(pages[0],
        QStringList({"Numero: PC-1", "Copia: 1", "Proveedor: Suministros Norte", "Suma: 180", "Base1: 100",
            "CuotaIVA1: 21", "CuotaRE1: 5,2", "Base2: 50", "CuotaIVA2: 5", "CuotaRE2: 0,7", "Total: 211,9",
            "TotalIVA:", "Pago:", "Cuenta:", "Transportista:", "Proyecto:", "1 P001", "2 P001", "3 P001"}))
        << pages[0].join(u'\n').toStdString();
    // Writing the PDF already counts as printing, as this is read before the run to the printer.
    EXPECT_EQ(orderState(), "1");

    // The document's copies hold whatever the print dialog said.
    report->SetOutput(proPrinter);
    // Two different numbers show which one wins: the order fills one page, so DocumentCopies gives
    // 2 pages where the dialog's value would give 5.
    report->SetCopies(5);
    report->DocumentCopies = 2;
    report->PrintDocument();
    EXPECT_EQ(printedPages, 2);
}

TEST_F(PurchasePrintTest, InvoiceWithCopiesZeroPrintsOnceWithSixOfSevenBillsAndKeepsItsState)
{
    // The state is already 1 before the run, and the last check expects it unchanged. Net 100 plus
    // VAT 21 makes the printed total of 121.
    test::insertRow(*s_db, QStringLiteral("FacturasCompras"), {{"Empresa", 1}, {"Numero", "FC-1"}},
        {{"Estado", 1}, {"Proveedor", 1}, {"Nombre", "Suministros Norte"}, {"ImporteNeto", "100"}, {"ImporteIVA", "21"},
            {"ImporteIRPF", "0"}, {"ImporteFinan", "0"}, {"ImporteSuplidos", "0"}});
    test::insertRow(*s_db, QStringLiteral("FacturasComprasIVA"), {{"Empresa", 1}, {"Numero", "FC-1"}, {"Tipo", "A"}},
        {{"Base", "100"}, {"PorcIVA", "21"}, {"CuotaIVA", "21"}});
    // Links the invoice to note AC-1, whose lines become the lines of the printed invoice.
    test::insertRow(
        *s_db, QStringLiteral("FacturasComprasAlba"), {{"Empresa", 1}, {"Numero", "FC-1"}, {"NumAlbaran", "AC-1"}}, {});
    test::writePurchaseDocument(
        *s_db, {.numero = QStringLiteral("AC-1")}, {{.linea = 1}, {.linea = 2, .producto = ""}});
    // Due dates run against the numbers: bill 7 falls due on 1 January 2026 and bill 1 on 1 July.
    // Ordered by date, the sixth is bill 2, due on 1 June with amount 2, and bill 1 no longer
    // fits. Taking them by number would print other dates and amounts.
    for (int i = 1; i <= 7; ++i)
        test::writeBill(*s_db,
            {.number = i,
                .side = 1,
                .invoice = QStringLiteral("FC-1"),
                .amount = QString::number(i),
                .dueDate = QDate(2026, 1, 1).addMonths(7 - i)});
    test::FxDocumentFormat fx {
        .groupExpression = QStringLiteral("dcFacturasCompras.Numero + STR(VarsDataSet.CurrentCopy)"),
        .header = fields({{"Numero", "dcFacturasCompras.Numero"}, {"Copia", "dcCalculados.Copia"},
            {"Total", "dcCalculados.Total"}, {"Base1", "dcCalculados.Base1"}, {"Vto1", "dcCalculados.Vto1Fecha"},
            {"Vto6", "dcCalculados.Vto6Fecha"}, {"Importe6", "dcCalculados.Vto6Importe"},
            {"Proveedor", "dcProveedores.Nombre"}, {"Pago", "dcFormasPago.Codigo"}, {"Banco", "dcBancos.Codigo"},
            {"Cuenta", "dcProveedoresCtaPago.Codigo"}, {"Traduccion", "dcProductosTraducciones.Nombre"},
            {"Pais", "dcPaises.Codigo"}}),
        .linesDataSet = QStringLiteral("dcFacturasAlbaranes"),
        .lines
        = fields({{"", "dcFacturasAlbaranes.Numero"}, {"", "dcFacturasAlbaranes.Linea"}, {"", "dcProductos.Codigo"}})};
    auto report
        = reports::TfwQueryPageReport::Create<purchases::TqrFacturasCompras>(nullptr, m_conn.get(), SessionContext());
    EXPECT_TRUE(report->AllowDesign());
    // Unlike the order, the invoice gets its format directly, so nothing has to be stored for it.
    report->SetFormatText(test::documentFormatText(fx));
    // Zero copies must still give one page marked as copy 1.
    report->SetCopies(0);
    // Execute works on the filters rather than on a document number, so this line selects the
    // invoice.
    report->Filters().Add(QStringLiteral("FacturasCompras"), QStringLiteral("Numero"))->Expression
        = QStringLiteral("FC-1");
    toPdf(*report, QStringLiteral("factura"));
    report->Execute();
    const QList<QStringList> pages = pdfPages(QStringLiteral("factura"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0],
        QStringList({"Numero: FC-1", "Copia: 1", "Total: 121", "Base1: 100", "Vto1: 01-01-2026", "Vto6: 01-06-2026",
            "Importe6: 2", "Proveedor: Suministros Norte",
            "Pago:", "Banco:", "Cuenta:", "Traduccion:", "Pais:", "AC-1 1 P001", "AC-1 2"}))
        << pages[0].join(u'\n').toStdString();
    EXPECT_EQ(test::rowColumn(*s_db, QStringLiteral("FacturasCompras"), {{"Empresa", 1}, {"Numero", "FC-1"}},
                  QStringLiteral("Estado")),
        "1");
}

TEST_F(PurchasePrintTest, OrderPdfIsMailedToBothAddressesOfTheSupplier)
{
    writeOrder();
    auto *w = static_cast<purchases::TkvPV202B *>(CreateModule(QStringLiteral("TkvPV202B")));
    // The document is set before the window is shown; the caption and the addresses are checked
    // afterwards.
    w->PrepareDocument(1, 1, QStringLiteral("PC-1"));
    w->ShowModule();
    test::settle();
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Imprimir Pedido"));
    // Both addresses of the supplier are joined with a semicolon, the form the options dialog
    // shows as well.
    EXPECT_EQ(w->EmailAddress, QStringLiteral("a@x.es;b@x.es"));
    // A folder of its own, so that the listing below can contain nothing but the new PDF.
    const QString folder = m_dir.filePath(QStringLiteral("pdf"));
    QDir().mkpath(folder);
    // The answer has to be prepared before the click, because the options dialog is modal and the
    // click does not return until it is closed. The returned object is kept to the end of the test
    // for the same reason.
    const test::DeferredContext answering
        = test::answerModals<reports::TfwPDFOptions>({[&](reports::TfwPDFOptions *options) {
              EXPECT_EQ(options->DataSheet()->NodeByName(QStringLiteral("DireccionEmail"))->GetValue().toString(),
                  QStringLiteral("a@x.es;b@x.es"));
              // Sends the file to the test's folder; the dialog is then accepted with its other
              // values as they are.
              options->DataSheet()->NodeByName(QStringLiteral("Carpeta"))->SetValue(folder);
              options->btnOk()->click();
          }});
    w->btnPDF()->click();
    // The file name joins the order number and the current company name set in SetUp.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"Pedido PC-1 - Empresa de Pruebas.pdf"}));
    ASSERT_EQ(desktop.mails.size(), 1);
    // The mail program takes the two recipients with a comma.
    EXPECT_EQ(desktop.mails[0].last(), QStringLiteral("mailto:a@x.es,b@x.es"))
        << desktop.mails[0].join(u'|').toStdString();
    // No message may appear on the way, since a failure to write or mail would otherwise pass
    // unnoticed.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
}

} // namespace
} // namespace talvo
