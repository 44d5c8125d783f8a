#include "bench/BenchServer.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo::bench {

namespace {

// Waits for its standard input to close, which happens when the benchmark
// process ends however it ends, then stops the folder's server (only when
// the PID in postmaster.pid is that folder's server) and removes the folder.
// Termination signals are ignored so that Ctrl-C on the terminal does not
// take the guardian with the benchmark.
const char *const GuardianScript
    = "trap '' INT TERM HUP QUIT\n"
      "cat >/dev/null\n"
      "d=\"$1\"\n"
      "data=\"$d/srv/data\"\n"
      "if [ -f \"$data/postmaster.pid\" ]; then\n"
      "  pid=$(head -n 1 \"$data/postmaster.pid\")\n"
      "  if [ -n \"$pid\" ] && [ \"$(readlink \"/proc/$pid/cwd\" 2>/dev/null)\" = \"$(readlink -f \"$data\")\" ]; "
      "then\n"
      "    kill -INT \"$pid\"\n"
      "    i=0\n"
      "    while kill -0 \"$pid\" 2>/dev/null && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done\n"
      "  fi\n"
      "fi\n"
      "rm -rf \"$d\"\n";

} // namespace

BenchServer::BenchServer()
    : m_dir(QStringLiteral("/tmp/talvo-bench-XXXXXX"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder for the benchmark server");
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
    // Its own session: a signal to the benchmark's process group spares it.
    m_guardian.setChildProcessModifier([] { ::setsid(); });
    m_guardian.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_guardian.start(QStringLiteral("sh"),
        {QStringLiteral("-c"), QString::fromLatin1(GuardianScript), QStringLiteral("talvo-bench-guardian"),
            m_dir.path()});
    if (!m_guardian.waitForStarted())
        throw std::runtime_error("the benchmark server's guardian did not start");
    m_server = std::make_unique<sql::LocalServer>(m_dir.path() + QStringLiteral("/srv"),
        sql::LocalServer::Options {.durable = false, .statementStatistics = true});
    m_server->start();
}

BenchServer::~BenchServer()
{
    m_server->stop(true);
    m_server.reset();
    m_dir.remove();
    // Nothing is left for the guardian: it ends on the closed input.
    m_guardian.closeWriteChannel();
    m_guardian.waitForFinished(5000);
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
