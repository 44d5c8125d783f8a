// Customers: an exploration of one customer by the customer explorer over
// 1 000 000 delivery-note lines and 200 000 quote and order lines, its
// amounts read from the per-customer summaries, against the same
// exploration computed with the line joins (a document filter "*", which
// narrows nothing). The target: the summaries take at most 1/20 of the
// joins' time, in the same run.
// Run: build/bench/bench_customers (starts a private cluster in /tmp).
#include <benchmark/benchmark.h>

#include "bench/BenchDatabase.h"
#include "customers/CustomerExplorer.h"
#include "framework/data/fwDB.h"

namespace {

const talvo::bench::BenchDatabase *g_db = nullptr;
constexpr int Customers = 500;

// 500 customers; 250 000 delivery notes in four states with four lines
// each and 100 000 quotes and orders with two, written without triggers
// and then summed up by the rebuilds, as a load of old data does.
void createData()
{
    g_db->exec({
        "INSERT INTO Clientes (Empresa, Codigo, Nombre, FacturarA, CuentaContable)"
        " SELECT 1, g, 'Cliente ' || g, g, '430' || lpad(g::text, 5, '0') FROM generate_series(0, 499) g",
        "ALTER TABLE AlbaranesVentasCab DISABLE TRIGGER USER",
        "ALTER TABLE AlbaranesVentasLin DISABLE TRIGGER USER",
        "ALTER TABLE DocumentosVentasCab DISABLE TRIGGER USER",
        "ALTER TABLE DocumentosVentasLin DISABLE TRIGGER USER",
        "INSERT INTO AlbaranesVentasCab (Empresa, Numero, Fecha, Estado, VenCliente)"
        " SELECT 1, 'H' || lpad(g::text, 7, '0'), timestamp '2020-01-01' + (g % 1500) * interval '1 day', g % 4,"
        " g % 500 FROM generate_series(1, 250000) g",
        "INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, Producto, Almacen, Unidades, Cantidad, IVA, RE,"
        " Importe, ImporteConIVA, ImporteCoste)"
        " SELECT 1, 'H' || lpad(g::text, 7, '0'), l, 'P' || lpad(((g + l) % 100)::text, 4, '0'), 'A' || (l % 2),"
        " l, l, 21, 0, l * 2.5, l * 3, l FROM generate_series(1, 250000) g, generate_series(1, 4) l",
        "INSERT INTO DocumentosVentasCab (Empresa, TipoDoc, Numero, Fecha, Estado, VenCliente)"
        " SELECT 1, 1 + g % 2, 'D' || lpad(g::text, 7, '0'), timestamp '2020-01-01' + (g % 1500) * interval '1 day',"
        " g % 3, g % 500 FROM generate_series(1, 100000) g",
        "INSERT INTO DocumentosVentasLin (Empresa, TipoDoc, Numero, Linea, Producto, Almacen, Unidades, Cantidad,"
        " IVA, RE, Importe, ImporteConIVA, ImporteCoste)"
        " SELECT 1, 1 + g % 2, 'D' || lpad(g::text, 7, '0'), l, 'P' || lpad(((g + l) % 100)::text, 4, '0'), 'A0',"
        " l, l, 21, 0, l * 4, l * 4.84, l FROM generate_series(1, 100000) g, generate_series(1, 2) l",
        "ALTER TABLE AlbaranesVentasCab ENABLE TRIGGER USER",
        "ALTER TABLE AlbaranesVentasLin ENABLE TRIGGER USER",
        "ALTER TABLE DocumentosVentasCab ENABLE TRIGGER USER",
        "ALTER TABLE DocumentosVentasLin ENABLE TRIGGER USER",
        "SELECT talvo_summary_rebuild('VistaAlbaranesVentasClientes')",
        "SELECT talvo_summary_rebuild('VistaDocumentosVentasClientes')",
        "VACUUM ANALYZE",
    });
}

void runExploration(benchmark::State &state, bool fromSummaries)
{
    talvo::TfwConnection connection;
    connection.Open();
    talvo::customers::TCustomerExplorer explorer(nullptr, &connection, talvo::TCreditCheckSettings {});
    int customer = 0;
    qint64 records = 0;
    for (auto _ : state) {
        const talvo::customers::TCustomerExplorerFilter filter {
            QString::number(customer++ % Customers), fromSummaries ? QString() : QStringLiteral("*"), QString()};
        const talvo::customers::TCustomerExploration e = explorer.Explore(1, 2, filter);
        for (const talvo::customers::TCustomerExplorerRow &row : e.Rows)
            records += row.Registros;
    }
    benchmark::DoNotOptimize(records);
}

void BM_ExploreCustomerFromSummaries(benchmark::State &state)
{
    runExploration(state, true);
}
BENCHMARK(BM_ExploreCustomerFromSummaries)->Unit(benchmark::kMillisecond);

void BM_ExploreCustomerByLineJoins(benchmark::State &state)
{
    runExploration(state, false);
}
BENCHMARK(BM_ExploreCustomerByLineJoins)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return talvo::bench::RunOnDatabase(argc, argv, QStringLiteral("talvo_bench_customers"),
        QStringLiteral("bcustomers"), [](const talvo::bench::BenchDatabase &database) {
            g_db = &database;
            createData();
        });
}
