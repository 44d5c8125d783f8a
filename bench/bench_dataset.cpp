// Opening a 100 000-row, 10-column query into the data set, against reading
// the same rows with QSqlQuery alone and with libpq into plain C++ values, on
// two tables: benchrows (with a timestamp column) and benchplain (3 integers,
// 3 varchar, 2 numeric(19,4), a date, a boolean: a listing's shape); the
// memory each holds afterwards; walking and sorting the data set in memory.
// Run: build/bench/bench_dataset --benchmark_repetitions=21
//        --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// (starts a private cluster in /tmp).
#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <malloc.h>
#include <unistd.h>
#include <vector>

#include <libpq-fe.h>

#include "bench/BenchServer.h"

#include "platform/core/ProcessTimeZone.h"
#include "platform/dataset/sql/PgRows.h"
#include "platform/dataset/sql/SqlDataSet.h"
#include "platform/sql/DbScript.h"
#include "platform/sql/SqlSession.h"

namespace {

const talvo::bench::BenchServer *g_bench = nullptr;
const QString g_conn = QStringLiteral("bench_dataset");
const QString g_tables[] = {QStringLiteral("benchrows"), QStringLiteral("benchplain")};

QSqlDatabase connection()
{
    if (QSqlDatabase::contains(g_conn))
        return QSqlDatabase::database(g_conn);
    return talvo::sql::openConnection(g_conn, g_bench->address(), QStringLiteral("postgres"));
}

void createTables()
{
    QSqlQuery q(connection());
    q.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS benchrows AS SELECT g AS id, ('C' || g)::varchar(20) AS codigo, "
        "('Nombre del artículo ' || (g * 7919 % 100000))::varchar(60) AS nombre, (g / 7.0)::numeric(19,4) AS importe, "
        "(g * 0.5)::float8 AS cantidad, now()::timestamp(3) AS fecha, (g % 5)::smallint AS empresa, "
        "'nota'::text AS notas, (g % 2)::smallint AS marca, (g * 3)::numeric(19,4) AS total "
        "FROM generate_series(1, 100000) g"));
    q.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS benchplain AS SELECT g AS id, (g % 50)::int AS familia, "
        "(g * 13 % 1000)::int AS stock, ('C' || g)::varchar(20) AS codigo, "
        "('Nombre del artículo ' || (g * 7919 % 100000))::varchar(60) AS nombre, "
        "('Nota ' || (g % 100))::varchar(40) AS notas, (g / 7.0)::numeric(19,4) AS precio, "
        "(g / 9.0)::numeric(19,4) AS coste, (date '2020-01-01' + g % 2000) AS alta, (g % 3 = 0) AS activo "
        "FROM generate_series(1, 100000) g"));
}

QString selectAll(int table)
{
    return QStringLiteral("SELECT * FROM ") + g_tables[table];
}

// ---- libpq into C++ values -------------------------------------------------

struct TimedRow {
    qint32 id = 0;
    qint16 empresa = 0;
    qint16 marca = 0;
    QString codigo;
    QString nombre;
    QString notas;
    qint64 importe = 0;
    qint64 total = 0;
    double cantidad = 0;
    QDateTime fecha;
};

struct PlainRow {
    qint32 id = 0;
    qint32 familia = 0;
    qint32 stock = 0;
    bool activo = false;
    QString codigo;
    QString nombre;
    QString notas;
    qint64 precio = 0;
    qint64 coste = 0;
    QDate alta;
};

struct LibpqRows {
    std::vector<TimedRow> timed;
    std::vector<PlainRow> plain;
    std::size_t size() const { return timed.size() + plain.size(); }
};

int digits(const char *p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (p[i] - '0');
    return v;
}

QDate dateOf(const char *v)
{
    return QDate(digits(v, 4), digits(v + 5, 2), digits(v + 8, 2));
}

QDateTime timestampOf(const char *v, int len)
{
    int ms = 0;
    if (len > 20) {
        ms = digits(v + 20, len - 20);
        for (int i = len - 20; i < 3; ++i)
            ms *= 10;
    }
    return QDateTime(dateOf(v), QTime(digits(v + 11, 2), digits(v + 14, 2), digits(v + 17, 2), ms));
}

QString textOf(PGresult *res, int r, int c)
{
    return QString::fromUtf8(PQgetvalue(res, r, c), PQgetlength(res, r, c));
}

qint64 moneyOf(PGresult *res, int r, int c)
{
    qint64 raw = 0;
    talvo::dataset::parseCurrencyText(PQgetvalue(res, r, c), PQgetlength(res, r, c), &raw);
    return raw;
}

PGconn *nativeConnection()
{
    const QVariant h = connection().driver()->handle();
    return *static_cast<PGconn *const *>(h.constData());
}

LibpqRows readWithLibpq(int table)
{
    LibpqRows out;
    PGresult *res = PQexec(nativeConnection(), selectAll(table).toUtf8().constData());
    const int n = PQntuples(res);
    if (table == 0) {
        out.timed.resize(size_t(n));
        for (int r = 0; r < n; ++r) {
            TimedRow &t = out.timed[size_t(r)];
            t.id = std::atoi(PQgetvalue(res, r, 0));
            t.codigo = textOf(res, r, 1);
            t.nombre = textOf(res, r, 2);
            t.importe = moneyOf(res, r, 3);
            t.cantidad = std::strtod(PQgetvalue(res, r, 4), nullptr);
            t.fecha = timestampOf(PQgetvalue(res, r, 5), PQgetlength(res, r, 5));
            t.empresa = qint16(std::atoi(PQgetvalue(res, r, 6)));
            t.notas = textOf(res, r, 7);
            t.marca = qint16(std::atoi(PQgetvalue(res, r, 8)));
            t.total = moneyOf(res, r, 9);
        }
    } else {
        out.plain.resize(size_t(n));
        for (int r = 0; r < n; ++r) {
            PlainRow &p = out.plain[size_t(r)];
            p.id = std::atoi(PQgetvalue(res, r, 0));
            p.familia = std::atoi(PQgetvalue(res, r, 1));
            p.stock = std::atoi(PQgetvalue(res, r, 2));
            p.codigo = textOf(res, r, 3);
            p.nombre = textOf(res, r, 4);
            p.notas = textOf(res, r, 5);
            p.precio = moneyOf(res, r, 6);
            p.coste = moneyOf(res, r, 7);
            p.alta = dateOf(PQgetvalue(res, r, 8));
            p.activo = PQgetvalue(res, r, 9)[0] == 't';
        }
    }
    PQclear(res);
    return out;
}

// ---- the three ways ----------------------------------------------------------

void BM_LibpqValues(benchmark::State &state)
{
    const int table = int(state.range(0));
    for (auto _ : state) {
        const LibpqRows rows = readWithLibpq(table);
        state.counters["rows"] = double(rows.size());
    }
    state.SetLabel(g_tables[table].toStdString());
}
BENCHMARK(BM_LibpqValues)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_QSqlQueryFetch(benchmark::State &state)
{
    const int table = int(state.range(0));
    QSqlDatabase db = connection();
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(selectAll(table));
        qint64 n = 0;
        while (q.next()) {
            for (int c = 0; c < 10; ++c)
                benchmark::DoNotOptimize(q.value(c));
            ++n;
        }
        state.counters["rows"] = double(n);
    }
    state.SetLabel(g_tables[table].toStdString());
}
BENCHMARK(BM_QSqlQueryFetch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Opens the whole table into `ds` through the session.
void openRows(talvo::dataset::SqlDataSet &ds, talvo::sql::SqlSession &session, int table = 0)
{
    ds.setSession(&session);
    ds.setCommandText(selectAll(table));
    ds.Open();
}

void BM_DataSetOpen(benchmark::State &state)
{
    const int table = int(state.range(0));
    talvo::sql::SqlSession session(connection());
    for (auto _ : state) {
        talvo::dataset::SqlDataSet ds;
        openRows(ds, session, table);
        state.counters["rows"] = double(ds.RecordCount());
    }
    state.SetLabel(g_tables[table].toStdString());
}
BENCHMARK(BM_DataSetOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- memory held ---------------------------------------------------------------

// Resident memory after giving freed memory back to the system.
double residentBytes()
{
    ::malloc_trim(0);
    long pages = 0;
    long resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(::sysconf(_SC_PAGESIZE));
}

// Growth of resident memory while the rows are held (arg 1: 0 data set, 1 libpq).
void BM_HeldMemory(benchmark::State &state)
{
    const int table = int(state.range(0));
    const bool libpq = state.range(1) == 1;
    talvo::sql::SqlSession session(connection());
    for (auto _ : state) {
        const double before = residentBytes();
        double rows = 0;
        double after = 0;
        if (libpq) {
            const LibpqRows held = readWithLibpq(table);
            rows = double(held.size());
            after = residentBytes();
        } else {
            talvo::dataset::SqlDataSet ds;
            openRows(ds, session, table);
            rows = ds.RecordCount();
            after = residentBytes();
        }
        state.counters["MB"] = (after - before) / 1e6;
        state.counters["bytes_per_row"] = rows > 0 ? (after - before) / rows : 0;
    }
    state.SetLabel(g_tables[table].toStdString() + (libpq ? " libpq" : " data set"));
}
BENCHMARK(BM_HeldMemory)->ArgsProduct({{0, 1}, {0, 1}})->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- in memory ------------------------------------------------------------------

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
    talvo::SetProcessTimeZone();
    // Every round frees some 60 MB; handed back to the system, each next
    // round pays for it again in page faults, which on a virtual machine
    // outweigh the reading compared here. The memory figure trims itself.
    ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
    QCoreApplication app(argc, argv);
    talvo::bench::BenchServer bench;
    g_bench = &bench;
    createTables();
    talvo::bench::runBenchmarks(argc, argv);
    QSqlDatabase::removeDatabase(g_conn);
    return 0;
}
