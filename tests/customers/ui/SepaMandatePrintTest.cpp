/*
 * Prints SEPA mandates to real PDF files and reads them back, checking the page count and the text
 * of each page. The suite writes a company and two customers once, and the test gives each
 * customer an account. The page layout is built in code and passed to the report as text, then the
 * report is filtered to one account and run with several numbers of copies.
 */
#include "customers/SepaMandate.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "framework/data/fwContext.h"
#include "framework/data/fwQuery.h"
#include "masterdata/dmClientes.h"
#include "platform/pagereport/PageReport.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CustomerBankBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PdfTools.h"

using namespace talvo;
using namespace talvo::customers;
using talvo::test::FxCustomerAccount;
using talvo::test::FxMasterCustomer;

namespace {

// Computed once with python3-stdnum (stdnum.es.ccc.to_iban, stdnum.eu.at_02).
const QString kCaixaIban = QStringLiteral("ES9121000418450200051332");
const QString kSantanderIban = QStringLiteral("ES7000491500010512345678");
const QString kCreditorId = QStringLiteral("ES11000B12345674");

class SepaMandatePrintTest : public talvo::test::DataConnectionTest<SepaMandatePrintTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("customers_sepamandate"));
        talvo::test::writeCompany(*s_db, {});
        FxMasterCustomer customer;
        customer.name = QStringLiteral("Ferreteria Lopez");
        talvo::test::writeCustomer(*s_db, customer);
        // The same record is written again with another code and name, so the two customers differ
        // in nothing else.
        customer.code = 2;
        customer.name = QStringLiteral("Otro Cliente");
        talvo::test::writeCustomer(*s_db, customer);
    }
};

QString mandateFormat()
{
    pagereport::RegisterPageReportClasses();
    pagereport::TfwQuickReport report;
    report.setObjectName(QStringLiteral("Report"));
    report.SetPage(210, 297);
    report.SetMargins(10, 10, 10, 10);
    auto *group = new pagereport::TfwQRGroup(&report);
    group->setObjectName(QStringLiteral("Mandato"));
    group->SetBandType(pagereport::TfwQRBand::rbGroupHeader);
    // The key joins the account's code and the copy number, so each copy starts a new group and,
    // with the forced new page, its own sheet. By the account code alone, the copies of one
    // account would share a single header.
    group->SetExpression(QStringLiteral("ClientesCtaPago.Codigo + STR(VarsDataSet.CurrentCopy)"));
    group->SetForceNewPage(true);
    group->SetHeight(30);
    // All three texts sit in the group header: the last starts at 16 and is 6 high, so it ends at
    // 22, within the band's 30.
    const auto text = [group](const char *name, const char *table, const char *field, int top) {
        auto *t = new pagereport::TfwQRDBText(group);
        t->setObjectName(QString::fromLatin1(name));
        t->SetField(QString::fromLatin1(table), QString::fromLatin1(field));
        t->SetGeometry(0, top, 150, 6);
    };
    text("Acreedor", "Direcciones", "IDPresentador", 0);
    text("Deudor", "Clientes", "Nombre", 8);
    text("Cuenta", "ClientesCtaPago", "NumeroCuenta", 16);
    auto *detail = new pagereport::TfwQRBand(&report);
    detail->setObjectName(QStringLiteral("Detail"));
    detail->SetHeight(1);
    return pagereport::WritePageFormat(report);
}

TEST_F(SepaMandatePrintTest, ThePrintedMandateHoldsTheCreditorIdentifierOnEachCopy)
{
    talvo::test::writeCustomerAccount(
        *s_db, FxCustomerAccount {.account = kCaixaIban, .suffix = QStringLiteral("000")});
    // The other customer's account is there to be left out: without it, the last check on each
    // page would prove nothing about the filters.
    talvo::test::writeCustomerAccount(
        *s_db, FxCustomerAccount {.customer = 2, .account = kSantanderIban, .suffix = QStringLiteral("000")});
    QTemporaryDir dir;
    struct Case {
        int copies;
        int pages;
    };
    // Three copies give three pages, while 0 and 101 are out of range and give one page: 101 is
    // not cut down to the largest number allowed.
    for (const Case c : {Case {3, 3}, Case {0, 1}, Case {101, 1}}) {
        SCOPED_TRACE(c.copies);
        auto report = reports::TfwQueryPageReport::Create<TqrClientesMandatoSEPA>(
            m_conn.get(), SessionContext(), QStringLiteral("B12345674"));
        report->SetFormatText(mandateFormat());
        report->Filters().Add(QStringLiteral("ClientesCtaPago"), QStringLiteral("Cliente"))->Expression
            = QStringLiteral("1");
        report->Filters().Add(QStringLiteral("ClientesCtaPago"), QStringLiteral("Codigo"))->Expression
            = QStringLiteral("1");
        report->Options().FindField(QStringLiteral("Copias"))->SetValue(c.copies);
        report->ReadOptions();
        report->SetOutput(proPDF);
        // Nobody is there to answer a question or close a viewer, so both are turned off before
        // the run.
        report->ConfirmPDFFileName = false;
        report->OpenPDFAfterRun = false;
        report->PDFEmailMode = 0;
        report->PDFFolder = dir.path() + QStringLiteral("/");
        // The name goes in without its extension and comes out as Mandato3.pdf for three copies. A
        // name for each case keeps one from reading the file of another.
        report->PDFFileName = QStringLiteral("Mandato%1").arg(c.copies);
        report->Execute();
        const QString file = dir.filePath(QStringLiteral("Mandato%1.pdf").arg(c.copies));
        EXPECT_EQ(talvo::testsupport::pdfInfoField(file, QStringLiteral("Pages")), QString::number(c.pages));
        // Pages end in a form feed, so three pages would split into four parts if the empty last
        // one were kept.
        const QStringList pages = talvo::testsupport::pdfText(file).split(u'\f', Qt::SkipEmptyParts);
        ASSERT_EQ(pages.size(), c.pages);
        for (const QString &page : pages) {
            // The identifier is made of the country, check digits, suffix and tax number: ES, 11,
            // 000 and B12345674. The suffix comes from the account and the tax number is the one
            // passed to Create.
            EXPECT_TRUE(page.contains(kCreditorId)) << page.toStdString();
            EXPECT_TRUE(page.contains(QStringLiteral("Ferreteria Lopez"))) << page.toStdString();
            // Printed by four, as the field shows it.
            EXPECT_TRUE(page.contains(QStringLiteral("ES91 2100 0418 4502 0005 1332"))) << page.toStdString();
            EXPECT_FALSE(page.contains(QStringLiteral("ES70 0049"))) << "only the chosen account";
        }
    }
}

} // namespace
