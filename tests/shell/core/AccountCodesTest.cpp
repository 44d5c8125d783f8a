#include <gtest/gtest.h>

#include "shell/core/AccountCodes.h"

namespace talvo {
namespace {

struct ExpandCase {
    const char *text;
    int length;
    const char *expected;
};

TEST(AccountCodes, ExpandAccountCode)
{
    const ExpandCase cases[] = {
        {"43.1", 8, "43000001"},
        {"4300.12", 8, "43000012"},
        {"4.3.1", 8, "40000031"}, // later points are dropped
        {"43-1", 8, "431"}, // no point: the digits as typed
        {".", 8, "00000000"},
        {"4300000012", 8, "43000000"}, // cut to the sub-account length
        {"572.15", 8, "57200015"},
        {"", 8, ""},
        {"abc", 8, ""},
        {"4300.1", 12, "430000000001"},
        {"1234567.89", 8, "12345678"}, // no room for zeros: both parts, cut
        {"12345678901234.5", 12, "123456789012"}, // reading stops after 13 characters
        {"4a3.b1", 8, "43000001"},
    };
    for (const ExpandCase &c : cases)
        EXPECT_EQ(ExpandAccountCode(QString::fromUtf8(c.text), c.length), QString::fromUtf8(c.expected))
            << c.text << " / " << c.length;
}

TEST(AccountCodes, SupplierGroupAndCodeWidth)
{
    EXPECT_EQ(CustomerSupplierCodeWidth(8, 5), 5);
    EXPECT_EQ(CustomerSupplierCodeWidth(10, 4), 8);
    EXPECT_EQ(FirstSupplierAccountGroup(QStringLiteral("40;41;173;523")), QStringLiteral("40"));
    EXPECT_EQ(FirstSupplierAccountGroup(QString()), QString());
    EXPECT_EQ(FirstSupplierAccountGroup(QStringLiteral("41")), QStringLiteral("41"));
}

TEST(AccountCodes, CompanyRecordDefaults)
{
    // Without an open company the loader's defaults apply: 8-digit
    // sub-accounts in 5 levels, suppliers under 40.
    EXPECT_EQ(ExpandAccountCode(QStringLiteral("40.123")), QStringLiteral("40000123"));
    EXPECT_TRUE(IsSubaccountCode(QStringLiteral("40000123")));
    EXPECT_FALSE(IsSubaccountCode(QStringLiteral("4000012")));
    EXPECT_EQ(CustomerSupplierCodeWidth(), 5);
    EXPECT_EQ(FirstSupplierAccountGroup(), QStringLiteral("40"));
}

} // namespace
} // namespace talvo
