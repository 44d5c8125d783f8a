// Material planning over 10 000 products: 8 000 kits of two components
// each out of 2 000 component products, all with stock, 2 000 open sales
// orders of five lines of the kits and 2 000 open production orders of the
// kits (half launched, half planned) with their component and output lines. Two runs are timed, each to its
// screen lines: the production planning of pending sales ("Planificación
// Producción": stock, open sales, minimum, launched and planned production,
// virtual stock and what to plan of every kit) and the component needs of
// the same kits ("Necesidades Componentes"). Then one run of each with the
// server's statement statistics reset prints the statements that took most
// of its time.
// Run: build/bench/bench_planning (starts a private cluster in /tmp).
#include <cstdio>

#include <QApplication>

#include <benchmark/benchmark.h>

#include "bench/BenchDatabase.h"
#include "bench/BenchFigures.h"
#include "bench/BenchServer.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "manufacturing/PlanningReport.h"
#include "manufacturing/kvPR580.h"
#include "manufacturing/kvPR583.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/ProcessTimeZone.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/ReportEngine.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/TestDatabase.h"

namespace {

using namespace talvo;

const bench::BenchDatabase *g_db = nullptr;
constexpr int Kits = 8000;
constexpr int Components = 2000;
constexpr int Orders = 2000;
constexpr int LinesPerOrder = 5;

// One kit, one component and one open order written by the builders, then
// copied row for row under new codes: the copies hold whatever the builders
// write.
void createData(const bench::BenchDatabase &database)
{
    test::TestDatabase db(database.db());
    test::writeWarehouse(db, {});
    test::writeProductionKit(db, {.code = QStringLiteral("K0"), .components = {{.element = "C0"}, {.element = "C1"}}});
    test::writeSalesDocument(db, {.kind = test::FxSalesKind::Order, .numero = QStringLiteral("PV0")},
        {{.linea = 1, .producto = QStringLiteral("K0"), .unidades = QStringLiteral("3")}});
    test::writeProductionOrder(db, {.number = "OP0", .kit = "K0", .quantity = "4", .date = "2026-12-30", .state = 1});
    test::writeConsumptionLine(db, "OP0", {.line = 10000, .product = "C0", .needed = "4"});
    test::writeConsumptionLine(db, "OP0", {.line = 20000, .product = "C1", .needed = "4"});
    test::writeOutputLine(db, "OP0", {.product = "K0", .needed = "4", .date = "2026-12-30"});
    const QString copy = QStringLiteral("INSERT INTO %1 SELECT (jsonb_populate_record(t, to_jsonb(t) || %2)).*"
                                        " FROM %1 t, generate_series(%3, %4) g WHERE %5");
    database.exec({
        copy.arg(QStringLiteral("Productos"),
            QStringLiteral("jsonb_build_object('codigo', 'C' || g, 'nombre', 'Componente ' || g)"), QStringLiteral("2"),
            QString::number(Components), QStringLiteral("t.Codigo = 'C0'")),
        copy.arg(QStringLiteral("Productos"),
            QStringLiteral("jsonb_build_object('codigo', 'K' || g, 'nombre', 'Conjunto ' || g)"), QStringLiteral("1"),
            QString::number(Kits - 1), QStringLiteral("t.Codigo = 'K0'")),
        copy.arg(QStringLiteral("ProductosConjuntos"),
            QStringLiteral("jsonb_build_object('conjunto', 'K' || g, 'elemento', 'C' || ((g * 2 + t.Linea / 10000)"
                           " % %1))")
                .arg(Components),
            QStringLiteral("1"), QString::number(Kits - 1), QStringLiteral("t.Conjunto = 'K0'")),
        // Stock of every product, in one entry each.
        QStringLiteral("INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Unidades, Cantidad)"
                       " SELECT 1, timestamp '2026-01-05', 0, 0, Codigo, 'Central', 5, 5 FROM Productos"
                       " WHERE Empresa = 1"),
        copy.arg(QStringLiteral("DocumentosVentasCab"), QStringLiteral("jsonb_build_object('numero', 'PV' || g)"),
            QStringLiteral("1"), QString::number(Orders - 1), QStringLiteral("t.Numero = 'PV0'")),
        copy.arg(QStringLiteral("DocumentosVentasLin"),
            QStringLiteral("jsonb_build_object('numero', 'PV' || (g / %1), 'linea', g % %1 + 1,"
                           " 'producto', 'K' || ((g * 7) % %2))")
                .arg(LinesPerOrder)
                .arg(Kits),
            QStringLiteral("1"), QString::number(Orders * LinesPerOrder - 1), QStringLiteral("t.Numero = 'PV0'")),
        copy.arg(QStringLiteral("OrdenesProduccionCab"),
            QStringLiteral("jsonb_build_object('numero', 'OP' || g, 'codconjunto', 'K' || (g * 3 % %1),"
                           " 'estado', g % 2)")
                .arg(Kits),
            QStringLiteral("1"), QString::number(Orders - 1), QStringLiteral("t.Numero = 'OP0'")),
        copy.arg(QStringLiteral("OrdenesProduccionCon"),
            QStringLiteral("jsonb_build_object('numero', 'OP' || g, 'producto', 'C' || ((g * 3 % %1 * 2"
                           " + t.Linea / 10000) % %2))")
                .arg(Kits)
                .arg(Components),
            QStringLiteral("1"), QString::number(Orders - 1), QStringLiteral("t.Numero = 'OP0'")),
        copy.arg(QStringLiteral("OrdenesProduccionEnt"),
            QStringLiteral("jsonb_build_object('numero', 'OP' || g, 'producto', 'K' || (g * 3 % %1))").arg(Kits),
            QStringLiteral("1"), QString::number(Orders - 1), QStringLiteral("t.Numero = 'OP0'")),
        "ANALYZE",
    });
}

TfwContext context()
{
    TfwContext c;
    c.Company = 1;
    c.User = 1;
    return c;
}

// One run of the report to its screen lines; the lines it showed.
int runReport(manufacturing::TqrPlanningReport &report)
{
    report.Run();
    return report.LineReport() ? report.LineReport()->LineTable()->RecordCount() : 0;
}

struct Session {
    Session()
    {
        connection.Open();
        SessionConnection = &connection;
        setFormatSettings(FormatSettings::spanish());
    }
    ~Session() { SessionConnection = nullptr; }
    TfwConnection connection;
    test::ScreenViewer viewer;
};

Session &session()
{
    static Session s;
    return s;
}

int pendingPlanning()
{
    manufacturing::TqrPendientePlanificar report(&session().connection, context());
    return runReport(report);
}

int componentNeeds()
{
    manufacturing::TqrNecesidadesProduccionComponentes report(
        &session().connection, context(), {.Login = QStringLiteral("bench"), .Centro = {}});
    return runReport(report);
}

template<int (*Run)()> void BM_Report(benchmark::State &state)
{
    int lines = 0;
    for (auto _ : state)
        lines = Run();
    if (lines == 0)
        state.SkipWithError("the report showed no line");
    state.counters["lines"] = lines;
}
void BM_PendingPlanning(benchmark::State &state)
{
    BM_Report<pendingPlanning>(state);
}
void BM_ComponentNeeds(benchmark::State &state)
{
    BM_Report<componentNeeds>(state);
}
BENCHMARK(BM_PendingPlanning)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ComponentNeeds)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WhereTheTimeGoes(benchmark::State &state)
{
    for (auto _ : state) {
        for (auto [name, run] : {std::pair {"Planificación Producción", &pendingPlanning},
                 std::pair {"Necesidades Componentes", &componentNeeds}}) {
            if (!bench::ResetStatementStatistics(g_db->db())) {
                state.SkipWithError("the server has no pg_stat_statements");
                return;
            }
            const double ms = bench::MillisecondsOf([run] { run(); });
            std::fprintf(stderr, "%s took %.0f ms.\n", name, ms);
            bench::PrintTopStatements(g_db->db(), true, 3);
            bench::PrintTopStatements(g_db->db(), false, 3);
        }
    }
}
BENCHMARK(BM_WhereTheTimeGoes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    SetProcessTimeZone();
    QApplication app(argc, argv);
    bench::BenchServer server;
    const bench::BenchDatabase db(server, QStringLiteral("talvo_bench_planning"), QStringLiteral("bplanning"));
    g_db = &db;
    createData(db);
    bench::UseForTheSession(server, db.name());
    return bench::runBenchmarks(argc, argv);
}
