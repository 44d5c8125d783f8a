// The sales page reports the layout designer gets per kind of layout.
#include <gtest/gtest.h>

#include "framework/data/fwContext.h"
#include "reports/DocumentFormatReports.h"
#include "reports/fwQueryPageReport.h"
#include "sales/SalesFormatReports.h"
#include "tests/framework/data/DataTestSupport.h"

namespace talvo {
namespace {

// Fills the layout type registry with the sales reports, then asks it for a report by type number
// as a layout designer would. Each type must give an object of the expected class carrying more
// than one data set. Since the registry is not tied to the fixture, the test body empties it again
// at its end.
class SalesFormatReportsTest : public test::DataConnectionTest<SalesFormatReportsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("sales_format_reports")); }
};

TEST_F(SalesFormatReportsTest, TicketsAndSimplifiedInvoicesAreDesignedOverTheirDocumentsReport)
{
    sales::RegisterSalesFormatReports(TfwAsk());
    const struct {
        int type;
        const char *report;
    } cases[] = {
        {0, "talvo::sales::TqrPresupuestosVentas"},
        {1, "talvo::sales::TqrPedidosVentas"},
        {2, "talvo::sales::TqrAlbaranesVentas"},
        {6, "talvo::sales::TqrAlbaranesVentas"},
        {3, "talvo::sales::TqrFacturasVentas"},
        {8, "talvo::sales::TqrFacturasVentas"},
    };
    for (const auto &c : cases) {
        auto report = reports::MakeDocumentFormatReport(c.type, m_conn.get(), SessionContext());
        // Stops the test on a null report, because the two checks below dereference it.
        ASSERT_TRUE(report) << c.type;
        EXPECT_STREQ(report->metaObject()->className(), c.report) << c.type;
        EXPECT_GT(report->DataSets().Count(), 1) << c.type;
    }
    EXPECT_FALSE(reports::MakeDocumentFormatReport(5, m_conn.get(), SessionContext()))
        << "purchase orders are not the sales' own";
    // Setting null undoes the registration; a type added to the table above belongs in this list
    // too.
    for (int type : {0, 1, 2, 3, 6, 8})
        reports::RegisterDocumentFormatReport(type, nullptr);
}

} // namespace
} // namespace talvo
