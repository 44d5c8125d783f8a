#pragma once

#include <QProcess>
#include <QTemporaryDir>

#include "platform/sql/DbScript.h"
#include "platform/sql/LocalServer.h"

#include <memory>

namespace talvo::bench {

// A private, throwaway PostgreSQL cluster for one benchmark run, in /tmp so
// that the server's own user can reach it when we run as root. A guardian
// process stops the server and removes its folder when this process ends
// in any way (a crash, exit(), a signal, kill -9), not only through the
// destructor.
class BenchServer final {
public:
    BenchServer();
    ~BenchServer();
    BenchServer(const BenchServer &) = delete;
    BenchServer &operator=(const BenchServer &) = delete;
    sql::LocalServer &server() { return *m_server; }
    sql::ServerAddress address() const;

private:
    QTemporaryDir m_dir;
    QProcess m_guardian;
    std::unique_ptr<sql::LocalServer> m_server;
};

// Google Benchmark's initialise / run / shut down.
int runBenchmarks(int &argc, char **argv);

} // namespace talvo::bench
