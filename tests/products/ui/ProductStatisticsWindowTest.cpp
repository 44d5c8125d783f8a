// The statistics card offscreen: this year's and last year's sales per
// month, the last dates by origin, and a card opened from the product card
// following it.
#include <QDate>

#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "products/ui/kvPR002.h"
#include "products/ui/kvPR002E.h"
#include "tests/support/ProductBuilders.h"
#include "tests/products/ui/ProductWindowTest.h"
#include "tests/support/SalesBuilders.h"

namespace talvo {
namespace {

// Writes two sales for one product, none for the other, and compares the statistics window's
// monthly figures and last dates with what each product should show. The dates are built from the
// current year, so the expected columns stay the same whenever the tests run. expectStatistics()
// holds all the checks and serves both a window opened by key and one that shares the product
// card's data.
class ProductStatisticsWindowTest : public test::ProductWindowTest<ProductStatisticsWindowTest> {
protected:
    static void SetUpTestSuite() { OpenProductsDatabase(QStringLiteral("products_statistics_ui")); }
    void SetUp() override
    {
        test::ProductWindowTest<ProductStatisticsWindowTest>::SetUp();
        // VENDIDO sold last December and this March, COMPRADO was only bought.
        test::writeStatisticsWindowFixture(*s_db);
        // Each call writes one sales document with a single line for VENDIDO. The units are passed
        // as text, so 1.5 needs no conversion from a floating number here.
        const auto note = [](const char *numero, QDate fecha, const char *units) {
            test::FxSalesHeader header;
            header.numero = QString::fromLatin1(numero);
            header.fecha = fecha;
            test::FxSalesLine line;
            line.producto = QStringLiteral("VENDIDO");
            line.unidades = QString::fromLatin1(units);
            test::writeSalesDocument(*s_db, header, {line});
        };
        // One sale on each side of the turn of the year: the 6 units belong only to last year's
        // row and the 1.5 only to this year's.
        note("A1", QDate(m_year - 1, 12, 15), "6");
        note("A2", QDate(m_year, 3, 2), "1.5");
    }
    static QString value(dataset::DataSet *ds, const char *field)
    {
        return ds->FieldByName(QString::fromLatin1(field))->AsString();
    }
    struct Expected {
        const char *december; // last year's twelfth month
        const char *march; // this year's third month
        const char *previousTotal;
        const char *currentTotal;
        bool lastPurchase, lastSale;
    };
    // Amounts are compared as text with one decimal, so 6 must read "6.0". The two flags tell
    // whether a last purchase and a last sale date should be there.
    void expectStatistics(TkvPR002E *w, const Expected &e)
    {
        EXPECT_EQ(value(w->PreviousSales(), "Periodo"), QString::number(m_year - 1));
        EXPECT_EQ(value(w->CurrentSales(), "Periodo"), QString::number(m_year));
        EXPECT_EQ(w->PreviousSales()->FieldByName(QStringLiteral("Mes12"))->AsCurrency().toString(1),
            QString::fromLatin1(e.december));
        // Zero for both products: last December's 6 units must not slip into this year's twelfth
        // month.
        EXPECT_EQ(
            w->CurrentSales()->FieldByName(QStringLiteral("Mes12"))->AsCurrency().toString(1), QStringLiteral("0.0"));
        EXPECT_EQ(w->CurrentSales()->FieldByName(QStringLiteral("Mes3"))->AsCurrency().toString(1),
            QString::fromLatin1(e.march));
        EXPECT_EQ(w->PreviousSales()->FieldByName(QStringLiteral("Total"))->AsCurrency().toString(1),
            QString::fromLatin1(e.previousTotal));
        EXPECT_EQ(w->CurrentSales()->FieldByName(QStringLiteral("Total"))->AsCurrency().toString(1),
            QString::fromLatin1(e.currentTotal));
        // Bought or sold, both products have moved at some time, so this date is expected in
        // either case.
        EXPECT_FALSE(w->Statistics()->FieldByName(QStringLiteral("UltimoMovimiento"))->IsNull());
        EXPECT_EQ(!w->Statistics()->FieldByName(QStringLiteral("UltimaCompra"))->IsNull(), e.lastPurchase);
        EXPECT_EQ(!w->Statistics()->FieldByName(QStringLiteral("UltimaVenta"))->IsNull(), e.lastSale);
    }

    // Read once per test, so the documents written and the years expected agree even if the year
    // changes while the test runs.
    const int m_year = QDate::currentDate().year();
    // Each year has a single sale, so its total equals that month: 6.0 for last year and 1.5 for
    // this one.
    const Expected m_sold {"6.0", "1.5", "6.0", "1.5", false, true};
    const Expected m_bought {"0.0", "0.0", "0.0", "0.0", true, false};
};

TEST_F(ProductStatisticsWindowTest, OpenedByKey)
{
    const struct {
        const char *key;
        Expected expected;
    } cases[] = {{"VENDIDO", m_sold}, {"COMPRADO", m_bought}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        auto *w = open<TkvPR002E>(QStringLiteral("TkvPR002E"), QString::fromLatin1(c.key));
        // The name in the title is compared with the window's own product record, so the test does
        // not depend on the fixture's wording.
        EXPECT_EQ(w->windowTitle(),
            QStringLiteral("Estadísticas Producto  - ") + QString::fromLatin1(c.key) + QStringLiteral(" - ")
                + value(w->Products()->DataSet(), "Nombre"));
        expectStatistics(w, c.expected);
        EXPECT_TRUE(w->Statistics()->ReadOnly());
        w->Free();
        test::settle();
    }
}

TEST_F(ProductStatisticsWindowTest, FollowsTheProductCard)
{
    auto *card = open<TkvPR002>(QStringLiteral("TkvPR002"), QStringLiteral("COMPRADO"));
    // No key is given. The card's product data is passed instead, and the window must use that
    // very object and not load its own.
    auto *w = open<TkvPR002E>(QStringLiteral("TkvPR002E"), {}, card->Products());
    EXPECT_EQ(w->Products(), card->Products());
    expectStatistics(w, m_bought);
    // Only the card is moved. The open statistics window has to change from COMPRADO to VENDIDO by
    // itself.
    card->Products()->SelectByPK(QStringLiteral("VENDIDO"));
    test::settle();
    expectStatistics(w, m_sold);
    // The statistics window goes first because it works on data taken from the card.
    w->Free();
    // Drops any edit still open in the card before it is freed.
    card->CancelChanges();
    card->Free();
    test::settle();
}

} // namespace
} // namespace talvo
