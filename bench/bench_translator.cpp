// The dialect layer's cost: translating a typical generated statement (cold
// and from the cache), long and deeply nested statements (time and peak heap
// must grow linearly with the text), and running small cached statements
// through the session against the same statements sent directly through Qt's
// driver.
// Run: build/bench/bench_translator (starts a private cluster in /tmp).
#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstddef>

#include "bench/BenchServer.h"

#include "platform/sql/DbScript.h"
#include "platform/sql/SqlSession.h"
#include "platform/sql/Translator.h"
#include "platform/core/ProcessTimeZone.h"

// The heap in use, counted by wrapping the C library's allocator (Qt's
// strings allocate with malloc, so counting operator new alone would miss
// them). glibc supports replacing these functions.
namespace {

std::atomic<long long> g_heapInUse {0};
std::atomic<long long> g_heapPeak {0};

void heapChanged(long long delta)
{
    const long long now = g_heapInUse.fetch_add(delta, std::memory_order_relaxed) + delta;
    long long peak = g_heapPeak.load(std::memory_order_relaxed);
    while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) { }
}

long long usable(void *p)
{
    return p ? static_cast<long long>(malloc_usable_size(p)) : 0;
}

} // namespace

extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *p, size_t size);
void *__libc_memalign(size_t alignment, size_t size);
void __libc_free(void *p);

void *malloc(size_t size)
{
    void *p = __libc_malloc(size);
    heapChanged(usable(p));
    return p;
}

void *calloc(size_t count, size_t size)
{
    void *p = __libc_calloc(count, size);
    heapChanged(usable(p));
    return p;
}

void *realloc(void *old, size_t size)
{
    const long long before = usable(old);
    void *p = __libc_realloc(old, size);
    if (p || size == 0)
        heapChanged(usable(p) - before);
    return p;
}

void *memalign(size_t alignment, size_t size)
{
    void *p = __libc_memalign(alignment, size);
    heapChanged(usable(p));
    return p;
}

void *aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void **out, size_t alignment, size_t size)
{
    void *p = memalign(alignment, size);
    if (!p)
        return 12; // ENOMEM
    *out = p;
    return 0;
}

void free(void *p)
{
    heapChanged(-usable(p));
    __libc_free(p);
}
}

namespace {

const talvo::bench::BenchServer *g_bench = nullptr;

// The most heap `work` takes beyond what was in use when it began, in MB.
template<typename F> double peakHeapMb(F &&work)
{
    const long long before = g_heapInUse.load();
    g_heapPeak.store(before);
    work();
    return double(g_heapPeak.load() - before) / (1024.0 * 1024.0);
}

// SELECT 1+1+...+1, `bytes` characters long.
QString longSum(qsizetype bytes)
{
    QString s = QStringLiteral("SELECT 1");
    s.reserve(bytes);
    while (s.size() + 2 <= bytes)
        s += QStringLiteral("+1");
    return s;
}

// A long flat expression: time and peak heap linear in its length (the
// complexity fit and the peak_MB counter; 1 MB must stay under 50 MB).
void BM_TranslateLongSum(benchmark::State &state)
{
    const QString text = longSum(state.range(0));
    double peak = 0;
    for (auto _ : state)
        peak = peakHeapMb([&] { benchmark::DoNotOptimize(talvo::sql::translateUncached(text)); });
    state.counters["peak_MB"] = peak;
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_TranslateLongSum)
    ->RangeMultiplier(2)
    ->Range(128 << 10, 1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Function calls nested as deep as the translator allows (256 levels),
// repeated side by side to the length given: linear too, not quadratic in
// the depth.
void BM_TranslateNestedCalls(benchmark::State &state)
{
    QString one;
    for (int i = 0; i < 256; ++i)
        one += QStringLiteral("ISNULL(");
    one += u'a';
    for (int i = 0; i < 256; ++i)
        one += QStringLiteral(", 0)");
    QString text = QStringLiteral("SELECT ") + one;
    while (text.size() + one.size() + 1 <= state.range(0))
        text += u'+' + one;
    double peak = 0;
    for (auto _ : state)
        peak = peakHeapMb([&] { benchmark::DoNotOptimize(talvo::sql::translateUncached(text)); });
    state.counters["peak_MB"] = peak;
    state.SetComplexityN(text.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_TranslateNestedCalls)
    ->RangeMultiplier(4)
    ->Range(64 << 10, 1 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Nesting past the limit is refused as soon as the lexer sees it.
void BM_RefuseDeepNesting(benchmark::State &state)
{
    QString text = QStringLiteral("SELECT ");
    for (int i = 0; i < 10000; ++i)
        text += QStringLiteral("ISNULL(");
    for (auto _ : state) {
        try {
            talvo::sql::translateUncached(text);
        } catch (const talvo::sql::TranslationError &e) {
            benchmark::DoNotOptimize(e.what());
        }
    }
}
BENCHMARK(BM_RefuseDeepNesting)->Unit(benchmark::kMicrosecond);

// A statement of about forty lines as the query maker and the reports write them.
const QString typical = QStringLiteral(
    "SELECT Distinct  TOP 500\r\n"
    "    Clientes.Codigo, Clientes.Nombre, Clientes.NIF, Clientes.Poblacion, \r\n"
    "    Clientes.Provincia, ISNULL(Zonas.Descripcion, '') AS Zona, Clientes.Telefono, Clientes.FechaAlta, \r\n"
    "    (Clientes.Nombre + ' ' + ISNULL(Clientes.NombreComercial, '')) AS Rotulo, \r\n"
    "    DATEDIFF(day, Clientes.FechaAlta, GETDATE()) AS Dias, YEAR(Clientes.FechaAlta) AS Anyo\r\n"
    "FROM\r\n"
    "    Clientes\r\n"
    "    LEFT JOIN Zonas ON (Clientes.Empresa = Zonas.Empresa) AND\r\n"
    "             (Clientes.Zona = Zonas.Codigo)\r\n"
    "    LEFT JOIN ClientesCategorias ON (Clientes.Empresa = ClientesCategorias.Empresa) AND\r\n"
    "             (Clientes.Categoria = ClientesCategorias.Codigo)\r\n"
    "    LEFT JOIN (\r\n"
    "    SELECT VenCliente, SUM(Importe) AS Importe, COUNT(*) AS Documentos\r\n"
    "    FROM VistaDocumentosVentasClientes WITH (NOEXPAND)\r\n"
    "    WHERE Empresa = 1 AND Estado < 2\r\n"
    "    GROUP BY VenCliente\r\n"
    "    ) [#ESTAD_A] ON (Clientes.Codigo = [#ESTAD_A].VenCliente)\r\n"
    "WHERE\r\n"
    "    (Clientes.Empresa = 1) AND\r\n"
    "    (Clientes.Nombre LIKE 'GAR% %S%') AND\r\n"
    "    (Clientes.FechaAlta BETWEEN CONVERT(DATETIME, '2024-01-01 00:00:00:00', 102) AND\r\n"
    "     CONVERT(DATETIME, '2024-12-31 23:59:59:99', 102)) AND\r\n"
    "    ([Clientes].[Provincia] is NULL  OR [Clientes].[Provincia] = '' ) AND\r\n"
    "    (Clientes.Categoria IN ('A', 'B', 'C')) AND\r\n"
    "    (NOT Clientes.NIF LIKE 'X%') AND\r\n"
    "    (Clientes.Codigo > :PARAM_DESDE) AND\r\n"
    "    (Clientes.Codigo <= :PARAM_HASTA) AND\r\n"
    "    (ISNULL([#ESTAD_A].Importe, 0) >= 0) AND\r\n"
    "    (DATEPART(wk, Clientes.FechaAlta) < 53) AND\r\n"
    "    (LEN(Clientes.Telefono) > 6) AND\r\n"
    "    (CHARINDEX('@', Clientes.Email) > 0)\r\n"
    "GROUP BY\r\n"
    "    Clientes.Codigo, Clientes.Nombre, Clientes.NIF, Clientes.Poblacion, \r\n"
    "    Clientes.Provincia, Zonas.Descripcion, Clientes.Telefono, Clientes.FechaAlta, \r\n"
    "    Clientes.NombreComercial\r\n"
    "HAVING\r\n"
    "    COUNT(*) > 0\r\n"
    "ORDER BY\r\n"
    "    Clientes.Nombre, Clientes.Codigo DESC\r\n");

void BM_TranslateCold(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(talvo::sql::translateUncached(typical));
}
BENCHMARK(BM_TranslateCold)->Unit(benchmark::kMicrosecond);

void BM_TranslateCached(benchmark::State &state)
{
    talvo::sql::translate(typical);
    for (auto _ : state)
        benchmark::DoNotOptimize(talvo::sql::translate(typical));
}
BENCHMARK(BM_TranslateCached)->Unit(benchmark::kMicrosecond);

constexpr int smallQueries = 10000;

QSqlDatabase benchDb()
{
    if (QSqlDatabase::contains(QStringLiteral("bt")))
        return QSqlDatabase::database(QStringLiteral("bt"));
    QSqlDatabase db = talvo::sql::openConnection(QStringLiteral("bt"), g_bench->address(), QStringLiteral("postgres"));
    QSqlQuery q(db);
    q.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS bt_clientes (empresa smallint, codigo varchar(10), nombre varchar(60), "
        "PRIMARY KEY (empresa, codigo))"));
    q.exec(QStringLiteral("INSERT INTO bt_clientes SELECT 1, 'C' || g, 'Cliente ' || g FROM generate_series(1, 1000) g "
                          "ON CONFLICT DO NOTHING"));
    return db;
}

// 10 000 small statements, each prepared once and run with a new value:
// through the session (translation from the cache, named parameters) ...
void BM_SessionSmallQueries(benchmark::State &state)
{
    talvo::sql::SqlSession session(benchDb());
    auto st = session.prepare(
        QStringLiteral("Select Top 1 Nombre\r\n   From bt_clientes\r\n   Where Codigo = :@Codigo AND  Empresa = 1"));
    for (auto _ : state) {
        for (int i = 0; i < smallQueries; ++i) {
            st.bind(QStringLiteral("@Codigo"), QStringLiteral("C%1").arg(i % 1000 + 1));
            st.exec();
            st.query().next();
            benchmark::DoNotOptimize(st.query().value(0));
        }
    }
}
BENCHMARK(BM_SessionSmallQueries)->Unit(benchmark::kMillisecond);

// ... and the same statements written for PostgreSQL and sent directly.
void BM_DirectSmallQueries(benchmark::State &state)
{
    QSqlQuery q(benchDb());
    q.prepare(QStringLiteral("Select Nombre From bt_clientes Where Codigo = ? AND Empresa = 1 LIMIT 1"));
    for (auto _ : state) {
        for (int i = 0; i < smallQueries; ++i) {
            q.bindValue(0, QStringLiteral("C%1").arg(i % 1000 + 1));
            q.exec();
            q.next();
            benchmark::DoNotOptimize(q.value(0));
        }
    }
}
BENCHMARK(BM_DirectSmallQueries)->Unit(benchmark::kMillisecond);

// One-off statements (text translated from the cache, prepared each time).
void BM_SessionOneOffQueries(benchmark::State &state)
{
    talvo::sql::SqlSession session(benchDb());
    const QString text = QStringLiteral("SELECT Nombre FROM bt_clientes WHERE Empresa = 1 AND Codigo = :PARAM_CODIGO");
    for (auto _ : state) {
        for (int i = 0; i < smallQueries; ++i) {
            QSqlQuery q
                = session.exec(text, {{QStringLiteral("PARAM_CODIGO"), QStringLiteral("C%1").arg(i % 1000 + 1)}});
            q.next();
            benchmark::DoNotOptimize(q.value(0));
        }
    }
}
BENCHMARK(BM_SessionOneOffQueries)->Unit(benchmark::kMillisecond);

void BM_DirectOneOffQueries(benchmark::State &state)
{
    QSqlDatabase db = benchDb();
    for (auto _ : state) {
        for (int i = 0; i < smallQueries; ++i) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT Nombre FROM bt_clientes WHERE Empresa = 1 AND Codigo = ?"));
            q.bindValue(0, QStringLiteral("C%1").arg(i % 1000 + 1));
            q.exec();
            q.next();
            benchmark::DoNotOptimize(q.value(0));
        }
    }
}
BENCHMARK(BM_DirectOneOffQueries)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    talvo::SetProcessTimeZone();
    QCoreApplication app(argc, argv);
    talvo::bench::BenchServer bench;
    g_bench = &bench;
    talvo::bench::runBenchmarks(argc, argv);
    QSqlDatabase::removeDatabase(QStringLiteral("bt"));
    return 0;
}
