// The printed rental quote with the format a new database gets: the shipped
// layout reads back into the report naming only its data sets, and a quote
// printed to PDF shows its header, its lines with their product's
// accessories and its services; "Copias" outside 1 to 100 prints one.
#include <QRegularExpression>
#include <QTemporaryDir>

#include "framework/forms/store/fwPageReportViews.h"
#include "platform/pagereport/PageReport.h"
#include "rental/QuotePrint.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/manufacturing/ShippedDesigns.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PdfTools.h"
#include "tests/support/RentalBuilders.h"
#include "tests/support/RentalLineBuilders.h"
#include "tests/support/RentalQuoteBuilders.h"

namespace talvo::rental {
namespace {

// Loads the shipped layout into the real quote report, prints one quote to a PDF and searches its
// text. The quotes are written once for the suite, while the report is created for each test, so
// filters and options set in one test do not reach the next. Company settings are cleared before
// the report is created and again after it is released. The test of the list texts needs neither
// database nor fixture.
class QuotePrintTest : public test::DataConnectionTest<QuotePrintTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("rental_quote_print"));
        test::writeCompany(*s_db, {});
        test::writeRentalProduct(*s_db, {});
        test::writeRentalProduct(*s_db, {.code = QStringLiteral("CESTA"), .description = QStringLiteral("Cesta")});
        // CESTA is written first with 1 and ARNES second with 0. The page must show "ARNES;
        // CESTA", so the list does not follow the order of writing.
        test::writeRentalAccessory(*s_db, QStringLiteral("GRUA1"), 1, QStringLiteral("CESTA"));
        test::writeRentalAccessory(*s_db, QStringLiteral("GRUA1"), 0, QStringLiteral("ARNES"));
        // Two quotes with the same content, so only the number tells whether the filter picked the
        // right one.
        for (const char *number : {"P-1", "P-2"}) {
            test::writeRentalQuote(*s_db, {.number = QLatin1String(number), .lines = {{}}});
            test::addRentalQuoteService(*s_db, QLatin1String(number), {});
        }
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        m_report = reports::TfwQueryPageReport::Create<TqrPresupuestoAlquiler>(SessionContext());
    }
    void TearDown() override
    {
        // Released before the base tear-down, so the report does not outlive what the base class
        // set up.
        m_report.reset();
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }

    std::unique_ptr<TqrPresupuestoAlquiler> m_report;
};

TEST_F(QuotePrintTest, TheShippedFormatPrintsAQuoteToPdf)
{
    const QMap<QString, QString> designs = test::shippedPageReportDesigns(QStringLiteral("TkvAL201I"));
    ASSERT_TRUE(designs.contains(QStringLiteral("TkvAL201I")));
    ReadPageReportDesignText(designs.value(QStringLiteral("TkvAL201I")), *m_report);
    const QString layout = m_report->FormatText();
    ASSERT_FALSE(layout.isEmpty());
    pagereport::TfwQuickReport format;
    pagereport::ReadPageFormat(layout, format);
    // A round trip: reading the layout and writing it back must give the same text, apart from
    // white space at the ends. A property lost by the reader or the writer would show here.
    EXPECT_EQ(pagereport::WritePageFormat(format).trimmed(), layout.trimmed());
    // Captures the name between the quotes, so each data set the layout mentions can be looked up
    // in the report.
    static const QRegularExpression named(QStringLiteral("DataSet = '(\\w+)'"));
    for (const QRegularExpressionMatch &m : named.globalMatch(layout))
        EXPECT_NE(m_report->DataSets().FindDataSet(m.captured(1)), nullptr) << m.captured(1).toStdString();
    // Fatal, because the filter is dereferenced below.
    ASSERT_NE(m_report->Filters().Find(QStringLiteral("ALPresupuestosCab"), QStringLiteral("Numero")), nullptr);

    QTemporaryDir dir;
    m_report->Filters().Find(QStringLiteral("ALPresupuestosCab"), QStringLiteral("Numero"))->Expression
        = QStringLiteral("P-2");
    m_report->SetOutput(proPDF);
    // With no question about the file name and no viewer opened afterwards, the report runs
    // unattended.
    m_report->ConfirmPDFFileName = false;
    m_report->OpenPDFAfterRun = false;
    m_report->PDFEmailMode = 0;
    // QTemporaryDir gives its path without a closing slash, so one is added to the folder.
    m_report->PDFFolder = dir.path() + QStringLiteral("/");
    m_report->PDFFileName = QStringLiteral("Presupuesto");
    m_report->Execute();
    const QString text = testsupport::pdfText(dir.filePath(QStringLiteral("Presupuesto.pdf")));
    for (const char *shown :
        {"PRESUPUESTO ALQUILER", "P-2", "Cliente 100", "GRUA1", "ARNES; CESTA", "TRANS", "Transporte"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
    // P-1 is in the same database, so its number on the page would mean that the filter was
    // ignored.
    EXPECT_FALSE(text.contains(QStringLiteral("P-1"))) << text.toStdString();
}

// "Copias" outside 1 to 100 prints one copy.
TEST_F(QuotePrintTest, CopiesOutOfRangePrintOne)
{
    // 100 is still accepted, while 250 falls back to 1 and is not cut to 100.
    const struct {
        int given;
        int printed;
    } copies[] = {{0, 1}, {3, 3}, {100, 100}, {250, 1}};
    for (const auto &c : copies) {
        m_report->Options().FindField(QStringLiteral("Copias"))->SetValue(c.given);
        // Takes the options into the report, so it has to come between setting the value and
        // asking for the copies.
        m_report->ReadOptions();
        EXPECT_EQ(m_report->GetCopies(), c.printed) << c.given;
    }
}

TEST(QuotePrintRulesTest, ListTextsAreCutToTheVariables)
{
    EXPECT_EQ(QuotePrintList({QStringLiteral("A"), QStringLiteral("B")}), QStringLiteral("A; B"));
    EXPECT_EQ(QuotePrintList({}), QString());
    // The limit is 255 characters and applies to a single long item too: 300 come back as 255.
    EXPECT_EQ(QuotePrintList({QString(300, QLatin1Char('x'))}).size(), 255);
}

} // namespace
} // namespace talvo::rental
