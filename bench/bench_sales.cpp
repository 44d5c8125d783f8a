// Sales: one customer's delivery-note totals read from the customer summary
// against the GROUP BY it saves, over 100 000 delivery notes; and 100 000
// delivery-note lines written in one statement with their summary and stock
// triggers against the same insert without them.
// Run: build/bench/bench_sales (starts a private cluster in /tmp).
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include "bench/BenchDatabase.h"
#include "bench/BenchServer.h"
#include "platform/core/ProcessTimeZone.h"

namespace {

// Borrowed pointer to the database object that lives in main, which sets it before createData and
// the benchmarks dereference it unchecked.
const talvo::bench::BenchDatabase *g_db = nullptr;
// Has to match the `g % 500` in createData: customer numbers run from 0 to 499, and a larger value
// here would also time customers without notes.
constexpr int Customers = 500;

// 100 000 delivery notes of 500 customers in four states, three lines each,
// written without triggers and then summed up by the rebuilds, as a load of
// old data does; and the 10 000 notes the insert benchmark fills.
void createData()
{
    // The order matters: the rebuilds read the finished bulk rows, and the notes of Empresa 2 go
    // in once the triggers are back on, without lines until runLinesInsert writes them. Each note
    // of Empresa 1 adds up to 2.5 + 5 + 7.5 = 15.
    g_db->exec({
        "ALTER TABLE AlbaranesVentasCab DISABLE TRIGGER USER",
        "ALTER TABLE AlbaranesVentasLin DISABLE TRIGGER USER",
        "INSERT INTO AlbaranesVentasCab (Empresa, Numero, Fecha, Estado, VenCliente)"
        " SELECT 1, 'H' || lpad(g::text, 6, '0'), timestamp '2020-01-01' + (g % 1500) * interval '1 day', g % 4,"
        " g % 500 FROM generate_series(1, 100000) g",
        "INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, Producto, Almacen, Unidades, Cantidad, IVA, RE,"
        " Importe, ImporteConIVA, ImporteCoste)"
        " SELECT 1, 'H' || lpad(g::text, 6, '0'), l, 'P' || lpad(((g + l) % 100)::text, 4, '0'), 'A' || (l % 2),"
        " l, l, CASE WHEN l = 3 THEN 10 ELSE 21 END, 0, l * 2.5, l * 3, l FROM generate_series(1, 100000) g,"
        " generate_series(1, 3) l",
        "ALTER TABLE AlbaranesVentasCab ENABLE TRIGGER USER",
        "ALTER TABLE AlbaranesVentasLin ENABLE TRIGGER USER",
        "SELECT talvo_summary_rebuild('VistaAlbaranesVentasTotales')",
        "SELECT talvo_summary_rebuild('VistaAlbaranesVentasClientes')",
        "INSERT INTO AlbaranesVentasCab (Empresa, Numero, Fecha, Estado, VenCliente)"
        " SELECT 2, 'N' || lpad(g::text, 6, '0'), timestamp '2024-06-01', 0, g % 500"
        " FROM generate_series(1, 10000) g",
        "VACUUM ANALYZE",
    });
}

// Both texts take the customer as their single positional parameter, so runCustomer can bind
// either one the same way.
QString customerQuery(bool fromSummary)
{
    // The outer filter uses only grouping columns of the inner query, so it picks whole groups and
    // never cuts into a sum. Customer 1 has 200 notes in state 1, which gives 200 * 15 = 3000.
    return fromSummary
        ? QStringLiteral("SELECT SUM(Importe) FROM VistaAlbaranesVentasClientes"
                         " WHERE Empresa = 1 AND VenCliente = ? AND Estado < 2")
        : QStringLiteral("SELECT SUM(Importe) FROM (SELECT l.Empresa, COALESCE(c.VenCliente, 0) AS VenCliente,"
                         " c.Estado, SUM(COALESCE(l.Importe, 0)) AS Importe, COUNT(*) AS NumMovi"
                         " FROM AlbaranesVentasLin l JOIN AlbaranesVentasCab c ON c.Empresa = l.Empresa"
                         " AND c.Numero = l.Numero GROUP BY l.Empresa, COALESCE(c.VenCliente, 0), c.Estado) v"
                         " WHERE Empresa = 1 AND VenCliente = ? AND Estado < 2");
}

void runCustomer(benchmark::State &state, bool fromSummary)
{
    // Prepared once before the loop, so the timed part is the bind, the execution and the fetch.
    QSqlQuery q(g_db->db());
    q.prepare(customerQuery(fromSummary));
    int customer = 0;
    double total = 0;
    for (auto _ : state) {
        // Walks the customers in turn and wraps from 499 back to 0, so the time is not that of a
        // single customer.
        q.bindValue(0, customer++ % Customers);
        // A SUM without GROUP BY returns one row even when nothing matches, so a failed next() is
        // a real error. Customer 2 has notes 2, 502, 1002 and so on, all in state 2; `Estado < 2`
        // leaves none, and the NULL sum reads as 0.
        if (!q.exec() || !q.next())
            qFatal("%s", qPrintable(q.lastError().text()));
        total += q.value(0).toDouble();
    }
    benchmark::DoNotOptimize(total);
}

void BM_CustomerTotalsFromSummary(benchmark::State &state)
{
    runCustomer(state, true);
}
BENCHMARK(BM_CustomerTotalsFromSummary)->Unit(benchmark::kMicrosecond);

void BM_CustomerTotalsByGroupBy(benchmark::State &state)
{
    runCustomer(state, false);
}
BENCHMARK(BM_CustomerTotalsByGroupBy)->Unit(benchmark::kMicrosecond);

// 100 000 lines of 10 000 notes in one statement; taken away again (untimed)
// after each run.
void runLinesInsert(benchmark::State &state, bool triggers)
{
    const QString insert = QStringLiteral(
        "INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, Producto, Descripcion, Almacen, UnidadMedida,"
        " Unidades, Cantidad, CantAFacturar, PrecioVenta, IVA, RE, Importe, ImporteConIVA, ImporteCoste)"
        " SELECT 2, 'N' || lpad((g / 10 + 1)::text, 6, '0'), g % 10, 'P' || lpad((g % 100)::text, 4, '0'),"
        " 'Producto ' || (g % 100), 'A' || (g % 4), 'UD', g % 5 + 1, g % 5 + 1, g % 5 + 1, 3.25,"
        " CASE WHEN g % 3 = 0 THEN 10 ELSE 21 END, 0, (g % 5 + 1) * 3.25, (g % 5 + 1) * 3.9, g % 5 + 1"
        " FROM generate_series(0, 99999) g");
    // The delete is limited to Empresa 2, so the lines behind the customer benchmarks stay. It is
    // needed between runs because every insert writes the same note and line numbers again; the
    // vacuum then clears the dead rows it leaves.
    const talvo::bench::TriggerSwitch how {
        {QStringLiteral("ALTER TABLE AlbaranesVentasLin DISABLE TRIGGER USER")},
        {QStringLiteral("ALTER TABLE AlbaranesVentasLin ENABLE TRIGGER USER")},
        {QStringLiteral("DELETE FROM AlbaranesVentasLin WHERE Empresa = 2")},
        {QStringLiteral("VACUUM AlbaranesVentasLin, Movimientos, VistaProductosStocks, ProductosStocks,"
                        " VistaAlbaranesVentasTotales, VistaAlbaranesVentasClientes")},
    };
    talvo::bench::TimeWithOrWithoutTriggers(state, *g_db, triggers, how, [&] { g_db->exec(insert); });
    // A plain figure, not a rate; it has to follow the range of generate_series above.
    state.counters["lines"] = 100000;
}

void BM_DeliveryLinesWithTriggers(benchmark::State &state)
{
    runLinesInsert(state, true);
}
// A fixed count, so the library does not pick its own number of these 100 000-row inserts.
BENCHMARK(BM_DeliveryLinesWithTriggers)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DeliveryLinesWithoutTriggers(benchmark::State &state)
{
    runLinesInsert(state, false);
}
BENCHMARK(BM_DeliveryLinesWithoutTriggers)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    talvo::SetProcessTimeZone();
    QCoreApplication app(argc, argv);
    talvo::bench::BenchServer bench;
    // Declared after the server, and therefore destroyed before it.
    const talvo::bench::BenchDatabase database(bench, QStringLiteral("talvo_bench_sales"), QStringLiteral("bsales"));
    g_db = &database;
    createData();
    talvo::bench::runBenchmarks(argc, argv);
    return 0;
}
