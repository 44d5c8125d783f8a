// The customer labels and the consent letter printed to PDF on a small
// format: a page per customer and copy, the address block of each.
#include "customers/CustomerListings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "framework/data/fwContext.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "platform/pagereport/PageReport.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CustomerListBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PageReportPdf.h"

namespace talvo {
namespace {

namespace pr = pagereport;

// The parent owns the item, as with any QObject, so the pointer returned is not to be deleted. The
// name set is the item's object name.
template<class T> T *add(QObject *parent, const QString &name)
{
    auto *item = new T(parent);
    item->setObjectName(name);
    return item;
}

// A label per page: a group per customer and copy on a new page, the tax
// identifier from the customer data set and the postal address block.
QString labelFormat()
{
    pr::RegisterPageReportClasses();
    pr::TfwQuickReport report;
    report.setObjectName(QStringLiteral("Report"));
    // The page is sized for one label: 60 less two margins of 5 leaves 50, and the header of 8
    // with the detail of 30 takes 38, so a label does not spill onto a second page.
    report.SetPage(100, 60);
    report.SetMargins(5, 5, 5, 5);
    auto *group = add<pr::TfwQRGroup>(&report, QStringLiteral("Label"));
    group->SetBandType(pr::TfwQRBand::rbGroupHeader);
    // The copy number is part of the expression because the address alone would be equal for all
    // copies of a customer. The group would then not break between them, and three copies would
    // not start three pages.
    group->SetExpression(QStringLiteral("Direcciones.DireccionPostal + STR(VarsDataSet.CurrentCopy)"));
    group->SetForceNewPage(true);
    group->SetHeight(8);
    auto *nif = add<pr::TfwQRDBText>(group, QStringLiteral("Nif"));
    nif->SetField(QStringLiteral("Clientes"), QStringLiteral("NIF"));
    nif->SetGeometry(0, 0, 80, 6);
    auto *detail = add<pr::TfwQRBand>(&report, QStringLiteral("Detail"));
    detail->SetHeight(30);
    auto *address = add<pr::TfwQRDBText>(detail, QStringLiteral("Address"));
    address->SetField(QStringLiteral("Direcciones"), QStringLiteral("DireccionPostal"));
    address->SetGeometry(0, 0, 80, 28);
    // The format is returned as text, so the report and the items it owns can go at the end of
    // this function.
    return pr::WritePageFormat(report);
}

class CustomerLabelsTest : public test::DataConnectionTest<CustomerLabelsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("customers_labels"));
        test::clearCustomersAndProjects(*s_db);
        // One object is filled again for each customer, and what is not set carries over: the
        // second and the prospect keep the fiscal address and town of the first. The second still
        // prints its postal address alone, which shows that this one takes the place of the other.
        test::FxMasterCustomer customer;
        customer.code = 1;
        customer.name = QStringLiteral("Ferreteria Alonso");
        customer.nif = QStringLiteral("B11111111");
        customer.fiscalAddress = QStringLiteral("Calle Mayor 1");
        customer.town = QStringLiteral("Madrid");
        test::writeCustomer(*s_db, customer);
        customer.code = 2;
        customer.name = QStringLiteral("Pinturas Beltran");
        customer.nif = QStringLiteral("B22222222");
        customer.postalAddress = QStringLiteral("Apartado de Correos 12");
        test::writeCustomer(*s_db, customer);
        customer.code = -3; // a prospect
        customer.name = QStringLiteral("Prospecto Castro");
        customer.nif = QStringLiteral("B33333333");
        // Without this the prospect would keep the post office box of customer 2, and its letter
        // would not show "Calle Mayor 1 Madrid".
        customer.postalAddress.clear();
        test::writeCustomer(*s_db, customer);
    }
    void SetUp() override
    {
        test::DataConnectionTest<CustomerLabelsTest>::SetUp();
        // A fatal failure in SetUp() keeps the test body from running, so nothing is printed to a
        // folder that does not exist.
        ASSERT_TRUE(m_dir.isValid());
    }

    // Prints to PDF with the copies option; the text of each page.
    QStringList print(reports::TfwQueryPageReport &report, int copies, const QString &name)
    {
        // The format and the copies are set before printing, on a report the caller has already
        // filtered and ordered. The result has one text per page, so its size is also the page
        // count.
        report.SetFormatText(labelFormat());
        report.Options().FindField(QStringLiteral("Copias"))->SetValue(copies);
        return testsupport::printPdfPages(report, m_dir.path(), name);
    }

    QTemporaryDir m_dir;
};

TEST_F(CustomerLabelsTest, CopiesGivePagesPerCustomerAndProspectsGetNone)
{
    const QString first = QStringLiteral("B11111111 Ferreteria Alonso Calle Mayor 1 Madrid");
    const QString second = QStringLiteral("B22222222 Pinturas Beltran Apartado de Correos 12");
    // Copies of a customer come together, not as repeated runs of the whole list. Zero and 101 are
    // not taken literally: both print a single copy.
    const struct {
        int copies;
        QStringList pages;
    } cases[] = {
        {0, {first, second}},
        {1, {first, second}},
        {3, {first, first, first, second, second, second}},
        {101, {first, second}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.copies);
        // A new report per case keeps the order and options of one from adding to the next, and
        // the number in the file name keeps their PDFs apart.
        auto labels = reports::TfwQueryPageReport::Create<TqrClientesEtiquetas>(m_conn.get(), SessionContext());
        // The pages are compared in sequence, so the order by code is needed to put customer 1
        // before customer 2.
        labels->GetOrder().Add(QStringLiteral("Clientes"), QStringLiteral("Codigo"));
        EXPECT_EQ(print(*labels, c.copies, QStringLiteral("Etiquetas%1").arg(c.copies)), c.pages);
        // The condition that leaves out prospects is not kept among the user's filters.
        EXPECT_EQ(labels->Filters().Count(), 0);
    }
}

TEST_F(CustomerLabelsTest, ConsentLetterOfOneCustomerOrProspect)
{
    for (const auto &[code, text] : {std::pair {"-3", "B33333333 Prospecto Castro Calle Mayor 1 Madrid"},
             std::pair {"2", "B22222222 Pinturas Beltran Apartado de Correos 12"}}) {
        SCOPED_TRACE(code);
        auto letter = reports::TfwQueryPageReport::Create<TqrClientesRGPD>(m_conn.get(), SessionContext());
        // The filter takes the code as text, and "-3" must be read as a negative number. It
        // selects the very prospect that the labels leave out, and one page in the result shows
        // that the other customers were filtered away.
        letter->Filters().Add(QStringLiteral("Clientes"), QStringLiteral("Codigo"))->Expression = QLatin1String(code);
        EXPECT_EQ(print(*letter, 1, QStringLiteral("RGPD")), QStringList {QString::fromLatin1(text)});
        // The small format used here does not print this consent date, so the text comparison
        // would not notice if the column were missing from the customer data set.
        EXPECT_NE(letter->DataSets()
                      .FindDataSet(QStringLiteral("Clientes"))
                      ->FindField(QStringLiteral("RGPD_RD_AutorizaTratamientoFecha")),
            nullptr);
    }
}

} // namespace
} // namespace talvo
