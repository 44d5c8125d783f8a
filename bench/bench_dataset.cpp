// Opening a 100 000-row, 10-column query as the program opens one (a
// TfwQuery on a session), against reading the same rows with QSqlQuery
// alone and with libpq into two baselines: plain C++ values (the floor) and
// the Qt types the program's rows hold (QString, QDateTime, QDate); on two
// tables: benchrows (with a timestamp column) and benchplain (3 integers,
// 3 varchar, 2 numeric(19,4), a date, a boolean: a listing's shape); the
// memory each holds afterwards; walking and sorting the data set in memory.
// Run: build/bench/bench_dataset --benchmark_repetitions=21
//        --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// (starts a private cluster in /tmp).
#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <type_traits>
#include <unistd.h>
#include <vector>

#include <libpq-fe.h>

#include "bench/BenchServer.h"

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSession.h"
#include "platform/core/ProcessTimeZone.h"
#include "platform/dataset/sql/PgRows.h"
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

// ---- libpq into plain C++ values and into Qt types -------------------------

// The floor: each value parsed from the server's text into a standard C++
// value (text as UTF-8 bytes, money as ten-thousandths, a timestamp as the
// wall time it reads, a date as days).
using WallTime = std::chrono::local_time<std::chrono::milliseconds>;

struct CxxTimedRow {
    qint32 id = 0;
    qint16 empresa = 0;
    qint16 marca = 0;
    std::string codigo;
    std::string nombre;
    std::string notas;
    qint64 importe = 0;
    qint64 total = 0;
    double cantidad = 0;
    WallTime fecha {};
};

struct CxxListingRow {
    qint32 id = 0;
    qint32 familia = 0;
    qint32 stock = 0;
    bool activo = false;
    std::string codigo;
    std::string nombre;
    std::string notas;
    qint64 precio = 0;
    qint64 coste = 0;
    std::chrono::local_days alta {};
};

// What the program's rows hold: texts as QString, a timestamp as a
// local-time QDateTime, a date as QDate.
struct QtTimedRow {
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

struct QtListingRow {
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

int digits(const char *p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (p[i] - '0');
    return v;
}

int millisecondsOf(const char *v, int len)
{
    int ms = 0;
    if (len > 20) {
        ms = digits(v + 20, len - 20);
        for (int i = len - 20; i < 3; ++i)
            ms *= 10;
    }
    return ms;
}

std::chrono::local_days cxxDateOf(const char *v)
{
    return std::chrono::local_days {std::chrono::year {digits(v, 4)} / digits(v + 5, 2) / digits(v + 8, 2)};
}

WallTime cxxTimestampOf(const char *v, int len)
{
    using namespace std::chrono;
    return WallTime {cxxDateOf(v)} + hours {digits(v + 11, 2)} + minutes {digits(v + 14, 2)}
    + seconds {digits(v + 17, 2)} + milliseconds {millisecondsOf(v, len)};
}

QDate dateOf(const char *v)
{
    return QDate(digits(v, 4), digits(v + 5, 2), digits(v + 8, 2));
}

QDateTime timestampOf(const char *v, int len)
{
    return QDateTime(dateOf(v), QTime(digits(v + 11, 2), digits(v + 14, 2), digits(v + 17, 2), millisecondsOf(v, len)));
}

std::string bytesOf(PGresult *res, int r, int c)
{
    return std::string(PQgetvalue(res, r, c), size_t(PQgetlength(res, r, c)));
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

// The rows of one table as one kind of value: Cxx true for plain C++.
template<bool Cxx> struct LibpqRows {
    std::vector<std::conditional_t<Cxx, CxxTimedRow, QtTimedRow>> timed;
    std::vector<std::conditional_t<Cxx, CxxListingRow, QtListingRow>> listing;
    std::size_t size() const { return timed.size() + listing.size(); }
};

template<bool Cxx> LibpqRows<Cxx> readWithLibpq(int table)
{
    LibpqRows<Cxx> out;
    PGresult *res = PQexec(nativeConnection(), selectAll(table).toUtf8().constData());
    const int n = PQntuples(res);
    auto text = [res](int r, int c) {
        if constexpr (Cxx)
            return bytesOf(res, r, c);
        else
            return textOf(res, r, c);
    };
    if (table == 0) {
        out.timed.resize(size_t(n));
        for (int r = 0; r < n; ++r) {
            auto &t = out.timed[size_t(r)];
            t.id = std::atoi(PQgetvalue(res, r, 0));
            t.codigo = text(r, 1);
            t.nombre = text(r, 2);
            t.importe = moneyOf(res, r, 3);
            t.cantidad = std::strtod(PQgetvalue(res, r, 4), nullptr);
            if constexpr (Cxx)
                t.fecha = cxxTimestampOf(PQgetvalue(res, r, 5), PQgetlength(res, r, 5));
            else
                t.fecha = timestampOf(PQgetvalue(res, r, 5), PQgetlength(res, r, 5));
            t.empresa = qint16(std::atoi(PQgetvalue(res, r, 6)));
            t.notas = text(r, 7);
            t.marca = qint16(std::atoi(PQgetvalue(res, r, 8)));
            t.total = moneyOf(res, r, 9);
        }
    } else {
        out.listing.resize(size_t(n));
        for (int r = 0; r < n; ++r) {
            auto &p = out.listing[size_t(r)];
            p.id = std::atoi(PQgetvalue(res, r, 0));
            p.familia = std::atoi(PQgetvalue(res, r, 1));
            p.stock = std::atoi(PQgetvalue(res, r, 2));
            p.codigo = text(r, 3);
            p.nombre = text(r, 4);
            p.notas = text(r, 5);
            p.precio = moneyOf(res, r, 6);
            p.coste = moneyOf(res, r, 7);
            if constexpr (Cxx)
                p.alta = cxxDateOf(PQgetvalue(res, r, 8));
            else
                p.alta = dateOf(PQgetvalue(res, r, 8));
            p.activo = PQgetvalue(res, r, 9)[0] == 't';
        }
    }
    PQclear(res);
    return out;
}

// ---- the four ways ----------------------------------------------------------

void BM_LibpqCxxValues(benchmark::State &state)
{
    const int table = int(state.range(0));
    for (auto _ : state) {
        const LibpqRows<true> rows = readWithLibpq<true>(table);
        state.counters["rows"] = double(rows.size());
    }
    state.SetLabel(g_tables[table].toStdString());
}
BENCHMARK(BM_LibpqCxxValues)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LibpqQtValues(benchmark::State &state)
{
    const int table = int(state.range(0));
    for (auto _ : state) {
        const LibpqRows<false> rows = readWithLibpq<false>(table);
        state.counters["rows"] = double(rows.size());
    }
    state.SetLabel(g_tables[table].toStdString());
}
BENCHMARK(BM_LibpqQtValues)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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

// The program's session on the connection, with the options a company
// connection gives it.
talvo::sql::SqlSession::Options programOptions()
{
    talvo::sql::SqlSession::Options options;
    options.applicationTitle = QStringLiteral("TALVOsql");
    options.commandTimeoutSeconds = talvo::TfwSessionValues().DefaultCommandTimeout;
    return options;
}

// Opens the whole table as a window's query does: a TfwQuery on the
// session, its text set, opened.
void openRows(talvo::TfwQuery &query, talvo::sql::SqlSession &session, int table = 0)
{
    query.SetSession(&session);
    query.SetSQLText(selectAll(table));
    query.Open();
}

void BM_DataSetOpen(benchmark::State &state)
{
    const int table = int(state.range(0));
    talvo::sql::SqlSession session(connection(), programOptions());
    for (auto _ : state) {
        talvo::TfwQuery query;
        openRows(query, session, table);
        state.counters["rows"] = double(query.RecordCount());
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

// Growth of resident memory while the rows are held (arg 1: 0 data set,
// 1 libpq into C++ values, 2 libpq into Qt types).
void BM_HeldMemory(benchmark::State &state)
{
    const int table = int(state.range(0));
    const int way = int(state.range(1));
    talvo::sql::SqlSession session(connection(), programOptions());
    for (auto _ : state) {
        const double before = residentBytes();
        double rows = 0;
        double after = 0;
        if (way == 1) {
            const LibpqRows<true> held = readWithLibpq<true>(table);
            rows = double(held.size());
            after = residentBytes();
        } else if (way == 2) {
            const LibpqRows<false> held = readWithLibpq<false>(table);
            rows = double(held.size());
            after = residentBytes();
        } else {
            talvo::TfwQuery query;
            openRows(query, session, table);
            rows = query.RecordCount();
            after = residentBytes();
        }
        state.counters["MB"] = (after - before) / 1e6;
        state.counters["bytes_per_row"] = rows > 0 ? (after - before) / rows : 0;
    }
    const char *ways[] = {" data set", " libpq C++", " libpq Qt"};
    state.SetLabel(g_tables[table].toStdString() + ways[way]);
}
BENCHMARK(BM_HeldMemory)->ArgsProduct({{0, 1}, {0, 1, 2}})->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- in memory ------------------------------------------------------------------

void BM_DataSetOpenAndWalk(benchmark::State &state)
{
    talvo::sql::SqlSession session(connection(), programOptions());
    for (auto _ : state) {
        talvo::TfwQuery query;
        openRows(query, session);
        talvo::dataset::Field *nombre = query.FieldByName(QStringLiteral("nombre"));
        talvo::dataset::Field *importe = query.FieldByName(QStringLiteral("importe"));
        while (!query.Eof()) {
            benchmark::DoNotOptimize(nombre->Value());
            benchmark::DoNotOptimize(importe->Value());
            query.Next();
        }
    }
}
BENCHMARK(BM_DataSetOpenAndWalk)->Unit(benchmark::kMillisecond);

void BM_SortInMemory(benchmark::State &state)
{
    talvo::sql::SqlSession session(connection(), programOptions());
    talvo::TfwQuery ds;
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
    // As the program starts: the process time zone named, the C library's
    // memory settings left as they are (each round pays the page faults of
    // the memory the last one gave back, as a window opening a listing
    // again does).
    talvo::SetProcessTimeZone();
    QCoreApplication app(argc, argv);
    talvo::bench::BenchServer bench;
    g_bench = &bench;
    createTables();
    talvo::bench::runBenchmarks(argc, argv);
    QSqlDatabase::removeDatabase(g_conn);
    return 0;
}
