/*
 * Counts the requests a program sends to PostgreSQL by defining libpq's sending functions itself,
 * so that calls bound to these definitions pass through here on their way to the library. Each one
 * goes through counted(), which adds to a global total and, while counting by kind is on, has
 * noteRequest() sort the request by verb and table. The total is atomic and the tables of kinds
 * are guarded by one mutex, so several threads may send at once. The functions in talvo::bench
 * read, restart and print these figures.
 */
#include "bench/RoundTrips.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include <libpq-fe.h>

namespace {

// Nothing sets it back to zero: the cost of a step is the difference between two readings.
std::atomic<std::uint64_t> g_roundTrips {0};
// libpq's own calls between its entry points (PQexec sends through
// PQsendQuery) are one request, counted at the outermost.
thread_local int t_depth = 0;

// The count by kind, while asked for: each connection's statements prepared
// by name (their kinds), and the requests of each kind.
std::atomic<bool> g_byKind {false};
// Guards g_preparedKinds and g_kinds. The g_byKind flag is read without it, so a request already
// under way when counting stops may still be added.
std::mutex g_kindsMutex;
struct Prepared {
    std::string kind;
    std::string text;
};
// Statement names belong to a session, so the connection is part of the key: two connections may
// each have their own "s1". Preparing a name again replaces its entry.
std::map<std::pair<const PGconn *, std::string>, Prepared> g_preparedKinds;
struct Kind {
    std::uint64_t count = 0;
    std::string example; // the first request's main command
};
std::map<std::string, Kind> g_kinds;

template<typename F> F real(const char *name)
{
    // RTLD_NEXT searches the libraries after this object and so finds libpq's function; an
    // ordinary lookup could return the definition below, which would then call itself without end.
    void *f = ::dlsym(RTLD_NEXT, name);
    if (!f) {
        std::fprintf(stderr, "round-trip count: libpq has no %s\n", name);
        std::abort();
    }
    return reinterpret_cast<F>(f);
}

bool isWordChar(char c)
{
    // Quotes and dots count as word characters, which keeps a quoted or schema-qualified table
    // name in one piece.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '#' || c == '"' || c == '.';
}

std::string upper(std::string_view word)
{
    std::string out(word);
    for (char &c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The words of a command, quoted strings and parenthesised lists left out:
// enough to tell its verb and the table it names first.
std::vector<std::string_view> wordsOf(std::string_view command, size_t most)
{
    // The words are views into `command`, valid only while its text lives. "INSERT INTO t VALUES
    // ('it''s', 5)" gives INSERT, INTO, t, VALUES and 5.
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < command.size() && words.size() < most) {
        const char c = command[i];
        if (c == '\'') {
            for (++i; i < command.size(); ++i)
                if (command[i] == '\'') {
                    // A doubled quote is an escaped one and the string goes on; a single quote
                    // ends it.
                    if (i + 1 < command.size() && command[i + 1] == '\'')
                        ++i;
                    else
                        break;
                }
            ++i;
        } else if (isWordChar(c)) {
            const size_t from = i;
            while (i < command.size() && isWordChar(command[i]))
                ++i;
            words.push_back(command.substr(from, i - from));
        } else {
            ++i;
        }
    }
    return words;
}

// "SELECT Clientes", "INSERT Efectos", "UPDATE Contadores", "SAVEPOINT",
// "COMMIT": the verb and, for a statement on tables, the first it names.
std::string kindOf(std::string_view command)
{
    // The limit bounds the work on very long commands; a keyword beyond the first 400 words is not
    // found.
    const std::vector<std::string_view> words = wordsOf(command, 400);
    if (words.empty())
        return "(empty)";
    const std::string verb = upper(words.front());
    const auto after = [&words](const char *keyword, size_t from) -> std::string {
        // Stops one short of the end because the keyword's successor is the answer; a keyword in
        // last place gives an empty text.
        for (size_t i = from; i + 1 < words.size(); ++i)
            if (upper(words[i]) == keyword)
                return std::string(words[i + 1]);
        return {};
    };
    std::string table;
    if (verb == "SELECT" || verb == "WITH" || verb == "DELETE") {
        // The first FROM wins, even inside a common table expression: "WITH x AS (SELECT a FROM t)
        // SELECT b FROM x" becomes "WITH t". The search starts after the verb.
        table = after("FROM", 1);
        // A call: the function's name.
        if (table.empty() && words.size() > 1)
            table = std::string(words[1]) + "()";
    } else if (verb == "SET" && words.size() > 1) {
        // "SET LOCAL x" and "SET x" both come out as "SET x".
        table = upper(words[1]) == "LOCAL" && words.size() > 2 ? std::string(words[2]) : std::string(words[1]);
    }
    if (verb == "INSERT")
        table = after("INTO", 1);
    else if (verb == "UPDATE" && words.size() > 1)
        table = std::string(words[1]);
    else if (verb == "CREATE" || verb == "DROP")
        table = words.size() > 1 ? upper(words[1]) : std::string();
    // Tables as the translation writes them (quoted, lower case) or not.
    std::string name;
    // Quotes are dropped and letters lowered so that "Clientes" and clientes share one kind.
    // CREATE and DROP name the sort of object instead of a table, as in "CREATE table".
    for (const char c : table)
        if (c != '"')
            name += char(std::tolower(static_cast<unsigned char>(c)));
    return name.empty() ? verb : verb + ' ' + name;
}

// Splits a simple query into its commands at the semicolons outside quotes.
std::vector<std::string_view> commandsOf(std::string_view text)
{
    std::vector<std::string_view> out;
    size_t from = 0;
    bool quoted = false;
    // Runs one step past the end so that a last command without a semicolon is closed too. "BEGIN;
    // SELECT ';'" gives two commands, the quoted semicolon staying inside the second.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] == '\'') {
            // A doubled quote flips the state twice and so leaves it unchanged.
            quoted = !quoted;
        } else if (i == text.size() || (!quoted && text[i] == ';')) {
            std::string_view command = text.substr(from, i - from);
            // Leading blanks must go, because noteRequest() compares the beginning of a command;
            // what is empty after that is dropped.
            while (!command.empty() && std::isspace(static_cast<unsigned char>(command.front())))
                command.remove_prefix(1);
            if (!command.empty())
                out.push_back(command);
            from = i + 1;
        }
    }
    return out;
}

// Writes a protocol-level prepare, execute or describe as the SQL command it resembles, so
// noteRequest() needs one parser for both. The capital " AS " is what it searches for. A null or
// empty name becomes "unnamed", and each unnamed prepare replaces the one before, as on the
// server.
std::string named(const char *verb, const char *name, const char *query = nullptr)
{
    std::string text = std::string(verb) + ' ' + (name && *name ? name : "unnamed");
    if (query)
        text += std::string(" AS ") + query;
    return text;
}

// A request's kind is its last command's that does more than keep the
// session's bookkeeping (a savepoint, its release, a prepare, a
// deallocation or the identity of the insert before); EXECUTE takes its prepared statement's. Prepares are noted
// by name for the EXECUTEs that follow.
void noteRequest(const PGconn *conn, const std::string &text)
{
    std::string kind;
    std::string_view main;
    std::lock_guard lock(g_kindsMutex);
    // Real commands overwrite the kind, while bookkeeping sets it only when it is still empty.
    // "SAVEPOINT s; INSERT INTO efectos ...; SELECT scope_identity()" therefore counts once, as
    // "INSERT efectos".
    for (std::string_view command : commandsOf(text)) {
        const std::vector<std::string_view> words = wordsOf(command, 4);
        const std::string verb = words.empty() ? std::string() : upper(words.front());
        if (verb == "PREPARE" && words.size() > 2) {
            // The 4 skipped characters are " AS " itself. After "PREPARE p1 AS SELECT a FROM
            // clientes", an "EXECUTE p1" on the same connection counts as "SELECT clientes".
            const size_t as = command.find(" AS ");
            if (as != std::string_view::npos)
                g_preparedKinds[{conn, std::string(words[1])}]
                    = {kindOf(command.substr(as + 4)), std::string(command.substr(as + 4, 300))};
            if (kind.empty())
                kind = "PREPARE";
        } else if (verb == "EXECUTE" && words.size() > 1) {
            const auto found = g_preparedKinds.find({conn, std::string(words[1])});
            // "EXECUTE ?" stands for a statement whose prepare was not noted, such as one made
            // before counting by kind was turned on.
            kind = found == g_preparedKinds.end() ? std::string("EXECUTE ?") : found->second.kind;
            main = found == g_preparedKinds.end() ? command : std::string_view(found->second.text);
        } else if (verb == "SAVEPOINT" || verb == "RELEASE" || verb == "DEALLOCATE"
            || command.starts_with("SELECT scope_identity()")) {
            if (kind.empty()) {
                kind = verb;
                main = command;
            }
        } else {
            kind = kindOf(command);
            main = command;
        }
    }
    // One request adds one to one kind, however many commands it holds. Its text is kept, up to
    // 300 characters, only when the kind is new.
    Kind &k = g_kinds[kind.empty() ? std::string("(empty)") : kind];
    if (k.count++ == 0)
        k.example = main.substr(0, 300);
}

// Calls libpq's own function, counting one request when it is not a call
// libpq makes of itself, by its kind too while those are counted (`text`
// gives the request as the text of its commands).
template<typename T, typename F, typename... Args> auto counted(const PGconn *conn, T text, F f, Args... args)
{
    // The depth rises on inner calls too, since each call lowers it on leaving. The request is
    // counted before it is sent, so one that fails counts as well.
    if (t_depth++ == 0) {
        g_roundTrips.fetch_add(1, std::memory_order_relaxed);
        // `text` is called only here, so no request text is built while kinds are not counted.
        if (g_byKind.load(std::memory_order_relaxed))
            noteRequest(conn, text());
    }
    // Its destructor runs after f has returned, so calls that f makes through these functions see
    // a depth above 0.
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

void CountRoundTripsByKind(bool on)
{
    std::lock_guard lock(g_kindsMutex);
    // Turning it on starts from empty tables, which also forgets the statements prepared so far;
    // turning it off keeps the figures for reading.
    if (on) {
        g_kinds.clear();
        g_preparedKinds.clear();
    }
    g_byKind.store(on, std::memory_order_relaxed);
}

std::vector<RoundTripKind> RoundTripsByKind()
{
    // Returns copies made under the lock, in alphabetical order of kind, so requests may go on
    // while the caller uses them.
    std::lock_guard lock(g_kindsMutex);
    std::vector<RoundTripKind> out;
    for (const auto &[name, kind] : g_kinds)
        out.push_back({name, kind.count, kind.example});
    return out;
}

void PrintRoundTripsByKind(int units, const char *unit)
{
    auto kinds = RoundTripsByKind();
    std::sort(kinds.begin(), kinds.end(), [](const auto &a, const auto &b) { return a.count > b.count; });
    // The total includes the kinds too rare to be listed below. With 100 units, 250 requests of a
    // kind print as 2.50, while 9 come to 0.09 and are left out.
    std::uint64_t all = 0;
    for (const auto &kind : kinds)
        all += kind.count;
    std::fprintf(stderr, "Round trips per %s: %.2f\n", unit, double(all) / units);
    // Being set is enough, whatever the value.
    const bool examples = std::getenv("TALVO_BENCH_TRIP_TEXTS") != nullptr;
    for (const auto &kind : kinds) {
        if (double(kind.count) / units < 0.1)
            continue;
        std::fprintf(stderr, "  %5.2f  %s\n", double(kind.count) / units, kind.kind.c_str());
        if (examples)
            std::fprintf(stderr, "         %s\n", kind.example.c_str());
    }
}

} // namespace talvo::bench

extern "C" {

PGresult *PQexec(PGconn *conn, const char *query)
{
    // Looked up on the first call and kept; C++ makes this initialisation thread-safe. The
    // signature has to match libpq's exactly, because callers were compiled against its header.
    static const auto f = real<decltype(&PQexec)>("PQexec");
    return counted(
        conn, [query] { return std::string(query); }, f, conn, query);
}

PGresult *PQexecParams(PGconn *conn, const char *command, int nParams, const Oid *paramTypes,
    const char *const *paramValues, const int *paramLengths, const int *paramFormats, int resultFormat)
{
    static const auto f = real<decltype(&PQexecParams)>("PQexecParams");
    // Only the command text is noted, not the parameter values, so runs that differ in their
    // values fall under one kind.
    return counted(
        conn, [command] { return std::string(command); }, f, conn, command, nParams, paramTypes, paramValues,
        paramLengths, paramFormats, resultFormat);
}

PGresult *PQprepare(PGconn *conn, const char *stmtName, const char *query, int nParams, const Oid *paramTypes)
{
    static const auto f = real<decltype(&PQprepare)>("PQprepare");
    // The prepare is a request of its own, and noting its text lets later executions of this name
    // be counted under the statement's kind.
    return counted(
        conn, [stmtName, query] { return named("PREPARE", stmtName, query); }, f, conn, stmtName, query, nParams,
        paramTypes);
}

PGresult *PQexecPrepared(PGconn *conn, const char *stmtName, int nParams, const char *const *paramValues,
    const int *paramLengths, const int *paramFormats, int resultFormat)
{
    static const auto f = real<decltype(&PQexecPrepared)>("PQexecPrepared");
    // Only the name is sent here, so the kind comes from the prepare noted for this connection.
    return counted(
        conn, [stmtName] { return named("EXECUTE", stmtName); }, f, conn, stmtName, nParams, paramValues, paramLengths,
        paramFormats, resultFormat);
}

PGresult *PQdescribePrepared(PGconn *conn, const char *stmt)
{
    static const auto f = real<decltype(&PQdescribePrepared)>("PQdescribePrepared");
    // Describing also asks the server; it is counted under the kind "DESCRIBE".
    return counted(
        conn, [stmt] { return named("DESCRIBE", stmt); }, f, conn, stmt);
}

int PQsendQuery(PGconn *conn, const char *query)
{
    static const auto f = real<decltype(&PQsendQuery)>("PQsendQuery");
    // The sending variants are counted when the request is sent; fetching its results adds
    // nothing.
    return counted(
        conn, [query] { return std::string(query); }, f, conn, query);
}

int PQsendQueryParams(PGconn *conn, const char *command, int nParams, const Oid *paramTypes,
    const char *const *paramValues, const int *paramLengths, const int *paramFormats, int resultFormat)
{
    static const auto f = real<decltype(&PQsendQueryParams)>("PQsendQueryParams");
    return counted(
        conn, [command] { return std::string(command); }, f, conn, command, nParams, paramTypes, paramValues,
        paramLengths, paramFormats, resultFormat);
}

int PQsendPrepare(PGconn *conn, const char *stmtName, const char *query, int nParams, const Oid *paramTypes)
{
    static const auto f = real<decltype(&PQsendPrepare)>("PQsendPrepare");
    return counted(
        conn, [stmtName, query] { return named("PREPARE", stmtName, query); }, f, conn, stmtName, query, nParams,
        paramTypes);
}

int PQsendQueryPrepared(PGconn *conn, const char *stmtName, int nParams, const char *const *paramValues,
    const int *paramLengths, const int *paramFormats, int resultFormat)
{
    static const auto f = real<decltype(&PQsendQueryPrepared)>("PQsendQueryPrepared");
    return counted(
        conn, [stmtName] { return named("EXECUTE", stmtName); }, f, conn, stmtName, nParams, paramValues, paramLengths,
        paramFormats, resultFormat);
}

} // extern "C"
