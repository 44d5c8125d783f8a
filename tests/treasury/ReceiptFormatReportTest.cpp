// The receipts' page report the layout designer gets for receipt layouts.
#include <gtest/gtest.h>

#include "framework/data/fwContext.h"
#include "reports/DocumentFormatReports.h"
#include "reports/fwQueryPageReport.h"
#include "tests/framework/data/DataTestSupport.h"
#include "treasury/ReceiptFormatReport.h"
#include "treasury/RemittanceReports.h"

namespace talvo {
namespace {

class ReceiptFormatReportTest : public test::DataConnectionTest<ReceiptFormatReportTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("receipt_format_report")); }
};

TEST_F(ReceiptFormatReportTest, ReceiptsAreDesignedOverTheReceiptsReport)
{
    treasury::RegisterReceiptFormatReport();
    auto report = reports::MakeDocumentFormatReport(4, m_conn.get(), SessionContext());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->metaObject(), &TqrEdicionRecibos::staticMetaObject);
    EXPECT_GT(report->DataSets().Count(), 1);
    for (int type : {0, 1, 2, 3, 5, 6, 7, 8})
        EXPECT_FALSE(reports::MakeDocumentFormatReport(type, m_conn.get(), SessionContext()))
            << type << " is not the receipts' own";
    reports::RegisterDocumentFormatReport(4, nullptr);
}

} // namespace
} // namespace talvo
