// Connecting to the embedded server and fetching rows through Qt's driver.
// Run: build/bench/bench_database (starts a private cluster in /tmp).
#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include "bench/BenchServer.h"
#include "platform/sql/DbScript.h"
#include "platform/core/ProcessTimeZone.h"

namespace {

// Times a full connect, query and disconnect cycle, and separately the reading of 100 000
// generated rows over one connection that stays open. Both reach the server through this pointer,
// which main sets before running them.
const talvo::bench::BenchServer *g_bench = nullptr;

void BM_ConnectAndTrivialQuery(benchmark::State &state)
{
    for (auto _ : state) {
        {
            // The inner block ends the query and the handle before removeDatabase, which Qt
            // requires to be called with neither still in use.
            QSqlDatabase db
                = talvo::sql::openConnection(QStringLiteral("b1"), g_bench->address(), QStringLiteral("postgres"));
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT 1"));
            q.next();
            benchmark::DoNotOptimize(q.value(0));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("b1"));
    }
}
BENCHMARK(BM_ConnectAndTrivialQuery)->Unit(benchmark::kMillisecond);

void BM_Fetch100kRows5Cols(benchmark::State &state)
{
    {
        QSqlDatabase db
            = talvo::sql::openConnection(QStringLiteral("b2"), g_bench->address(), QStringLiteral("postgres"));
        for (auto _ : state) {
            QSqlQuery q(db);
            // Set before exec, as Qt requires; the driver then need not keep rows for moving
            // backwards.
            q.setForwardOnly(true);
            q.exec(QStringLiteral(
                "SELECT g, g * 2, 'texto ' || g, now(), g::numeric(19,4) FROM generate_series(1, 100000) g"));
            qint64 n = 0;
            while (q.next()) {
                // Only the text column is read into a QVariant, such as 'texto 7' for row 7.
                benchmark::DoNotOptimize(q.value(2));
                ++n;
            }
            // Assigned, not added up, so it shows one iteration's rows.
            state.counters["rows"] = static_cast<double>(n);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("b2"));
}
BENCHMARK(BM_Fetch100kRows5Cols)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    talvo::SetProcessTimeZone();
    QCoreApplication app(argc, argv);
    talvo::bench::BenchServer bench;
    g_bench = &bench;
    talvo::bench::runBenchmarks(argc, argv);
    return 0;
}
