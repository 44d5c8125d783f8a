// The product card offscreen with the online update of products on: a save
// reaches the shop's ARTICULO, and with the shop's server stopped the card
// warns with the driver's text while the product stays saved.
#include <gtest/gtest.h>

#include "ecommerce/YlosSettings.h"
#include "ecommerce/ui/ylosSyncWindows.h"
#include "ecommerce/ylosSyncArticulo.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/ProductECommerce.h"
#include "masterdata/dmProductos.h"
#include "products/ui/ProductWindows.h"
#include "products/ui/kvPR002.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductBuilders.h"
#include "tests/support/shop/ShopBuilders.h"
#include "tests/support/shop/ShopServer.h"

namespace talvo::ecommerce {
namespace {

const QString kCardShopDb = QStringLiteral("tienda_ficha");

class ProductCardOnlineTest : public test::DataConnectionTest<ProductCardOnlineTest> {
protected:
    using Base = test::DataConnectionTest<ProductCardOnlineTest>;
    static void SetUpTestSuite()
    {
        RegisterProductWindows();
        OpenDatabase(QStringLiteral("ecommerce_ficha"));
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        Base::SetUp();
        m_previousSession = SessionConnection;
        SessionConnection = m_conn.get();
        m_main = test::ShowTestMainWindow(QSize(1280, 800));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        CurrentUserId = 1;
        test::writeCompany(*s_db, test::FxMasterCompany());
        test::writeProductCardFixture(*s_db);
        ReloadCompanySettings(m_conn.get());
        MasterDataServices::Replace(&TMasterDataServices::ask, WindowAsk(), "ask");

        if (!test::TShopServer::Instance().Running())
            test::TShopServer::Instance().Start();
        test::TShopServer::Instance().CreateShopDatabase(kCardShopDb);
        TYlosLinkSettings settings;
        settings.ConnectDatabase = kCardShopDb;
        settings.ConnectHostName = QStringLiteral("tienda");
        settings.ConnectUser = QLatin1String(test::kShopUser);
        settings.ConnectPassword = QLatin1String(test::kShopPassword);
        settings.OnLineProductos = true;
        settings.TipoIVA_N = QStringLiteral("GENERAL");
        PublishCompanySettings([settings](TkvRegistroEmpresa &record) { PutYlosLinkSettings(record, settings); });
        m_previousLink = MasterDataServices::Get(&TMasterDataServices::productECommerceLink);
        RegisterYlosProductLink();
    }
    void TearDown() override
    {
        test::settle();
        RegisterProductECommerceLink(m_previousLink);
        if (!test::TShopServer::Instance().Running())
            test::TShopServer::Instance().Start();
        MasterDataServices::Replace(&TMasterDataServices::ask, {}, "ask");
        ClearCompanySettings();
        test::CloseTestMainWindow(m_main);
        SessionConnection = m_previousSession;
        CurrentUserRights() = TfwUserRights();
        CurrentUserId = 0;
        Base::TearDown();
        TfwApplicationRegistry::SetStorageFile(QString());
    }

    TkvPR002 *openCard(const QString &key)
    {
        auto *card = static_cast<TkvPR002 *>(CreateModule(QStringLiteral("TkvPR002")));
        card->Link()->KeyValue = key;
        card->ShowModule();
        test::settle();
        return card;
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
        return test::ShopRows(kCardShopDb, QStringLiteral("ARTICULO"), QStringLiteral("CODART = ?"), {code})
            .value(0)
            .value(QStringLiteral("DES"))
            .toString();
    }

    TfwScriptedMessages boxes;
    QTemporaryDir m_dir;
    TfwConnection *m_previousSession = nullptr;
    QMainWindow *m_main = nullptr;
    TProductECommerceLink m_previousLink;
};

TEST_F(ProductCardOnlineTest, SavedProductReachesTheShopOrWarnsWithTheDriversText)
{
    TkvPR002 *card = openCard(QStringLiteral("P1"));
    rename(card, QStringLiteral("Tornillo largo"));
    EXPECT_EQ(shopName(QStringLiteral("P1")), QStringLiteral("Tornillo largo"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();

    test::TShopServer::Instance().Stop();
    rename(card, QStringLiteral("Tornillo corto"));
    ASSERT_EQ(boxes.messages.size(), 1);
    const QString warning = boxes.messages.value(0).text;
    EXPECT_TRUE(warning.startsWith(QStringLiteral("Error Guardando Producto en ylos: "))) << warning.toStdString();
    EXPECT_GT(warning.size(), QStringLiteral("Error Guardando Producto en ylos: ").size());
    EXPECT_FALSE(warning.contains(QLatin1String(test::kShopPassword)));
    EXPECT_EQ(
        test::productCodeNames(*s_db, 1, QStringLiteral("P1")), QStringList({QStringLiteral("P1|Tornillo corto")}));
    closeCard(card);
}

} // namespace
} // namespace talvo::ecommerce
