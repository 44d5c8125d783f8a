// The purchase history of products: amounts in the company's currency by the
// note's rate, their totals, restricted products, totals only and the note a
// line opens.
#include "framework/data/fwContext.h"
#include "products/kvPR034.h"
#include "tests/products/reports/ListingTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductListingBuilders.h"
#include "tests/support/TestDatabase.h"

namespace talvo::products {
namespace {

class PurchaseHistoryTest : public test::ListingTest<PurchaseHistoryTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("products_purchase_history"));
        test::writeCompany(*s_db, {});
        test::writePurchaseHistoryFixture(*s_db);
    }
    kvPR034::TqrLineReport *report()
    {
        auto *r = new kvPR034::TqrLineReport(m_conn.get(), SessionContext(), m_owner.get());
        r->DesignColumns()->clear();
        r->DesignColumns()->Add(QStringLiteral("Numero"), QStringLiteral("AlbaranesComprasCab"));
        r->DesignColumns()->Add(QStringLiteral("Producto"), QStringLiteral("AlbaranesComprasLin"));
        test::addCalculatedColumn(*r, QStringLiteral("_ImporteDL"), true);
        return r;
    }
};

TEST_F(PurchaseHistoryTest, AmountsInLocalCurrencyAndTheirTotals)
{
    const struct {
        bool right;
        bool totalsOnly;
        QStringList rows;
    } cases[] = {
        {true, false, {"A1|P|150", "A2|P|20", "A2|S|40", "B:TOTALES (3)|||210"}},
        // The restricted product S stays out, and out of the total.
        {false, false, {"A1|P|150", "A2|P|20", "B:TOTALES (2)|||170"}},
        {true, true, {"B:TOTALES (3)|||210"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.right << c.totalsOnly);
        right = c.right;
        kvPR034::TqrLineReport *r = report();
        r->SetSoloTotales(c.totalsOnly);
        EXPECT_EQ(rows(*r), c.rows);
    }
}

TEST_F(PurchaseHistoryTest, ALineOpensItsDeliveryNote)
{
    kvPR034::TqrLineReport *r = report();
    r->DoDrillDown(nullptr, nullptr, QStringLiteral("A1"));
    r->DoDrillDown(nullptr, nullptr, QVariant());
    EXPECT_EQ(opened, QStringList({"TkvPV302=A1"}));
}

} // namespace
} // namespace talvo::products
