// Eight tills of one shop sell the same products at once, each on its own
// connection, user and cash desk, through the counter sale as the till
// window drives it (product tiles, "Pasar por Caja", the payment window in
// cash or by card), some sales cancelled at the payment window and deleted,
// while the web-shop link brings its orders in. After it the tickets and the
// invoice numbers of each series are unique and unbroken, every invoice has
// its note and its desk movement, stock per product and warehouse is the
// sum of its movements, each desk's balance is what its till took, every
// web order came in once, and no session saw an error.
#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "ecommerce/YlosConnection.h"
#include "ecommerce/YlosSettings.h"
#include "ecommerce/ylosSyncPedidos.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwPendingEdits.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/util/fwServices.h"
#include "documents/DocumentCard.h"
#include "pos/CounterSale.h"
#include "pos/PosServices.h"
#include "sales/DeliveryNoteServices.h"
#include "sales/SalesServices.h"
#include "sales/kvAlbaranesVentas.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "tests/endtoend/CounterSaleFaults.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CashDeskBuilders.h"
#include "tests/support/CounterSaleBuilders.h"
#include "tests/support/EveryAreaParameters.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/OrderListingBuilders.h"
#include "tests/support/Unowned.h"
#include "tests/support/shop/ShopServer.h"
#include "tests/support/shop/WebOrderBuilders.h"
#include "treasury/dmCajasMovimientos.h"

namespace talvo::endtoend {
namespace {

constexpr int kTills = 8;
constexpr int kSalesEach = 18;
constexpr int kWebOrders = 12;
const QStringList kProducts {QStringLiteral("P001"), QStringLiteral("P002"), QStringLiteral("P003")};
const QString kShopDb = QStringLiteral("tienda_ocho_cajas");
const QString kCash = QStringLiteral("EFECTIVO");
const QString kCard = QStringLiteral("TARJETA");

// The customer walks away at the payment window: the cashier deletes the sale.
bool cancelledOnPurpose(int till, int sale)
{
    return sale % 5 == till % 5;
}

bool paidByCard(int sale)
{
    return sale % 3 == 1;
}

QString deskOf(int till)
{
    return QStringLiteral("T%1").arg(till);
}

// One till: its desk and user's session, what its cashier answers at the
// payment window and what it saw and took.
struct Till {
    int number = 0;
    TfwConnection *connection = nullptr;
    TfwContext context;
    std::unique_ptr<pos::TPosCashDesk> desk;
    int sale = 0;
    Currency paying[2]; // cash and card of the sale at the window
    Currency taken[2]; // cash and card of the sales invoiced
    int cancelled = 0;
    QStringList tickets;
    QStringList seen; // every message, error or warning put to the cashier

    bool pay(pos::TPaymentSplit &split)
    {
        if (cancelledOnPurpose(number, sale)) {
            ++cancelled;
            return false;
        }
        if (paidByCard(sale))
            for (int i = 0; i < pos::TPaymentSplit::MaxMethods; ++i)
                if (split.HasMethod(i) && split.Entry(i).Tipo == 1)
                    split.TileClick(i);
        if (const QString refused = split.Validate(); !refused.isEmpty()) {
            seen << refused;
            return false;
        }
        paying[0] = paying[1] = Currency();
        for (int i = 0; i < pos::TPaymentSplit::MaxMethods; ++i)
            if (split.HasMethod(i))
                paying[split.Entry(i).Tipo == 1 ? 1 : 0] += split.Entry(i).Importe;
        return true;
    }
};

thread_local Till *t_till = nullptr;

// The point of sale and cash desk the delivery note reaches, installed once
// for the program: each call goes to the till of the calling thread. The
// desk is the point of sale's own on that till's session; the ticket printer
// and the user's settings (the till's desk) stand in for the devices.
class TillSeams final : public sales::ISalesPointOfSale, public sales::ISalesCashDeskOwner {
public:
    sales::TPointOfSaleSettings LoadSettings() override { return {.Caja = deskOf(t_till->number)}; }
    void PrintSimplifiedInvoice(const QString &numFactura) override
    {
        t_till->tickets << numFactura;
        t_till->taken[0] += t_till->paying[0];
        t_till->taken[1] += t_till->paying[1];
    }
    void CheckUser(const QString &caja) override { t_till->desk->CheckUser(caja); }
    bool FindDesk(const QString &codigo, sales::TSalesCashDesk &desk) override
    {
        return t_till->desk->FindDesk(codigo, desk);
    }
    QList<sales::TSalesPaymentMethod> PaymentMethods() override { return t_till->desk->PaymentMethods(); }
    bool CollectPayment(const QString &caption, const QList<sales::TSalesPaymentMethod> &methods, Currency total,
        QList<Currency> &amounts) override
    {
        return t_till->desk->CollectPayment(caption, methods, total, amounts);
    }
};

// The sale window's card as its controller reaches it, without a screen:
// what it would show the cashier goes to the till, and saving what it holds
// stores the note's pending edits as the card does (a line nobody typed in
// is no edit and goes).
class TillCard final : public documents::IdcDocumentCard {
public:
    TillCard(Till &till, sales::TpcEdicionAlbaranesVentas &sale)
        : m_till(till)
        , m_sale(sale)
    {
    }
    void ShowMessageBar(const QString &text) override { m_till.seen << text; }
    void ShowInformation(const QString &text) override { m_till.seen << text; }
    void SavePendingEdits() override { PostEdits({m_sale.Cab->DataSet(), m_sale.Lin->DataSet()}); }
    void RefreshData() override { }
    bool HasFocus(const dataset::Field *) const override { return false; }
    void FocusField(dataset::Field *) override { }
    void ShowStatus(const QString &) override { }
    QString HeaderDeleteText(int) override { return QStringLiteral("¿Borrar la venta?"); }
    QString ReadUserString(const QString &, const QString &defaultValue) override { return defaultValue; }
    void WriteUserString(const QString &, const QString &) override { }

private:
    Till &m_till;
    sales::TpcEdicionAlbaranesVentas &m_sale;
};

class EightTillsTest : public test::DataConnectionTest<EightTillsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("e2e_eight_tills"));
        // As the program declares them at start.
        test::DeclareEveryAreaParameters();
        test::StartRoutedShopServer();
    }
    static void TearDownTestSuite()
    {
        test::StopRoutedShopServer();
        test::DataConnectionTest<EightTillsTest>::TearDownTestSuite();
    }
    void SetUp() override
    {
        test::DataConnectionTest<EightTillsTest>::SetUp();
        // The tills sell from "Central" in series 5 to the counter customer;
        // the web orders come in for customer 25 into warehouse "CEN".
        test::writeCounterSaleMasters(*s_db,
            {.desk = deskOf(1),
                .cashMethod = kCash,
                .parameters = {QStringLiteral("GrupoContableProd=MERC"), QStringLiteral("GrupoContableNego=NEGO"),
                    QStringLiteral("TipoIVA=GENERAL"), QStringLiteral("AutoContabilizarFacturasVentas=0")}});
        test::writeCashMethod(*s_db, kCard, 1);
        for (int t = 1; t <= kTills; ++t) {
            if (t > 1)
                test::writeCashDesk(*s_db, {.code = deskOf(t), .post = 0});
            test::writeCashDeskUser(*s_db, deskOf(t), 100 + t);
        }
        for (const QString &code : kProducts) {
            test::FxProduct product;
            product.code = code;
            product.name = QStringLiteral("Producto ") + code;
            product.salesPrice = QStringLiteral("10");
            test::writeProduct(*s_db, product);
            test::writeStockEntry(*s_db, code, QStringLiteral("Central"), QStringLiteral("1000"));
        }
        test::writeWebOrderMasters(*s_db);
        test::writeWarehouse(*s_db, {.code = QStringLiteral("CEN")});
        ReloadCompanySettings(m_conn.get());
        m_centre = State().UserCentre();

        test::TShopServer::Instance().CreateShopDatabase(kShopDb);
        test::writeShopWebOrder(kShopDb);
        // The incidences of a run the window would show go to the till that ran it.
        m_previousIncidences = ReplaceService(
            &TfwServices::incidencesWindow,
            [](const TfwIncidenceCollection &incidences, const QString &title) {
                for (int i = 0; i < incidences.Count(); ++i)
                    if (t_till && !incidences.Items(i)->Text.isEmpty())
                        t_till->seen << title + QStringLiteral(": ") + incidences.Items(i)->Text;
            },
            "test");
        m_previous = sales::SalesServices::Replace(&sales::TSalesServices::deliveryNotes,
            {.Display = nullptr,
                .PointOfSale = test::Unowned<sales::ISalesPointOfSale>(&m_seams),
                .CashDesk = test::Unowned<sales::ISalesCashDeskOwner>(&m_seams),
                .Invoicing = nullptr,
                .OpenDrawer = {}},
            "deliveryNotes");
    }
    void TearDown() override
    {
        sales::SalesServices::Replace(&sales::TSalesServices::deliveryNotes, m_previous, "deliveryNotes");
        ReplaceService(&TfwServices::incidencesWindow, m_previousIncidences, "test");
        State().SetUserCentre(m_centre);
        ClearCompanySettings();
        test::DataConnectionTest<EightTillsTest>::TearDown();
    }

    QStringList rows(const QString &sql) const { return detail::firstColumn(s_db->connection(), sql); }

    TillSeams m_seams;
    sales::TDeliveryNoteServices m_previous;
    std::function<void(const TfwIncidenceCollection &, const QString &)> m_previousIncidences;
    QString m_centre;
};

// Sells a till's sales on a connection of its own, as the till window does:
// a new sale, its lines from the product tiles, "CAJA"; a sale
// cancelled at the payment window is deleted before the next one.
void sellAtTill(Till &till, const TfwSessionValues &session, const sales::TSalesDocumentEnvironment &environment,
    const sales::TDeliveryNoteSettings &notes, std::latch &start, std::atomic<int> &sold)
{
    TfwConnection connection(session);
    connection.Open();
    till.connection = &connection;
    till.desk
        = std::make_unique<pos::TPosCashDesk>(pos::TPosSession {.Connection = [&till] { return till.connection; },
                                                  .Context = [&till] { return till.context; },
                                                  .CompanyName = [] { return QStringLiteral("Empresa de Pruebas"); }},
            [&till](const QString &, pos::TPaymentSplit &split) { return till.pay(split); });
    t_till = &till;
    QObject owner;
    auto *sale = new sales::TpcEdicionAlbaranesVentas(&owner, &connection, environment, notes);
    TillCard card(till, *sale);
    sale->Card = &card;
    sale->SetPOSMode(true);
    sale->SetAsk([&till](const TfwRuleNote &note) {
        till.seen << note.Text;
        return AskNote({}, note);
    });
    pos::ContinueOrStartSale(*sale);
    start.arrive_and_wait();
    for (int s = 0; s < kSalesEach; ++s) {
        till.sale = s;
        try {
            const int first = (till.number + s) % int(kProducts.size());
            pos::AddProductFromTile(*sale, kProducts.at(first), Currency::fromInt(s % 3 + 1));
            pos::AddProductFromTile(*sale, kProducts.at((first + 1) % kProducts.size()), Currency::fromInt(1));
            // "CAJA" saves what the card holds first.
            card.SavePendingEdits();
            pos::PassThroughCash(*sale);
            if (cancelledOnPurpose(till.number, s)) {
                sale->DeleteDocument();
                sale->NewSale();
            }
        } catch (const std::exception &e) {
            till.seen << QStringLiteral("venta %1: ").arg(s) + QString::fromUtf8(e.what());
            sale->Cab->Cancel();
            sale->NewSale();
        }
        ++sold;
    }
    t_till = nullptr;
    sale->Card = nullptr;
    delete sale;
    till.desk.reset();
}

TEST_F(EightTillsTest, SellAtOnceWhileTheWebShopOrdersComeIn)
{
    const TfwSessionValues session = Session().Snapshot();
    sales::TSalesDocumentEnvironment environment
        = sales::TSalesDocumentEnvironment::OfSession(1, kvRegistroEmpresaActiva());
    environment.CentroUsuario = QStringLiteral("Central");
    const sales::TDeliveryNoteSettings notes = sales::TDeliveryNoteSettings::Of(kvRegistroEmpresaActiva());
    // The web orders' job works for the web centre, in this thread.
    State().SetUserCentre(QStringLiteral("WEB"));
    ecommerce::TYlosConnection shop(ecommerce::TYlosConnectionParams {
        kShopDb, QStringLiteral("tienda"), QLatin1String(test::kShopUser), QLatin1String(test::kShopPassword)});
    shop.Connect();
    ecommerce::TYlosLinkSettings link;
    test::matchWebOrderMasters(link);
    ecommerce::TylosSyncPedidos job(
        nullptr, {.platform = &shop, .program = m_conn.get(), .context = SessionContext(), .settings = link});
    // What the web session is shown goes where a till's would.
    Till web;
    t_till = &web;
    QStringList jobErrors, received;
    job.OnLog = [&jobErrors](ecommerce::TylosSyncBase &, const QString &text, bool error) {
        if (error)
            jobErrors << text;
    };
    job.OnOrderReceived = [&received](ecommerce::TylosSyncPedidos &, const QString &numero) { received << numero; };

    std::vector<Till> tills(kTills);
    std::latch start(kTills + 1);
    std::atomic<int> sold {0};
    std::vector<std::thread> running;
    for (int t = 0; t < kTills; ++t) {
        tills[t].number = t + 1;
        tills[t].context = {.Company = 1, .User = 101 + t};
        running.emplace_back([&till = tills[t], &session, &environment, &notes, &start, &sold] {
            sellAtTill(till, session, environment, notes, start, sold);
        });
    }
    start.arrive_and_wait();
    // An order placed in the shop and received each time the tills have
    // sold their share more; the rest once they are done.
    QDateTime since;
    int placed = 0;
    const auto placeAndReceive = [&] {
        ++placed;
        test::writeShopWebOrder(kShopDb,
            {.numped = 100 + placed,
                .product = kProducts.at(placed % kProducts.size()),
                .description = QStringLiteral("Pedido web"),
                .units = placed % 4 + 1,
                .placed = test::shopWebOrderChanged().addSecs(60 * placed),
                .changed = test::shopWebOrderChanged().addSecs(60 * placed)});
        since = job.ReceiveOrders(since);
    };
    since = job.ReceiveOrders(since);
    const int share = kTills * kSalesEach / kWebOrders;
    while (sold < kTills * kSalesEach && placed < kWebOrders) {
        if (sold >= share * placed)
            placeAndReceive();
        else
            QThread::msleep(5);
    }
    for (std::thread &t : running)
        t.join();
    while (placed < kWebOrders)
        placeAndReceive();
    t_till = nullptr;

    QStringList tickets;
    int cancelled = 0;
    for (const Till &till : tills) {
        SCOPED_TRACE(till.number);
        EXPECT_EQ(till.seen, QStringList());
        EXPECT_GT(till.cancelled, 0);
        EXPECT_EQ(till.tickets.size() + till.cancelled, kSalesEach);
        tickets << till.tickets;
        cancelled += till.cancelled;
    }
    // Each ticket is one invoice of its own, and every invoice was printed.
    QStringList sorted = tickets;
    sorted.sort();
    EXPECT_EQ(sorted, rows(QStringLiteral("SELECT Numero FROM FacturasVentas WHERE Empresa = 1 ORDER BY Numero")));
    EXPECT_EQ(int(tickets.size()), kTills * kSalesEach - cancelled);
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Serie FROM FacturasVentas")), QStringList {QStringLiteral("5")});
    // Each note is one sale: its two lines.
    EXPECT_EQ(rows(QStringLiteral("SELECT c.Numero || ' ' || count(l.Linea) FROM AlbaranesVentasCab c"
                                  " LEFT JOIN AlbaranesVentasLin l ON l.Empresa = c.Empresa AND l.Numero = c.Numero"
                                  " GROUP BY c.Numero HAVING count(l.Linea) <> 2")),
        QStringList());

    const QStringList faults = CounterSaleFaults(s_db->connection());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

    // Each desk holds what its till took, by cash and by card.
    QObject owner;
    TkvGetSaldoActualCaja balance(&owner, m_conn.get());
    for (const Till &till : tills) {
        SCOPED_TRACE(till.number);
        EXPECT_EQ(balance.Execute(1, deskOf(till.number), kCash).toString(2), till.taken[0].toString(2));
        EXPECT_EQ(balance.Execute(1, deskOf(till.number), kCard).toString(2), till.taken[1].toString(2));
        EXPECT_NE(till.taken[1], Currency());
    }

    // Every web order came in once, the first one placed before the tills opened.
    EXPECT_EQ(jobErrors, QStringList());
    EXPECT_EQ(web.seen, QStringList());
    QStringList expected {test::webOrderNumber()};
    for (int n = 1; n <= kWebOrders; ++n)
        expected << test::webOrderNumber(100 + n);
    EXPECT_EQ(received, expected);
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM DocumentosVentasCab WHERE Empresa = 1 AND TipoDoc = 2"
                                  " ORDER BY Numero")),
        expected);
}

} // namespace
} // namespace talvo::endtoend
