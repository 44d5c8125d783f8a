#pragma once

#include <QTemporaryDir>

#include "platform/sql/DbScript.h"
#include "platform/sql/LocalServer.h"

#include <memory>

namespace talvo::bench {

// A private, throwaway PostgreSQL cluster for one benchmark run, in /tmp so
// that the server's own user can reach it when we run as root.
class BenchServer final {
public:
    BenchServer();
    ~BenchServer();
    sql::LocalServer &server() { return *m_server; }
    sql::ServerAddress address() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<sql::LocalServer> m_server;
};

// Google Benchmark's initialise / run / shut down.
int runBenchmarks(int &argc, char **argv);

} // namespace talvo::bench
