#include "bench/BenchServer.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <sys/stat.h>

namespace talvo::bench {

BenchServer::BenchServer()
    : m_dir(QStringLiteral("/tmp/talvo-bench-XXXXXX"))
{
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
    m_server
        = std::make_unique<sql::LocalServer>(m_dir.path() + QStringLiteral("/srv"), sql::LocalServer::Options {false});
    m_server->start();
}

BenchServer::~BenchServer()
{
    m_server->stop();
}

sql::ServerAddress BenchServer::address() const
{
    return {m_server->socketDir(), 5432, sql::LocalServer::superUser(), QString()};
}

int runBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace talvo::bench
