// The letters to customers through their window offscreen: they carry the
// company's creditor identifier and the customer's default account, one per
// customer (never a prospect) and copy.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "customers/CustomerLetters.h"
#include "customers/ui/CustomersArea.h"
#include "customers/ui/kvVE025.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "platform/pagereport/PageReport.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/CustomerBankBuilders.h"
#include "tests/support/CustomerListBuilders.h"
#include "tests/support/PageReportPdf.h"

namespace talvo::customers {
namespace {

namespace pr = pagereport;

// IBANs whose check digits python3-stdnum computed (stdnum.es.ccc.to_iban).
const QString kCaixaIban = QStringLiteral("ES9121000418450200051332");
const QString kSantanderIban = QStringLiteral("ES7000491500010512345678");

// A letter per page: a group per customer and copy on a new page with the
// creditor identifier, the customer's name and its default account.
QString letterFormat()
{
    pr::RegisterPageReportClasses();
    pr::TfwQuickReport report;
    report.setObjectName(QStringLiteral("Report"));
    report.SetPage(210, 297);
    report.SetMargins(10, 10, 10, 10);
    auto *group = new pr::TfwQRGroup(&report);
    group->setObjectName(QStringLiteral("Carta"));
    group->SetBandType(pr::TfwQRBand::rbGroupHeader);
    group->SetExpression(QStringLiteral("Direcciones.DireccionPostal + STR(VarsDataSet.CurrentCopy)"));
    group->SetForceNewPage(true);
    group->SetHeight(30);
    const auto text = [group](const char *name, const char *table, const char *field, int top) {
        auto *t = new pr::TfwQRDBText(group);
        t->setObjectName(QString::fromLatin1(name));
        t->SetField(QString::fromLatin1(table), QString::fromLatin1(field));
        t->SetGeometry(0, top, 150, 6);
    };
    text("Presentador", "Direcciones", "IDPresentador", 0);
    text("Nombre", "Clientes", "Nombre", 8);
    text("Cuenta", "ClientesCtaPago", "NumeroCuenta", 16);
    auto *detail = new pr::TfwQRBand(&report);
    detail->setObjectName(QStringLiteral("Detail"));
    detail->SetHeight(1);
    return pr::WritePageFormat(report);
}

class CustomerLettersTest : public test::AreaWindowTest<CustomerLettersTest, RegisterArea> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customers_letters")); }
    // The company's tax identifier and parameters, loaded into the session.
    void setCompany(const QString &nif, const QStringList &parameters)
    {
        test::FxMasterCompany company;
        company.nif = nif;
        company.parameters = parameters;
        test::writeCompany(*s_db, company);
        ReloadCompanySettings(m_conn.get());
    }

    // Prints the letters to PDF; the text of each page, simplified.
    QStringList print(kvVE025::TqrClientesEtiquetas &report, int copies, const QString &name)
    {
        report.SetFormatText(letterFormat());
        report.GetOrder().Add(QStringLiteral("Clientes"), QStringLiteral("Codigo"));
        report.Options().FindField(QStringLiteral("Copias"))->SetValue(copies);
        return testsupport::printPdfPages(report, m_pdfDir.path(), name);
    }

    QTemporaryDir m_pdfDir;
};

// The creditor identifier comes from the company's suffix and tax
// identifier, never from the customer's account.
TEST_F(CustomerLettersTest, LettersCarryTheCompanysCreditorIdentifier)
{
    // Expected identifiers computed once with python3-stdnum
    // (stdnum.eu.at_02.calc_check_digits; each passes at_02.is_valid).
    const struct {
        const char *nif;
        QStringList parameters;
        const char *expected;
    } cases[] = {
        {"B12345674", {}, "ES11000B12345674"},
        {"B12345674", {QStringLiteral("SEPA_Sufijo=")}, "ES11000B12345674"},
        {"47690558N", {QStringLiteral("SEPA_Sufijo=ZZZ")}, "ES23ZZZ47690558N"},
        {"A58818501", {QStringLiteral("SEPA_Sufijo=001")}, "ES30001A58818501"},
        {"X1234567L", {QStringLiteral("SEPA_Sufijo=000")}, "ES59000X1234567L"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        setCompany(QLatin1String(c.nif), c.parameters);
        auto *w = open<TkvVE025>(QStringLiteral("TkvVE025"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Cartas a Clientes"));
        auto *report = dynamic_cast<kvVE025::TqrClientesEtiquetas *>(w->Report());
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->PresenterId(), QLatin1String(c.expected));
        EXPECT_TRUE(report->AllowDesign());
        w->Free();
        test::settle();
    }
}

TEST_F(CustomerLettersTest, ALetterPerCustomerAndCopyWithItsDefaultAccount)
{
    setCompany(QStringLiteral("B12345674"), {QStringLiteral("SEPA_Sufijo=ZZZ")});
    test::clearCustomersAndProjects(*s_db);
    test::FxMasterCustomer customer;
    customer.name = QStringLiteral("Ferreteria Alonso");
    test::writeCustomer(*s_db, customer);
    customer.code = 2;
    customer.name = QStringLiteral("Pinturas Beltran");
    test::writeCustomer(*s_db, customer);
    customer.code = -3; // a prospect gets no letter
    customer.name = QStringLiteral("Prospecto Castro");
    test::writeCustomer(*s_db, customer);
    // Customer 1's default is its second account; customer 2 has none. The
    // account's own suffix is not the letter's.
    test::writeCustomerAccount(*s_db, {.account = kCaixaIban, .suffix = QStringLiteral("001")});
    test::writeCustomerAccount(*s_db, {.code = QStringLiteral("2"), .account = kSantanderIban});
    test::setCustomerDefaultAccount(*s_db, 1, 1, QStringLiteral("2"));
    test::writeCustomerAccount(*s_db, {.customer = 2, .account = kCaixaIban});

    // Python3-stdnum: ES + check digits of B12345674 + "ZZZ" + the NIF.
    // The account printed by four, as its field shows it.
    const QString first = QStringLiteral("ES11ZZZB12345674 Ferreteria Alonso ES70 0049 1500 0105 1234 5678");
    const QString second = QStringLiteral("ES11ZZZB12345674 Pinturas Beltran");
    const struct {
        int copies;
        QStringList pages;
    } cases[] = {
        {1, {first, second}},
        {2, {first, first, second, second}},
        {0, {first, second}},
        {101, {first, second}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.copies);
        auto *w = open<TkvVE025>(QStringLiteral("TkvVE025"));
        ASSERT_NE(w, nullptr);
        auto *report = dynamic_cast<kvVE025::TqrClientesEtiquetas *>(w->Report());
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(print(*report, c.copies, QStringLiteral("Cartas%1").arg(c.copies)), c.pages);
        // The condition that leaves out prospects is not kept among the user's filters.
        EXPECT_EQ(report->Filters().Count(), 0);
        w->Free();
        test::settle();
    }
}

} // namespace
} // namespace talvo::customers
