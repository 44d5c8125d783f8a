// The receipts and cheques printed to PDF through a stored page layout: the
// amount in words, the copies, the bills left "Impreso", payables never
// printed as receipts, and the addresses of a cheque without supplier.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "platform/pagereport/PageReport.h"
#include "reports/fwQueryPageReport.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/DocumentPrintBuilders.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/RemittanceReports.h"

namespace talvo {
namespace {

// One page per document copy: the group breaks on the bill and the copy.
QString documentLayout(const QStringList &fields)
{
    // Builds the layout in memory and returns it as text. The report object is local and gone on
    // return, so callers keep just the string, either stored as a document format in the database
    // or handed straight to the report.
    pagereport::RegisterPageReportClasses();
    pagereport::TfwQuickReport report;
    report.setObjectName(QStringLiteral("Report"));
    report.SetPage(210, 297);
    report.SetMargins(10, 10, 10, 10);
    auto *group = new pagereport::TfwQRGroup(&report);
    group->setObjectName(QStringLiteral("Documento"));
    group->SetBandType(pagereport::TfwQRBand::rbGroupHeader);
    // Both parts are needed in the key. Two copies of bills 3 and 4 give four different keys and
    // so four pages; with the number alone, the copies of one bill would fall into the same group
    // and share a page.
    group->SetExpression(QStringLiteral("STR(Efectos.Numero) + STR(VarsDataSet.CurrentCopy)"));
    group->SetForceNewPage(true);
    // Fields are 6 high and placed every 8, so seven fit in this band (the seventh ends at 54) and
    // an eighth would end at 62, past its edge.
    group->SetHeight(60);
    int top = 0;
    for (const QString &field : fields) {
        auto *text = new pagereport::TfwQRDBText(group);
        // The running offset also makes the object names unique: T0, T8, T16.
        text->setObjectName(QStringLiteral("T%1").arg(top));
        // A field is given as "Table.Field": "Efectos.Documento" becomes data set "Efectos" and
        // field "Documento".
        text->SetField(field.section(u'.', 0, 0), field.section(u'.', 1, 1));
        text->SetGeometry(0, top, 190, 6);
        top += 8;
    }
    // The printed fields all sit in the group header, so the detail band stays empty and is kept
    // to the smallest height.
    auto *detail = new pagereport::TfwQRBand(&report);
    detail->setObjectName(QStringLiteral("Detail"));
    detail->SetHeight(1);
    return pagereport::WritePageFormat(report);
}

// Fixture with four bills: 1 and 2 are receivables in remittance R1, 3 and 4 payables in
// remittance P1. The database is opened once for the suite, so SetUp empties and refills the
// tables that the tests depend on.
class DocumentPrintTest : public test::DataConnectionTest<DocumentPrintTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tr_documents")); }
    void SetUp() override
    {
        test::DataConnectionTest<DocumentPrintTest>::SetUp();
        // Clearing the formats removes the layout stored by the receipts test. Clearing
        // Proveedores leaves the payable account without a supplier, which the cheque test relies
        // on.
        s_db->clearTables({QStringLiteral("Efectos"), QStringLiteral("FormatosDocumentosLin"),
            QStringLiteral("LDGCuentas"), QStringLiteral("Clientes"), QStringLiteral("Proveedores")});
        test::writeCompany(*s_db, {});
        // Has to follow writeCompany, since it loads the settings from the row just written.
        ReloadCompanySettings(m_conn.get());
        test::writeSmallChart(*s_db);
        // The payable account carries its own address, the one expected on the cheques.
        test::writeBillAccount(*s_db,
            {.account = QStringLiteral("40000001"),
                .title = QStringLiteral("Proveedor de la cuenta"),
                .fiscalAddress = QStringLiteral("Plaza Tres"),
                .town = QStringLiteral("Bilbao")});
        // The receivables start in states 2 and 3, neither of them the printed state 1, so the
        // change made by printing shows. The payables start at 0 and must stay there.
        const struct {
            int number;
            int side;
            const char *amount;
            int state;
        } bills[] = {{1, 0, "1234.56", 2}, {2, 0, "7", 3}, {3, 1, "99", 0}, {4, 1, "80", 0}};
        for (const auto &b : bills) {
            test::FxBill bill;
            bill.number = b.number;
            bill.side = b.side;
            bill.document = QStringLiteral("DOC-%1").arg(b.number);
            bill.account = b.side == 0 ? QStringLiteral("43000001") : QStringLiteral("40000001");
            bill.amount = QString::fromLatin1(b.amount);
            bill.state = b.state;
            bill.remittance = b.side == 0 ? QStringLiteral("R1") : QStringLiteral("P1");
            test::writeBill(*s_db, bill);
        }
    }
    void TearDown() override
    {
        ClearCompanySettings();
        test::DataConnectionTest<DocumentPrintTest>::TearDown();
    }

    // Runs the report into dir without any dialog. Filters and option values must be set before
    // the call, because ReadOptions comes first.
    static void toPdf(reports::TfwQueryPageReport &report, const QTemporaryDir &dir, const QString &name)
    {
        report.ReadOptions();
        // The output settings come after ReadOptions so that nothing it reads can replace them.
        report.SetOutput(proPDF);
        report.ConfirmPDFFileName = false;
        report.OpenPDFAfterRun = false;
        report.PDFEmailMode = 0;
        report.PDFFolder = dir.path() + QStringLiteral("/");
        // The name is given without extension; the file is read back as name plus ".pdf".
        report.PDFFileName = name;
        report.Execute();
    }
    static int billState(int number) { return test::readBill(*s_db, 1, number).value("Estado").toInt(); }
};

TEST_F(DocumentPrintTest, ReceiptsOfTheRemittanceWithTheAmountInWords)
{
    // Stored under the receipt document type, from where the report picks it up: this test never
    // calls SetFormatText.
    test::writeDocumentFormat(*s_db, QStringLiteral("Estandard"), kReceiptDocumentType,
        documentLayout({QStringLiteral("Efectos.Documento"), QStringLiteral("Variables.ImporteEnLetras")}));
    // Three copies give three pages, while 0 and 101 are out of range and fall back to a single
    // copy.
    const struct {
        int copies;
        int pages; // of bill 1
    } cases[] = {{3, 3}, {0, 1}, {101, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.copies);
        // A new folder for each case, so the PDF of an earlier case cannot be read by mistake.
        QTemporaryDir dir;
        auto report = reports::TfwQueryPageReport::Create<TqrEdicionRecibos>(SessionContext(), nullptr);
        // A filter that also takes the payables: they are left out anyway.
        report->Filters().Add(QStringLiteral("Efectos"), QStringLiteral("Documento"))->Expression
            = QStringLiteral("DOC-1|DOC-3");
        report->Options().FindField(QStringLiteral("Copias"))->SetValue(c.copies);
        toPdf(*report, dir, QStringLiteral("Recibos"));
        const QString file = dir.filePath(QStringLiteral("Recibos.pdf"));
        // Pages are separated by form feeds; dropping empty parts keeps a trailing one from
        // counting as a page.
        const QStringList pages = testsupport::pdfText(file).split(u'\f', Qt::SkipEmptyParts);
        ASSERT_EQ(pages.size(), c.pages);
        for (const QString &page : pages) {
            EXPECT_TRUE(page.contains(QStringLiteral("DOC-1"))) << page.toStdString();
            EXPECT_TRUE(page.contains(QStringLiteral("mil doscientos treinta y cuatro con cincuenta y seis")))
                << page.toStdString();
            EXPECT_FALSE(page.contains(QStringLiteral("DOC-3")));
        }
        // Bills are not rewritten between cases, so the first case shows the change from 2 to 1
        // and the later ones show that reprinting leaves it at 1.
        EXPECT_EQ(billState(1), 1);
        EXPECT_EQ(billState(3), 0) << "a payable is never printed as a receipt";
    }
    // Every bill of a remittance, "Contabilizado" too, ends "Impreso".
    QTemporaryDir dir;
    auto report = reports::TfwQueryPageReport::Create<TqrEdicionRecibos>(SessionContext(), nullptr);
    // R1 holds bills 1 and 2, and no copies are set here, so one page each makes the two pages
    // expected.
    report->Filters().Add(QStringLiteral("Efectos"), QStringLiteral("Remesa"))->Expression = QStringLiteral("R1");
    toPdf(*report, dir, QStringLiteral("Remesa"));
    EXPECT_EQ(
        testsupport::pdfText(dir.filePath(QStringLiteral("Remesa.pdf"))).split(u'\f', Qt::SkipEmptyParts).size(), 2);
    EXPECT_EQ(billState(2), 1);
}

TEST_F(DocumentPrintTest, ChequesOfTheRemittanceWithTheAccountsAddressWithoutSupplier)
{
    QTemporaryDir dir;
    auto report = reports::TfwQueryPageReport::Create<TqrCheques>(SessionContext(), nullptr);
    EXPECT_TRUE(report->AllowDesign());
    // The layout is handed over directly instead of being stored. It includes the supplier's name
    // although no supplier exists, so the missing row must not stop the cheque from printing.
    report->SetFormatText(documentLayout({QStringLiteral("Efectos.Documento"),
        QStringLiteral("Direcciones.DireccionFiscal"), QStringLiteral("Proveedores.Nombre")}));
    report->Filters().Add(QStringLiteral("Efectos"), QStringLiteral("Remesa"))->Expression = QStringLiteral("P1");
    // Cartera 1 selects the payables, the side given to bills 3 and 4 in SetUp.
    report->Filters().Add(QStringLiteral("Efectos"), QStringLiteral("Cartera"))->Expression = QStringLiteral("1");
    report->Options().FindField(QStringLiteral("Copias"))->SetValue(2);
    toPdf(*report, dir, QStringLiteral("Cheques"));
    const QStringList pages
        = testsupport::pdfText(dir.filePath(QStringLiteral("Cheques.pdf"))).split(u'\f', Qt::SkipEmptyParts);
    // Two bills by two copies. Stopping here on a mismatch also protects the indexed reads below.
    ASSERT_EQ(pages.size(), 4);
    // Copies are grouped by bill: both pages of bill 3 come before those of bill 4.
    EXPECT_TRUE(pages.at(0).contains(QStringLiteral("DOC-3")));
    EXPECT_TRUE(pages.at(1).contains(QStringLiteral("DOC-3"))) << "the second copy prints the same bill";
    for (const QString &page : pages) {
        EXPECT_TRUE(page.contains(QStringLiteral("Plaza Tres"))) << page.toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("DOC-1")));
    }
    EXPECT_EQ(billState(3), 0) << "cheques change no bill";
}

} // namespace
} // namespace talvo
