// The web-order job between the private shop server and the program's
// database: the shop's orders as sales orders line by line, a second run
// that adds nothing, an order refused or failed that leaves nothing and is
// read again, and the program's server lost in the middle of an order.
#include <QDateTime>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include "ecommerce/YlosConnection.h"
#include "ecommerce/ylosSyncPedidos.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "platform/core/MessageError.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/shop/ShopBuilders.h"
#include "tests/support/shop/ShopServer.h"

namespace talvo::ecommerce {
namespace {

using test::InsertShopRow;
using test::TShopServer;

// The same name must reach the database creation, the job's connection and the row inserts, or the
// job would read a database the tests do not fill.
const QString kOrdersShopDb = QStringLiteral("pedidos");

// Whole hours, so the shop's loss of milliseconds cannot blur a comparison of change times.
QDateTime orderTime(int day, int hour)
{
    return QDateTime(QDate(2024, 6, day), QTime(hour, 0));
}

// A web order's header: the columns the tests change over the shop's
// defaults (series IN, year 24, customer 25, VAT 4/10/21).
QVariantMap order(int numped, const QDateTime &ts, QVariantMap columns = {}, double eje = 24)
{
    // FORPAG is TC here while the customer's own method is TR, so the header written shows which
    // of the two was used.
    const QVariantMap base = {{QStringLiteral("CAN"), QStringLiteral("IN")}, {QStringLiteral("EJE"), eje},
        {QStringLiteral("NUMPED"), numped}, {QStringLiteral("FECPED"), orderTime(3, 10)},
        {QStringLiteral("CODCLI"), 25}, {QStringLiteral("TPCIVA1"), 4}, {QStringLiteral("TPCIVA2"), 10},
        {QStringLiteral("TPCIVA3"), 21}, {QStringLiteral("FORPAG"), QStringLiteral("TC")}, {QStringLiteral("TS"), ts},
        {QStringLiteral("CALENV"), QStringLiteral("Calle Mayor 1")},
        {QStringLiteral("POBENVIO"), QStringLiteral("Soria")},
        {QStringLiteral("NOMBREENVIO"), QStringLiteral("Ana Gil")}, {QStringLiteral("PAISENVIO"), 724}};
    // A default goes in just where the caller gave no such column, so the caller's value wins:
    // FORPAG "pp" in order 1 replaces TC.
    for (auto it = base.begin(); it != base.end(); ++it) {
        if (!columns.contains(it.key()))
            columns.insert(it.key(), it.value());
    }
    return columns;
}

// The article's fields here overwrite the same keys in `columns`; TIPIVAART alone yields to the
// caller. SUBTOT is the amount of the whole line, not the unit price: 50 with CANPED 2 is 25 each.
// `eje` must equal the header's, since year, series and number together tie a line to its order.
QVariantMap line(int numped, int numlin, const QString &codart, double subtot, double canped, QVariantMap columns = {},
    double eje = 24)
{
    columns.insert(QStringLiteral("CAN"), QStringLiteral("IN"));
    columns.insert(QStringLiteral("EJE"), eje);
    columns.insert(QStringLiteral("NUMPED"), numped);
    columns.insert(QStringLiteral("NUMLIN"), numlin);
    columns.insert(QStringLiteral("CODART"), codart);
    columns.insert(QStringLiteral("DESMOD"), QString(QStringLiteral("Web ") + codart));
    columns.insert(QStringLiteral("SUBTOT"), subtot);
    columns.insert(QStringLiteral("CANPED"), canped);
    if (!columns.contains(QStringLiteral("TIPIVAART")))
        columns.insert(QStringLiteral("TIPIVAART"), QStringLiteral("N"));
    return columns;
}

// Each test fills the shop with shop(), runs a job() over m_shop and m_conn, and reads the outcome
// with lines() and headers() through s_db. That is a different session from the job's, so it sees
// what the job committed and still works after the job's own connection is lost.
class WebOrderSyncTest : public test::DataConnectionTest<WebOrderSyncTest> {
protected:
    using Base = test::DataConnectionTest<WebOrderSyncTest>;
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ecommerce_pedidos")); }

    void SetUp() override
    {
        Base::SetUp();
        // The suite shares one database, and the tests reuse order numbers and product codes, so
        // rows left by an earlier test would collide or be counted.
        s_db->clearTables({QStringLiteral("DocumentosVentasLin"), QStringLiteral("DocumentosVentasCab"),
            QStringLiteral("Productos"), QStringLiteral("Clientes"), QStringLiteral("Empresa"),
            QStringLiteral("Monedas"), QStringLiteral("Centros")});
        // The session state outlives the fixture, so the former centre is kept here and put back
        // in TearDown.
        m_centre = State().UserCentre();
        State().SetUserCentre(QStringLiteral("WEB"));
        // The type names must match the four given to the settings below, and the rates agree with
        // the percentages in order(): 21, 10 and 4.
        test::writeVatTypes(*s_db,
            {{QStringLiteral("GENERAL"), QStringLiteral("21"), QStringLiteral("0")},
                {QStringLiteral("REDUCIDO"), QStringLiteral("10"), QStringLiteral("0")},
                {QStringLiteral("SUPER"), QStringLiteral("4"), QStringLiteral("0")},
                {QStringLiteral("EXENTO"), QStringLiteral("0"), QStringLiteral("0")}});
        test::FxMasterCompany company;
        // TipoIVA=GENERAL is what a line with an unknown VAT letter falls back on, and NEGO is the
        // group the headers are expected to carry.
        company.parameters = {QStringLiteral("GrupoContableProd=MERC"), QStringLiteral("GrupoContableNego=NEGO"),
            QStringLiteral("TipoIVA=GENERAL"), QStringLiteral("AlmacenCentral=CEN")};
        test::writeCompany(*s_db, company);
        test::writeWarehouse(*s_db, {.code = QStringLiteral("CEN")});
        test::FxMasterCustomer customer;
        // The same number as CODCLI in order() and in the shop's CLIENTES row; without it on both
        // sides the orders could not be matched to a customer.
        customer.code = 25;
        customer.name = QStringLiteral("Ana Gil");
        customer.paymentMethod = QStringLiteral("TR");
        test::writeCustomer(*s_db, customer);
        // ZZ9 is left out on purpose of this list: the tests use it as the article the program
        // does not know.
        test::writeBareProduct(*s_db, 1, QStringLiteral("P1"), QStringLiteral("Camiseta"));
        test::writeBareProduct(*s_db, 1, QStringLiteral("P2"), QStringLiteral("Taza"));
        test::writeBareProduct(*s_db, 1, QStringLiteral("PORTES"), QStringLiteral("Portes de envío"));
        s_db->exec(QStringLiteral("INSERT INTO Centros (Empresa, Codigo, Almacen, Serie) VALUES (1, 'WEB', 'CEN', 1)"));
        // Comes after the company row and its parameters are written, so that the settings loaded
        // are those of this test.
        ReloadCompanySettings(m_conn.get());
        // One server serves the whole run and is started by the first test that needs it; the
        // database is created for each test.
        if (!TShopServer::Instance().Running())
            TShopServer::Instance().Start();
        TShopServer::Instance().CreateShopDatabase(kOrdersShopDb);
        m_shop = std::make_unique<TYlosConnection>(TYlosConnectionParams {kOrdersShopDb, QStringLiteral("tienda"),
            QLatin1String(test::kShopUser), QLatin1String(test::kShopPassword)});
        m_shop->Connect();
        // The shop's side of customer 25, which each of its orders brings up to date.
        shop(QStringLiteral("CLIENTES"),
            {{QStringLiteral("CODCLI"), 25}, {QStringLiteral("NOM"), QStringLiteral("Ana Gil")},
                {QStringLiteral("FORPAG"), QStringLiteral("TR")}, {QStringLiteral("TS"), orderTime(1, 9)}});
        settings.TipoIVA_N = QStringLiteral("GENERAL");
        settings.TipoIVA_R = QStringLiteral("REDUCIDO");
        settings.TipoIVA_S = QStringLiteral("SUPER");
        settings.TipoIVA_E = QStringLiteral("EXENTO");
        // The blanks around the code are deliberate: the shipping line is still expected to find
        // product PORTES, so the job has to trim the setting.
        settings.PedidosCodigoPortes = QStringLiteral(" PORTES ");
        settings.PedidosAlmacenTalvo = QStringLiteral("CEN");
    }
    void TearDown() override
    {
        // The job holds a bare pointer to this connection. That is sound because a job is a local
        // of the test body and is gone before TearDown runs.
        m_shop.reset();
        ClearCompanySettings();
        State().SetUserCentre(m_centre);
        Base::TearDown();
    }

    // The job borrows both connections and its callbacks capture the fixture, so it must not
    // outlive the test. A new job takes `settings` as they stand at this call.
    std::unique_ptr<TylosSyncPedidos> job()
    {
        auto j = std::make_unique<TylosSyncPedidos>(nullptr,
            TylosSyncSetup {
                .platform = m_shop.get(), .program = m_conn.get(), .context = SessionContext(), .settings = settings});
        j->OnLog = [this](TylosSyncBase &, const QString &text, bool error) {
            log << (error ? QStringLiteral("E ") : QStringLiteral("I ")) + text;
            // Looked up at each message, so a test may set the hook before or after job(). It runs
            // inside the job, between two of its steps, which lets a test interfere in the middle
            // of an order.
            if (onLog)
                onLog(text);
        };
        j->OnOrderReceived = [this](TylosSyncPedidos &, const QString &numero) { received << numero; };
        return j;
    }

    void shop(const QString &table, const QVariantMap &row) { InsertShopRow(kOrdersShopDb, table, row); }

    // Nulls become empty text and the numbers are cast to float8, so that a price reads 22.5
    // without trailing zeros from its column type. Rows come in the order of Linea as a number:
    // 100000 follows 90000.
    QStringList lines(const QString &numero) const
    {
        return testsupport::QueryRows(s_db->connection(),
            QStringLiteral("SELECT Linea, COALESCE(Producto, ''), COALESCE(Descripcion, ''), Unidades::float8,"
                           " PrecioVenta::float8, DtoLinea1::float8, Importe::float8, COALESCE(TipoIVA, ''),"
                           " CantAEnviar::float8, UnidadesEnviadas::float8 FROM DocumentosVentasLin"
                           " WHERE Empresa = 1 AND TipoDoc = 2 AND Numero = '%1' ORDER BY Linea")
                .arg(numero));
    }
    // The change time is shown to the minute and the delivery as a date, so order 1's delivery at
    // 18:30 appears as 2024-06-07.
    QStringList headers() const
    {
        return testsupport::QueryRows(s_db->connection(),
            QStringLiteral("SELECT Numero, Serie, VenCliente, FormaPago, COALESCE(CtaPago, ''), Almacen,"
                           " GrupoContable, WebEstatus, Estado, LibreEntero1, COALESCE(Moneda, ''),"
                           " to_char(FechaActualizado, 'YYYY-MM-DD HH24:MI'), to_char(FechaEntrega, 'YYYY-MM-DD'),"
                           " COALESCE(EnvDirec1, ''), COALESCE(Comentario, '')"
                           " FROM DocumentosVentasCab WHERE Empresa = 1 AND TipoDoc = 2 ORDER BY Numero"));
    }

    TYlosLinkSettings settings;
    QString m_centre;
    std::unique_ptr<TYlosConnection> m_shop;
    QStringList log;
    QStringList received;
    std::function<void(const QString &)> onLog;
};

// Two orders with every kind of line, one whose currency the program lacks
// and one whose year the program's number cannot hold.
TEST_F(WebOrderSyncTest, OrdersBecomeSalesOrdersOnceAndAFailedOneIsReadAgain)
{
    // The 10% is taken off the lines themselves: 50 becomes 45, or 22.5 for each of 2 units, and a
    // text line tells of it. IMPPOR 12.1 includes VAT and becomes 10, while the payment surcharge
    // of 2.5 is taken as it is.
    shop(QStringLiteral("PEDCLICA"),
        order(1, orderTime(4, 9),
            {{QStringLiteral("DESCUENTO_APLICADO"), 10}, {QStringLiteral("FORPAG"), QStringLiteral("pp")},
                {QStringLiteral("OBSERVA"), QStringLiteral("Entregar por la tarde")}, {QStringLiteral("IMPPOR"), 12.1},
                {QStringLiteral("IMPFORPAG"), 2.5},
                {QStringLiteral("FECENT"), QDateTime(QDate(2024, 6, 7), QTime(18, 30))}}));
    shop(QStringLiteral("PEDCLILI"),
        line(1, 1, QStringLiteral("P1"), 50, 2,
            {{QStringLiteral("COMENTAR"), QStringLiteral("Talla M")},
                {QStringLiteral("ITEMS_CARACTERISTICAS"), QStringLiteral(";;;")},
                {QStringLiteral("ITEMS_CAMPOSFORMULARIO"), QStringLiteral("Nombre: Ana")}}));
    // An unknown article does not fail the order. Its line is written without a product, with the
    // code put before the description, and logged as information; letter R still gives it
    // REDUCIDO.
    shop(QStringLiteral("PEDCLILI"),
        line(1, 2, QStringLiteral("ZZ9"), 0, 1, {{QStringLiteral("TIPIVAART"), QStringLiteral("R")}}));
    // An exact discount becomes a line of its own, -1 unit at 5, instead of lowering the article
    // lines. State 5 leaves the order open.
    shop(QStringLiteral("PEDCLICA"),
        order(2, orderTime(4, 11), {{QStringLiteral("DESCUENTO_EXACTO"), 5}, {QStringLiteral("ESTADO"), 5}}));
    // SUBTOT is already net of TANDESCOM, so the price is worked back: 80 / (1 - 0.20) = 100, with
    // 20 as the line's discount.
    shop(QStringLiteral("PEDCLILI"), line(2, 1, QStringLiteral("P1"), 80, 1, {{QStringLiteral("TANDESCOM"), 20}}));
    // At 100% the price cannot be worked back, since that would divide by zero; 80 stays as the
    // price and the discount brings the amount to 0.
    shop(QStringLiteral("PEDCLILI"), line(2, 2, QStringLiteral("P2"), 80, 1, {{QStringLiteral("TANDESCOM"), 100}}));
    // A negative amount makes the quantities negative and keeps the price positive: -30 for 3
    // becomes -3 units at 10, and the 1 served becomes -1.
    shop(QStringLiteral("PEDCLILI"),
        line(2, 3, QStringLiteral("P2"), -30, 3,
            {{QStringLiteral("TIPIVAART"), QStringLiteral("X")}, {QStringLiteral("CANSER"), 1}}));
    // Its time lies between those of orders 1 and 2, so the run must succeed with a later order
    // after failing this one.
    shop(QStringLiteral("PEDCLICA"),
        order(
            3, orderTime(4, 10), {{QStringLiteral("CODDIV"), QStringLiteral("USD")}, {QStringLiteral("ULTVAL"), 1.1}}));
    shop(QStringLiteral("PEDCLILI"), line(3, 1, QStringLiteral("P2"), 10, 1));
    // The program's number is the letter, three digits of year and six of number, as in
    // I024000001; 2024 does not fit in three.
    shop(QStringLiteral("PEDCLICA"), order(4, orderTime(4, 12), {}, 2024));
    // A customer the shop lacks.
    shop(QStringLiteral("PEDCLICA"), order(5, orderTime(4, 13), {{QStringLiteral("CODCLI"), 26}}));
    shop(QStringLiteral("PEDCLILI"), line(5, 1, QStringLiteral("P2"), 10, 1));
    shop(QStringLiteral("PEDCLILI"), line(4, 1, QStringLiteral("P2"), 10, 1, {}, 2024));

    auto j = job();
    // Order 3 failed: the next run starts from its time, not the latest.
    EXPECT_EQ(j->ReceiveOrders({}), orderTime(4, 10));
    // The failed orders are not announced, and they do not stop the ones that come after them.
    EXPECT_EQ(received, (QStringList {QStringLiteral("I024000001"), QStringLiteral("I024000002")}));

    // Linea, Producto, Descripcion, Unidades, PrecioVenta, DtoLinea1, Importe,
    // TipoIVA, CantAEnviar, UnidadesEnviadas.
    const QStringList first = {
        QStringLiteral("10000|P1|Web P1|2|22.5|0|45|GENERAL|2|0"), // 50 less 10%, for 2
        QStringLiteral("20000||Talla M|0|0|0|0|GENERAL|1|0"), // ";;;" makes no line
        QStringLiteral("30000||Nombre: Ana|0|0|0|0|GENERAL|1|0"),
        QStringLiteral("40000|||0|0|0|0|GENERAL|1|0"),
        QStringLiteral("50000||ZZ9: Web ZZ9|1|0|0|0|REDUCIDO|1|0"),
        QStringLiteral("60000||Aplicado el  10% por código de promoción |0|0|0|0|GENERAL|1|0"),
        QStringLiteral("70000|||0|0|0|0|GENERAL|1|0"),
        QStringLiteral("80000||Entregar por la tarde|0|0|0|0|GENERAL|0|0"),
        QStringLiteral("90000|PORTES|Portes de envío|1|10|0|10|GENERAL|1|0"), // 12.10 less 21% VAT
        QStringLiteral("100000||Recargo por Forma de Pago|1|2.5|0|2.5|GENERAL|1|0"),
    };
    const QStringList second = {
        QStringLiteral("10000|P1|Web P1|1|100|20|80|GENERAL|1|0"),
        QStringLiteral("20000|P2|Web P2|1|80|100|0|GENERAL|1|0"),
        QStringLiteral("30000|P2|Web P2|-3|10|0|-30|GENERAL|-3|-1"), // the company's type for "X"
        QStringLiteral("40000||Descuento por código de promoción|-1|5|0|-5|GENERAL|-1|0"),
        QStringLiteral("50000|||0|0|0|0|GENERAL|1|0"),
    };
    EXPECT_EQ(lines(QStringLiteral("I024000001")), first);
    EXPECT_EQ(lines(QStringLiteral("I024000002")), second);
    // Numero, Serie, VenCliente, FormaPago, CtaPago, Almacen, GrupoContable,
    // WebEstatus, Estado, LibreEntero1, Moneda, FechaActualizado,
    // FechaEntrega, EnvDirec1, Comentario; "pp" keeps the customer's TR.
    const QStringList headersBefore = {
        QStringLiteral("I024000001|9|25|TR||CEN|NEGO|0|0|0||2024-06-04 09:00|2024-06-07|Calle Mayor 1|"
                       "Entregar por la tarde"),
        QStringLiteral("I024000002|9|25|TC||CEN|NEGO|5|0|5||2024-06-04 11:00|2024-06-03|Calle Mayor 1|"),
    };
    EXPECT_EQ(headers(), headersBefore);
    // The messages follow the orders' keys, not their times: year 24 with 1, 2, 3 and 5, then year
    // 2024. The refused order is named by its shop key because no program number could be formed
    // for it.
    const QStringList logged = {
        QStringLiteral("I I024000001: Producto Inexistente: ZZ9 en Línea Pedido: 50000"),
        QStringLiteral("E I024000002: Tipo IVA Articulo en Ylos Desconocido: X en Línea Pedido: 30000"),
        QStringLiteral("E I024000003: La clave \"USD\" no existe en la tabla \"Monedas\"."),
        QStringLiteral("E I024000005: TYlosClientes - No existe Clientes con código: 26"),
        QStringLiteral("E IN:2024:4: no se recibe porque su año (EJE) debe estar entre 0 y 999 y su número (NUMPED) "
                       "entre 0 y 999999 para formar el número de pedido."),
    };
    EXPECT_EQ(log, logged);

    // Again from there: nothing new, the failed order still failing.
    received.clear();
    log.clear();
    // The start time is the failed order's own, so order 2, an hour later, is in range again; with
    // an unchanged time it is neither announced nor rewritten.
    EXPECT_EQ(j->ReceiveOrders(orderTime(4, 10)), orderTime(4, 10));
    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(headers(), headersBefore);
    EXPECT_EQ(lines(QStringLiteral("I024000001")), first);
    EXPECT_EQ(lines(QStringLiteral("I024000002")), second);
    // The first two messages belong to orders 1 and 2, which are not processed again; the three
    // failures are repeated.
    EXPECT_EQ(log, logged.mid(2));

    // Once the currency exists the order comes in, with its rate.
    s_db->exec(QStringLiteral("INSERT INTO Monedas (Codigo, Descripcion, DecimalesImportes)"
                              " VALUES ('USD', 'Dólar', 2)"));
    received.clear();
    // With order 3 in, the time moves to 13:00, past order 4 at 12:00. An order whose number
    // cannot be formed therefore does not hold back the next run, unlike one that may succeed
    // later.
    EXPECT_EQ(j->ReceiveOrders(orderTime(4, 10)), orderTime(4, 13));
    EXPECT_EQ(received, QStringList {QStringLiteral("I024000003")}) << log.join(u'\n').toStdString();
    EXPECT_EQ(lines(QStringLiteral("I024000003")),
        (QStringList {
            QStringLiteral("10000|P2|Web P2|1|10|0|10|GENERAL|1|0"), QStringLiteral("20000|||0|0|0|0|GENERAL|1|0")}));
    // The rate is the shop's ULTVAL, and the line above keeps its price of 10: amounts stay in the
    // order's currency.
    EXPECT_EQ(testsupport::QueryRows(s_db->connection(),
                  QStringLiteral("SELECT Moneda, Cotizacion::float8 FROM DocumentosVentasCab"
                                 " WHERE Numero = 'I024000003'")),
        QStringList {QStringLiteral("USD|1.1")});
    // Order 4 must not slip in under a number with a four-digit year.
    EXPECT_TRUE(lines(QStringLiteral("I2024000004")).isEmpty());
}

// The program's server lost in the middle of an order (after its header and
// first line): nothing of it stays, and the run stops with the loss.
TEST_F(WebOrderSyncTest, AnOrderStoppedMidwayLeavesNothing)
{
    shop(QStringLiteral("PEDCLICA"), order(1, orderTime(4, 9)));
    shop(QStringLiteral("PEDCLILI"), line(1, 1, QStringLiteral("P1"), 10, 1));
    // The unknown article sits between two known ones, so its message falls after a line has been
    // written and with another still to come.
    shop(QStringLiteral("PEDCLILI"), line(1, 2, QStringLiteral("ZZ9"), 10, 1));
    shop(QStringLiteral("PEDCLILI"), line(1, 3, QStringLiteral("P2"), 10, 1));
    // The process number has to be asked through m_conn, the connection the job writes with;
    // through s_db it would name the wrong session.
    TfwQuery pid;
    pid.SetDBConnection(m_conn.get());
    pid.SetSQLText(QStringLiteral("SELECT pg_backend_pid()"));
    pid.Open();
    const int backend = pid.Fields().at(0)->AsInteger();
    pid.Close();
    // The unknown article's line is logged between the lines.
    onLog = [backend](const QString &text) {
        // s_db ends the other session from its own, so the job's next statement fails while the
        // checks below can still read the tables.
        if (text.contains(QStringLiteral("Producto Inexistente")))
            s_db->exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(backend));
    };
    auto j = job();
    // A lost server must leave ReceiveOrders as an exception. A missing currency, by contrast, is
    // logged and the run goes on.
    EXPECT_ANY_THROW(j->ReceiveOrders({}));
    EXPECT_TRUE(received.isEmpty());
    // The header had been written inside the order's transaction, so losing the session undoes it
    // with the line.
    EXPECT_TRUE(headers().isEmpty());
    EXPECT_TRUE(lines(QStringLiteral("I024000001")).isEmpty());
}

// One order by its key: a state other than 0, 3 or 5 closes the order, and
// the order received again is updated in its header, not duplicated.
TEST_F(WebOrderSyncTest, OneOrderByItsKeyIsCreatedThenUpdated)
{
    shop(QStringLiteral("PEDCLICA"), order(7, orderTime(4, 9), {{QStringLiteral("ESTADO"), 0}}));
    shop(QStringLiteral("PEDCLILI"), line(7, 1, QStringLiteral("P1"), 10, 1));
    auto j = job();
    // The parts go in the order series, year, number, the same as in the logged key IN:2024:4.
    const QVariant key = QVariantList {QStringLiteral("IN"), 24, 7};
    j->ReceiveOne(key);
    EXPECT_EQ(headers(),
        QStringList {QStringLiteral("I024000007|9|25|TC||CEN|NEGO|0|0|0||2024-06-04 09:00|2024-06-03|Calle Mayor 1|")});

    // TS moves along with the state, as it would for a real change; the job compares change times
    // to tell whether an order is new to it.
    test::ExecShop(
        kOrdersShopDb, QStringLiteral("UPDATE PEDCLICA SET ESTADO = 9, TS = ? WHERE NUMPED = 7"), {orderTime(5, 9)});
    j->ReceiveOne(key);
    // State 9 is kept in LibreEntero1, while WebEstatus becomes 6 and Estado 1, the closed order.
    // The change time follows the shop's.
    EXPECT_EQ(headers(),
        QStringList {QStringLiteral("I024000007|9|25|TC||CEN|NEGO|6|1|9||2024-06-05 09:00|2024-06-03|Calle Mayor 1|")});
    // The article's line and the blank closing line; a second reception that added lines would
    // give 4.
    EXPECT_EQ(lines(QStringLiteral("I024000007")).size(), 2);
    EXPECT_TRUE(received.isEmpty()) << "only a run of pending orders tells each one";
    EXPECT_TRUE(log.isEmpty()) << log.join(u'\n').toStdString();
}

// A line the sales rules refuse (below the product's least quantity) is
// logged and left out; the rest of the order is written.
TEST_F(WebOrderSyncTest, ARefusedLineIsLoggedAndTheOrderGoesOn)
{
    test::writeBareProduct(*s_db, 1, QStringLiteral("LIM"), QStringLiteral("Por cajas"));
    // The order below asks for 1 unit, under the minimum of 5, so the sales rules refuse the line.
    s_db->exec(QStringLiteral("UPDATE Productos SET CantVentaMin = 5, CantVentaMax = 20 WHERE Codigo = 'LIM'"));
    shop(QStringLiteral("PEDCLICA"), order(8, orderTime(4, 9)));
    shop(QStringLiteral("PEDCLILI"), line(8, 1, QStringLiteral("LIM"), 10, 1));
    shop(QStringLiteral("PEDCLILI"), line(8, 2, QStringLiteral("P1"), 10, 1));
    auto j = job();
    EXPECT_EQ(j->ReceiveOrders({}), orderTime(4, 9));
    EXPECT_EQ(received, QStringList {QStringLiteral("I024000008")});
    // The refused line had already taken number 10000, so the numbering starts at 20000 and the
    // gap stays.
    EXPECT_EQ(lines(QStringLiteral("I024000008")),
        (QStringList {
            QStringLiteral("20000|P1|Web P1|1|10|0|10|GENERAL|1|0"), QStringLiteral("30000|||0|0|0|0|GENERAL|1|0")}));
    // An assertion that stops the test, because first() must not be called on an empty list.
    ASSERT_EQ(log.size(), 1);
    // Just the beginning is compared: it names order and line, and the rest is the text of the
    // sales rule.
    EXPECT_TRUE(log.first().startsWith(QStringLiteral("E Pedido: I024000008/Web LIM: "))) << log.first().toStdString();
}

} // namespace
} // namespace talvo::ecommerce
