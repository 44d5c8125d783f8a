// The customer's quick label and the price, discount and credit listing
// windows offscreen: the label's golden texts (ship-to address with and
// without its own contact, a country missing from Paises, a fiscal name
// equal but for case), the sheet's rules, the one record printed with the
// memo's text, and the listing windows' captions and "Mostrar".
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "customers/CustomerCreditListing.h"
#include "customers/CustomerQuickLabel.h"
#include "customers/ui/kvVE021E.h"
#include "customers/ui/CustomerTermsWindows.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwPageReports.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "masterdata/dmClientes.h"
#include "platform/pagereport/PageReport.h"
#include "reports/fwQueryPageReport.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/CustomerBankBuilders.h"
#include "tests/support/CustomerTermsBuilders.h"
#include "tests/support/DocumentPrintBuilders.h"
#include "tests/support/PdfTools.h"

namespace talvo::customers {
namespace {

namespace pr = pagereport;

// Customer 1's label at its fiscal address, shared by the composer's cases and the window's memo.
// SetUp stores the fiscal name as "  FERRETERÍA ALONSO ", which matches the name once blanks and
// case are set aside, so it gets no line of its own. The postal code " 28001 " is printed trimmed,
// the province follows in brackets even when it equals the town, and ES is replaced by its
// description in Paises.
const QString kFiscal = QStringLiteral("Ferretería Alonso\nCalle Mayor 1\n28001 Madrid (Madrid)\nEspaña\n\n"
                                       "Tel.: 910000001\n\nA.A.: Ana");

class CustomerQuickLabelTest : public test::AreaWindowTest<CustomerQuickLabelTest, RegisterCustomerTermsWindows> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customers_quick_label")); }
    // The rows are written anew before each test because the tests change them: one adds an
    // address to customer 2 and another sets its Alias.
    void SetUp() override
    {
        test::AreaWindowTest<CustomerQuickLabelTest, RegisterCustomerTermsWindows>::SetUp();
        s_db->clearTables({QStringLiteral("Clientes"), QStringLiteral("_ModulesUser")});
        test::clearCustomerTerms(*s_db);
        test::writeNamedCountry(*s_db, QStringLiteral("ES"), QStringLiteral("España"));
        test::writeNamedCountry(*s_db, QStringLiteral("FR"), QStringLiteral("Francia"));
        // PT has a row in Paises but no description, while ZZ, used below, has no row at all. Both
        // must end up as the bare code on the label.
        test::writeNamedCountry(*s_db, QStringLiteral("PT"), QString()); // without a description
        // The fiscal name is the name in other case and with blanks around.
        customer(1, QStringLiteral("Ferretería Alonso"), QStringLiteral("  FERRETERÍA ALONSO "),
            {{QStringLiteral("DirFiscal1"), QStringLiteral("Calle Mayor 1")},
                {QStringLiteral("CPostal"), QStringLiteral(" 28001 ")},
                {QStringLiteral("Poblacion"), QStringLiteral("Madrid")},
                {QStringLiteral("Estado"), QStringLiteral("Madrid")}, {QStringLiteral("Pais"), QStringLiteral("ES")},
                {QStringLiteral("Telefono1"), QStringLiteral("910000001")},
                {QStringLiteral("Responsable"), QStringLiteral("Ana")}});
        // This customer has no province, phone or contact, so its label must stop at the country
        // line, with no brackets after the town and no "Tel.:" or "A.A.:" block. The different
        // fiscal name takes the second line.
        customer(2, QStringLiteral("Pinturas Beltrán"), QStringLiteral("Beltrán e Hijos S.L."),
            {{QStringLiteral("DirFiscal1"), QStringLiteral("Av. Diagonal 2")},
                {QStringLiteral("DirFiscal2"), QStringLiteral("Local 4")},
                {QStringLiteral("CPostal"), QStringLiteral("08001")},
                {QStringLiteral("Poblacion"), QStringLiteral("Barcelona")},
                {QStringLiteral("Pais"), QStringLiteral("PT")}});
        // The contact Luis and the phone 955000001 must replace the customer's Ana and 910000001.
        // With no province here, the town line is just "41001 Sevilla": the customer's own
        // province must not be borrowed for it.
        test::writeShipTo(*s_db,
            {.customer = 1,
                .code = QStringLiteral("1"),
                .manager = QStringLiteral("Luis"),
                .address1 = QStringLiteral("Nave 3"),
                .address2 = QStringLiteral("Polígono Sur"),
                .town = QStringLiteral("Sevilla"),
                .postalCode = QStringLiteral("41001"),
                .country = QStringLiteral("FR"),
                .phone = QStringLiteral("955000001")});
        // Without contact and phone of its own; its country is not in Paises.
        test::writeShipTo(*s_db,
            {.customer = 1,
                .code = QStringLiteral("2"),
                .address1 = QStringLiteral("Almacén"),
                .town = QStringLiteral("Sevilla"),
                .postalCode = QStringLiteral("41002"),
                .province = QStringLiteral("Sevilla"),
                .country = QStringLiteral("ZZ")});
    }
    // Writes a customer in two steps: the builder stores the code and both names, then the
    // remaining columns are set on that row by its key. The company in that key is 1, so it must
    // stay the one the builder writes under.
    static void customer(int code, const QString &name, const QString &fiscalName, const QVariantMap &columns)
    {
        test::FxMasterCustomer c;
        c.code = code;
        c.name = name;
        c.fiscalName = fiscalName;
        test::writeCustomer(*s_db, c);
        test::setRowColumns(*s_db, QStringLiteral("Clientes"),
            {{QStringLiteral("Empresa"), 1}, {QStringLiteral("Codigo"), code}}, columns);
    }
    // A label format printing the customer's name and the label's text.
    static QString labelFormat()
    {
        // The page classes are registered before the format is built. The report lives on the
        // stack and only its written text is returned, which the print test loads with
        // SetFormatText.
        pr::RegisterPageReportClasses();
        pr::TfwQuickReport report;
        report.setObjectName(QStringLiteral("Report"));
        report.SetPage(100, 80);
        report.SetMargins(5, 5, 5, 5);
        auto *detail = new pr::TfwQRBand(&report);
        detail->setObjectName(QStringLiteral("Detail"));
        detail->SetHeight(60);
        auto *name = new pr::TfwQRDBText(detail);
        name->setObjectName(QStringLiteral("Name"));
        // The Alias is printed rather than the name because the print test gives it a value found
        // nowhere in the memo. Its presence then shows that the customer's row was read.
        name->SetField(QStringLiteral("Clientes"), QStringLiteral("Alias"));
        name->SetGeometry(0, 0, 80, 6);
        auto *text = new pr::TfwQRDBText(detail);
        text->setObjectName(QStringLiteral("Text"));
        // This field belongs to Calculados, not to the customer's table: it is where the report
        // delivers the memo's text, so it prints even without a customer row.
        text->SetField(QStringLiteral("Calculados"), QStringLiteral("TextoEtiqueta"));
        // The text runs from 8 to 58 and so stays inside the detail band's height of 60.
        text->SetGeometry(0, 8, 80, 50);
        return pr::WritePageFormat(report);
    }
};

TEST_F(CustomerQuickLabelTest, ComposesTheAddressTexts)
{
    // The address code is looked up trimmed, so " 1 " finds address 1, and within the customer:
    // code 1 belongs to customer 1, so asking for it with customer 2 gives the fiscal address,
    // just as the unknown code 9 does. Contact and phone fall back one by one to the customer's
    // own, as in address 2.
    const struct {
        const char *name;
        int customer;
        const char *shipTo;
        QString text;
    } cases[] = {
        {"fiscal address, fiscal name equal but for case", 1, "", kFiscal},
        {"an address that does not exist", 1, "9", kFiscal},
        {"ship-to address with its own contact and phone", 1, " 1 ",
            QStringLiteral("Ferretería Alonso\nNave 3\nPolígono Sur\n41001 Sevilla\nFrancia\n\n"
                           "Tel.: 955000001\n\nA.A.: Luis")},
        {"ship-to address without them, country missing from Paises", 1, "2",
            QStringLiteral("Ferretería Alonso\nAlmacén\n41002 Sevilla (Sevilla)\nZZ\n\nTel.: 910000001\n\nA.A.: Ana")},
        {"a different fiscal name, a country without description", 2, "",
            QStringLiteral("Pinturas Beltrán\nBeltrán e Hijos S.L.\nAv. Diagonal 2\nLocal 4\n08001 Barcelona\nPT")},
        {"another customer's address code", 2, "1",
            QStringLiteral("Pinturas Beltrán\nBeltrán e Hijos S.L.\nAv. Diagonal 2\nLocal 4\n08001 Barcelona\nPT")},
        {"no such customer", 99, "1", QString()},
    };
    // One composer serves all the cases in turn, so text or address data left over from the
    // previous customer would show up as a wrong label in the next.
    TCustomerLabelComposer composer(m_conn.get(), SessionContext(), nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A null QString compares equal to an empty one, so the case of customer 99 asks only for
        // a label without text.
        EXPECT_EQ(composer.Compose(c.customer, QLatin1String(c.shipTo)), c.text);
    }
}

// The card's key presets "Código"; a changed address composes again; a
// changed customer clears the address and limits its list to the new
// customer's addresses.
TEST_F(CustomerQuickLabelTest, SheetComposesTheMemo)
{
    // The key passed on opening is enough to fill "Código" and compose the memo: nothing is set on
    // the sheet before the checks below expect the full fiscal label.
    auto *w = open<TkvVE021E>(QStringLiteral("TkvVE021E"), 1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Etiqueta rápida Cliente"));
    EXPECT_TRUE(w->AskPrinter);
    TfwDataSheetNode *code = w->Sheet()->FindNode(QStringLiteral("Codigo"));
    TfwDataSheetNode *shipTo = w->Sheet()->FindNode(QStringLiteral("Direccion"));
    ASSERT_NE(code, nullptr);
    ASSERT_NE(shipTo, nullptr);
    EXPECT_EQ(code->GetCaption(), QStringLiteral("Código"));
    EXPECT_EQ(code->EditModule, QStringLiteral("TkvVE010"));
    EXPECT_EQ(shipTo->GetCaption(), QStringLiteral("Dirección Envio"));
    EXPECT_EQ(shipTo->LookupClass, QStringLiteral("TluClientesDirEnvio"));
    EXPECT_EQ(code->AsInteger(), 1);
    // The address node carries the customer code as text, and its list is filtered by it. It must
    // follow "Código", or the list would offer another customer's addresses.
    EXPECT_EQ(shipTo->LookupParameter, QStringLiteral("1"));
    EXPECT_EQ(w->MemoLabel()->toPlainText(), kFiscal);

    // Setting the node's value alone must recompose the memo. Two lines are enough to tell the
    // address from the fiscal one, since the whole text is checked with the composer.
    shipTo->SetValue(QStringLiteral("1"));
    EXPECT_TRUE(w->MemoLabel()->toPlainText().startsWith(QStringLiteral("Ferretería Alonso\nNave 3\n")));

    // The address list the node opens: the customer's addresses only.
    test::writeShipTo(*s_db, {.customer = 2, .code = QStringLiteral("7")});
    // The list is opened by hand with the node's own parameter, and filter and company are set
    // before it is prepared. Customer 2's address 7, written just above, must stay out, which
    // leaves codes 1 and 2.
    TluClientesDirEnvio addresses;
    addresses.SetFilterValue(shipTo->LookupParameter);
    addresses.SetCompany(CurrentCompany);
    addresses.PrepareList();
    ASSERT_TRUE(addresses.OpenList());
    EXPECT_EQ(test::ColumnValues(addresses.Component()->DataSet(), QStringLiteral("Codigo")),
        (QStringList {QStringLiteral("1"), QStringLiteral("2")}));

    // Address 1 is still chosen at this point. It belongs to customer 1, so the change of customer
    // must drop it and compose customer 2's label from its fiscal address.
    code->SetValue(2);
    EXPECT_TRUE(shipTo->GetValue().toString().isEmpty());
    EXPECT_EQ(shipTo->LookupParameter, QStringLiteral("2"));
    EXPECT_TRUE(w->MemoLabel()->toPlainText().startsWith(QStringLiteral("Pinturas Beltrán\n")));
    w->Free();
}

// The edited memo is what prints, once, for the customer of "Código"; a
// customer that does not exist still prints the memo's text.
TEST_F(CustomerQuickLabelTest, PrintsTheMemoAsOneRecord)
{
    // The marker goes only to customer 2, and customer 99 has no row, so the two printed texts
    // differ by exactly this word.
    test::setRowColumns(*s_db, QStringLiteral("Clientes"),
        {{QStringLiteral("Empresa"), 1}, {QStringLiteral("Codigo"), 2}},
        {{QStringLiteral("Alias"), QStringLiteral("ALIASBELTRAN")}});
    for (const int customer : {2, 99}) {
        SCOPED_TRACE(customer);
        auto *w = open<TkvVE021E>(QStringLiteral("TkvVE021E"), customer);
        // The composed text is overwritten, so a report that composed the label again instead of
        // taking the memo would print the address and fail.
        w->MemoLabel()->setPlainText(QStringLiteral("Texto editado\nsegunda línea"));
        // The test executes the report itself, so it makes this call by hand. The record to print
        // is looked at only afterwards.
        w->BeforeRunReport();
        auto *report = dynamic_cast<reports::TfwQueryPageReport *>(w->Report());
        ASSERT_NE(report, nullptr);
        const TfwRecordToPrintCollection &records = report->RecordsToPrint();
        ASSERT_EQ(records.Count(), 1);
        // The key is the code from the sheet whether or not the customer exists: 99 still gives
        // one record, without which its memo would not be printed.
        EXPECT_EQ(records.GetItem(0)->Keys.toInt(), customer);
        EXPECT_EQ(records.GetItem(0)->Copies(), 1);

        report->SetFormatText(labelFormat());
        report->SetOutput(proPDF);
        // The run must not stop to ask for a file name or open the result, as nobody is there to
        // answer.
        report->ConfirmPDFFileName = false;
        report->OpenPDFAfterRun = false;
        report->PDFEmailMode = 0;
        report->PDFFolder = m_dir.path() + u'/';
        // The name is given without an extension and the folder with its closing slash. For
        // customer 2 the file is then read back as Etiqueta2.pdf.
        report->PDFFileName = QStringLiteral("Etiqueta%1").arg(customer);
        report->Execute();
        const QString file = m_dir.filePath(QStringLiteral("Etiqueta%1.pdf").arg(customer));
        // A single page confirms in the output what the record count said: one label, printed
        // once.
        EXPECT_EQ(testsupport::pdfInfoField(file, QStringLiteral("Pages")), QStringLiteral("1"));
        const QString expected = customer == 2 ? QStringLiteral("ALIASBELTRAN Texto editado segunda línea")
                                               : QStringLiteral("Texto editado segunda línea");
        // simplified() turns the memo's line break into a blank, so its two lines are compared as
        // one.
        EXPECT_EQ(testsupport::pdfText(file).simplified(), expected);
        w->Free();
        test::settle();
    }
}

TEST_F(CustomerQuickLabelTest, ListingWindowsOpenWithTheirReports)
{
    // The captions hold accented letters and are read as UTF-8 below. The class names are plain
    // ASCII, for which QLatin1String is enough.
    const struct {
        const char *className;
        const char *caption;
    } cases[] = {
        {"TkvVE022", "Listado Dtos. Clientes/Productos"},
        {"TkvVE023", "Listado Dtos. Categorias Productos"},
        {"TkvVE024", "Listado Crédito Disponible Clientes"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.className);
        auto *w = open<reports::TfwModuleLinesReport>(QLatin1String(c.className));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        ASSERT_NE(w->Report(), nullptr);
        // value(0) gives an empty title when there is none, so a report without titles fails the
        // comparison instead of reading out of range.
        EXPECT_EQ(w->Report()->DesignTitle.value(0), QString::fromUtf8(c.caption));
        // The credit listing opens on "Solo con Límite de Crédito".
        if (auto *credit = qobject_cast<kvVE024::TqrClientes *>(w->Report())) {
            // This runs only for a report of the credit listing's class. For any other the cast
            // gives null and the check is passed over.
            EXPECT_EQ(credit->Show(), TCreditShow::Limited);
        }
        w->Free();
        test::settle();
    }
}

} // namespace
} // namespace talvo::customers
