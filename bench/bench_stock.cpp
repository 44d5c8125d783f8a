// Stock: one product's stock read from the stock summary against the GROUP BY
// over 1 000 000 movements it saves, and 100 000 stock-journal lines written
// in one statement with their movement triggers against the same insert
// without them.
// Run: build/bench/bench_stock (starts a private cluster in /tmp).
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include "bench/BenchDatabase.h"
#include "bench/BenchServer.h"
#include "platform/core/ProcessTimeZone.h"

namespace {

// Set by main before the data is created and before the benchmarks run; it points at a local of
// main and owns nothing.
const talvo::bench::BenchDatabase *g_db = nullptr;

// 1 000 000 movements of 100 products in 4 warehouses (10 000 per product),
// with batches on a tenth of them, written without triggers and then summed
// up by the rebuilds, which is what a load of old data does.
void createData()
{
    // The order matters: the rebuild and the DISTINCT insert read the finished movements, and
    // VACUUM ANALYZE comes last so that the planner's statistics cover every table filled here.
    // Movement g = 1000, for example, is product P0000 in warehouse A2, batch L1 expiring
    // 2027-01-02, 2 units. The journal header 0/1 is the one runJournalInsert hangs its lines on.
    g_db->exec({
        "ALTER TABLE Movimientos DISABLE TRIGGER USER",
        "INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Documento, DocumentoLin, Producto, Almacen,"
        " NumeroSerie, FechaCaducidad, Unidades, Cantidad, PrecioNeto)"
        " SELECT 1, timestamp '2020-01-01' + (g % 1500) * interval '1 day', (g / 7) % 2, (g / 3) % 6,"
        " 'H' || (g / 10), g % 10, 'P' || lpad((g % 100)::text, 4, '0'), 'A' || ((g / 100) % 4),"
        " CASE WHEN g % 10 = 0 THEN 'L' || (g / 1000) % 20 ELSE '' END,"
        " CASE WHEN g % 10 = 0 THEN date '2027-01-01' + ((g / 1000) % 20) END, g % 9 + 1, g % 9 + 1, 2.5"
        " FROM generate_series(1, 1000000) g",
        "ALTER TABLE Movimientos ENABLE TRIGGER USER",
        "SELECT talvo_summary_rebuild('VistaProductosStocks')",
        "INSERT INTO ProductosStocks (Empresa, Producto, Almacen) SELECT DISTINCT Empresa, Producto, Almacen"
        " FROM Movimientos",
        "INSERT INTO DiarioMovProductosCab (Empresa, CodDiario, Numero, Fecha) VALUES (1, 0, 1, '2024-06-01')",
        "VACUUM ANALYZE",
    });
}

QString stockQuery(bool fromSummary)
{
    // Both sources offer the columns the outer query reads, so the two benchmarks differ only in
    // where the grouped rows come from. Empresa and Producto are grouping columns, which lets
    // PostgreSQL apply the outer filter before it groups.
    const QString source = fromSummary
        ? QStringLiteral("VistaProductosStocks")
        : QStringLiteral("(SELECT Empresa, Almacen, Producto, Atributo1, Atributo2, Atributo3, UnidadMedida,"
                         " NumeroSerie, FechaCaducidad, Tipo, SUM(Unidades) AS Unidades, SUM(Cantidad) AS Cantidad,"
                         " COUNT(*) AS NumMovi FROM Movimientos GROUP BY Empresa, Almacen, Producto, Atributo1,"
                         " Atributo2, Atributo3, UnidadMedida, NumeroSerie, FechaCaducidad, Tipo) v");
    // Tipo 0 adds units and any other value subtracts them: 7 units of type 0 and 3 of type 1 give
    // 4.
    return QStringLiteral("SELECT SUM(CASE WHEN Tipo = 0 THEN Unidades ELSE -Unidades END) FROM ") + source
        + QStringLiteral(" WHERE Empresa = 1 AND Producto = ?");
}

void runStock(benchmark::State &state, bool fromSummary)
{
    // Prepared once outside the loop, so an iteration measures binding, execution and fetching.
    QSqlQuery q(g_db->db());
    q.prepare(stockQuery(fromSummary));
    int product = 0;
    double stock = 0;
    for (auto _ : state) {
        // Cycles through P0000 to P0099, the codes createData builds with lpad; the 108th read is
        // P0007 again.
        q.bindValue(0, QStringLiteral("P%1").arg(product++ % 100, 4, 10, QLatin1Char('0')));
        // An aggregate without GROUP BY returns one row even when nothing matches, so a missing
        // row here means an error.
        if (!q.exec() || !q.next())
            qFatal("%s", qPrintable(q.lastError().text()));
        stock += q.value(0).toDouble();
    }
    benchmark::DoNotOptimize(stock);
}

void BM_StockOfOneProductFromSummary(benchmark::State &state)
{
    runStock(state, true);
}
BENCHMARK(BM_StockOfOneProductFromSummary)->Unit(benchmark::kMicrosecond);

void BM_StockOfOneProductByGroupBy(benchmark::State &state)
{
    runStock(state, false);
}
BENCHMARK(BM_StockOfOneProductByGroupBy)->Unit(benchmark::kMicrosecond);

// 100 000 lines of one journal in one statement, among the 1 000 000
// movements; taken away again (untimed) after each run.
void runJournalInsert(benchmark::State &state, bool triggers)
{
    // Line numbers restart at 1 on each run, so the previous run's lines must be gone first. Line
    // g = 7 is type 1, product P0007, warehouse A3, 3 units, amount 9.75. As 100 is a multiple of
    // 4, a product keeps to one warehouse here.
    const QString insert = QStringLiteral(
        "INSERT INTO DiarioMovProductosLin (Empresa, CodDiario, Numero, Linea, Tipo, Producto, Descripcion, Almacen,"
        " UnidadMedida, Unidades, Cantidad, Precio, Importe, PrecioNeto)"
        " SELECT 1, 0, 1, g, g % 2, 'P' || lpad((g % 100)::text, 4, '0'), 'Producto ' || (g % 100), 'A' || (g % 4),"
        " 'UD', g % 5 + 1, g % 5 + 1, 3.25, (g % 5 + 1) * 3.25, 3.25 FROM generate_series(1, 100000) g");
    // Filled by position, so the order of the four lists counts.
    const talvo::bench::TriggerSwitch how {
        {QStringLiteral("ALTER TABLE DiarioMovProductosLin DISABLE TRIGGER USER")},
        {QStringLiteral("ALTER TABLE DiarioMovProductosLin ENABLE TRIGGER USER")},
        {QStringLiteral("DELETE FROM DiarioMovProductosLin")},
        {QStringLiteral("VACUUM Movimientos, DiarioMovProductosLin, VistaProductosStocks, ProductosStocks")},
    };
    talvo::bench::TimeWithOrWithoutTriggers(state, *g_db, triggers, how, [&] { g_db->exec(insert); });
    // Must agree with the upper bound of generate_series in the insert.
    state.counters["lines"] = 100000;
}

void BM_JournalLinesWithTriggers(benchmark::State &state)
{
    runJournalInsert(state, true);
}
// A fixed count keeps the library from repeating this long insert, and the cleanup after it, until
// its minimum time is reached.
BENCHMARK(BM_JournalLinesWithTriggers)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_JournalLinesWithoutTriggers(benchmark::State &state)
{
    runJournalInsert(state, false);
}
BENCHMARK(BM_JournalLinesWithoutTriggers)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    talvo::SetProcessTimeZone();
    QCoreApplication app(argc, argv);
    talvo::bench::BenchServer bench;
    // Declared after the server, so it is destroyed before it.
    const talvo::bench::BenchDatabase database(bench, QStringLiteral("talvo_bench_stock"), QStringLiteral("bstock"));
    g_db = &database;
    createData();
    talvo::bench::runBenchmarks(argc, argv);
    return 0;
}
