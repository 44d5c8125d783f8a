// Web orders: the Ylos key and back-office pages of an order, the shop
// token kept out of anything shown, and the change of the web state in the
// order and on the platform in one step.
#include <gtest/gtest.h>

#include <QMap>
#include <QUrl>

#include "framework/data/fwExceptions.h"
#include "framework/util/fwExecut.h"
#include "masterdata/WebShopParams.h"
#include "sales/SalesWebOrders.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/sales/SalesControllerSupport.h"

namespace talvo::sales {
namespace {

// The platform's order table and service, in memory.
class FakeYlosPlatform final : public IYlosPlatform {
public:
    // Takes numped before eje, while SplitYlosOrderNumber returns eje before numped; both are int,
    // so the compiler does not notice a swap. When the order is not found, the caller's order is
    // left untouched.
    bool Locate(const QString &can, int numped, int eje, TYlosWebOrder &order) override
    {
        const auto it = orders.constFind(FormatYlosOrderKey(can, numped, eje));
        if (it == orders.cend())
            return false;
        order = *it;
        return true;
    }
    void WriteState(const QString &can, int numped, int eje, const TYlosWebOrder &order) override
    {
        // Throws before storing, so a failed write leaves the platform's order as it was.
        if (failWrite)
            throw EStop(QStringLiteral("Error escribiendo"));
        // Adds the entry if the key is new: a write under a wrong key would leave the expected
        // order unchanged instead of failing here.
        orders[FormatYlosOrderKey(can, numped, eje)] = order;
    }
    // Records the call and does not touch orders, which keeps the two ways of updating apart in
    // the checks.
    void UpdateOrderState(const QString &numero, int estado, const QString &texto) override
    {
        serviceCalls << QStringLiteral("%1|%2|%3").arg(numero).arg(estado).arg(texto);
    }
    QMap<QString, TYlosWebOrder> orders;
    QStringList serviceCalls;
    bool failWrite = false;
};

class RecordingDesktop final : public TfwDesktop {
public:
    // The address is recorded even when opens is false, so a refused page still appears in urls.
    bool OpenUrl(const QUrl &url) override
    {
        urls << url.toString();
        return opens;
    }
    void ShowError(const QString &text) override { errors << text; }
    QStringList urls, errors;
    bool opens = true;
};

// Series 23 is the letter W at the start of numbers such as W026000123, and WEB is the same series
// on the platform's side. URLWebService stays unset, so a state change goes to the platform's
// table unless a test sets it.
TECommerceLinkSettings ylosLink()
{
    TECommerceLinkSettings link;
    link.ConnectDatabase = QStringLiteral("ylos");
    link.PedidosSerieTalvo = 23;
    link.PedidosSerieYlos = QStringLiteral("WEB");
    link.URLBackoffice = QStringLiteral("https://ylos.example.es/admin?");
    return link;
}

// The program number of a web order reads back as the same web order; one
// that could not is refused with the order's key.
TEST(SalesWebOrderKeys, ProgramNumbersOfWebOrders)
{
    TECommerceLinkSettings link = ylosLink();
    // Series 9 gives the letter I. After it come three digits for eje and six for numped: 24 and
    // 15 make I024000015.
    link.PedidosSerieTalvo = 9;
    // The limits are the widths of the number: 999 and 999999 still fit, while 2024 and 1000000
    // need one digit more and are refused, as is a negative value.
    const struct {
        int eje, numped;
        const char *numero; // null: refused
    } cases[] = {
        {24, 15, "I024000015"},
        {0, 0, "I000000000"},
        {999, 999999, "I999999999"},
        {2024, 15, nullptr},
        {24, 1000000, nullptr},
        {-1, 15, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.eje) + "/" + std::to_string(c.numped));
        // One body serves both outcomes: a returned number needs an expected text, and an
        // exception needs a null one. A case that ends the wrong way fails in either branch.
        try {
            const QString numero = MakeWebOrderNumber(link, c.eje, c.numped);
            ASSERT_NE(c.numero, nullptr) << numero.toStdString();
            EXPECT_EQ(numero, QString::fromLatin1(c.numero));
            QString can;
            int eje = 0, numped = 0;
            SplitYlosOrderNumber(numero, link, can, eje, numped);
            // Comparing the formatted keys checks the three parts at once; I024000015 has to come
            // back as WEB:24:15.
            EXPECT_EQ(FormatYlosOrderKey(can, numped, eje), FormatYlosOrderKey(QStringLiteral("WEB"), c.numped, c.eje));
        } catch (const EStop &e) {
            EXPECT_EQ(c.numero, nullptr) << e.what();
            EXPECT_TRUE(e.message().startsWith(FormatYlosOrderKey(QStringLiteral("WEB"), c.numped, c.eje) + ": "))
                << e.what();
        }
    }
    link.PedidosSerieTalvo = 0;
    EXPECT_THROW(MakeWebOrderNumber(link, 24, 15), EStop);
    EXPECT_EQ(ClampWebState(5), 5);
    // 6 is the highest state, so anything above is lowered to it.
    EXPECT_EQ(ClampWebState(9), 6);
}

TEST(SalesWebOrderKeys, KeyPartsAndBackOfficePages)
{
    QString can;
    int eje = 0, numped = 0;
    // The leading zeros go when the parts are read: 026 is 26 and 000123 is 123. The series comes
    // back as the platform's WEB, not as the letter.
    SplitYlosOrderNumber(QStringLiteral("W026000123"), ylosLink(), can, eje, numped);
    EXPECT_EQ(can, QStringLiteral("WEB"));
    EXPECT_EQ(eje, 26);
    EXPECT_EQ(numped, 123);
    EXPECT_EQ(FormatYlosOrderKey(can, numped, eje), QStringLiteral("WEB:26:123"));
    // The page wants EJE with four decimals, unlike the key, which has a plain 26. The configured
    // address already ends in "?", so the parameters follow it directly.
    EXPECT_EQ(YlosOrderAddress(QStringLiteral("W026000123"), ylosLink()),
        QStringLiteral("https://ylos.example.es/admin?msg=PedclicaEdit&NUMPED=123&CAN=WEB&EJE=26.0000"));
    EXPECT_THROW(SplitYlosOrderNumber(QStringLiteral("WXYZ"), ylosLink(), can, eje, numped), EStop);

    RecordingDesktop desktop;
    // The desktop is global and this one lives on the stack, so the previous one has to be put
    // back before the test ends. The checks up to there use EXPECT, since an ASSERT would leave
    // the function before the restore.
    TfwDesktop *previous = SetDesktop(&desktop);
    TPrestaShopParams shop {
        .URL = QStringLiteral("https://tienda.example.es/admin"), .TokenPedidos = QStringLiteral("s3cr3t")};
    OpenPrestaShopOrder(shop, 77);
    OpenYlosOrder(QStringLiteral("W026000123"), ylosLink());
    EXPECT_EQ(desktop.urls,
        (QStringList {QStringLiteral("https://tienda.example.es/admin?controller=AdminOrders&id_order=77&vieworder"
                                     "&token=s3cr3t"),
            QStringLiteral("https://ylos.example.es/admin?msg=PedclicaEdit&NUMPED=123&CAN=WEB&EJE=26.0000")}));
    try {
        // An invalid QVariant stands for an order without a PrestaShop number; it is refused with
        // a message instead of opening a page without an order.
        OpenPrestaShopOrder(shop, QVariant());
        ADD_FAILURE();
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Pedido no vinculado con PrestaShop"));
    }
    // A page that does not open is named without the token.
    desktop.opens = false;
    try {
        OpenPrestaShopOrder(shop, 77);
        ADD_FAILURE();
    } catch (const EStop &e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("s3cr3t"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("id_order=77")));
    }
    // The failures reach the caller as exceptions alone; showing them here as well would report
    // them twice.
    EXPECT_TRUE(desktop.errors.isEmpty());
    SetDesktop(previous);
}

// Each test starts with one order here, W026000123, and its counterpart WEB:26:123 on the fake
// platform. The two keys have to match under ylosLink for Prepare to find the order.
class SalesWebOrderStateTest : public test::DataConnectionTest<SalesWebOrderStateTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("sales_web_orders")); }

    void SetUp() override
    {
        test::DataConnectionTest<SalesWebOrderStateTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM DocumentosVentasLin; DELETE FROM DocumentosVentasCab"));
        test::FxSalesHeader h;
        h.kind = test::FxSalesKind::Order;
        h.numero = QStringLiteral("W026000123");
        h.serie = 23;
        test::writeSalesDocument(*s_db, h, {});
        platform.orders[QStringLiteral("WEB:26:123")] = {.Estado = 0, .Situacion = QStringLiteral("Recibido")};
    }

    // Gives a new object for company 1 over the same fake platform, so a test can change the
    // platform's data or the settings and prepare again without values left from before.
    std::unique_ptr<TSalesWebOrderState> state(const TECommerceLinkSettings &link = ylosLink())
    {
        return std::make_unique<TSalesWebOrderState>(nullptr, 1, link, platform);
    }

    // Reads the whole table, as there should be a single order. An order without web state or
    // comment shows as "-1|".
    QStringList stored()
    {
        return testsupport::QueryRows(s_db->connection(),
            QStringLiteral(
                "SELECT COALESCE(WebEstatus, -1), COALESCE(ComentarioCliente, '') FROM DocumentosVentasCab"));
    }

    FakeYlosPlatform platform;
};

TEST_F(SalesWebOrderStateTest, PrepareProposesTheWebState)
{
    // The state starts from the platform's, limited to 6, or from 0 if the order no longer exists
    // here. A proposal then raises 0 to 1 and leaves other values alone, so 4 stays 4, but with
    // the order deleted it becomes 1.
    const struct {
        int web;
        bool propose;
        bool deleted;
        int expected;
    } cases[] = {
        {0, false, false, 0},
        {0, true, false, 1}, // after a delivery note, over "Pendiente" only
        {4, true, false, 4},
        {9, false, false, 6}, // capped at "Especial"
        {4, false, true, 0}, // the order is gone here
        {4, true, true, 1},
    };
    for (const auto &k : cases) {
        // The deletion is not undone within the loop, so the cases with a deleted order have to
        // stay last.
        if (k.deleted)
            s_db->exec(QStringLiteral("DELETE FROM DocumentosVentasCab"));
        platform.orders[QStringLiteral("WEB:26:123")].Estado = k.web;
        auto s = state();
        s->Prepare(QStringLiteral("W026000123"), k.propose);
        EXPECT_EQ(s->NuevoEstado, k.expected) << k.web << k.propose << k.deleted;
        EXPECT_EQ(s->Observaciones, QStringLiteral("Recibido"));
    }
    try {
        state()->Prepare(QStringLiteral("W026000999"), false);
        ADD_FAILURE();
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("WEB:26:999: Pedido no encontrado en la Base de Datos de Ylos"));
    }
}

TEST_F(SalesWebOrderStateTest, AcceptRefusalsAndOneStepUpdate)
{
    auto s = state();
    // Accept takes no order number: it works on the order read by Prepare, which therefore has to
    // come first.
    s->Prepare(QStringLiteral("W026000123"), false);
    const std::pair<int, const char *> refused[] = {
        {6, "No es posible cambiar a Estado Especial desde TALVO"},
        {1, "Debe rellenar el campo \"Obs. Seguimento Web\" cuando el nuevo estado es Tramitado "},
    };
    for (const auto &[estado, text] : refused) {
        try {
            // The blank text is sent with both states. State 6 still gets its own message, so the
            // state is checked before the text, and for state 1 three spaces count as empty.
            s->Accept(estado, QStringLiteral("   "));
            ADD_FAILURE() << estado;
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(text));
        }
    }
    // The refusals came before any write: the order still has no web state.
    EXPECT_EQ(stored(), QStringList {QStringLiteral("-1|")});

    s->Accept(1, QStringLiteral("Enviado por mensajería"));
    EXPECT_EQ(stored(), QStringList {QStringLiteral("1|Enviado por mensajería")});
    EXPECT_EQ(platform.orders.value(QStringLiteral("WEB:26:123")).Estado, 1);
    EXPECT_EQ(platform.orders.value(QStringLiteral("WEB:26:123")).Situacion, QStringLiteral("Enviado por mensajería"));

    // A platform that fails leaves the order here as it was.
    platform.failWrite = true;
    EXPECT_THROW(s->Accept(2, QStringLiteral("Anulado")), EStop);
    EXPECT_EQ(stored(), QStringList {QStringLiteral("1|Enviado por mensajería")});

    // With the order-state service the platform's table is not written.
    TECommerceLinkSettings service = ylosLink();
    // A filled service address is what selects the service. failWrite is still true from the
    // previous step, so a write to the platform's table would throw and fail the test.
    service.URLWebService = QStringLiteral("https://ylos.example.es/ws");
    auto viaService = state(service);
    viaService->Prepare(QStringLiteral("W026000123"), false);
    viaService->Accept(4, QStringLiteral("Facturado"));
    EXPECT_EQ(platform.serviceCalls, QStringList {QStringLiteral("W026000123|4|Facturado")});
    EXPECT_EQ(stored(), QStringList {QStringLiteral("4|Facturado")});
}

} // namespace
} // namespace talvo::sales
