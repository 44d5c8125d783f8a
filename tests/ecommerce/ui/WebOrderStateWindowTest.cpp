// "Cambiar Estado en web ylos" offscreen against the shop as the e-commerce
// area installs it: straight into the shop's order header on the private
// server, or through the order-state service's stub.
#include <QJsonObject>

#include "ecommerce/YlosSettings.h"
#include "ecommerce/ui/EcommerceArea.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "sales/SalesWebOrders.h"
#include "sales/ui/SalesDialogs.h"
#include "sales/ui/SalesWindows.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/ProgramStart.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/shop/ShopBuilders.h"
#include "tests/support/shop/ShopServer.h"
#include "tests/taxlib/TributorTestSupport.h"

namespace talvo::ecommerce {
namespace {

// Changes the state of a web order from the sales dialog and checks where it lands: in the shop's
// order row, in the program's order, or in neither. The published link decides the path: without a
// service address the dialog writes to the shop database, with one it calls the service, played by
// a local stub. SetUp creates the shop's row and resets the program's columns, since the sales
// documents are written once for the suite and outlive each test.
const QString kStateDb = QStringLiteral("estados");
const QString kOrder = QStringLiteral("I024000015"); // IN:24:15

void registerWindows()
{
    // The dialog comes from the sales windows and its access to the shop from the e-commerce area,
    // so the tests need both registered.
    sales::RegisterSalesWindows();
    RegisterArea();
}

class WebOrderStateWindowTest : public test::AreaWindowTest<WebOrderStateWindowTest, registerWindows> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("ecommerce_web_state"));
        test::writeCustomer(*s_db, test::FxMasterCustomer {});
        // Two orders in the program, of which just the first gets a row in the shop; the second
        // serves the case of an order the shop does not know.
        for (const char *numero : {"I024000015", "I024000016"}) {
            test::FxSalesHeader h;
            h.kind = test::FxSalesKind::Order;
            h.numero = QString::fromLatin1(numero);
            test::writeSalesDocument(*s_db, h, {});
        }
    }
    void SetUp() override
    {
        AreaWindowTest::SetUp();
        test::TShopServer::Instance().CreateShopDatabase(kStateDb);
        // The shop's key is the order number taken apart: I024000015 becomes IN, 24 and 15,
        // without the leading zeros.
        test::InsertShopRow(kStateDb, QStringLiteral("PEDCLICA"),
            {{QStringLiteral("CAN"), QStringLiteral("IN")}, {QStringLiteral("EJE"), 24}, {QStringLiteral("NUMPED"), 15},
                {QStringLiteral("ESTADO"), 0}, {QStringLiteral("SITUACION"), QStringLiteral("Recibido")}});
        test::setSalesDocumentColumns(*s_db, test::FxSalesKind::Order, kOrder, 0,
            {{QStringLiteral("WebEstatus"), 0}, {QStringLiteral("ComentarioCliente"), QString()}});
    }

    // The link settings the company opening publishes.
    static void publish(const QString &urlWebService)
    {
        // The address is the switch between the two paths; an empty one selects the direct write
        // to the shop's database.
        TYlosLinkSettings link;
        link.ConnectDatabase = kStateDb;
        link.ConnectUser = QLatin1String(test::kShopUser);
        link.ConnectPassword = QLatin1String(test::kShopPassword);
        link.URLWebService = urlWebService;
        PublishCompanySettings([link](TkvRegistroEmpresa &r) { PutYlosLinkSettings(r, link); });
    }

    sales::TkvVE202Y *openDialog(const QString &numero)
    {
        return open<sales::TkvVE202Y>(QStringLiteral("TkvVE202Y"), QVariantList {0, numero});
    }
    static void choose(sales::TkvVE202Y *w, int estado, const QString &texto)
    {
        w->DataSheet()->FindNode(QStringLiteral("NuevoEstado"))->SetValue(estado);
        w->DataSheet()->FindNode(QStringLiteral("Observaciones"))->SetValue(texto);
    }
    QString orderColumn(const char *column)
    {
        return test::salesDocumentHeaderColumn(*s_db, test::FxSalesKind::Order, kOrder, QString::fromLatin1(column));
    }
    static QVariantMap shopOrder()
    {
        const QList<QVariantMap> rows = test::ShopRows(kStateDb, QStringLiteral("PEDCLICA"));
        // A missing row would give an empty map and so a state of 0, which one test expects; the
        // count keeps that from passing unnoticed.
        EXPECT_EQ(rows.size(), 1);
        return rows.value(0);
    }
};

TEST_F(WebOrderStateWindowTest, TheShopsOrderRowTakesTheState)
{
    publish(QString());
    auto *w = openDialog(kOrder);
    // The remark comes from the shop's SITUACION, since the program's own comment was emptied in
    // SetUp.
    EXPECT_EQ(
        w->DataSheet()->FindNode(QStringLiteral("Observaciones"))->GetValue().toString(), QStringLiteral("Recibido"));
    choose(w, 4, QStringLiteral("Facturado el 3"));
    w->Execute();
    test::settle();
    // One Execute writes both sides: state and remark go to the shop's row and to the program's
    // order.
    EXPECT_EQ(shopOrder().value(QStringLiteral("ESTADO")).toInt(), 4);
    EXPECT_EQ(shopOrder().value(QStringLiteral("SITUACION")).toString(), QStringLiteral("Facturado el 3"));
    EXPECT_EQ(orderColumn("WebEstatus"), QStringLiteral("4"));
    EXPECT_EQ(orderColumn("ComentarioCliente"), QStringLiteral("Facturado el 3"));

    // A web order the shop does not have stops before anything is shown.
    auto *missing = static_cast<sales::TkvVE202Y *>(CreateModule(QStringLiteral("TkvVE202Y")));
    try {
        missing->Prepare(QStringLiteral("I024000016"));
        ADD_FAILURE() << "no stop";
    } catch (const EStop &e) {
        // The message names the order in the shop's parts, 24 and 16, not by the program's number.
        EXPECT_EQ(e.message(), QStringLiteral("IN:24:16: Pedido no encontrado en la Base de Datos de Ylos"));
    }
    missing->CloseModule();
}

TEST_F(WebOrderStateWindowTest, TheServiceReportsTheStateOrLeavesTheOrderAlone)
{
    // The answer of the service decides: a reply of two quote characters counts as accepted, while
    // any other text, here "Pedido cerrado", is a refusal and its reason.
    const struct {
        const char *name;
        QString answer;
        bool stored;
    } cases[] = {{"accepted", QStringLiteral("\"\""), true}, {"refused", QStringLiteral("Pedido cerrado"), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The accepted case leaves state 1 and a comment in the order, so the columns are reset;
        // the refused case could not show otherwise that nothing was stored.
        test::setSalesDocumentColumns(*s_db, test::FxSalesKind::Order, kOrder, 0,
            {{QStringLiteral("WebEstatus"), 0}, {QStringLiteral("ComentarioCliente"), QString()}});
        // Declared before the stub, so the folder is destroyed after the stub that works in it.
        QTemporaryDir folder;
        talvo::testing::FakeAgency::Options options;
        options.program = QStringLiteral("/tests/ecommerce/fake_ylos_ws.py");
        options.clientCertificate = false;
        // The replies are scripted by operation: login returns the session "S-9" and call returns
        // the answer of this case.
        talvo::testing::FakeAgency stub(talvo::testing::SharedTestPki(), folder.path(),
            {QJsonObject {{"login", QJsonObject {{"return", "S-9"}}}, {"call", QJsonObject {{"return", c.answer}}}}},
            options);
        // Without a port the stub is not listening, and the calls below would fail for the wrong
        // reason.
        ASSERT_NE(stub.Port(), 0);
        // The service is reached over https with a certificate of the test authority, so its CA
        // file has to be named in the registry before the dialog connects.
        TfwApplicationRegistry(InstallationKey())
            .WriteString(
                QStringLiteral("YlosWebServiceCAFile"), talvo::testing::SharedTestPki().Path(QStringLiteral("ca.crt")));
        // Published inside the loop because the address needs the host of the stub made for this
        // case.
        publish(QStringLiteral("https://") + stub.Host() + QStringLiteral("/webservice/soapserver.php"));

        auto *w = openDialog(kOrder);
        choose(w, 1, QStringLiteral("En camino"));
        if (c.stored) {
            w->Execute();
        } else {
            try {
                w->Execute();
                ADD_FAILURE() << "no stop";
            } catch (const EStop &e) {
                // The service's text reaches the user unchanged as the message of the stop.
                EXPECT_EQ(e.message(), c.answer);
            }
        }
        test::settle();
        // The program's order follows the service: 1 and the remark when accepted, still 0 and
        // empty when refused.
        EXPECT_EQ(orderColumn("WebEstatus"), c.stored ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(orderColumn("ComentarioCliente"), c.stored ? QStringLiteral("En camino") : QString());
        // The service writes the shop's state, not the program.
        EXPECT_EQ(shopOrder().value(QStringLiteral("ESTADO")).toInt(), 0);
        QStringList operations;
        for (const auto &r : stub.Requests())
            operations << r.info.value(QStringLiteral("operation")).toString();
        // The session is opened and closed around the one call, and endSession is expected after a
        // refusal too, although Execute leaves by an exception.
        EXPECT_EQ(operations, (QStringList {"login", "call", "endSession"}));
    }
}

} // namespace
} // namespace talvo::ecommerce
