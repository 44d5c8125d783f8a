// The customer component as the customer card uses it (its changes sent to
// the shop) with the online update of customers on: a saved customer
// reaches CLIENTES, a deleted one is deleted there after the question, a
// shop that is down leaves the customer saved with the driver's text in the
// warning, and a configured link starts new customers in Spain.
#include <gtest/gtest.h>

#include "ecommerce/YlosSettings.h"
#include "ecommerce/ui/ylosCustomerLink.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/dmClientes.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/shop/ShopBuilders.h"
#include "tests/support/shop/ShopServer.h"

namespace talvo::ecommerce::customer_online_test {
namespace {

const QString kDb = QStringLiteral("clientes_online");

class CustomerOnlineTest : public test::DataConnectionTest<CustomerOnlineTest> {
protected:
    using Base = test::DataConnectionTest<CustomerOnlineTest>;
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ec_clientes_online")); }
    void SetUp() override
    {
        Base::SetUp();
        s_db->clearTables({QStringLiteral("ClientesDirEnvio"), QStringLiteral("Clientes")});
        if (!test::TShopServer::Instance().Running())
            test::TShopServer::Instance().Start();
        test::TShopServer::Instance().CreateShopDatabase(kDb);
        TYlosLinkSettings settings;
        settings.ConnectDatabase = kDb;
        settings.ConnectUser = QLatin1String(test::kShopUser);
        settings.ConnectPassword = QLatin1String(test::kShopPassword);
        settings.OnLineClientes = true;
        PublishCompanySettings([settings](TkvRegistroEmpresa &record) { PutYlosLinkSettings(record, settings); });
        m_previousLink = MasterDataServices::Get(&TMasterDataServices::customerECommerceLink);
        RegisterCustomerECommerceLink();
        MasterDataServices::Replace(
            &TMasterDataServices::clientesPaisZonaPorDefecto, [] { return true; }, "clientesPaisZonaPorDefecto");
        MasterDataServices::Replace(&TMasterDataServices::ask, WindowAsk(), "ask");
    }
    void TearDown() override
    {
        if (!test::TShopServer::Instance().Running())
            test::TShopServer::Instance().Start();
        MasterDataServices::Replace(
            &TMasterDataServices::customerECommerceLink, m_previousLink, "customerECommerceLink");
        MasterDataServices::Replace(&TMasterDataServices::clientesPaisZonaPorDefecto, {}, "clientesPaisZonaPorDefecto");
        MasterDataServices::Replace(&TMasterDataServices::ask, {}, "ask");
        ClearCompanySettings();
        Base::TearDown();
    }

    // A new customer as the card starts it, its changes sent to the shop.
    TdcClientes *newCustomer(int code, const QString &name)
    {
        auto *dc = create<TdcClientes>();
        dc->SyncToECommerce = true;
        dc->OpenAndAppend();
        dc->Codigo->setAsInteger(code);
        dc->Nombre->setAsString(name);
        dc->FormaPago->setAsString(QStringLiteral("CONTADO"));
        return dc;
    }
    QStringList shopNames()
    {
        QStringList names;
        for (const QVariantMap &row : test::ShopRows(kDb, QStringLiteral("CLIENTES")))
            names << row.value(QStringLiteral("NOM")).toString();
        return names;
    }

    std::shared_ptr<ICustomerECommerceLink> m_previousLink;
    TfwScriptedMessages m_messages;
};

TEST_F(CustomerOnlineTest, SavedAndDeletedCustomersReachTheShop)
{
    TdcClientes *dc = newCustomer(40, QStringLiteral("Ferreteria Sol"));
    // A configured link starts a new customer in Spain.
    EXPECT_EQ(dc->Pais->AsString(), QStringLiteral("724"));
    EXPECT_EQ(dc->Zona->AsString(), QStringLiteral("ESP"));
    dc->Post();
    EXPECT_EQ(shopNames(), QStringList {QStringLiteral("Ferreteria Sol")});
    EXPECT_TRUE(m_messages.messages.isEmpty());

    // Enter takes the default answer: Yes.
    m_messages.answer(TfwScriptedMessages::enter());
    dc->Delete();
    ASSERT_EQ(m_messages.messages.size(), 1);
    EXPECT_TRUE(m_messages.messages[0].text.endsWith(QStringLiteral("¿Desea también borrarlo en ylos?")))
        << m_messages.messages[0].text.toStdString();
    EXPECT_EQ(shopNames(), QStringList());
}

TEST_F(CustomerOnlineTest, AShopThatIsDownLeavesTheCustomerSaved)
{
    test::TShopServer::Instance().Stop();
    TdcClientes *dc = newCustomer(41, QStringLiteral("Ferreteria Luna"));
    m_messages.answer(TfwScriptedMessages::enter());
    EXPECT_NO_THROW(dc->Post());
    ASSERT_EQ(m_messages.messages.size(), 1);
    const QString text = m_messages.messages[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Error Guardando cliente en ylos: "))) << text.toStdString();
    // Followed by the driver's own text.
    EXPECT_TRUE(text.contains(QStringLiteral("Can't connect"))) << text.toStdString();
    EXPECT_EQ(s_db->rowCount(QStringLiteral("Clientes")), 1);
}

} // namespace
} // namespace talvo::ecommerce::customer_online_test
