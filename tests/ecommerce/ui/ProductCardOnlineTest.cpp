// The product card offscreen with the online update of products on: a save
// reaches the shop's ARTICULO, and with the shop's server stopped the card
// warns with the driver's text while the product stays saved; a deleted
// product goes from the shop once the user says so.
#include <QDateTime>

#include <gtest/gtest.h>

#include "ecommerce/YlosSettings.h"
#include "ecommerce/ui/ylosSyncWindows.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/ProductECommerce.h"
#include "masterdata/dmProductos.h"
#include "products/ui/kvPR002.h"
#include "shell/core/CompanyParameters.h"
#include "tests/products/ui/ProductWindowTest.h"
#include "tests/support/ProductBuilders.h"
#include "tests/support/shop/ShopBuilders.h"
#include "tests/support/shop/ShopServer.h"

namespace talvo::ecommerce {
namespace {

// Saves and deletes products against a private shop server, then compares the shop's row, the
// program's row and the message boxes. SetUp starts the server, creates the shop database,
// publishes link settings that point to it and registers the product link. The tests change a
// product through rename, whose save pushes it to the shop, and read the outcome back with
// shopName. The server and the registered link outlive a single test, so TearDown has to put both
// back.
const QString kCardShopDb = QStringLiteral("tienda_ficha");

class ProductCardOnlineTest : public test::ProductWindowTest<ProductCardOnlineTest> {
protected:
    static void SetUpTestSuite() { OpenProductsDatabase(QStringLiteral("ecommerce_ficha")); }
    void SetUp() override
    {
        ProductWindowTest::SetUp();
        test::writeProductCardFixture(*s_db);
        ReloadCompanySettings(m_conn.get());
        if (!test::TShopServer::Instance().Running())
            test::TShopServer::Instance().Start();
        test::TShopServer::Instance().CreateShopDatabase(kCardShopDb);
        // The settings go into the company record after the reload, so they are laid over what was
        // read from the database and are in place before the link is registered.
        TYlosLinkSettings settings;
        settings.ConnectDatabase = kCardShopDb;
        settings.ConnectHostName = QStringLiteral("tienda");
        settings.ConnectUser = QLatin1String(test::kShopUser);
        settings.ConnectPassword = QLatin1String(test::kShopPassword);
        settings.OnLineProductos = true;
        settings.TipoIVA_N = QStringLiteral("GENERAL");
        PublishCompanySettings([settings](TkvRegistroEmpresa &record) { PutYlosLinkSettings(record, settings); });
        // Read before the registration below; the other way round, TearDown would put this test's
        // own link back.
        m_previousLink = MasterDataServices::Get(&TMasterDataServices::productECommerceLink);
        RegisterYlosProductLink();
    }
    void TearDown() override
    {
        test::settle();
        // A test may leave the server stopped and the shop's link registered; both are put back so
        // that neither reaches the next test.
        RegisterProductECommerceLink(m_previousLink);
        if (!test::TShopServer::Instance().Running())
            test::TShopServer::Instance().Start();
        ProductWindowTest::TearDown();
    }

    static void closeCard(TkvPR002 *card)
    {
        card->CancelChanges();
        card->Free();
        test::settle();
    }
    // Renames the card's product and saves it as the card does.
    static void rename(TkvPR002 *card, const QString &name)
    {
        // The edit goes through the card's own dataset and is saved by the card, so the push to
        // the shop runs as it does for a user. The creation date is filled in when null, so a
        // second rename keeps the first date.
        TdcProductos *products = card->Products();
        products->Edit();
        products->Nombre->setText(name);
        // The shop needs a date of creation, which the fixture's rows lack.
        if (products->FechaAlta->IsNull())
            products->FechaAlta->setAsDateTime(QDateTime(QDate(2024, 1, 15), QTime(9, 0)));
        card->SaveChanges();
        test::settle();
    }
    QString shopName(const QString &code)
    {
        // A missing row gives an empty list, then an empty map, then an empty string, so the
        // caller reads "not in the shop" as an empty name without a special case.
        return test::ShopRows(kCardShopDb, QStringLiteral("ARTICULO"), QStringLiteral("CODART = ?"), {code})
            .value(0)
            .value(QStringLiteral("DES"))
            .toString();
    }

    TProductECommerceLink m_previousLink;
};

TEST_F(ProductCardOnlineTest, SavedProductReachesTheShopOrWarnsWithTheDriversText)
{
    auto *card = open<TkvPR002>(QStringLiteral("TkvPR002"), QStringLiteral("P1"));
    rename(card, QStringLiteral("Tornillo largo"));
    EXPECT_EQ(shopName(QStringLiteral("P1")), QStringLiteral("Tornillo largo"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();

    // The first save raised no box, so the one counted after the next rename belongs to the save
    // made without a server.
    test::TShopServer::Instance().Stop();
    rename(card, QStringLiteral("Tornillo corto"));
    ASSERT_EQ(boxes.messages.size(), 1);
    const QString warning = boxes.messages.value(0).text;
    EXPECT_TRUE(warning.startsWith(QStringLiteral("Error Guardando Producto en ylos: "))) << warning.toStdString();
    // A text longer than the prefix proves that the reason of the failure follows it.
    EXPECT_GT(warning.size(), QStringLiteral("Error Guardando Producto en ylos: ").size());
    EXPECT_FALSE(warning.contains(QLatin1String(test::kShopPassword)));
    // The program's own row already has the new name: a failed push does not undo the save.
    EXPECT_EQ(
        test::productCodeNames(*s_db, 1, QStringLiteral("P1")), QStringList({QStringLiteral("P1|Tornillo corto")}));
    closeCard(card);
}

TEST_F(ProductCardOnlineTest, ADeletedProductIsDeletedOnTheShopWhenTheUserSaysSo)
{
    auto *card = open<TkvPR002>(QStringLiteral("TkvPR002"), QStringLiteral("P2"));
    rename(card, QStringLiteral("Tuerca"));
    closeCard(card);
    // This must hold before the delete; without a row in the shop, the empty name expected at the
    // end would prove nothing.
    ASSERT_EQ(shopName(QStringLiteral("P2")), QStringLiteral("Tuerca"));
    // The product master's own push after a delete, as its windows set it.
    auto *products = create<TdcProductos>();
    products->SyncToECommerce = true;
    ASSERT_TRUE(products->SelectByPK(QStringLiteral("P2")));
    // The answer is queued first because the question comes up inside Delete.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    products->Delete();
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Tuerca\n¿Desea también borrarlo en ylos?")}));
    EXPECT_EQ(shopName(QStringLiteral("P2")), QString());
}

} // namespace
} // namespace talvo::ecommerce
