// The reception of the web shop's orders (the tests' private shop server)
// broken off half-way, with three orders pending in the shop: a process of
// its own receiving them killed while it writes the second one (the test
// holds the order lines' table), and the shop's server stopped once the
// first one is in. Each time the orders received are whole, the one being
// written is absent, the run that lost its shop says so, and the next run
// receives the rest, none twice.
#include <gtest/gtest.h>

#include "ecommerce/YlosConnection.h"
#include "ecommerce/YlosSettings.h"
#include "ecommerce/ylosSyncPedidos.h"
#include "ecommerce/ylosWindowRuns.h"
#include "framework/data/fwSession.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/MessageError.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "tests/endtoend/KilledChild.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/shop/ShopServer.h"
#include "tests/support/shop/WebOrderBuilders.h"

namespace talvo::endtoend {
namespace {

const QString kShopDb = QStringLiteral("tienda_recepcion");
const char *const kShopSocket = "TALVO_E2E_SHOP_SOCKET";
const QStringList kAllReceived
    = {QStringLiteral("I024000015: 2"), QStringLiteral("I024000016: 2"), QStringLiteral("I024000017: 2")};

struct ReceptionOutcome {
    QStringList errors; // the run's error lines
    QString stop; // what stopped the run; empty when it ended
};

// "Recibir Pedidos de ylos" from 1 June 2024, orders only, on `program`;
// `received` is told of each order received.
ReceptionOutcome receiveOrders(TfwConnection &program, const std::function<void()> &received = {})
{
    ecommerce::TYlosLinkSettings link;
    test::linkToShopWebOrders(link, kShopDb);
    ecommerce::TYlosConnection shop(ecommerce::YlosConnectionParamsOf(link));
    const ecommerce::TylosSyncSetup setup {
        .platform = &shop, .program = &program, .context = SessionContext(), .settings = link};
    ecommerce::TylosSyncPedidos orders(nullptr, setup);
    orders.OnOrderReceived = [&received](ecommerce::TylosSyncPedidos &, const QString &) {
        if (received)
            received();
    };
    ReceptionOutcome outcome;
    ecommerce::TylosRunView view;
    view.log = [&outcome](const QString &text, int kind) {
        if (kind == 1)
            outcome.errors << text;
    };
    try {
        ecommerce::RunYlosReception(
            orders, {.desdeFecha = QStringLiteral("01/06/2024")}, setup, ecommerce::DefaultYlosWindowJobs(), view);
    } catch (const MessageError &e) {
        outcome.stop = e.message();
    }
    return outcome;
}

// The program's side of the link: its masters, the company's parameters,
// the web's work centre as the user's.
class TWebOrderProgram {
public:
    explicit TWebOrderProgram(TfwConnection &connection)
        : m_centre(State().UserCentre())
    {
        State().SetUserCentre(QStringLiteral("WEB"));
        setFormatSettings(FormatSettings::spanish());
        ReloadCompanySettings(&connection);
    }
    ~TWebOrderProgram()
    {
        ClearCompanySettings();
        setFormatSettings(m_formats);
        State().SetUserCentre(m_centre);
    }
    TWebOrderProgram(const TWebOrderProgram &) = delete;
    TWebOrderProgram &operator=(const TWebOrderProgram &) = delete;

private:
    QString m_centre;
    FormatSettings m_formats = formatSettings();
};

class WebOrderCrashTest : public test::DataConnectionTest<WebOrderCrashTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("e2e_web_order_crash"));
        test::FxMasterCompany company;
        company.parameters = {QStringLiteral("GrupoContableProd=MERC"), QStringLiteral("GrupoContableNego=NEGO"),
            QStringLiteral("TipoIVA=GENERAL"), QStringLiteral("AlmacenCentral=CEN")};
        test::writeCompany(*s_db, company);
        test::writeWarehouse(*s_db, {.code = QStringLiteral("CEN")});
        test::writeWebOrderMasters(*s_db);
        test::StartRoutedShopServer();
    }
    static void TearDownTestSuite()
    {
        test::StopRoutedShopServer();
        test::DataConnectionTest<WebOrderCrashTest>::TearDownTestSuite();
    }
    void SetUp() override
    {
        test::DataConnectionTest<WebOrderCrashTest>::SetUp();
        // Both tests receive the same orders.
        s_db->clearTables({QStringLiteral("DocumentosVentasLin"), QStringLiteral("DocumentosVentasCab")});
        test::TShopServer &server = test::TShopServer::Instance();
        if (!server.Running())
            server.Start();
        server.CreateShopDatabase(kShopDb);
        test::writeShopWebOrders(kShopDb, 3);
        m_program = std::make_unique<TWebOrderProgram>(*m_conn);
    }
    void TearDown() override
    {
        m_program.reset();
        test::DataConnectionTest<WebOrderCrashTest>::TearDown();
    }
    // Each sales order with its number of lines; an order without lines
    // shows 0.
    static QStringList orders()
    {
        return testsupport::QueryRows(s_db->connection(),
            QStringLiteral("SELECT c.Numero || ': ' || count(l.Linea) FROM DocumentosVentasCab c"
                           " LEFT JOIN DocumentosVentasLin l ON l.Empresa = c.Empresa AND l.TipoDoc = c.TipoDoc"
                           " AND l.Numero = c.Numero WHERE c.TipoDoc = 2 GROUP BY c.Numero ORDER BY c.Numero"));
    }

    std::unique_ptr<TWebOrderProgram> m_program;
};

TEST_F(WebOrderCrashTest, KilledReceptionLeavesWholeOrdersAndNoneTwice)
{
    {
        TKilledChild child(QStringLiteral("WebOrderCrashChild.ReceivesTheOrders"), s_db->name(),
            {{QString::fromLatin1(kShopSocket), test::TShopServer::Instance().SocketPath()}});
        ASSERT_TRUE(child.WaitStopped()) << child.Said(); // the first order received
        TLockHold hold(*s_db, QStringLiteral("LOCK TABLE DocumentosVentasLin IN EXCLUSIVE MODE"));
        child.Continue();
        ASSERT_TRUE(hold.WaitBlocked(child)) << child.Said();
        EXPECT_TRUE(child.Kill());
    }
    EXPECT_EQ(orders(), QStringList {QStringLiteral("I024000015: 2")});

    const ReceptionOutcome again = receiveOrders(*m_conn);
    EXPECT_EQ(again.stop, QString());
    EXPECT_EQ(again.errors, QStringList());
    EXPECT_EQ(orders(), kAllReceived);
}

TEST_F(WebOrderCrashTest, ShopLostMidwayStopsTheRunAndTheNextCatchesUp)
{
    test::TShopServer &server = test::TShopServer::Instance();
    const ReceptionOutcome lost = receiveOrders(*m_conn, [&server] {
        if (server.Running())
            server.Stop();
    });
    EXPECT_TRUE(lost.stop.startsWith(QStringLiteral("Se ha perdido la conexión con la base de datos de la tienda: ")))
        << lost.stop.toStdString();
    EXPECT_EQ(orders(), QStringList {QStringLiteral("I024000015: 2")});

    server.Start();
    const ReceptionOutcome next = receiveOrders(*m_conn);
    EXPECT_EQ(next.stop, QString());
    EXPECT_EQ(next.errors, QStringList());
    EXPECT_EQ(orders(), kAllReceived);
}

// The child of the first test above: runs only when started by it. It stops
// once the first order is received.
TEST(WebOrderCrashChild, ReceivesTheOrders)
{
    if (ChildDatabase().isEmpty())
        GTEST_SKIP() << "started by WebOrderCrashTest only";
    const TChildSession session;
    test::TShopServer::RouteShopConnectionsTo(ChildValue(kShopSocket));
    TfwConnection connection;
    connection.Open();
    const TWebOrderProgram program(connection);
    bool first = true;
    receiveOrders(connection, [&first] {
        if (std::exchange(first, false))
            StopHere();
    });
    ADD_FAILURE() << "the reception was not killed";
}

} // namespace
} // namespace talvo::endtoend
