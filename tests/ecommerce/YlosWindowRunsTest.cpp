// The runs of the link's windows on stand-in jobs against both databases:
// the steps in their order, the transactions each kind of step holds (a
// failed step leaves nothing on the sides it holds, the earlier steps stay)
// and the checks of the reception's choices.
#include <gtest/gtest.h>

#include "ecommerce/ylosSyncPedidos.h"
#include "ecommerce/ylosWindowRuns.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/shop/FakeSyncJobs.h"
#include "tests/support/shop/ShopBuilders.h"
#include "tests/support/shop/ShopServer.h"

namespace talvo::ecommerce::window_runs_test {
namespace {

using test::FakeJobMaker;
using test::FakeProgramRows;
using test::FakeShopRows;
using test::FakeWindowJobs;
using test::RaisedText;
using test::TFakeJobScript;

const QString kDb = QStringLiteral("ventanas");

class YlosWindowRunsTest : public test::DataConnectionTest<YlosWindowRunsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ec_ventanas")); }
    void SetUp() override
    {
        // Has to come first, as the connection taken from the base class is stored in the setup
        // below.
        test::DataConnectionTest<YlosWindowRunsTest>::SetUp();
        s_db->clearTables({QStringLiteral("ProductosFabricantes")});
        test::TShopServer::Instance().CreateShopDatabase(kDb);
        m_setup.program = m_conn.get();
        m_setup.context = SessionContext();
        m_setup.settings.ConnectDatabase = kDb;
        m_setup.settings.ConnectUser = QLatin1String(test::kShopUser);
        m_setup.settings.ConnectPassword = QLatin1String(test::kShopPassword);
        m_view.log = [this](const QString &text, int kind) { log << QString::number(kind) + u' ' + text; };
        m_view.beginStep = [this](const QString &phase, const QString &task) { phases << phase + " / " + task; };
    }

    QStringList shopRows() const { return FakeShopRows(kDb); }
    QStringList programRows() const { return FakeProgramRows(*s_db); }

    TylosSyncSetup m_setup;
    TylosRunView m_view;
    QStringList calls;
    QStringList log;
    QStringList phases;
};

// The row Falla is what gives a missing transaction away: it survives on the side the step does
// not hold, the shop for an import and the program for an export.
TEST_F(YlosWindowRunsTest, AFailedStepLeavesNothingOnTheSidesItHolds)
{
    // Synchronisation holds both sides, the import the program's, the export the shop's.
    const struct {
        TylosStepKind kind;
        QStringList shop, program;
    } cases[] = {
        {TylosStepKind::Synchronise, {}, {}},
        {TylosStepKind::Import, {QStringLiteral("Falla")}, {}},
        {TylosStepKind::Export, {}, {QStringLiteral("Falla")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.kind));
        // Both sides are emptied again for each case, or a row left by the import would be counted
        // against the export.
        test::TShopServer::Instance().CreateShopDatabase(kDb);
        s_db->clearTables({QStringLiteral("ProductosFabricantes")});
        std::unique_ptr<TylosSyncBase> job = FakeJobMaker(QStringLiteral("Falla"), &calls, {.fail = true})(m_setup);
        // The failure must come out of the step with its own text, after the rollback.
        EXPECT_EQ(RaisedText([&] {
            RunYlosStep(*job, c.kind, QStringLiteral("Fase"), m_view, [](TylosSyncBase &j) { j.SendAll(); });
        }),
            QStringLiteral("Fallo Falla"));
        EXPECT_EQ(shopRows(), c.shop);
        EXPECT_EQ(programRows(), c.program);
        // A transaction left open would keep the failed row pending on that connection, so both
        // must be closed even though the step threw.
        EXPECT_FALSE(job->Platform().InTransaction());
        EXPECT_FALSE(job->Program().InTransaction());
    }
    // The phase is announced by the step itself; value(0) is the entry of the first case.
    EXPECT_EQ(phases.value(0), QStringLiteral("Fase / Conectando con ylos..."));
}

TEST_F(YlosWindowRunsTest, SynchronisationRunsTheDirectionsAndStopsAtTheFailedNode)
{
    TylosWindowJobs jobs = FakeWindowJobs(&calls);
    jobs.clientes = FakeJobMaker(QStringLiteral("Clientes"), &calls, {.fail = true});
    // Categories stand for two nodes, Familias and SubFam, and ydBoth sends before it receives.
    TylosSyncChoices choices {.categorias = ydSend, .productos = ydBoth, .clientes = ydReceive, .confirmar = false};
    EXPECT_EQ(
        RaisedText([&] { RunYlosSynchronisation(choices, m_setup, jobs, m_view); }), QStringLiteral("Fallo Clientes"));
    // The last entry is the failing call itself, and nothing runs after it.
    EXPECT_EQ(calls,
        QStringList({"Familias:SendChanges", "SubFam:SendChanges", "Productos:SendChanges", "Productos:ReceiveChanges",
            "Clientes:ReceiveChanges"}));
    // The earlier nodes stay on both sides; the failed one is on neither.
    const QStringList kept {"Familias", "Productos", "SubFam"};
    // The rows compare in alphabetical order and not in the order of the run, in which SubFam came
    // before Productos.
    EXPECT_EQ(shopRows(), kept);
    EXPECT_EQ(programRows(), kept);
    EXPECT_EQ(phases,
        QStringList(
            {"Categorias (Familias) / Conectando con ylos...", "Subcategorias (Subfamilias) / Conectando con ylos...",
                "Productos / Conectando con ylos...", "Clientes / Conectando con ylos..."}));

    // Confirmation on makes the jobs ask; categories received only read the shop.
    calls.clear();
    // A fresh set of jobs is made because the one above still has the failing customers. Choices
    // left out run nothing: only the two category nodes are called, and each is made interactive
    // before it receives.
    RunYlosSynchronisation({.categorias = ydReceive, .confirmar = true}, m_setup, FakeWindowJobs(&calls), m_view);
    EXPECT_EQ(calls,
        QStringList(
            {"Familias:Interactive", "Familias:ReceiveChanges", "SubFam:Interactive", "SubFam:ReceiveChanges"}));
}

TEST_F(YlosWindowRunsTest, ImportAndExportRunTheirNodesInOrder)
{
    const TylosWindowJobs jobs = FakeWindowJobs(&calls);
    // Seven choices give eight calls, since categories again cover two nodes.
    RunYlosImport({true, true, true, true, true, true, true}, m_setup, jobs, m_view);
    EXPECT_EQ(calls,
        QStringList({"Familias:ReceiveAll", "SubFam:ReceiveAll", "Fabricante:ReceiveAll", "Productos:ReceiveAll",
            "FormasPago:ReceiveAll", "Clientes:ReceiveAll", "ImpStocks:ReceiveAll", "Paises:ReceiveAll"}));
    calls.clear();
    RunYlosExport({true, true, true, true, true}, m_setup, jobs, m_view);
    // Stocks are the exception in an export: they go out with SendChanges, while the other nodes
    // use SendAll.
    EXPECT_EQ(calls,
        QStringList({"Familias:SendAll", "SubFam:SendAll", "Productos:SendAll", "Clientes:SendAll", "Tarifas:SendAll",
            "Stocks:SendChanges"}));
    calls.clear();
    // Choices left at their defaults are all off, so neither run touches a job.
    RunYlosImport({}, m_setup, jobs, m_view);
    RunYlosExport({}, m_setup, jobs, m_view);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(YlosWindowRunsTest, TheReceptionChecksItsChoicesFirst)
{
    // A date made only of blanks counts as missing. Stocks need products in some direction, and
    // receiving them is enough. An empty text means the choices are accepted.
    const struct {
        TylosReceptionChoices choices;
        const char *refusal;
    } cases[] = {
        {{.desdeFecha = QStringLiteral("  ")}, "Debe Indicar una Fecha de Inicio"},
        {{.desdeFecha = QStringLiteral("01/06/2024"), .productos = ydNo, .stocks = true},
            "Es necesario seleccionar la sincronización de Productos si desea el envio de stocks"},
        {{.desdeFecha = QStringLiteral("01/06/2024"), .productos = ydReceive, .stocks = true}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(YlosReceptionRefusal(c.choices), QString::fromUtf8(c.refusal));
}

TEST_F(YlosWindowRunsTest, AFailedCustomerStepLeavesTheProductsAndStocksOfTheReception)
{
    TylosWindowJobs jobs = FakeWindowJobs(&calls);
    jobs.clientes = FakeJobMaker(QStringLiteral("Clientes"), &calls, {.fail = true});
    TylosSyncPedidos orders(nullptr, m_setup);
    // Customers are chosen in both directions, but their send fails, so their receive is missing
    // from the calls below.
    const TylosReceptionChoices choices {
        .desdeFecha = QStringLiteral("01/06/2024"), .productos = ydBoth, .stocks = true, .clientes = ydBoth};
    EXPECT_EQ(RaisedText([&] { RunYlosReception(orders, choices, m_setup, jobs, m_view); }),
        QStringLiteral("Fallo Clientes"));
    EXPECT_EQ(calls,
        QStringList(
            {"Productos:SendChanges", "Productos:ReceiveChanges", "Stocks:SendChanges", "Clientes:SendChanges"}));
    // Products and stocks ran as steps of their own and were committed before the customers began,
    // so their rows stay on both sides.
    EXPECT_EQ(shopRows(), QStringList({"Productos", "Stocks"}));
    EXPECT_EQ(programRows(), QStringList({"Productos", "Stocks"}));
}

} // namespace
} // namespace talvo::ecommerce::window_runs_test
