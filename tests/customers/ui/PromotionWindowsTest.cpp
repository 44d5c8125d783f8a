// The promotion listings' windows offscreen: captions, their report, and
// the notice of a company whose promotions are off.
#include <gtest/gtest.h>

#include "customers/Promotions.h"
#include "customers/ui/PromotionWindows.h"
#include "tests/customers/ui/CustomerWindowTest.h"

namespace talvo::customers {
namespace {

class PromotionWindowsTest : public test::CustomerWindowTest<PromotionWindowsTest> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customers_promotion_windows")); }
};

TEST_F(PromotionWindowsTest, ListingsOpenWithTheNoticeOfInactivePromotions)
{
    struct Case {
        const char *className;
        const char *caption;
        TqrPromotionListing::Kind kind;
    };
    const Case cases[] = {
        {"TkvVE084", "Listado de Promociones de Ventas", TqrPromotionListing::Kind::ByPromotion},
        {"TkvVE085", "Listado de Productos en Promoción", TqrPromotionListing::Kind::ByProduct},
        {"TkvVE086", "Listado de Clientes con Promociones", TqrPromotionListing::Kind::ByCustomer},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.className);
        boxes.messages.clear();
        auto *w = open<reports::TfwModuleLinesReport>(QLatin1String(c.className));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        auto *report = qobject_cast<TqrPromotionListing *>(w->Report());
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->ListingKind(), c.kind);
        EXPECT_EQ(boxes.texts(), QStringList {PromotionsInactiveWarning()});
        w->Free();
        test::settle();
    }
}

} // namespace
} // namespace talvo::customers
