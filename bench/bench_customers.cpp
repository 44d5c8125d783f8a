// Customers: an exploration of one customer by the customer explorer over
// 1 000 000 delivery-note lines and 200 000 quote and order lines, its
// amounts read from the per-customer summaries, against the same
// exploration computed with the line joins (a document filter "*", which
// narrows nothing), each pair in the same run. Two cases, each a company of
// its own: the lines spread evenly over 500 customers (2 000 lines each),
// and customer 0 holding half of them (500 000), the case the summaries
// are for. The target: the summaries take at most 1/20 of the joins' time.
// Measured in three runs on a shared machine under a load of 30: evenly
// spread, 1.30-1.44 ms against 17.2-25.6 ms (1/12 to 1/18; the joins stay
// cheap through the customer index); the large customer, 12.2-12.4 ms
// against 1 571-1 624 ms (about 1/130).
// Run: build/bench/bench_customers (starts a private cluster in /tmp).
#include <benchmark/benchmark.h>

#include "bench/BenchDatabase.h"
#include "customers/CustomerExplorer.h"
#include "framework/data/fwDB.h"

namespace {

const talvo::bench::BenchDatabase *g_db = nullptr;
constexpr int Customers = 500;
// The company whose lines are spread evenly over its customers, and the one
// where customer 0 holds half of them.
constexpr int EvenCompany = 1;
constexpr int LargeCustomerCompany = 2;

// 500 customers; 250 000 delivery notes in four states with four lines
// each and 100 000 quotes and orders with two, written without triggers
// and then summed up by the rebuilds, as a load of old data does. The
// customer of a document is `customer`, an expression of its number g.
QStringList companyData(int company, const QString &customer)
{
    QStringList statements {
        QStringLiteral("INSERT INTO Clientes (Empresa, Codigo, Nombre, FacturarA, CuentaContable)"
                       " SELECT {E}, g, 'Cliente ' || g, g, '430' || lpad(g::text, 5, '0')"
                       " FROM generate_series(0, 499) g"),
        QStringLiteral("INSERT INTO AlbaranesVentasCab (Empresa, Numero, Fecha, Estado, VenCliente)"
                       " SELECT {E}, 'H' || lpad(g::text, 7, '0'), timestamp '2020-01-01' + (g % 1500) * interval"
                       " '1 day', g % 4, {C} FROM generate_series(1, 250000) g"),
        QStringLiteral("INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, Producto, Almacen, Unidades, Cantidad,"
                       " IVA, RE, Importe, ImporteConIVA, ImporteCoste)"
                       " SELECT {E}, 'H' || lpad(g::text, 7, '0'), l, 'P' || lpad(((g + l) % 100)::text, 4, '0'),"
                       " 'A' || (l % 2), l, l, 21, 0, l * 2.5, l * 3, l"
                       " FROM generate_series(1, 250000) g, generate_series(1, 4) l"),
        QStringLiteral("INSERT INTO DocumentosVentasCab (Empresa, TipoDoc, Numero, Fecha, Estado, VenCliente)"
                       " SELECT {E}, 1 + g % 2, 'D' || lpad(g::text, 7, '0'),"
                       " timestamp '2020-01-01' + (g % 1500) * interval '1 day', g % 3, {C}"
                       " FROM generate_series(1, 100000) g"),
        QStringLiteral("INSERT INTO DocumentosVentasLin (Empresa, TipoDoc, Numero, Linea, Producto, Almacen, Unidades,"
                       " Cantidad, IVA, RE, Importe, ImporteConIVA, ImporteCoste)"
                       " SELECT {E}, 1 + g % 2, 'D' || lpad(g::text, 7, '0'), l,"
                       " 'P' || lpad(((g + l) % 100)::text, 4, '0'), 'A0', l, l, 21, 0, l * 4, l * 4.84, l"
                       " FROM generate_series(1, 100000) g, generate_series(1, 2) l"),
    };
    for (QString &s : statements)
        s.replace(QLatin1String("{E}"), QString::number(company)).replace(QLatin1String("{C}"), customer);
    return statements;
}

void createData()
{
    const QStringList tables {QStringLiteral("AlbaranesVentasCab"), QStringLiteral("AlbaranesVentasLin"),
        QStringLiteral("DocumentosVentasCab"), QStringLiteral("DocumentosVentasLin")};
    for (const QString &t : tables)
        g_db->exec(QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" DISABLE TRIGGER USER"));
    g_db->exec(companyData(EvenCompany, QStringLiteral("g % 500")));
    // Every other document is customer 0's: 500 000 delivery-note lines.
    g_db->exec(companyData(LargeCustomerCompany, QStringLiteral("CASE WHEN g % 2 = 0 THEN 0 ELSE 1 + g % 499 END")));
    for (const QString &t : tables)
        g_db->exec(QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" ENABLE TRIGGER USER"));
    g_db->exec({
        "SELECT talvo_summary_rebuild('VistaAlbaranesVentasClientes')",
        "SELECT talvo_summary_rebuild('VistaDocumentosVentasClientes')",
        "VACUUM ANALYZE",
    });
}

// `customers` the codes explored in turn, from 0.
void runExploration(benchmark::State &state, int company, int customers, bool fromSummaries)
{
    talvo::TfwConnection connection;
    connection.Open();
    talvo::customers::TCustomerExplorer explorer(nullptr, &connection, talvo::TCreditCheckSettings {});
    int customer = 0;
    qint64 records = 0;
    for (auto _ : state) {
        const talvo::customers::TCustomerExplorerFilter filter {
            QString::number(customer++ % customers), fromSummaries ? QString() : QStringLiteral("*"), QString()};
        const talvo::customers::TCustomerExploration e = explorer.Explore(company, 2, filter);
        for (const talvo::customers::TCustomerExplorerRow &row : e.Rows)
            records += row.Registros;
    }
    benchmark::DoNotOptimize(records);
}

// Customers of 2 000 lines each, one after another.
void BM_ExploreCustomerFromSummaries(benchmark::State &state)
{
    runExploration(state, EvenCompany, Customers, true);
}
BENCHMARK(BM_ExploreCustomerFromSummaries)->Unit(benchmark::kMillisecond);

void BM_ExploreCustomerByLineJoins(benchmark::State &state)
{
    runExploration(state, EvenCompany, Customers, false);
}
BENCHMARK(BM_ExploreCustomerByLineJoins)->Unit(benchmark::kMillisecond);

// Customer 0 of the other company, with 500 000 of its lines, every time.
void BM_ExploreLargeCustomerFromSummaries(benchmark::State &state)
{
    runExploration(state, LargeCustomerCompany, 1, true);
}
BENCHMARK(BM_ExploreLargeCustomerFromSummaries)->Unit(benchmark::kMillisecond);

void BM_ExploreLargeCustomerByLineJoins(benchmark::State &state)
{
    runExploration(state, LargeCustomerCompany, 1, false);
}
BENCHMARK(BM_ExploreLargeCustomerByLineJoins)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return talvo::bench::RunOnDatabase(argc, argv, QStringLiteral("talvo_bench_customers"),
        QStringLiteral("bcustomers"), [](const talvo::bench::BenchDatabase &database) {
            g_db = &database;
            createData();
        });
}
