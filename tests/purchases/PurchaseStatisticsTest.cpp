// The rules of the purchase statistics by period that need no database: the
// comparison date, the key of a date and the default measure.
#include <gtest/gtest.h>

#include "purchases/kvPV505.h"

namespace talvo::purchases {
namespace {

using reports::TPeriodInterval;

TEST(PurchaseStatisticsRules, ComparisonDatesKeysAndValueExpressions)
{
    EXPECT_EQ(PurchaseComparisonDate(QDate(2024, 2, 29)), QDate(2023, 2, 28));
    EXPECT_EQ(PurchaseComparisonDate(QDate()), QDate());
    EXPECT_EQ(PurchaseStatisticsValueExpression(-1), QStringLiteral("Sum(AlbaranesComprasLin.Unidades)"));
    EXPECT_EQ(PurchasePeriodKeyOfDate(QDate(2024, 3, 5), TPeriodInterval::Months), QStringLiteral("2024/ 3"));
    EXPECT_EQ(PurchasePeriodKeyOfDate(QDate(2024, 11, 5), TPeriodInterval::Quarters), QStringLiteral("2024/ 4"));
}

} // namespace
} // namespace talvo::purchases
