// The program's warm start: from the launch of TALVOsql to the first paint
// of its main menu, the database made with a company and the embedded
// server running (a first instance of the program holds it, as on a
// workstation where the program is open already), the program's files in
// the page cache. Each run starts TALVOsql with StartProbe loaded, which
// answers the login window at once (the administrator and a password) and
// writes the time of the menu's first paint and the time the login window
// waited for it, which is taken away; the run is then ended as the desktop
// ends it. The login's password check is kept out of the timed start: the
// stored hash is made with one iteration (a check reads its count from the
// stored text). It is timed apart in this process (hash_ms, a check of a
// hash of the program's own count), and with_hash_ms adds it back.
// Run: build/bench/bench_start (its own folder in /tmp, its own server);
// TALVO_BENCH_PROGRAM names another TALVOsql to time (an earlier build's).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <csignal>
#include <ctime>
#include <sys/stat.h>
#include <vector>

#include "platform/sql/DbScript.h"
#include "platform/sql/LocalServer.h"
#include "shell/core/PasswordHash.h"
#include "shell/core/fwBDScript.h"

namespace {

using talvo::sql::LocalServer;

const QString Database = QStringLiteral("ARRANQUE");
const QString Password = QStringLiteral("Arranque-Templado-2024!");

// A user's home of its own, in /tmp so that the server's user reaches it
// when the bench runs as root.
QTemporaryDir &home()
{
    static QTemporaryDir dir(QStringLiteral("/tmp/talvo-start-XXXXXX"));
    return dir;
}

QString base()
{
    return home().path() + QStringLiteral("/data/TALVO/pgsql");
}

QProcessEnvironment programEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

qint64 monotonicNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The database from the program's script, with a company and the
// administrator's password; the server stopped after.
void prepareDatabase()
{
    LocalServer server(base());
    server.start();
    talvo::sql::ServerAddress address {server.socketDir(), 5432, LocalServer::programUser(), QString()};
    address.creator = LocalServer::superUser();
    talvo::CreateDatabaseFromScript(address, Database, talvo::DatabaseScriptFile());
    const QString hash = talvo::HashPassword(Password, 1);
    {
        QSqlDatabase db = talvo::sql::openConnection(QStringLiteral("setup"), address, Database);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE Usuarios SET Password = ? WHERE Id = 0"));
        q.addBindValue(hash);
        if (!q.exec()
            || !q.exec(QStringLiteral("INSERT INTO Empresa (ID, Nombre, NIF, Decimales) VALUES (1, "
                                      "'Empresa', 'B00000000', 2)")))
            qFatal("the administrator's password or the company was not written");
    }
    QSqlDatabase::removeDatabase(QStringLiteral("setup"));
    server.stop();
}

// One run of the program, logged in by the probe, which reports into `out`.
class Program final {
public:
    explicit Program(const QString &out)
    {
        QProcessEnvironment env = programEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(START_PROBE_LIB));
        env.insert(QStringLiteral("TALVO_PROBE_OUT"), out);
        env.insert(QStringLiteral("TALVO_PROBE_LOGIN"), QStringLiteral("Admin"));
        env.insert(QStringLiteral("TALVO_PROBE_PASSWORD"), Password);
        env.insert(QStringLiteral("TALVO_PROBE_LAUNCH_NS"), QString::number(monotonicNs()));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(qEnvironmentVariable("TALVO_BENCH_PROGRAM", QStringLiteral(TALVOSQL_BIN)), {Database});
        if (!m_process.waitForStarted())
            qFatal("TALVOsql did not start");
    }
    ~Program()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(60000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;
    bool running() const { return m_process.state() == QProcess::Running; }
    QByteArray output() { return m_process.readAll(); }

private:
    QProcess m_process;
};

// The milliseconds from the launch to the menu the probe wrote, without
// the login window's wait, waiting for them at most a minute; none when the
// program showed no menu (`why` says what it printed).
std::optional<double> probedMs(const QString &out, Program &program, QByteArray &why)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        QFile file(out);
        if (file.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> figures = file.readAll().split(' ');
            bool total = false;
            bool wait = false;
            const double ms = figures.value(0).toDouble(&total) - figures.value(1).toDouble(&wait);
            if (total && wait)
                return ms;
        }
        if (!program.running()) {
            why = "TALVOsql ended before its main menu showed: " + program.output();
            return std::nullopt;
        }
        QThread::msleep(10);
    }
    why = "TALVOsql showed no main menu within a minute: " + program.output();
    return std::nullopt;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_WarmStartToMainMenu(benchmark::State &state)
{
    // The instance that keeps the server up, and a first run that fills
    // the page cache, both untimed.
    const QString out = home().path() + QStringLiteral("/probe.txt");
    QByteArray why;
    QFile::remove(out);
    Program holder(out);
    bool ready = probedMs(out, holder, why).has_value();
    if (ready) {
        QFile::remove(out);
        Program first(out);
        ready = probedMs(out, first, why).has_value();
    }
    if (!ready) {
        state.SkipWithError(why.constData());
        return;
    }
    std::vector<double> starts;
    for (auto _ : state) {
        QFile::remove(out);
        Program run(out);
        const std::optional<double> ms = probedMs(out, run, why);
        if (!ms) {
            state.SkipWithError(why.constData());
            return;
        }
        starts.push_back(*ms);
        state.SetIterationTime(*ms / 1000);
    }
    const QString stored = talvo::HashPassword(Password);
    std::vector<double> hashes;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        if (!talvo::VerifyPasswordHash(Password, stored))
            qFatal("the password does not verify");
        hashes.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const double start = median(starts);
    const double hash = median(hashes);
    state.counters["start_ms"] = start;
    state.counters["hash_ms"] = hash;
    state.counters["with_hash_ms"] = start + hash;
}
BENCHMARK(BM_WarmStartToMainMenu)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!home().isValid())
        qFatal("no folder for the bench's home");
    ::chmod(QFile::encodeName(home().path()).constData(), 0755);
    // This process and the program share the home's data and settings.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home().path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home().path() + QStringLiteral("/config")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home().path() + QStringLiteral("/state")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home().path() + QStringLiteral("/cache")));
    // Never the desktop keyring of the person running the bench.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TALVOsql"));
    QCoreApplication::setOrganizationName(QStringLiteral("TALVO"));
    prepareDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
