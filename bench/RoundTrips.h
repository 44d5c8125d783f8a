#pragma once

#include <cstdint>

namespace talvo::bench {

// Requests this process has sent to the server and waited on since it
// started: every query, prepare, prepared execution and describe that
// libpq was asked for, counted once however libpq carries it out. Linking
// RoundTrips.cpp into a benchmark (with its symbols exported) puts the count
// in front of libpq for the whole process, the SQL driver included.
std::uint64_t RoundTrips();

} // namespace talvo::bench
