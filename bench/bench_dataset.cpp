// Opening a 100 000-row, 10-column query into the data set and walking it,
// against reading the same rows with QSqlQuery alone; sorting it in memory.
// Run: build/bench/bench_dataset (starts a private cluster in /tmp).
#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include "bench/BenchServer.h"

#include "platform/dataset/sql/SqlDataSet.h"
#include "platform/sql/DbScript.h"
#include "platform/sql/SqlSession.h"

namespace {

const talvo::bench::BenchServer *g_bench = nullptr;
const QString g_conn = QStringLiteral("bench_dataset");

QSqlDatabase connection()
{
    if (QSqlDatabase::contains(g_conn))
        return QSqlDatabase::database(g_conn);
    return talvo::sql::openConnection(g_conn, g_bench->address(), QStringLiteral("postgres"));
}

void createTable()
{
    QSqlQuery q(connection());
    q.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS benchrows AS SELECT g AS id, ('C' || g)::varchar(20) AS codigo, "
        "('Nombre del artículo ' || (g * 7919 % 100000))::varchar(60) AS nombre, (g / 7.0)::numeric(19,4) AS importe, "
        "(g * 0.5)::float8 AS cantidad, now()::timestamp(3) AS fecha, (g % 5)::smallint AS empresa, "
        "'nota'::text AS notas, (g % 2)::smallint AS marca, (g * 3)::numeric(19,4) AS total "
        "FROM generate_series(1, 100000) g"));
}

void BM_QSqlQueryFetch(benchmark::State &state)
{
    QSqlDatabase db = connection();
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT * FROM benchrows"));
        qint64 n = 0;
        while (q.next()) {
            for (int c = 0; c < 10; ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++n;
        }
        state.counters["rows"] = double(n);
    }
}
BENCHMARK(BM_QSqlQueryFetch)->Unit(benchmark::kMillisecond);

// Opens the whole table into `ds` through the session.
void openRows(talvo::dataset::SqlDataSet &ds, talvo::sql::SqlSession &session)
{
    ds.setSession(&session);
    ds.setCommandText(QStringLiteral("SELECT * FROM benchrows"));
    ds.Open();
}

void BM_DataSetOpen(benchmark::State &state)
{
    talvo::sql::SqlSession session(connection());
    for (auto _ : state) {
        talvo::dataset::SqlDataSet ds;
        openRows(ds, session);
        state.counters["rows"] = double(ds.RecordCount());
    }
}
BENCHMARK(BM_DataSetOpen)->Unit(benchmark::kMillisecond);

void BM_DataSetOpenAndWalk(benchmark::State &state)
{
    talvo::sql::SqlSession session(connection());
    for (auto _ : state) {
        talvo::dataset::SqlDataSet ds;
        openRows(ds, session);
        talvo::dataset::Field *nombre = ds.FieldByName(QStringLiteral("nombre"));
        talvo::dataset::Field *importe = ds.FieldByName(QStringLiteral("importe"));
        while (!ds.Eof()) {
            benchmark::DoNotOptimize(nombre->Value());
            benchmark::DoNotOptimize(importe->Value());
            ds.Next();
        }
    }
}
BENCHMARK(BM_DataSetOpenAndWalk)->Unit(benchmark::kMillisecond);

void BM_SortInMemory(benchmark::State &state)
{
    talvo::sql::SqlSession session(connection());
    talvo::dataset::SqlDataSet ds;
    openRows(ds, session);
    ds.Detach();
    const QString sorts[] = {QStringLiteral("nombre"), QStringLiteral("importe DESC")};
    const QString sort = sorts[state.range(0)];
    for (auto _ : state) {
        ds.setSort(sort);
        ds.setSort(QString());
    }
    state.SetLabel(sort.toStdString());
}
BENCHMARK(BM_SortInMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    talvo::bench::BenchServer bench;
    g_bench = &bench;
    createTable();
    talvo::bench::runBenchmarks(argc, argv);
    QSqlDatabase::removeDatabase(g_conn);
    return 0;
}
