// Purchases: one supplier's delivery-note totals read from the supplier
// summary against the GROUP BY it saves, over 100 000 delivery notes; and
// 100 000 delivery-note lines written in one statement with their summary
// and stock triggers against the same insert without them.
// Run: build/bench/bench_purchases (starts a private cluster in /tmp).
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include "bench/BenchDatabase.h"

namespace {

// Fills a purchases database once and times two things on it: reading a supplier's total, from a
// summary or by grouping the lines, and a bulk insert of lines with the triggers on or off. Each
// pair of benchmarks shares one runner and differs in a single flag, so both sides do the same
// work around the measured part. Company 1 holds the rows that are read and company 2 those that
// are inserted and deleted, which keeps the reading data the same whatever order the benchmarks
// run in. All of them reach the database through g_db, which must be set before the data is
// created.
const talvo::bench::BenchDatabase *g_db = nullptr;
// Must match the g % 500 in createData, which numbers the suppliers 0 to 499.
constexpr int Suppliers = 500;

// 100 000 delivery notes of 500 suppliers in four states, three lines each,
// written without triggers and then summed up by the rebuilds, as a load of
// old data does; and the 10 000 notes the insert benchmark fills.
void createData()
{
    // The order matters: with the triggers off nothing feeds the summaries, so the rebuilds have
    // to come after the lines. Each supplier gets 200 notes and 600 lines, and a note adds up to
    // 2.5 + 5 + 7.5 = 15. The empty notes of company 2 go in with the triggers on again. VACUUM
    // cannot run inside a transaction block, so the list must not be wrapped in one.
    g_db->exec({
        "ALTER TABLE AlbaranesComprasCab DISABLE TRIGGER USER",
        "ALTER TABLE AlbaranesComprasLin DISABLE TRIGGER USER",
        "INSERT INTO AlbaranesComprasCab (Empresa, Numero, Fecha, Estado, ComProveedor, Cotizacion)"
        " SELECT 1, 'H' || lpad(g::text, 6, '0'), timestamp '2020-01-01' + (g % 1500) * interval '1 day', g % 4,"
        " g % 500, 1 FROM generate_series(1, 100000) g",
        "INSERT INTO AlbaranesComprasLin (Empresa, Numero, Linea, Producto, Almacen, Unidades, Cantidad, IVA, RE,"
        " Importe, ImporteSuplidos)"
        " SELECT 1, 'H' || lpad(g::text, 6, '0'), l, 'P' || lpad(((g + l) % 100)::text, 4, '0'), 'A' || (l % 2),"
        " l, l, CASE WHEN l = 3 THEN 10 ELSE 21 END, 0, l * 2.5, 0 FROM generate_series(1, 100000) g,"
        " generate_series(1, 3) l",
        "ALTER TABLE AlbaranesComprasCab ENABLE TRIGGER USER",
        "ALTER TABLE AlbaranesComprasLin ENABLE TRIGGER USER",
        "SELECT talvo_summary_rebuild('VistaAlbaranesComprasTotales')",
        "SELECT talvo_summary_rebuild('VistaAlbaranesComprasProveedores')",
        "INSERT INTO AlbaranesComprasCab (Empresa, Numero, Fecha, Estado, ComProveedor, Cotizacion)"
        " SELECT 2, 'N' || lpad(g::text, 6, '0'), timestamp '2024-06-01', 0, g % 500, 1"
        " FROM generate_series(1, 10000) g",
        "VACUUM ANALYZE",
    });
}

// Both texts take the supplier as their only parameter and return one amount, so the runner can
// treat them alike. The second multiplies each line by its note's exchange rate, counting a null
// amount or rate as 0; the rate here is 1, so amounts stay as written.
QString supplierQuery(bool fromSummary)
{
    return fromSummary
        ? QStringLiteral("SELECT SUM(Importe) FROM VistaAlbaranesComprasProveedores"
                         " WHERE Empresa = 1 AND ComProveedor = ? AND Estado < 2")
        : QStringLiteral("SELECT SUM(Importe) FROM (SELECT C.Empresa, COALESCE(C.ComProveedor, 0) AS ComProveedor,"
                         " C.Estado, SUM(COALESCE(L.Importe, 0) * COALESCE(C.Cotizacion, 0)::numeric(19,8)) AS Importe,"
                         " COUNT(*) AS NumMovi FROM AlbaranesComprasLin L JOIN AlbaranesComprasCab C"
                         " ON C.Empresa = L.Empresa AND C.Numero = L.Numero"
                         " GROUP BY C.Empresa, COALESCE(C.ComProveedor, 0), C.Estado) v"
                         " WHERE Empresa = 1 AND ComProveedor = ? AND Estado < 2");
}

void runSupplier(benchmark::State &state, bool fromSummary)
{
    // Prepared once, outside the loop, so the passes time binding, execution and fetching but not
    // the preparation call.
    QSqlQuery q(g_db->db());
    q.prepare(supplierQuery(fromSummary));
    int supplier = 0;
    double total = 0;
    for (auto _ : state) {
        // Passes go round the suppliers, 0 to 499 and then 0 again, so that no single supplier's
        // rows decide the figure.
        q.bindValue(0, supplier++ % Suppliers);
        if (!q.exec() || !q.next())
            qFatal("%s", qPrintable(q.lastError().text()));
        total += q.value(0).toDouble();
    }
    benchmark::DoNotOptimize(total);
}

void BM_SupplierTotalsFromSummary(benchmark::State &state)
{
    runSupplier(state, true);
}
BENCHMARK(BM_SupplierTotalsFromSummary)->Unit(benchmark::kMicrosecond);

void BM_SupplierTotalsByGroupBy(benchmark::State &state)
{
    runSupplier(state, false);
}
BENCHMARK(BM_SupplierTotalsByGroupBy)->Unit(benchmark::kMicrosecond);

// 100 000 lines of 10 000 notes in one statement; taken away again (untimed)
// after each run.
void runLinesInsert(benchmark::State &state, bool triggers)
{
    const QString insert = QStringLiteral(
        "INSERT INTO AlbaranesComprasLin (Empresa, Numero, Linea, Producto, Descripcion, Almacen, UnidadMedida,"
        " Unidades, Cantidad, CantAFacturar, PrecioCompra, IVA, RE, Importe, ImporteDL, PrecioNetoDL,"
        " ImporteSuplidos)"
        " SELECT 2, 'N' || lpad((g / 10 + 1)::text, 6, '0'), g % 10, 'P' || lpad((g % 100)::text, 4, '0'),"
        " 'Producto ' || (g % 100), 'A' || (g % 4), 'UD', g % 5 + 1, g % 5 + 1, g % 5 + 1, 3.25,"
        " CASE WHEN g % 3 = 0 THEN 10 ELSE 21 END, 0, (g % 5 + 1) * 3.25, (g % 5 + 1) * 3.25, 3.25, 0"
        " FROM generate_series(0, 99999) g");
    // In order: triggers off, triggers on, removal of what a run wrote, and vacuum. Without the
    // removal a second run would insert the same note and line numbers again. The vacuum clears
    // the dead rows that deletes and summary updates leave behind, which would otherwise weigh on
    // later runs.
    const talvo::bench::TriggerSwitch how {
        {QStringLiteral("ALTER TABLE AlbaranesComprasLin DISABLE TRIGGER USER")},
        {QStringLiteral("ALTER TABLE AlbaranesComprasLin ENABLE TRIGGER USER")},
        {QStringLiteral("DELETE FROM AlbaranesComprasLin WHERE Empresa = 2"),
            QStringLiteral("DELETE FROM Movimientos WHERE Empresa = 2")},
        {QStringLiteral("VACUUM AlbaranesComprasLin, Movimientos, VistaProductosStocks,"
                        " VistaAlbaranesComprasTotales, VistaAlbaranesComprasProveedores")},
    };
    talvo::bench::TimeWithOrWithoutTriggers(state, *g_db, triggers, how, [&] { g_db->exec(insert); });
    state.counters["lines"] = 100000;
}

void BM_PurchaseLinesWithTriggers(benchmark::State &state)
{
    runLinesInsert(state, true);
}
BENCHMARK(BM_PurchaseLinesWithTriggers)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PurchaseLinesWithoutTriggers(benchmark::State &state)
{
    runLinesInsert(state, false);
}
BENCHMARK(BM_PurchaseLinesWithoutTriggers)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return talvo::bench::RunOnDatabase(
        argc, argv, QStringLiteral("talvo_bench_purchases"), QStringLiteral("bpurchases"),
        [](const talvo::bench::BenchDatabase &database) {
            // Set first, because createData and the benchmarks read the pointer and not the
            // argument.
            g_db = &database;
            createData();
        },
        false);
}
