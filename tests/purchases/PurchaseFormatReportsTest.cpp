// The purchase page report the layout designer gets for purchase orders and
// quotes: one report class, each kind in its own mode, on the designer's
// connection.
#include <gtest/gtest.h>

#include "framework/data/fwContext.h"
#include "purchases/PurchaseFormatReports.h"
#include "purchases/dmDocumentosCompras.h"
#include "purchases/kvPV230.h"
#include "reports/DocumentFormatReports.h"
#include "reports/fwQueryPageReport.h"
#include "tests/framework/data/DataTestSupport.h"

namespace talvo {
namespace {

class PurchaseFormatReportsTest : public test::DataConnectionTest<PurchaseFormatReportsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("purchase_format_reports")); }
};

TEST_F(PurchaseFormatReportsTest, OrdersAndQuotesAreDesignedOverThePurchaseReportInTheirMode)
{
    purchases::RegisterPurchaseFormatReports();
    const struct {
        int type;
        int headerKind; // TipoDoc of the purchase documents read
    } cases[] = {{5, 2}, {7, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        auto report = reports::MakeDocumentFormatReport(c.type, m_conn.get(), SessionContext());
        ASSERT_TRUE(report);
        ASSERT_EQ(report->metaObject(), &purchases::TqrPedidosCompras::staticMetaObject);
        auto *purchase = static_cast<purchases::TqrPedidosCompras *>(report.get());
        EXPECT_EQ(purchase->Header()->GetTipoDoc(), c.headerKind);
        EXPECT_EQ(purchase->Header()->Connection(), m_conn.get());
        EXPECT_GT(report->DataSets().Count(), 1);
    }
    for (int type : {0, 1, 2, 3, 4, 6, 8})
        EXPECT_FALSE(reports::MakeDocumentFormatReport(type, m_conn.get(), SessionContext()))
            << type << " is not the purchases' own";
    for (int type : {5, 7})
        reports::RegisterDocumentFormatReport(type, nullptr);
}

} // namespace
} // namespace talvo
