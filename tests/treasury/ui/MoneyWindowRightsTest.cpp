// The dialogs and sub-windows of the money windows open only with the right
// of the window they belong to, opened by the program or embedded in a
// layout alike: a user without it is refused before the window exists.
#include <gtest/gtest.h>

#include <QSet>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwPermissions.h"
#include "treasury/ui/TreasuryWindows.h"

namespace talvo {
namespace {

class MoneyWindowRightsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { treasury::RegisterTreasuryWindows(); }
    void SetUp() override { CurrentUserRights().groupName = QStringLiteral("TESORERIA"); }
    void TearDown() override
    {
        SetModuleCatalogueLookup(nullptr);
        CurrentUserRights() = TfwUserRights();
    }
    // Whether the class opens for a user whose group holds `granted`.
    static bool opens(const QString &className, const QSet<QString> &granted)
    {
        SetModuleCatalogueLookup([granted](const QString &code) -> std::optional<TfwCatalogueEntry> {
            return TfwCatalogueEntry {code, code, granted.contains(code)};
        });
        try {
            CheckModulePermission(className);
            return true;
        } catch (const EStop &) {
            return false;
        }
    }
};

TEST_F(MoneyWindowRightsTest, EachOpensWithItsWindowsRightOnly)
{
    const struct {
        const char *window;
        QStringList opening; // each of these rights opens it
        const char *other; // a right that does not
    } cases[] = {
        {"TkvCA640D", {"CA640"}, "CA340"},
        {"TkvCA340D", {"CA340"}, "CA640"},
        {"TkvCA401D", {"CA401", "CA601"}, "CA640"},
        {"TkvCX001", {"CX002"}, "CX013"},
        {"TkvCX003", {"CX002"}, "CX013"},
        {"TkvCX013E", {"CX013"}, "CX002"},
        {"TkvCX030D", {"CX030"}, "CX013"},
    };
    for (const auto &c : cases) {
        const QString window = QString::fromLatin1(c.window);
        SCOPED_TRACE(c.window);
        EXPECT_FALSE(opens(window, {}));
        EXPECT_FALSE(opens(window, {QString::fromLatin1(c.other)}));
        for (const QString &right : c.opening)
            EXPECT_TRUE(opens(window, {right})) << right.toStdString();
    }
}

} // namespace
} // namespace talvo
