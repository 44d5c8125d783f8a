// The sales journals on PostgreSQL: the invoice total deducts withholding,
// the local-currency total is rounded to the company's decimals and the net
// is not, the margin is red when negative and at totals comes from the
// level's sums, and each VAT row of an invoice is a line of its own.
#include "customers/SalesJournals.h"

#include <optional>

#include <gtest/gtest.h>

#include "framework/data/fwContext.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/core/FormatSettings.h"
#include "reports/ReportEngine.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/RecordedWindowOpens.h"
#include "tests/support/SalesBuilders.h"

namespace talvo::customers {
namespace {

class SalesJournalsTest : public test::DataConnectionTest<SalesJournalsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("customers_sales_journals")); }
    void SetUp() override
    {
        test::DataConnectionTest<SalesJournalsTest>::SetUp();
        setFormatSettings(FormatSettings::spanish());
        test::FxMasterCompany company;
        company.parameters = {QStringLiteral("TipoCalculoMArgen=2")}; // on the sale
        test::writeCompany(*s_db, company);
        ReloadCompanySettings(m_conn.get());
        s_db->clearTables({QStringLiteral("FacturasVentasIVA"), QStringLiteral("FacturasVentas")});
        m_opens.emplace();
    }
    void TearDown() override
    {
        m_opens.reset();
        ClearCompanySettings();
        test::DataConnectionTest<SalesJournalsTest>::TearDown();
    }

    test::ScreenViewer m_viewer;
    std::optional<test::RecordedWindowOpens> m_opens;
};

TEST_F(SalesJournalsTest, InvoicingJournalAmountsInLocalCurrencyAndMargins)
{
    // FC1: foreign currency, withholding, sold below cost.
    test::writeSalesInvoice(*s_db,
        {.numero = QStringLiteral("FC1"),
            .importeNeto = QStringLiteral("100.5"),
            .importeIVA = QStringLiteral("21"),
            .importeIRPF = QStringLiteral("15")});
    test::setSalesInvoiceColumns(
        *s_db, QStringLiteral("FC1"), {{QStringLiteral("Cotizacion"), 1.33333}, {QStringLiteral("CosteDL"), 150}});
    test::writeSalesInvoice(*s_db,
        {.numero = QStringLiteral("FC2"), .importeNeto = QStringLiteral("300"), .importeIVA = QStringLiteral("63")});
    test::setSalesInvoiceColumns(
        *s_db, QStringLiteral("FC2"), {{QStringLiteral("Cotizacion"), 1}, {QStringLiteral("CosteDL"), 100}});

    TqrDiarioFacturacion report(m_conn.get(), SessionContext());
    report.GetOrder().Add(QStringLiteral("FacturasVentas"), QStringLiteral("Numero"));
    report.Run();
    ASSERT_NE(report.LineReport(), nullptr);
    // FC1: 100.5 × 1.3333 = 133.99665, kept to four decimals (ties to even);
    // its total 100.5 + 21 − 15 = 106.5 and 106.5 × 1.3333 = 141.99645, to
    // the company's two decimals; sold below its cost of 150. The total's
    // margin is that of the sums (250 against 433.9966), not of the lines'.
    EXPECT_EQ(test::screenRows(*report.LineReport()),
        (QStringList {QStringLiteral("15-01-2024|FC1|1|100,5|21|133,9966|106,5|142|-16,0034|-11,9431"),
            QStringLiteral("15-01-2024|FC2|1|300|63|300|363|363|200|66,6667"),
            QStringLiteral("B:TOTALES (2)||||400,5|84|||||42,3959")}));
    bool red = false;
    for (int i = 0; i < report.LineReport()->ColumnCount(); ++i)
        if (report.LineReport()->GetColumn(i)->Title().Caption() == QStringLiteral("% Margen"))
            red = report.LineReport()->GetColumn(i)->RedStyle == 1;
    EXPECT_TRUE(red);

    report.DoDrillDown(nullptr, nullptr, QVariantList {QStringLiteral("FC2")});
    report.DoDrillDown(nullptr, nullptr, QVariant());
    EXPECT_EQ(m_opens->opened, QStringList {QStringLiteral("TkvVE402=FC2")});
}

TEST_F(SalesJournalsTest, VatJournalGivesALinePerVatRow)
{
    test::writeSalesInvoice(*s_db, {.numero = QStringLiteral("FC1")});
    test::writeSalesInvoiceVat(*s_db, QStringLiteral("FC1"), {});
    test::writeSalesInvoiceVat(*s_db, QStringLiteral("FC1"),
        {.tipo = QStringLiteral("REDUCIDO"),
            .base = QStringLiteral("50"),
            .porcIVA = QStringLiteral("10"),
            .cuotaIVA = QStringLiteral("5"),
            .porcRE = QStringLiteral("1.4"),
            .cuotaRE = QStringLiteral("0.7")});
    test::writeSalesInvoice(*s_db, {.numero = QStringLiteral("FC2")});
    TqrDiarioIVA report(m_conn.get(), SessionContext());
    report.Run();
    ASSERT_NE(report.LineReport(), nullptr);
    QStringList totals;
    for (const QString &row : test::screenRows(*report.LineReport()))
        if (!row.startsWith(QLatin1String("B:")))
            totals << row.section(u'|', 1, 1) + u'=' + row.section(u'|', -1);
    totals.sort();
    // An invoice without VAT rows is one line with empty VAT columns.
    EXPECT_EQ(totals, (QStringList {QStringLiteral("FC1=121"), QStringLiteral("FC1=55,7"), QStringLiteral("FC2=0")}))
        << totals.join(u' ').toStdString();
}

} // namespace
} // namespace talvo::customers
