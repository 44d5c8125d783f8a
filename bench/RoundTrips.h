#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace talvo::bench {

// Requests this process has sent to the server and waited on since it
// started: every query, prepare, prepared execution and describe that
// libpq was asked for, counted once however libpq carries it out. Linking
// RoundTrips.cpp into a benchmark (with its symbols exported) puts the count
// in front of libpq for the whole process, the SQL driver included.
std::uint64_t RoundTrips();

// From now on (or no longer) the requests are counted by kind too, from
// nought: the verb of the request's main command and the first table it
// names ("SELECT Clientes", "UPDATE Contadores", "SAVEPOINT"), a prepared
// statement's run by the statement's. A request that carries writes in
// front of its own command counts as that command. Costs the requests the
// reading of their text: for a look at where the trips go, not while timed.
void CountRoundTripsByKind(bool on);
// The requests counted by kind since it was switched on, by kind's name,
// each with the start of the first one's command (a prepared statement's
// text for its run).
struct RoundTripKind {
    std::string kind;
    std::uint64_t count = 0;
    std::string example;
};
std::vector<RoundTripKind> RoundTripsByKind();
// Prints to stderr the requests counted by kind per `unit` ("invoice"),
// `units` of them, most first, down to a tenth a unit; with
// TALVO_BENCH_TRIP_TEXTS set each kind's example too.
void PrintRoundTripsByKind(int units, const char *unit);

} // namespace talvo::bench
