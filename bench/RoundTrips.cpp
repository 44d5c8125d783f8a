#include "bench/RoundTrips.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

#include <libpq-fe.h>

namespace {

std::atomic<std::uint64_t> g_roundTrips {0};
// libpq's own calls between its entry points (PQexec sends through
// PQsendQuery) are one request, counted at the outermost.
thread_local int t_depth = 0;

template<typename F> F real(const char *name)
{
    void *f = ::dlsym(RTLD_NEXT, name);
    if (!f) {
        std::fprintf(stderr, "round-trip count: libpq has no %s\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(f);
}

// Calls libpq's own function, counting one request when it is not a call
// libpq makes of itself.
template<typename F, typename... Args> auto counted(F f, Args... args)
{
    if (t_depth++ == 0)
        g_roundTrips.fetch_add(1, std::memory_order_relaxed);
    struct Leave {
        ~Leave() { --t_depth; }
    } leave;
    return f(args...);
}

} // namespace

namespace talvo::bench {

std::uint64_t RoundTrips()
{
    return g_roundTrips.load(std::memory_order_relaxed);
}

} // namespace talvo::bench

extern "C" {

PGresult *PQexec(PGconn *conn, const char *query)
{
    static const auto f = real<decltype(&PQexec)>("PQexec");
    return counted(f, conn, query);
}

PGresult *PQexecParams(PGconn *conn, const char *command, int nParams, const Oid *paramTypes,
    const char *const *paramValues, const int *paramLengths, const int *paramFormats, int resultFormat)
{
    static const auto f = real<decltype(&PQexecParams)>("PQexecParams");
    return counted(f, conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats, resultFormat);
}

PGresult *PQprepare(PGconn *conn, const char *stmtName, const char *query, int nParams, const Oid *paramTypes)
{
    static const auto f = real<decltype(&PQprepare)>("PQprepare");
    return counted(f, conn, stmtName, query, nParams, paramTypes);
}

PGresult *PQexecPrepared(PGconn *conn, const char *stmtName, int nParams, const char *const *paramValues,
    const int *paramLengths, const int *paramFormats, int resultFormat)
{
    static const auto f = real<decltype(&PQexecPrepared)>("PQexecPrepared");
    return counted(f, conn, stmtName, nParams, paramValues, paramLengths, paramFormats, resultFormat);
}

PGresult *PQdescribePrepared(PGconn *conn, const char *stmt)
{
    static const auto f = real<decltype(&PQdescribePrepared)>("PQdescribePrepared");
    return counted(f, conn, stmt);
}

int PQsendQuery(PGconn *conn, const char *query)
{
    static const auto f = real<decltype(&PQsendQuery)>("PQsendQuery");
    return counted(f, conn, query);
}

int PQsendQueryParams(PGconn *conn, const char *command, int nParams, const Oid *paramTypes,
    const char *const *paramValues, const int *paramLengths, const int *paramFormats, int resultFormat)
{
    static const auto f = real<decltype(&PQsendQueryParams)>("PQsendQueryParams");
    return counted(f, conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats, resultFormat);
}

int PQsendPrepare(PGconn *conn, const char *stmtName, const char *query, int nParams, const Oid *paramTypes)
{
    static const auto f = real<decltype(&PQsendPrepare)>("PQsendPrepare");
    return counted(f, conn, stmtName, query, nParams, paramTypes);
}

int PQsendQueryPrepared(PGconn *conn, const char *stmtName, int nParams, const char *const *paramValues,
    const int *paramLengths, const int *paramFormats, int resultFormat)
{
    static const auto f = real<decltype(&PQsendQueryPrepared)>("PQsendQueryPrepared");
    return counted(f, conn, stmtName, nParams, paramValues, paramLengths, paramFormats, resultFormat);
}

} // extern "C"
