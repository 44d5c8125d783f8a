// The printed sales documents: each report run to PDF through a format that
// shows one field of every data set, its copies and the states it moves.
#include <gtest/gtest.h>

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwException.h"
#include "framework/util/fwReportConstants.h"
#include "platform/pagereport/PageExpression.h"
#include "platform/core/FormatSettings.h"
#include "reports/PageFormatFunctions.h"
#include "reports/PreparedPages.h"
#include "reports/fwReportsXML.h"
#include "sales/kvVE130.h"
#include "sales/kvVE230.h"
#include "sales/kvVE330.h"
#include "sales/kvVE410.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/DocumentFormats.h"
#include "tests/support/DocumentPrintBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PdfTools.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/TreasuryBuilders.h"

namespace talvo {
namespace {

using sales::TqrFacturasVentas;
using test::FxFormatField;

// Name under which every writeDocumentFormat call here stores its design. The number passed next
// to it picks the document kind: 0 for quotes, 1 for orders, 2 for delivery notes and 3 for
// invoices, so a design stored under the wrong number is not the one the report under test prints.
const QString kFormat = QStringLiteral("Estandard");

QVariantMap keyOf(std::initializer_list<std::pair<const char *, QVariant>> pairs)
{
    // The map sorts by key, so the order in which the pairs are written is lost, and a name given
    // twice keeps its last value.
    QVariantMap map;
    for (const auto &p : pairs)
        map.insert(QString::fromLatin1(p.first), p.second);
    return map;
}

// "Label: value" for each field.
// "Label: value" for each field; a field named with a trailing "*" is an
// address block of four lines.
QList<FxFormatField> fields(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    QList<FxFormatField> out;
    for (const auto &p : pairs) {
        QString path = QString::fromLatin1(p.second);
        const bool block = path.endsWith(u'*');
        // The star is only a mark for this helper and has to go before the path is split, or it
        // would become part of the field name: "dcCalculados.DireccionFiscal*" gives data set
        // dcCalculados, field DireccionFiscal and a height of 4.
        if (block)
            path.chop(1);
        // The split is at the first dot, so "dcClientes.Nombre" gives dcClientes and Nombre. Each
        // path needs a dot: without one indexOf returns -1, and both parts would hold the whole
        // text.
        const qsizetype dot = path.indexOf(u'.');
        out << FxFormatField {QString::fromLatin1(p.first), path.left(dot), path.mid(dot + 1), block ? 4 : 1};
    }
    return out;
}

// Fixture for the printing tests. Each test starts from the same company, customer, VAT types and
// three products, adds its own documents, and prints them. PDF output is read back as text lines,
// while printer and screen output ends in two page counters instead of a device or a window.
class SalesPageReportsTest : public test::DataConnectionTest<SalesPageReportsTest> {
protected:
    // Runs once for the whole suite, so the tests share one database and what one test writes is
    // still there for the next. SetUp therefore has to bring back every row that a test may have
    // changed.
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("sales_page_reports")); }
    void SetUp() override
    {
        test::DataConnectionTest<SalesPageReportsTest>::SetUp();
        // The expected texts depend on these settings: a total of 1234.56 must come out as
        // 1234,56.
        setFormatSettings(FormatSettings::spanish());
        // Documents, their links, bills, designs and translations are emptied here, as leftovers
        // would add pages or lines to the next print. The customer and the products are not in the
        // list, because they are written again below; a test that needs another table empty has to
        // clear it itself.
        s_db->clearTables({QStringLiteral("FacturasVentas"), QStringLiteral("FacturasVentasIVA"),
            QStringLiteral("FacturasVentasAlba"), QStringLiteral("Efectos"), QStringLiteral("AlbaranesVentasLin"),
            QStringLiteral("AlbaranesVentasCab"), QStringLiteral("DocumentosVentasCab"),
            QStringLiteral("DocumentosVentasLin"), QStringLiteral("FormatosDocumentosLin"),
            QStringLiteral("ProductosTraducciones"), QStringLiteral("CajasMovimientosDocumentos"),
            QStringLiteral("CajasMovimientosFormasPago")});
        // Four types on purpose: the totals offer only three numbered VAT slots, so D is the one
        // that finds no slot when a document uses them all.
        test::writeVatTypes(
            *s_db, {{.name = "A", .iva = "21"}, {.name = "B", .iva = "10"}, {.name = "C", .iva = "4"}, {.name = "D"}});
        test::writeCompany(*s_db, {});
        test::FxMasterCustomer customer;
        customer.name = QStringLiteral("Ferreteria Lopez");
        test::writeCustomer(*s_db, customer);
        // Both copy counts go back to 0 because other tests raise them and the customer row
        // outlives a test. The language has to match the Idioma of the translation row written
        // below, otherwise no line would show a translated name.
        setCustomer({{"EMail1", QStringLiteral("uno@x.es")}, {"EMail2", QString()}, {"CopiasFra", 0}, {"CopiasALb", 0},
            {"Idioma", QStringLiteral("Ingles")}});
        for (const char *code : {"P1", "P2", "P3"}) {
            test::FxProduct product;
            product.code = QString::fromLatin1(code);
            product.name = QStringLiteral("Nombre ") + product.code;
            test::writeProduct(*s_db, product);
        }
        // P1 alone gets a translation, so P2 and P3 show what a line prints when its product has
        // none.
        test::insertRow(*s_db, QStringLiteral("ProductosTraducciones"),
            keyOf({{"Empresa", 1}, {"Codigo", "P1"}, {"Idioma", "Ingles"}}), keyOf({{"Nombre", "Screw"}}));

        reports::TfwPageReportServices services;
        // Adds up the pages handed over instead of printing them. It ignores the copies argument,
        // so the tests count copies only as far as they arrive as prepared pages.
        services.Print
            = [this](reports::TfwPreparedPages &pages, const QString &, int) { printedPages += pages.PageCount(); };
        // Counts the pages meant for the screen and returns a null object, so no preview window is
        // opened.
        services.Preview = [this](reports::TfwPreparedPages &pages, const QString &) -> QObject * {
            shownPages += pages.PageCount();
            return nullptr;
        };
        // The service table is global to the process. The entry being replaced is kept, so that
        // TearDown can put it back.
        m_previousServices
            = reports::ReportsServices::Replace(&reports::TReportsServices::pageReport, services, "test");
    }
    void TearDown() override
    {
        // Both callbacks hold a pointer to this fixture, and GoogleTest destroys the fixture after
        // each test. Without this step a later print would call into a destroyed object.
        reports::ReportsServices::Replace(&reports::TReportsServices::pageReport, m_previousServices, "test");
        test::DataConnectionTest<SalesPageReportsTest>::TearDown();
    }

    // Changes columns of the one customer that SetUp writes, company 1 and code 1.
    void setCustomer(std::initializer_list<std::pair<const char *, QVariant>> columns)
    {
        test::setRowColumns(*s_db, QStringLiteral("Clientes"), keyOf({{"Empresa", 1}, {"Codigo", 1}}), keyOf(columns));
    }
    void setNoteLine(const QString &note, int line, std::initializer_list<std::pair<const char *, QVariant>> columns)
    {
        test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, note, line, keyOf(columns));
    }
    // Prepares a print that runs unattended: no question about the file name, no viewer afterwards
    // and no mail. It also sets the output to PDF, so a test that wants the printer or the screen
    // must call SetOutput after it.
    void toPdf(reports::TfwQueryPageReport &report, const QString &name)
    {
        report.SetOutput(proPDF);
        report.ConfirmPDFFileName = false;
        report.OpenPDFAfterRun = false;
        report.PDFEmailMode = 0;
        report.PDFFolder = m_dir.path();
        report.PDFFileName = name;
    }
    // Reads back a PDF written after toPdf with the same name: one list per page, holding that
    // page's text lines. The extension is added here, so callers pass the bare name to both
    // methods.
    QList<QStringList> pdfPages(const QString &name) const
    {
        return test::textPages(testsupport::pdfText(m_dir.filePath(name + QStringLiteral(".pdf"))));
    }

    // An invoice of two notes: AL0001 (P2, P1) and AL0002 (P3).
    void writeInvoice(const QList<test::FxPostingVat> &vat, const QString &neto = QStringLiteral("100"),
        const QString &iva = QStringLiteral("21"))
    {
        // Writes F-1 with three lines of 60, 30 and 10, which add up to the default net of 100.
        // Callers may pass another net or VAT amount without touching the lines, which lets a test
        // tell figures taken from the invoice head from figures added up from its lines.
        test::FxPostingInvoice invoice;
        invoice.numero = QStringLiteral("F-1");
        invoice.nombre = QStringLiteral("Ferreteria Lopez");
        invoice.importeNeto = neto;
        invoice.importeIVA = iva;
        invoice.vat = vat;
        invoice.notes = {{.numero = QStringLiteral("AL0001"), .lines = {{.importe = "60"}, {.importe = "30"}}},
            {.numero = QStringLiteral("AL0002"), .lines = {{.importe = "10"}}}};
        test::writePostingInvoice(*s_db, invoice);
        // Price times quantity gives the amounts written above: 6 x 10 = 60, 3 x 10 = 30 and 1 x
        // 10 = 10. This line alone carries VinculoOrigen, which is why its 60 is expected under
        // SumaOperaciones and the other 30 + 10 = 40 under SumaProductos. P2 stands before P1 so
        // that the stored order differs from the order by product.
        setNoteLine(QStringLiteral("AL0001"), 1,
            {{"Producto", "P2"}, {"Descripcion", "Tuerca"}, {"PrecioVenta", "6"}, {"CantAFacturar", "10"},
                {"VinculoOrigen", 1}});
        setNoteLine(QStringLiteral("AL0001"), 2,
            {{"Producto", "P1"}, {"Descripcion", "Tornillo"}, {"PrecioVenta", "3"}, {"CantAFacturar", "10"}});
        setNoteLine(QStringLiteral("AL0002"), 1,
            {{"Producto", "P3"}, {"Descripcion", "Arandela"}, {"PrecioVenta", "1"}, {"CantAFacturar", "10"}});
    }
    // Stores the design first and then creates a report that will print F-1 with it. The output is
    // not chosen here: the caller must still call toPdf or SetOutput before printing.
    std::unique_ptr<TqrFacturasVentas> invoiceReport(const QString &design)
    {
        test::writeDocumentFormat(*s_db, kFormat, 3, design);
        auto report = reports::TfwQueryPageReport::Create<TqrFacturasVentas>(nullptr, m_conn.get(), SessionContext());
        report->DocumentNumber = QStringLiteral("F-1");
        report->Ask = WindowAsk();
        return report;
    }
    // Works on the row of invoice F-1 only, and only in tables keyed by Empresa and Numero. Rows
    // with other keys, such as translations, need test::setRowColumns with their own key.
    void setRowColumns(const QString &table, std::initializer_list<std::pair<const char *, QVariant>> columns)
    {
        test::setRowColumns(*s_db, table, keyOf({{"Empresa", 1}, {"Numero", "F-1"}}), keyOf(columns));
    }
    // Returns the stored state as text. The tests use "0" for a rolled-back invoice, "1" for one
    // that is not yet printed and "2" for a printed one.
    QString invoiceState() const
    {
        return test::rowColumn(*s_db, QStringLiteral("FacturasVentas"), keyOf({{"Empresa", 1}, {"Numero", "F-1"}}),
            QStringLiteral("Estado"));
    }

    // Holds the PDFs of one test and is deleted with the fixture, so names such as "factura"
    // cannot meet a file left by another test.
    QTemporaryDir m_dir;
    reports::TfwPageReportServices m_previousServices;
    // Both counters only grow during a test. A test that prints several times either sets them
    // back to 0 or expects the running sum.
    int printedPages = 0;
    int shownPages = 0;
};

// One field of every data set the invoice offers, the VAT rows and the due dates.
test::FxDocumentFormat invoiceFormat()
{
    // The group changes with the number and also with the copy, so each copy starts a group of its
    // own rather than running on from the one before. The line fields have empty labels and print
    // as bare values side by side, as in "AL0001 P2 Nombre P2 Tuerca". Data sets without a record
    // leave only their label, such as "Banco:".
    return {.groupExpression = QStringLiteral("dcFacturasVentas.Numero + STR(VarsDataSet.CurrentCopy)"),
        .header = fields({{"Numero", "dcFacturasVentas.Numero"}, {"Copia", "VarsDataSet.CurrentCopy"},
            {"Cliente", "dcClientes.Nombre"}, {"Fiscal", "dcCalculados.DireccionFiscal*"},
            {"Total", "dcCalculados.Total"}, {"EAN", "dcCalculados.TotalEAN13"}, {"Base1", "dcCalculados.Base1"},
            {"Base2", "dcCalculados.Base2"}, {"Base3", "dcCalculados.Base3"}, {"CuotaIVA3", "dcCalculados.CuotaIVA3"},
            {"Operaciones", "dcCalculados.SumaOperaciones"}, {"Productos", "dcCalculados.SumaProductos"},
            {"Vto1", "dcCalculados.Vto1Fecha"}, {"Vto6", "dcCalculados.Vto6Fecha"},
            {"Importe6", "dcCalculados.Vto6Importe"}, {"Pago", "dcFormasPago.Codigo"}, {"Banco", "dcBancos.Codigo"},
            {"Cuenta", "dcClientesCtaPago.Codigo"}, {"Pais", "dcPaises.Codigo"}, {"Proyecto", "dcProyectos.Codigo"},
            {"Caja", "dcCajasMovimientosFormasPago.FormaPago"}}),
        .linesDataSet = QStringLiteral("dcFacturasAlbaranes"),
        .lines
        = fields({{"", "dcFacturasAlbaranes.Numero"}, {"", "dcFacturasAlbaranes.Producto"}, {"", "dcProductos.Nombre"},
            {"", "LineasVars.DescripcionConTraduccion"}, {"", "dcProductosTraducciones.Nombre"}})};
}

TEST(TotalEAN13CodeTest, TheTotalBecomesTwelveDigitsAndItsCheckDigit)
{
    // The twelve digits end in nine for the amount in cents, and a negative amount puts a 1 just
    // before them. For 1234.56 they are 000000123456; weighted 1 and 3 in turn they add up to 45,
    // so the check digit is 5. For -12.5 they are 001000001250, with sum 13 and check digit 7.
    // From 10000000 on, the cents need ten digits and the code is empty.
    struct Case {
        const char *total;
        const char *code;
    } cases[] = {{"1234.56", "0000001234565"}, {"-12.5", "0010000012507"}, {"0", "0000000000000"},
        {"9999999.99", "0009999999999"}, {"10000000", ""}, {"-10000000", ""}};
    for (const Case &c : cases)
        EXPECT_EQ(sales::TotalEAN13Code(Currency::parse(QString::fromLatin1(c.total))), QString::fromLatin1(c.code))
            << c.total;
}

TEST_F(SalesPageReportsTest, InvoiceShowsThreeOfFourVatRowsSixOfSevenBillsAndTheTranslatedLines)
{
    // The VAT amounts add up to 8.4 + 3 + 0.8 + 0 = 12.2, the amount in the head, but the bases
    // add up to 100 and not to the net of 1222.36. The expected total of 1234.56 can thus only
    // come from the head, 1222.36 + 12.2.
    writeInvoice({{.tipo = "A", .base = "40", .porcIVA = "21", .cuotaIVA = "8.4"},
                     {.tipo = "B", .base = "30", .porcIVA = "10", .cuotaIVA = "3"},
                     {.tipo = "C", .base = "20", .porcIVA = "4", .cuotaIVA = "0.8"},
                     {.tipo = "D", .base = "10", .porcIVA = "0", .cuotaIVA = "0"}},
        QStringLiteral("1222.36"), QStringLiteral("12.2"));
    // Seven bills written out of their due-date order.
    for (int i = 1; i <= 7; ++i)
        test::writeBill(*s_db,
            {.number = i,
                .invoice = QStringLiteral("F-1"),
                .amount = QString::number(i * 10),
                .dueDate = QDate(2026, 1, 1).addMonths(7 - i)});
    auto report = invoiceReport(test::documentFormatText(invoiceFormat()));
    toPdf(*report, QStringLiteral("factura"));
    // Must exist before the print, since it collects the message boxes that come up while it is
    // alive. An empty list afterwards shows that the print raised no warning.
    TfwScriptedMessages boxes;
    report->PrintDocument();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    const QList<QStringList> pages = pdfPages(QStringLiteral("factura"));
    // A fatal check, because pages[0] below would read past the end of an empty list.
    ASSERT_EQ(pages.size(), 1);
    // By due date the bills run from number 7 (1 January, 70) to number 1 (1 July, 10). The sixth
    // is number 2, due 1 June for 20, and number 1 finds no slot. The P1 row gives three text
    // lines because its description and the translation below it take two lines beside the
    // single-line fields.
    EXPECT_EQ(pages[0],
        QStringList({"Numero: F-1", "Copia: 1", "Cliente: Ferreteria Lopez", "Fiscal:", "Ferreteria Lopez", "ES",
            "Total: 1234,56", "EAN: 0000001234565", "Base1: 40", "Base2: 30", "Base3: 20", "CuotaIVA3: 0,8",
            "Operaciones: 60", "Productos: 40", "Vto1: 01-01-2026", "Vto6: 01-06-2026", "Importe6: 20",
            "Pago:", "Banco:", "Cuenta:", "Pais:", "Proyecto:", "Caja:", "AL0001 P2 Nombre P2 Tuerca", "Tornillo",
            "AL0001 P1 Nombre P1 Screw", "Screw", "AL0002 P3 Nombre P3 Arandela"}))
        << pages[0].join(u'\n').toStdString();
    EXPECT_EQ(invoiceState(), "2") << "the first print turns it Impresa";
}

// Each line shows its own product and translation whatever its neighbours
// hold: a code typed in another case, a product that is not there, a line
// without product; a second print takes what another session changed.
TEST_F(SalesPageReportsTest, EachInvoiceLineShowsItsOwnProductAndTranslation)
{
    writeInvoice({{.tipo = "A", .base = "40", .porcIVA = "21", .cuotaIVA = "8.4"}});
    // Only the product code changes here, so the line keeps the description Tuerca. With no
    // product P9 there is neither a name nor a translation to print, and the row must not borrow
    // those of the P1 line that follows.
    setNoteLine(QStringLiteral("AL0001"), 1, {{"Producto", "P9"}});
    setNoteLine(QStringLiteral("AL0001"), 2, {{"Producto", "p1"}});
    // This line comes right after the one that finds P1. A product or translation record left in
    // place from there would show up as "Nombre P1" or "Screw" next to Portes.
    setNoteLine(QStringLiteral("AL0002"), 1, {{"Producto", ""}, {"Descripcion", "Portes"}});
    auto report = invoiceReport(test::documentFormatText(invoiceFormat()));
    // Prints with the same report object each time, so data kept from the first print would show
    // in the second. "Caja:" is the last header label, and everything after it belongs to the
    // lines. An empty page list gives an empty result, so the comparison fails instead of indexing
    // a missing page.
    const auto printedLines = [this, &report] {
        toPdf(*report, QStringLiteral("lineas"));
        report->PrintDocument();
        const QList<QStringList> pages = pdfPages(QStringLiteral("lineas"));
        return pages.isEmpty() ? QStringList() : pages[0].mid(pages[0].indexOf(QStringLiteral("Caja:")) + 1);
    };
    EXPECT_EQ(printedLines(),
        QStringList({"AL0001 P9 Tuerca", "Tornillo", "AL0001 p1 Nombre P1 Screw", "Screw", "AL0002 Portes"}));
    // Written through s_db while the report reads through m_conn, which makes this the change by
    // another session. The second print must show Bolt both in the description and in the
    // translation field.
    test::setRowColumns(*s_db, QStringLiteral("ProductosTraducciones"),
        keyOf({{"Empresa", 1}, {"Codigo", "P1"}, {"Idioma", "Ingles"}}), keyOf({{"Nombre", "Bolt"}}));
    EXPECT_EQ(printedLines(),
        QStringList({"AL0001 P9 Tuerca", "Tornillo", "AL0001 p1 Nombre P1 Bolt", "Bolt", "AL0002 Portes"}));
}

// The format the installation ships: each invoice of a run on its own page
// with its company, customer, lines, VAT breakdown, total and due dates,
// amounts with the decimal comma.
TEST_F(SalesPageReportsTest, TheShippedInvoiceFormatPrintsEachInvoiceWithItsOwnFigures)
{
    const struct {
        const char *key, *value;
    } company[] = {{"Empresa_Nombre", "Suministros Turia S.L."}, {"Empresa_NIF", "B46000001"},
        {"Empresa_Domicilio", "Calle Mayor 1"}, {"Empresa_CPostal", "46001"}, {"Empresa_Poblacion", "Valencia"}};
    // Report constants are global to the process. They supply the company block at the top of the
    // shipped format, and the guard below removes them again.
    for (const auto &c : company)
        RegisterReportConstant(QString::fromLatin1(c.key), QString::fromLatin1(c.value));
    reports::InstallPageFormatGlobals();
    // Undoes the resolver and the constants on every way out, also when one of the ASSERT checks
    // below returns early. It refers to the company array, which is declared before it and so is
    // still alive when the guard runs.
    const auto restore = qScopeGuard([&company] {
        pagereport::SetEvGlobalResolver(nullptr);
        for (const auto &c : company)
            DeleteReportConstant(QString::fromLatin1(c.key));
    });
    TLineReportsXML xml;
    // The shipped formats are read from the source tree named by TALVO_SOURCE_DIR, so that
    // variable must be set for this test. SetUp has just emptied FormatosDocumentosLin, and
    // without the import there would be no design to print with, hence the fatal check.
    ASSERT_TRUE(
        xml.Import(qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/data/TalvoReports.xml"), m_conn.get()));
    EXPECT_TRUE(xml.ReadError().isEmpty()) << xml.ReadError().toStdString();

    // F-1: two VAT types and two bills; F-2: one line with a discount.
    test::FxPostingInvoice first;
    // The VAT amount in the head includes the surcharge: 22.05 + 5.25 + 0.74 = 28.04, so the total
    // is 157.5 + 28.04 = 185.54. The surcharge itself is 1.4 % of 52.5, which is 0.735 and rounds
    // to 0.74.
    first.numero = QStringLiteral("F-1");
    first.nombre = QStringLiteral("Ferreteria Lopez");
    first.nif = QStringLiteral("B12345674");
    first.importeNeto = QStringLiteral("157.5");
    first.importeIVA = QStringLiteral("28.04");
    first.vat = {{.tipo = "A", .base = "105", .porcIVA = "21", .cuotaIVA = "22.05"},
        {.tipo = "B", .base = "52.5", .porcIVA = "10", .cuotaIVA = "5.25", .porcRE = "1.4", .cuotaRE = "0.74"}};
    first.notes = {{.numero = QStringLiteral("AL0001"), .lines = {{.importe = "105"}, {.importe = "52.5"}}}};
    test::FxPostingInvoice second;
    second.numero = QStringLiteral("F-2");
    second.nombre = QStringLiteral("Ferreteria Lopez");
    second.nif = QStringLiteral("B12345674");
    second.importeNeto = QStringLiteral("1800");
    second.importeIVA = QStringLiteral("378");
    second.vat = {{.tipo = "A", .base = "1800", .porcIVA = "21", .cuotaIVA = "378"}};
    second.notes = {{.numero = QStringLiteral("AL0002"), .lines = {{.importe = "1800"}}}};
    for (const test::FxPostingInvoice &invoice : {first, second})
        test::writePostingInvoice(*s_db, invoice);
    // Reaches F-1 only. F-2 stays without street and town, so an address carried over from the
    // first page would be visible on the second.
    setRowColumns(QStringLiteral("FacturasVentas"),
        {{"Direc1", "Avenida del Puerto 12"}, {"CPostal", "46023"}, {"Poblacion", "Valencia"}});
    setNoteLine(QStringLiteral("AL0001"), 1,
        {{"Producto", "P1"}, {"Descripcion", "Tornillo M8"}, {"PrecioVenta", "10.5"}, {"CantAFacturar", "10"}});
    setNoteLine(QStringLiteral("AL0001"), 2,
        {{"Producto", "P2"}, {"Descripcion", "Montaje"}, {"PrecioVenta", "52.5"}, {"CantAFacturar", "1"}});
    // The line discount is what links price and amount: 2000 less 10 % is the 1800 written as net,
    // and with 378 of VAT the total is 2178.
    setNoteLine(QStringLiteral("AL0002"), 1,
        {{"Producto", "P3"}, {"Descripcion", "Arandela"}, {"PrecioVenta", "2000"}, {"CantAFacturar", "1"},
            {"DtoLinea1", "10"}});
    // Both bills belong to F-1. F-2 has none, so its page must show the due-date heading without
    // any date below it.
    test::writeBill(*s_db,
        {.number = 1,
            .invoice = QStringLiteral("F-1"),
            .amount = QStringLiteral("92.4"),
            .dueDate = QDate(2024, 4, 9)});
    test::writeBill(*s_db,
        {.number = 2,
            .instalment = 2,
            .invoice = QStringLiteral("F-1"),
            .amount = QStringLiteral("92.4"),
            .dueDate = QDate(2024, 5, 9)});

    // Created directly and not through invoiceReport, which would store a test design and fix the
    // number to F-1. With DocumentNumber left unset, Execute takes both stored invoices in one
    // run.
    auto report = reports::TfwQueryPageReport::Create<TqrFacturasVentas>(nullptr, m_conn.get(), SessionContext());
    toPdf(*report, QStringLiteral("estandard"));
    TfwScriptedMessages boxes;
    report->Execute();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    const QList<QStringList> pages = pdfPages(QStringLiteral("estandard"));
    ASSERT_EQ(pages.size(), 2);
    // Text at the same height comes out as one line, so the invoice data on the left and the
    // customer's address on the right are joined, as in "Número: F-1 Avenida del Puerto 12".
    EXPECT_EQ(pages[0],
        QStringList({"Suministros Turia S.L.", "NIF: B46000001", "Calle Mayor 1", "46001 Valencia", "Cliente",
            "FACTURA", "Ferreteria Lopez", "Número: F-1 Avenida del Puerto 12", "Serie: A 46023 Valencia",
            "Fecha: 10-03-2024 ES", "NIF: B12345674", "Código Descripción Cantidad Precio Dto. % Importe",
            "P1 Tornillo M8 10 10,50 105,00", "P2 Montaje 1 52,50 52,50",
            "Base Imponible % IVA Cuota IVA % R.E. Cuota R.E.", "105,00 21,00 22,05", "52,50 10,00 5,25 1,40 0,74",
            "Vencimientos TOTAL FACTURA 185,54", "09-04-2024 92,40", "09-05-2024 92,40"}))
        << pages[0].join(u'\n').toStdString();
    // The second invoice's own figures, never the first one's.
    EXPECT_EQ(pages[1].mid(5),
        QStringList({"FACTURA", "Número: F-2 Ferreteria Lopez", "Serie: A", "ES", "Fecha: 10-03-2024", "NIF: B12345674",
            "Código Descripción Cantidad Precio Dto. % Importe", "P3 Arandela 1 2.000,00 10,00 1.800,00",
            "Base Imponible % IVA Cuota IVA % R.E. Cuota R.E.", "1.800,00 21,00 378,00",
            "Vencimientos TOTAL FACTURA 2.178,00"}))
        << pages[1].join(u'\n').toStdString();
}

// The document's number and copy: what the runs below look at.
test::FxDocumentFormat copyFormat(const char *numero, const char *linesDataSet = "", const char *lineField = "")
{
    // Builds a minimal design whose header is always two lines, Numero and Copia; the tests skip
    // them with mid(2) to reach the rows. As in invoiceFormat, the copy is part of the group
    // expression. The numero argument may be any field path, and its value prints under the label
    // Numero.
    test::FxDocumentFormat fx {
        .groupExpression = QString::fromLatin1(numero) + QStringLiteral(" + STR(VarsDataSet.CurrentCopy)"),
        .header = fields({{"Numero", numero}, {"Copia", "VarsDataSet.CurrentCopy"}})};
    // The default is an empty string, not a null pointer, so looking at its first character is
    // enough: without a data set the design has a header and no lines. Otherwise lineField is a
    // comma-separated list of paths, each split at its dot into data set and field.
    if (*linesDataSet) {
        fx.linesDataSet = QString::fromLatin1(linesDataSet);
        const QString path = QString::fromLatin1(lineField);
        for (const QString &f : path.split(u','))
            fx.lines << FxFormatField {QString(), f.section(u'.', 0, 0), f.section(u'.', 1)};
    }
    return fx;
}

TEST_F(SalesPageReportsTest, TheInvoiceTotalPrintsAsItsBarCodeText)
{
    struct Case {
        const char *net;
        const char *code;
    } cases[] = {{"1234.56", "EAN: 0000001234565"}, {"-12.5", "EAN: 0010000012507"}, {"0", "EAN: 0000000000000"},
        {"10000000", "EAN:"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.net);
        // SetUp does not run between the cases, so each round writes F-1 again. With a VAT amount
        // of 0 the printed total equals the net, which gives the same codes as the direct test of
        // TotalEAN13Code.
        writeInvoice({{}}, QString::fromLatin1(c.net), QStringLiteral("0"));
        test::FxDocumentFormat fx = copyFormat("dcFacturasVentas.Numero");
        // Replaces the two header fields of copyFormat and keeps its group expression, so the page
        // holds a single text line. For 10000000 the code is empty and only the label is left.
        fx.header = fields({{"EAN", "dcCalculados.TotalEAN13"}});
        auto report = invoiceReport(test::documentFormatText(fx));
        toPdf(*report, QStringLiteral("ean"));
        report->PrintDocument();
        EXPECT_EQ(pdfPages(QStringLiteral("ean")), QList<QStringList>({{QString::fromLatin1(c.code)}}));
    }
}

TEST_F(SalesPageReportsTest, InvoiceCopiesDependOnTheOutputAndTheStateMovesOnce)
{
    // On the printer the customer's copies and the report's are added, 1 + 2 = 3, unless an
    // override is set: then its 4 replaces the sum. Screen and PDF give one page even with 3 and 2
    // copies configured.
    struct Case {
        const char *name;
        TfwPageReportOutput output;
        int customerCopies;
        int reportCopies;
        int override;
        int pages;
    } cases[] = {{"printer", proPrinter, 1, 2, 0, 3}, {"override", proPrinter, 1, 2, 4, 4},
        {"screen", proScreen, 3, 2, 0, 1}, {"pdf", proPDF, 3, 2, 0, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeInvoice({{}});
        setCustomer({{"CopiasFra", c.customerCopies}});
        auto report = invoiceReport(test::documentFormatText(copyFormat("dcFacturasVentas.Numero")));
        toPdf(*report, QString::fromLatin1(c.name));
        // Has to follow toPdf, which sets the output to PDF for every case.
        report->SetOutput(c.output);
        report->SetCopies(quint8(c.reportCopies));
        report->SetCopiesOverride(c.override);
        // The callbacks add to these counters, so each case has to start from zero.
        printedPages = shownPages = 0;
        report->PrintDocument();
        const int pages = c.output == proPrinter ? printedPages
            : c.output == proScreen              ? shownPages
                                                 : int(pdfPages(QString::fromLatin1(c.name)).size());
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(invoiceState(), "2");
    }
    // An invoice printed before keeps its state; a rolled-back one and one
    // without delivery notes are left out with a warning.
    setRowColumns(QStringLiteral("FacturasVentas"), {{"Estado", 3}});
    auto report = invoiceReport(test::documentFormatText(copyFormat("dcFacturasVentas.Numero")));
    toPdf(*report, QStringLiteral("again"));
    report->PrintDocument();
    EXPECT_EQ(invoiceState(), "3");
    // The collected records reach rolled-back invoices, which the query leaves out.
    TfwScriptedMessages boxes;
    // From here on Execute works on the records added to the report, not on its own query. The
    // list stays in the report, so both runs below try the same invoice F-1.
    report->SetPrintCollected(true);
    report->RecordsToPrint().Add()->Keys = QVariantList {QStringLiteral("F-1")};
    setRowColumns(QStringLiteral("FacturasVentas"), {{"Estado", 0}});
    report->Execute();
    // Leaves the rolled-back state again, since otherwise the first warning would come up a second
    // time. Removing the links to the delivery notes then leads to the other one.
    setRowColumns(QStringLiteral("FacturasVentas"), {{"Estado", 1}});
    s_db->clearTables({QStringLiteral("FacturasVentasAlba")});
    report->Execute();
    EXPECT_EQ(boxes.texts(), QStringList({"F-1 :Factura Retrocedida.", "F-1 :Factura sin albaranes."}));
    // An invoice that is left out with a warning must not be marked as printed.
    EXPECT_EQ(invoiceState(), "1");
}

TEST_F(SalesPageReportsTest, GroupedProductsFoldCaseAndDropZeroPricedLinesToInvoice)
{
    writeInvoice({{}});
    // AL0001: P2 at 6 and P1 "Tornillo" at 3; AL0002: P1 "TORNILLO" at 3, P1
    // at 4 and a P3 line without price that is still to be invoiced.
    setNoteLine(QStringLiteral("AL0002"), 1, {{"Producto", "P1"}, {"Descripcion", "TORNILLO"}, {"PrecioVenta", "3"}});
    test::writeSalesDocument(*s_db, {.numero = QStringLiteral("AL0003"), .estado = 2},
        {{.linea = 1, .producto = "P1", .cantidad = "2", .precio = "4", .importe = "8"},
            {.linea = 2, .producto = "P3", .cantidad = "5", .precio = "0", .importe = "0"}});
    setNoteLine(
        QStringLiteral("AL0003"), 1, {{"Descripcion", "Tornillo"}, {"PrecioVenta", "4"}, {"CantAFacturar", "2"}});
    setNoteLine(
        QStringLiteral("AL0003"), 2, {{"Descripcion", "Arandela"}, {"PrecioVenta", "0"}, {"CantAFacturar", "5"}});
    // writeInvoice links only its own two notes. Without this link the lines of AL0003 would not
    // belong to F-1, and its row at price 4 would be missing.
    test::linkSalesInvoiceNote(*s_db, QStringLiteral("F-1"), QStringLiteral("AL0003"));
    // Taking dcProductosAgrupados as the lines data set is what puts the report in grouped mode,
    // which is checked after the print.
    auto report = invoiceReport(test::documentFormatText(copyFormat("dcFacturasVentas.Numero", "dcProductosAgrupados",
        "dcProductosAgrupados.Producto,dcProductosAgrupados.Descripcion,dcProductosAgrupados.CantAFacturar,"
        "dcProductosAgrupados.Precio,LineasVars.DescripcionConTraduccion")));
    toPdf(*report, QStringLiteral("agrupada"));
    report->PrintDocument();
    EXPECT_TRUE(report->GroupedMode());
    const QList<QStringList> pages = pdfPages(QStringLiteral("agrupada"));
    ASSERT_EQ(pages.size(), 1);
    QStringList rows = pages[0].mid(2);
    // Sorting makes the check independent of the order in which the groups print. It also scatters
    // the description lines: in the expected list "P1 TORNILLO 2 4" comes before "P1 TORNILLO 20
    // 3" because a space sorts before a digit, and the loose Screw and TORNILLO lines follow at
    // the end.
    rows.sort();
    // Two lines of one product and price in any case are one row (its
    // translated description on two lines); the P3 line without price is gone.
    EXPECT_EQ(rows,
        QStringList(
            {"P1 TORNILLO 2 4", "P1 TORNILLO 20 3", "P2 TUERCA 10 6 TUERCA", "Screw", "Screw", "TORNILLO", "TORNILLO"}))
        << pages[0].join(u'\n').toStdString();
}

TEST_F(SalesPageReportsTest, AStoredLineOrderIsUsedOnlyWhenItNamesColumns)
{
    writeInvoice({{}});
    // The first two orders name columns, with a table prefix or with DESC, and are applied. The
    // last two are not lists of known columns, so the lines keep their stored order P2, P1, P3.
    // That order differs from both sorted results, which makes each outcome recognisable.
    struct Case {
        const char *order;
        QStringList products;
    } cases[] = {{"AlbaranesVentasLin.Producto", {"P1", "P2", "P3"}}, {"Producto DESC, Linea", {"P3", "P2", "P1"}},
        {"Producto; DELETE FROM Clientes", {"P2", "P1", "P3"}}, {"NoHay", {"P2", "P1", "P3"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        test::FxDocumentFormat fx
            = copyFormat("dcFacturasVentas.Numero", "dcFacturasAlbaranes", "dcFacturasAlbaranes.Producto");
        // The order travels inside the design, as one line of its description. The line before it
        // shows that the entry is found among others.
        fx.description = {QStringLiteral("Autor=Pruebas"), QStringLiteral("ORDEN_LINEAS=") + QLatin1String(c.order)};
        auto report = invoiceReport(test::documentFormatText(fx));
        toPdf(*report, QStringLiteral("orden"));
        report->PrintDocument();
        const QList<QStringList> pages = pdfPages(QStringLiteral("orden"));
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(pages[0].mid(2), c.products);
    }
    // The customer row is still there, so the text after the semicolon in the third case was never
    // run as a statement.
    EXPECT_EQ(
        test::rowColumn(*s_db, QStringLiteral("Clientes"), keyOf({{"Empresa", 1}}), QStringLiteral("Codigo")), "1");
}

// ---- quotes and orders

TEST_F(SalesPageReportsTest, QuoteTotalsShowTheFirstThreeVatTypesAndCountTheFourthInTheTotal)
{
    // The amounts add up to 100 + 50 + 20 + 10 = 180, and with VAT to 121 + 55 + 20.8 + 10 =
    // 206.8. Types A, B and C fill the three slots; D is seen only in the two sums. The fourth
    // line has no product, so just its line number prints.
    test::writeSalesDocument(*s_db, {.kind = test::FxSalesKind::Quote, .numero = QStringLiteral("P-1")},
        {{.linea = 1, .producto = "P1", .tipoIVA = "A", .iva = "21", .importe = "100", .importeConIVA = "121"},
            {.linea = 2, .producto = "P2", .tipoIVA = "B", .iva = "10", .importe = "50", .importeConIVA = "55"},
            {.linea = 3, .producto = "P3", .tipoIVA = "C", .iva = "4", .importe = "20", .importeConIVA = "20.8"},
            {.linea = 4, .producto = "", .tipoIVA = "D", .iva = "0", .importe = "10", .importeConIVA = "10"}});
    // Line number 0 addresses the head of the document, 1 and up its lines. The sales and delivery
    // addresses differ, so the expected "Almacen Lopez" and "Sarria (Lugo)" can only come from the
    // Env columns.
    test::setSalesDocumentColumns(*s_db, test::FxSalesKind::Quote, QStringLiteral("P-1"), 0,
        keyOf({{"VenNombre", "Ferreteria Lopez"}, {"VenPoblacion", "Lugo"}, {"VenCPostal", "27001"},
            {"EnvNombre", "Almacen Lopez"}, {"EnvPoblacion", "Sarria"}, {"EnvEstado", "Lugo"}}));
    test::setSalesDocumentColumns(
        *s_db, test::FxSalesKind::Quote, QStringLiteral("P-1"), 1, keyOf({{"Descripcion", "Tornillo"}}));
    test::FxDocumentFormat fx {
        .groupExpression = QStringLiteral("dcDocumentosVentasCab.Numero + STR(VarsDataSet.CurrentCopy)"),
        .header = fields({{"Numero", "dcDocumentosVentasCab.Numero"}, {"Cliente", "dcClientes.Nombre"},
            {"Envio", "CabeceraVars.DireccionEnvio*"}, {"Suma", "CabeceraVars.SumaImportes"},
            {"TotalIVA", "CabeceraVars.TotalIVA"}, {"Base1", "CabeceraVars.Base1"}, {"Base2", "CabeceraVars.Base2"},
            {"Base3", "CabeceraVars.Base3"}, {"Cuota3", "CabeceraVars.CuotaIVA3"}, {"Total", "CabeceraVars.Total"},
            {"Pago", "dcFormasPago.Codigo"}, {"Cuenta", "dcClientesCtaPago.Codigo"},
            {"Transportista", "dcTransportistas.Codigo"}, {"Portes", "dcPortes.Codigo"},
            {"Vendedor", "dcVendedores.Codigo"}, {"Proyecto", "dcProyectos.Codigo"}, {"Pais", "dcPaises.Codigo"}}),
        .linesDataSet = QStringLiteral("dcDocumentosVentasLin"),
        .lines = fields({{"", "dcDocumentosVentasLin.Linea"}, {"", "dcProductos.Nombre"},
            {"", "LineasVars.DescripcionConTraduccion"}, {"", "dcProductosTraducciones.Nombre"}})};
    test::writeDocumentFormat(*s_db, kFormat, 0, test::documentFormatText(fx));
    auto report
        = reports::TfwQueryPageReport::Create<sales::TqrPresupuestosVentas>(nullptr, m_conn.get(), SessionContext());
    report->DocumentNumber = QStringLiteral("P-1");
    toPdf(*report, QStringLiteral("presupuesto"));
    report->PrintDocument();
    const QList<QStringList> pages = pdfPages(QStringLiteral("presupuesto"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0],
        QStringList({"Numero: P-1", "Cliente: Ferreteria Lopez", "Envio:", "Almacen Lopez", "Sarria (Lugo)",
            "Suma: 180", "TotalIVA:", "Base1: 100", "Base2: 50", "Base3: 20", "Cuota3: 0,8", "Total: 206,8",
            "Pago:", "Cuenta:", "Transportista:", "Portes:", "Vendedor:", "Proyecto:", "Pais:", "Tornillo",
            "1 Nombre P1 Screw", "Screw", "2 Nombre P2", "3 Nombre P3", "4"}))
        << pages[0].join(u'\n').toStdString();

    // Two lines of one VAT type with different surcharges stop the print.
    test::setSalesDocumentColumns(*s_db, test::FxSalesKind::Quote, QStringLiteral("P-1"), 2,
        keyOf({{"TipoIVA", "A"}, {"IVA", "21"}, {"RE", "5.2"}, {"Descripcion", "Tuerca"}}));
    try {
        report->PrintDocument();
        ADD_FAILURE() << "printed";
    } catch (const EfwException &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("A: Los Porcentajes de IVA o RE no coinciden con las demas líneas en el Albarán: P-1 "
                           "Producto: Tuerca"));
    }
}

TEST_F(SalesPageReportsTest, OrderReportPrintsOnlyOrdersWithTheNotesOfEachProduct)
{
    // The order and the quote share the number P-1, so the number alone does not tell them apart.
    // The single expected page, headed Pedido, shows that the quote is left out.
    test::writeSalesDocument(*s_db, {.kind = test::FxSalesKind::Order, .numero = QStringLiteral("P-1")}, {{}});
    test::writeSalesDocument(*s_db, {.kind = test::FxSalesKind::Quote, .numero = QStringLiteral("P-1")}, {{}});
    // This table is not among those that SetUp empties, so notes left by earlier tests have to go
    // before the one for P001 is written. P001 is the product that the default document line
    // prints.
    s_db->clearTables({QStringLiteral("ProductosNotas")});
    test::writeProductNote(*s_db, QStringLiteral("P001"), QStringLiteral("Fragil"));
    // The document type is passed where the number usually goes, which is why the page reads
    // "Numero: Pedido".
    test::writeDocumentFormat(*s_db, kFormat, 1,
        test::documentFormatText(copyFormat("dcDocumentosVentasCab.TipoDoc", "dcDocumentosVentasLin",
            "dcDocumentosVentasLin.Producto,dcProductosNotas.Notas")));
    auto report = reports::TfwQueryPageReport::Create<sales::TqrPedidosVentas>(nullptr, m_conn.get(), SessionContext());
    report->DocumentNumber = QStringLiteral("P-1");
    toPdf(*report, QStringLiteral("pedido"));
    report->PrintDocument();
    EXPECT_EQ(pdfPages(QStringLiteral("pedido")), QList<QStringList>({{"Numero: Pedido", "Copia: 1", "P001 Fragil"}}));
}

// ---- delivery notes

TEST_F(SalesPageReportsTest, DeliveryNoteAmountsOnlyWhenValuedAndItsStateAndCopies)
{
    test::writeSalesDocument(*s_db, {.numero = QStringLiteral("AL0001")},
        {{.linea = 1, .producto = "P1", .tipoIVA = "A", .iva = "21", .importe = "100", .importeConIVA = "121"}});
    test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, QStringLiteral("AL0001"), 0,
        keyOf({{"VenNombre", "Ferreteria Lopez"}}));
    test::FxDocumentFormat fx = copyFormat("dcAlbaranesVentasCab.Numero", "dcAlbaranesVentasLin",
        "dcAlbaranesVentasLin.Producto,LineasVars.TarifaProducto,LineasVars.FechaProduccion");
    // Adds to the two header fields of copyFormat rather than replacing them. Suma, Total and
    // Base1 are the amounts that must disappear when the note is not valued.
    fx.header += fields({{"Fiscal", "CabeceraVars.DireccionFiscal"}, {"Suma", "CabeceraVars.SumaImportes"},
        {"Total", "CabeceraVars.Total"}, {"Base1", "CabeceraVars.Base1"}, {"DirEnvio", "dcClientesDirEnvio.Codigo"}});
    test::writeDocumentFormat(*s_db, kFormat, 2, test::documentFormatText(fx));
    auto report
        = reports::TfwQueryPageReport::Create<sales::TqrAlbaranesVentas>(nullptr, m_conn.get(), SessionContext());
    report->DocumentNumber = QStringLiteral("AL0001");
    // Prints with the same report under another file name, so a change made to the note between
    // two calls has to be read again from the database.
    const auto run = [&](const QString &name) {
        toPdf(*report, name);
        report->PrintDocument();
        return pdfPages(name);
    };
    EXPECT_EQ(run(QStringLiteral("valorado")),
        QList<QStringList>({{"Numero: AL0001", "Copia: 1", "Ferreteria Lopez", "Fiscal:", "Suma: 100", "Total: 121",
            "Base1: 100", "DirEnvio:", "P1 0"}}));
    // With ValorarAlbaran at 0 the three amount labels stay and their values go; the address and
    // the line itself print as before.
    test::setSalesDocumentColumns(
        *s_db, test::FxSalesKind::DeliveryNote, QStringLiteral("AL0001"), 0, keyOf({{"ValorarAlbaran", 0}}));
    EXPECT_EQ(run(QStringLiteral("sinvalorar")),
        QList<QStringList>({{"Numero: AL0001", "Copia: 1", "Ferreteria Lopez",
            "Fiscal:", "Suma:", "Total:", "Base1:", "DirEnvio:", "P1 0"}}));
    EXPECT_EQ(test::deliveryNoteStates(*s_db), QStringList({"AL0001=1"})) << "a PDF prints it too";

    // On screen the note in edition turns printed; the printer takes the
    // customer's copies and the report's, or the override.
    test::setSalesDocumentColumns(
        *s_db, test::FxSalesKind::DeliveryNote, QStringLiteral("AL0001"), 0, keyOf({{"Estado", 0}}));
    // The state was set back to 0 just above, so the "1" checked below must come from this print
    // and not from the earlier PDFs.
    report->SetOutput(proScreen);
    report->PrintDocument();
    EXPECT_EQ(shownPages, 1);
    EXPECT_EQ(test::deliveryNoteStates(*s_db), QStringList({"AL0001=1"}));
    setCustomer({{"CopiasALb", 2}});
    report->SetOutput(proPrinter);
    report->SetCopies(1);
    report->PrintDocument();
    // Two copies from the customer and one from the report.
    EXPECT_EQ(printedPages, 3);
    report->SetCopiesOverride(1);
    report->PrintDocument();
    // The counter was not reset: the override adds a single page to the 3 already printed,
    // although customer and report still ask for three.
    EXPECT_EQ(printedPages, 4);
}

TEST_F(SalesPageReportsTest, DeliveryNoteListsTheLinesStillToSendOfItsOpenOrder)
{
    test::writeSalesDocument(*s_db, {.numero = QStringLiteral("AL0001")}, {{}});
    test::writeSalesDocument(*s_db, {.kind = test::FxSalesKind::Order, .numero = QStringLiteral("PD-1")},
        {{.linea = 1, .producto = "P1", .cantAEnviar = "0"}, {.linea = 2, .producto = "P2", .cantAEnviar = "3"}});
    test::writeDocumentFormat(*s_db, kFormat, 2,
        test::documentFormatText(copyFormat("dcAlbaranesVentasCab.Numero", "dcLineasPendienteServir",
            "dcLineasPendienteServir.Producto,dcLineasPendienteServir.CantAEnviar")));
    auto report
        = reports::TfwQueryPageReport::Create<sales::TqrAlbaranesVentas>(nullptr, m_conn.get(), SessionContext());
    report->DocumentNumber = QStringLiteral("AL0001");
    struct Case {
        const char *order;
        int orderState;
        QStringList pending;
    } cases[] = {{"PD-1", 0, {"P2 3"}}, {"PD-1", 1, {}}, {"", 0, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        test::setSalesDocumentColumns(
            *s_db, test::FxSalesKind::DeliveryNote, QStringLiteral("AL0001"), 0, keyOf({{"NumPedido", c.order}}));
        test::setSalesDocumentColumns(
            *s_db, test::FxSalesKind::Order, QStringLiteral("PD-1"), 0, keyOf({{"Estado", c.orderState}}));
        toPdf(*report, QStringLiteral("pendiente"));
        report->PrintDocument();
        const QList<QStringList> pages = pdfPages(QStringLiteral("pendiente"));
        // The note prints its page even when no line is pending; only the rows after the two
        // header lines are then missing.
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(pages[0].mid(2), c.pending);
    }
}

} // namespace
} // namespace talvo
