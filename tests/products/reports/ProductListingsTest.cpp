// The product, EAN and tariff listings on their screen rows: restricted
// products, a row per unit of measure, the chosen tariff's rows, net and unit
// prices, prices with VAT (also split over a kit's components) and the
// description in a chosen language.
#include "framework/data/fwContext.h"
#include "products/kvPR020.h"
#include "products/kvPR021.h"
#include "products/kvPR022.h"
#include "tests/products/reports/ListingTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductBuilders.h"
#include "tests/support/ProductListingBuilders.h"
#include "tests/support/TestDatabase.h"

namespace talvo::products {
namespace {

class ProductListingsTest : public test::ListingTest<ProductListingsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("products_listings"));
        test::writeCompany(*s_db, {});
    }
    static QStringList detailRows(QStringList rows)
    {
        rows.removeIf([](const QString &row) { return row.startsWith(QStringLiteral("B:")); });
        return rows;
    }
};

TEST_F(ProductListingsTest, RestrictedProductsOnlyForUsersWithTheRight)
{
    test::writeProductCardFixture(*s_db);
    const struct {
        bool right;
        QStringList rows;
    } cases[] = {
        {true, {"P1", "P2", "P3", "P4"}},
        {false, {"P1", "P2", "P3"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.right);
        right = c.right;
        for (reports::TfwQueryLineReport *report :
            {static_cast<reports::TfwQueryLineReport *>(
                 new kvPR020::TqrProductos(m_conn.get(), SessionContext(), m_owner.get())),
                static_cast<reports::TfwQueryLineReport *>(
                    new kvPR021::TqrProductos(m_conn.get(), SessionContext(), m_owner.get()))}) {
            report->DesignColumns()->clear();
            report->DesignColumns()->Add(QStringLiteral("Codigo"), QStringLiteral("Productos"));
            EXPECT_EQ(detailRows(rows(*report)), c.rows) << report->metaObject()->className();
        }
    }
}

TEST_F(ProductListingsTest, EanListingHasARowPerUnitOfMeasure)
{
    test::writeTariffListingFixture(*s_db);
    auto *report = new kvPR021::TqrProductos(m_conn.get(), SessionContext(), m_owner.get());
    report->Filters()->Add(QStringLiteral("Productos"), QStringLiteral("Codigo"))->Expression
        = QStringLiteral("DOS|PROPIA");
    report->DesignColumns()->clear();
    report->DesignColumns()->Add(QStringLiteral("Codigo"), QStringLiteral("Productos"));
    report->DesignColumns()->Add(QStringLiteral("UnidadMedida"), QStringLiteral("ProductosUnidadesMed"));
    EXPECT_EQ(detailRows(rows(*report)), QStringList({"DOS|CAJA", "DOS|UD", "PROPIA|"}));
}

TEST_F(ProductListingsTest, DrillDownOpensTheProductCard)
{
    kvPR020::TqrProductos products(m_conn.get(), SessionContext(), m_owner.get());
    products.DoDrillDown(nullptr, nullptr, QStringLiteral("P1"));
    TqrListadoTarifas tariffs(m_conn.get(), SessionContext(), m_owner.get());
    tariffs.DoDrillDown(nullptr, nullptr, QVariantList {QStringLiteral("P2")});
    tariffs.DoDrillDown(nullptr, nullptr, QVariant());
    EXPECT_EQ(opened, QStringList({"TkvPR002=P1", "TkvPR002=P2"}));
}

TEST_F(ProductListingsTest, TariffListingRowsAndPrices)
{
    test::writeTariffListingFixture(*s_db);
    const struct {
        const char *name;
        const char *tarifa;
        const char *idioma;
        QStringList rows;
    } cases[] = {
        // Code | unit | list | net | net per unit | list with VAT | description.
        // OTRA has rows of another tariff only; DOS two rows of PVP; CERO's
        // unit holds no quantity; the kit KL splits its VAT (a component of
        // 21 %).
        {"tariff", "PVP", "",
            {"CERO|NADA|30|30||36,3|", "DOS|CAJA|100|90|7,5|121|", "DOS|UD|100|90|90|121|", "KL||110|110|110|133,1|",
                "PROPIA||20|20|20|24,2|"}},
        // Without a tariff every product with its own price.
        {"own prices", "", "",
            {"CERO||30|30|30|36,3|", "DOS|UD|50|50|50|60,5|", "KL||110|110|110|133,1|", "OTRA||5|5|5|6,05|",
                "PROPIA||20|20|20|24,2|"}},
        {"language", "", "Ingles",
            {"CERO||30|30|30|36,3|", "DOS|UD|50|50|50|60,5|", "KL||110|110|110|133,1|", "OTRA||5|5|5|6,05|",
                "PROPIA||20|20|20|24,2|Own"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *report = new TqrListadoTarifas(m_conn.get(), SessionContext(), m_owner.get());
        report->SetTarifa(QLatin1String(c.tarifa));
        report->SetIdioma(QLatin1String(c.idioma));
        report->DesignColumns()->clear();
        report->DesignColumns()->Add(QStringLiteral("Codigo"), QStringLiteral("Productos"));
        for (const char *f : {"_TarifaUnidad", "_PrecioVenta", "_PrecioVentaNeto", "_PrecioVentaNetoUnidad",
                 "_PrecioVentaConIVA", "_DescripcionMultidioma"})
            test::addCalculatedColumn(*report, QLatin1String(f));
        // Rows of one product come in no particular order.
        QStringList shown = detailRows(rows(*report));
        shown.sort();
        EXPECT_EQ(shown, c.rows);
        if (*c.idioma) {
            EXPECT_EQ(report->LineReport()->GetColumn(6)->Title().Caption(), "Descripción (Ingles)");
        }
    }
}

} // namespace
} // namespace talvo::products
