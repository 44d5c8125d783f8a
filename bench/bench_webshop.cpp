// The web-shop link on the tests' private MariaDB: 10 000 program products
// sent to a shop that has none (the product job's synchronisation, both
// transactions as the window keeps them), then 1 000 web orders of the
// shop, one line each of a product of its own, received as sales orders. Each run prints the
// statements that took most of the program's server's time (the shop's
// server has no such statistics here) and the program's round trips per
// product or order by kind.
// Run: build/bench/bench_webshop (starts a private PostgreSQL and MariaDB
// in /tmp).
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include "bench/BenchDatabase.h"
#include "bench/BenchFigures.h"
#include "bench/BenchServer.h"
#include "bench/RoundTrips.h"
#include "ecommerce/YlosConnection.h"
#include "ecommerce/YlosSettings.h"
#include "ecommerce/ylosSyncArticulo.h"
#include "ecommerce/ylosSyncPedidos.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "masterdata/MasterDataParameters.h"
#include "platform/core/ProcessTimeZone.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "tests/ecommerce/SyncTransactions.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/shop/ShopBuilders.h"
#include "tests/support/shop/ShopServer.h"
#include "tests/support/shop/WebOrderBuilders.h"

namespace {

using namespace talvo;

const bench::BenchDatabase *g_db = nullptr;
const QString kShopDb = QStringLiteral("tienda_bench");
constexpr int Products = 10000;
constexpr int Orders = 1000;

// The web order's masters and product P1, copied as P2..P10000.
void createData(const bench::BenchDatabase &database)
{
    test::TestDatabase db(database.db());
    test::FxMasterCompany company;
    company.parameters = {QStringLiteral("GrupoContableProd=MERC"), QStringLiteral("GrupoContableNego=NEGO"),
        QStringLiteral("TipoIVA=GENERAL"), QStringLiteral("AlmacenCentral=CEN")};
    test::writeCompany(db, company);
    test::writeWebOrderMasters(db);
    database.exec({
        QStringLiteral("UPDATE Productos SET Categoria = 'BEB:AGUA', TipoIVA = 'GENERAL', GrupoContable = 'MERC',"
                       " TVTarifaVenta = 10, FechaAlta = LOCALTIMESTAMP(0), Actualizado = LOCALTIMESTAMP(3) WHERE "
                       "Empresa = 1 AND Codigo = 'P1'"),
        QStringLiteral("INSERT INTO Productos SELECT (jsonb_populate_record(t, to_jsonb(t)"
                       " || jsonb_build_object('codigo', 'P' || g, 'nombre', 'Producto ' || g))).*"
                       " FROM Productos t, generate_series(2, %1) g WHERE t.Empresa = 1 AND t.Codigo = 'P1'")
            .arg(Products),
        QStringLiteral("ANALYZE"),
    });
}

// The shop's one order and its line, copied under the next numbers.
void writeShopOrders()
{
    test::writeShopWebOrder(kShopDb);
    for (const char *table : {"PEDCLICA", "PEDCLILI"}) {
        const QString t = QLatin1String(table);
        test::ExecShop(kShopDb,
            QStringLiteral("CREATE TABLE copia SELECT p.*, s.seq AS n FROM %1 p, seq_1_to_%2 s")
                .arg(t)
                .arg(Orders - 1));
        test::ExecShop(kShopDb, QStringLiteral("UPDATE copia SET NUMPED = NUMPED + n"));
        // Each order of a product of its own, as a shop of many products sells.
        if (t == QLatin1String("PEDCLILI"))
            test::ExecShop(kShopDb, QStringLiteral("UPDATE copia SET CODART = CONCAT('P', n * 7 + 1)"));
        test::ExecShop(kShopDb, QStringLiteral("ALTER TABLE copia DROP COLUMN n"));
        test::ExecShop(kShopDb, QStringLiteral("INSERT INTO %1 SELECT * FROM copia").arg(t));
        test::ExecShop(kShopDb, QStringLiteral("DROP TABLE copia"));
    }
}

struct Link {
    Link()
    {
        connection.Open();
        SessionConnection = &connection;
        ReloadCompanySettings(&connection);
        State().SetUserCentre(QStringLiteral("WEB"));
        test::TShopServer::Instance().CreateShopDatabase(kShopDb);
        shop = std::make_unique<ecommerce::TYlosConnection>(ecommerce::TYlosConnectionParams {
            kShopDb, QStringLiteral("tienda"), QLatin1String(test::kShopUser), QLatin1String(test::kShopPassword)});
        shop->Connect();
        test::matchWebOrderMasters(settings);
    }
    ~Link() { SessionConnection = nullptr; }
    ecommerce::TylosSyncSetup setup()
    {
        return {.platform = shop.get(), .program = &connection, .context = SessionContext(), .settings = settings};
    }
    template<class Job> std::unique_ptr<Job> job()
    {
        auto j = std::make_unique<Job>(nullptr, setup());
        j->OnLog = [this](ecommerce::TylosSyncBase &, const QString &text, bool error) {
            if (error)
                errors << text;
        };
        return j;
    }

    TfwConnection connection;
    std::unique_ptr<ecommerce::TYlosConnection> shop;
    ecommerce::TYlosLinkSettings settings;
    QStringList errors;
};

Link &link()
{
    static Link l;
    return l;
}

int countOf(const QString &sql)
{
    QSqlQuery q(g_db->db());
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

// One timed run with the statement statistics reset before it; what it
// did printed after.
template<class Run> void timeOnce(benchmark::State &state, int units, const char *unit, const Run &run)
{
    if (!bench::ResetStatementStatistics(g_db->db())) {
        state.SkipWithError("the server has no pg_stat_statements");
        return;
    }
    bench::CountRoundTripsByKind(true);
    for (auto _ : state)
        run();
    bench::CountRoundTripsByKind(false);
    if (!link().errors.isEmpty())
        qFatal("the link reported: %s", qPrintable(link().errors.mid(0, 10).join(u'\n')));
    bench::PrintTopStatements(g_db->db(), true, 3);
    bench::PrintTopStatements(g_db->db(), false, 3);
    bench::PrintRoundTripsByKind(units, unit);
}

void BM_ProductsToTheShop(benchmark::State &state)
{
    Link &l = link();
    auto sync = l.job<ecommerce::TylosSyncArticulo>();
    timeOnce(state, Products, "product",
        [&] { test::InSyncTransactions(l.connection, *l.shop, [&] { sync->SendChanges(2, QDateTime()); }); });
    const QList<QVariantMap> sent = test::ShopRows(kShopDb, QStringLiteral("ARTICULO"));
    state.counters["products"] = double(sent.size());
    if (sent.size() < Products)
        state.SkipWithError("not every product reached the shop");
}
BENCHMARK(BM_ProductsToTheShop)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_OrdersFromTheShop(benchmark::State &state)
{
    Link &l = link();
    writeShopOrders();
    auto sync = l.job<ecommerce::TylosSyncPedidos>();
    timeOnce(state, Orders, "order", [&] { sync->ReceiveOrders({}); });
    const int received = countOf(QStringLiteral("SELECT count(*) FROM DocumentosVentasCab WHERE Empresa = 1"));
    state.counters["orders"] = received;
    if (received != Orders)
        state.SkipWithError("not every order was received");
}
BENCHMARK(BM_OrdersFromTheShop)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    SetProcessTimeZone();
    QApplication app(argc, argv);
    masterdata::RegisterMasterDataParameters();
    test::TShopServer &shop = test::TShopServer::Instance();
    shop.Start();
    shop.RouteShopConnections();
    bench::BenchServer server;
    const bench::BenchDatabase db(server, QStringLiteral("talvo_bench_webshop"), QStringLiteral("bwebshop"));
    g_db = &db;
    createData(db);
    bench::UseForTheSession(server, db.name());
    const int result = bench::runBenchmarks(argc, argv);
    shop.Stop();
    return result;
}
