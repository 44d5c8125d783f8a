#include "platform/sql/DbScript.h"
#include "platform/sql/LocalServer.h"
#include "shell/core/fwBDScript.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using talvo::sql::LocalServer;

const QString Database = QStringLiteral("PRUEBA");

// A user's home of its own: data and settings folders in /tmp, which the
// server's user can reach when the tests run as root.
class Home {
public:
    Home()
        : m_dir(QStringLiteral("/tmp/talvo-prog-XXXXXX"))
    {
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
    }
    bool valid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString base() const { return m_dir.path() + QStringLiteral("/data/TALVO/pgsql"); }
    QString configFile() const { return m_dir.path() + QStringLiteral("/config/TALVO/TALVOSQL.ini"); }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_STATE_HOME"), m_dir.path() + QStringLiteral("/state"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.path() + QStringLiteral("/cache"));
        // Never the desktop keyring of the person running the tests.
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

private:
    QTemporaryDir m_dir;
};

// One run of the real program, killed if the test leaves it running.
class Program {
public:
    // In service mode: the program logs in by itself, no login window waits.
    explicit Program(const Home &home)
        : Program({Database, QStringLiteral("/S")}, home.environment())
    {
    }
    Program(const QStringList &arguments, const QProcessEnvironment &environment)
    {
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(TALVOSQL_BIN), arguments);
        m_process.waitForStarted();
    }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    bool running() const { return m_process.state() == QProcess::Running; }
    qint64 pid() const { return m_process.processId(); }
    void signal(int sig) { ::kill(static_cast<pid_t>(m_process.processId()), sig); }
    // Ends it as the desktop does; true when it closed cleanly in time.
    bool terminate(int timeoutMs = 60000)
    {
        signal(SIGTERM);
        return m_process.waitForFinished(timeoutMs) && m_process.exitStatus() == QProcess::NormalExit
            && m_process.exitCode() == 0;
    }
    bool waitForFinished(int timeoutMs) { return m_process.waitForFinished(timeoutMs); }
    // Once finished: ended through the program's own exit, with status 0.
    bool exitedCleanly() const { return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0; }
    QString output() { return QString::fromLocal8Bit(m_process.readAll()); }

private:
    QProcess m_process;
};

bool alive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    return !text.mid(text.lastIndexOf(')') + 2).startsWith('Z');
}

qint64 postmasterPid(const QString &base)
{
    QFile f(base + QStringLiteral("/data/postmaster.pid"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return QString::fromLatin1(f.readLine()).trimmed().toLongLong();
}

// Sessions of the programs on their database: each instance that reached its
// main window holds one. -1 while the server cannot be reached.
int programSessions(const QString &base)
{
    const LocalServer view(base);
    talvo::sql::ServerAddress address {view.socketDir(), 5432, LocalServer::superUser(), QString()};
    address.connectTimeoutSeconds = 5;
    const QString name = QStringLiteral("probe");
    int n = -1;
    try {
        QSqlDatabase db = talvo::sql::openConnection(name, address, QStringLiteral("postgres"));
        {
            QSqlQuery q(db);
            q.prepare(
                QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = ? AND pid <> pg_backend_pid()"));
            q.addBindValue(Database);
            if (q.exec() && q.next())
                n = q.value(0).toInt();
        }
        db.close();
    } catch (const std::exception &) {
    }
    QSqlDatabase::removeDatabase(name);
    return n;
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 60000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// The program's database made in a home's private server, as a first start
// that answered "&Crear Nueva Base de Datos" leaves it.
void prepareDatabase(const Home &home)
{
    LocalServer server(home.base());
    server.start();
    talvo::sql::ServerAddress address {server.socketDir(), 5432, LocalServer::programUser(), QString()};
    address.creator = LocalServer::superUser();
    talvo::CreateDatabaseFromScript(address, Database, talvo::DatabaseScriptFile());
    {
        // The service user the program logs in as without a login window.
        QSqlDatabase db = talvo::sql::openConnection(QStringLiteral("service"), address, Database);
        QSqlQuery q(db);
        q.exec(QStringLiteral("INSERT INTO Usuarios (Id, Nombre, Login, Grupo) VALUES (1, 'Servicio', 'Servicio', "
                              "'Servicio')"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("service"));
    server.stop();
}

// A process that is not a postgres server (of the postgres user when we are root).
class Sleeper {
public:
    Sleeper()
    {
        if (::geteuid() == 0)
            m_process.start(QStringLiteral("runuser"),
                {QStringLiteral("-u"), LocalServer::superUser(), QStringLiteral("--"), QStringLiteral("sleep"),
                    QStringLiteral("120")});
        else
            m_process.start(QStringLiteral("sleep"), {QStringLiteral("120")});
        m_process.waitForStarted();
        m_pid = m_process.processId();
        for (int i = 0; ::geteuid() == 0 && i < 100; ++i) {
            QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(m_process.processId()));
            const QString list
                = children.open(QIODevice::ReadOnly) ? QString::fromLatin1(children.readAll()) : QString();
            if (!list.trimmed().isEmpty()) {
                m_pid = list.section(u' ', 0, 0).toLongLong();
                break;
            }
            QThread::msleep(20);
        }
    }
    ~Sleeper()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    qint64 pid() const { return m_pid; }

private:
    QProcess m_process;
    qint64 m_pid = 0;
};

// A first start on a fresh folder sets up the private server and, finding no
// database, asks what to do; a termination request at that question ends
// it cleanly and leaves no server behind. Two started together share the
// server set-up.
TEST(ProgramStart, FirstStartAsksAndEndsOnTermination)
{
    Home home;
    ASSERT_TRUE(home.valid());
    Program first(home);
    Program second(home);
    ASSERT_TRUE(waitUntil([&] { return alive(postmasterPid(home.base())) || !first.running() || !second.running(); }))
        << first.output().toStdString() << second.output().toStdString();
    const qint64 postmaster = postmasterPid(home.base());
    // Both wait at the question (the database step has nothing to open).
    QThread::msleep(1500);
    ASSERT_TRUE(first.running()) << first.output().toStdString();
    ASSERT_TRUE(second.running()) << second.output().toStdString();
    EXPECT_EQ(programSessions(home.base()), 0);
    EXPECT_TRUE(first.terminate()) << first.output().toStdString();
    EXPECT_TRUE(alive(postmaster)) << "the first exit stopped the server under the second";
    EXPECT_TRUE(second.terminate()) << second.output().toStdString();
    EXPECT_TRUE(waitUntil([&] { return !alive(postmaster); })) << "postgres still running";
    const LocalServer view(home.base());
    EXPECT_FALSE(QFileInfo::exists(view.dataDir() + QStringLiteral("/postmaster.pid")));
}

// The program on its embedded server with its database: it opens it, and a
// close request ends it and leaves no server behind.
TEST(ProgramStart, OpensItsDatabaseAndStopsItsServerOnClose)
{
    Home home;
    ASSERT_TRUE(home.valid());
    prepareDatabase(home);
    Program program(home);
    ASSERT_TRUE(waitUntil([&] { return programSessions(home.base()) == 1 || !program.running(); }))
        << program.output().toStdString();
    ASSERT_TRUE(program.running()) << program.output().toStdString();

    const LocalServer view(home.base());
    const qint64 postmaster = postmasterPid(home.base());
    EXPECT_TRUE(program.terminate()) << program.output().toStdString();
    EXPECT_FALSE(QFileInfo::exists(view.dataDir() + QStringLiteral("/postmaster.pid")));
    EXPECT_TRUE(waitUntil([&] { return !alive(postmaster); })) << "postgres still running";
}

// Several instances on one private server, started together, leaving in any
// order, or killed: the server runs while one of them needs it and stops
// with the last. Repeated, since the faults were races: a fixed number of
// rounds, each step with a generous wait (CTest's time-out bounds the whole).
TEST(ProgramStart, InstancesShareOneServer)
{
    constexpr int Rounds = 5;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        Home home;
        ASSERT_TRUE(home.valid());
        const QString base = home.base();
        prepareDatabase(home);

        // Two at once: one server, both reach their window.
        Program first(home);
        Program second(home);
        ASSERT_TRUE(waitUntil([&] { return programSessions(base) == 2 || !first.running() || !second.running(); }))
            << first.output().toStdString() << second.output().toStdString();
        ASSERT_TRUE(first.running()) << first.output().toStdString();
        ASSERT_TRUE(second.running()) << second.output().toStdString();
        const qint64 server = postmasterPid(base);
        ASSERT_TRUE(alive(server));

        // The first to leave leaves the other working on the same server.
        ASSERT_TRUE(first.terminate()) << first.output().toStdString();
        EXPECT_TRUE(second.running());
        EXPECT_EQ(postmasterPid(base), server);
        EXPECT_TRUE(alive(server));
        EXPECT_EQ(programSessions(base), 1) << "the remaining instance lost its session";

        // The last one stops it.
        ASSERT_TRUE(second.terminate()) << second.output().toStdString();
        EXPECT_TRUE(waitUntil([&] { return !alive(server); })) << "the last exit left the server running";

        if (round != Rounds - 1)
            continue;

        // Killed: the server stays; the next instance adopts it and stops it on exit.
        qint64 adopted = 0;
        {
            Program killed(home);
            ASSERT_TRUE(waitUntil([&] { return programSessions(base) == 1 || !killed.running(); }));
            adopted = postmasterPid(base);
            killed.signal(SIGKILL);
            ASSERT_TRUE(killed.waitForFinished(60000));
        }
        ASSERT_TRUE(alive(adopted));
        {
            Program next(home);
            ASSERT_TRUE(waitUntil([&] { return programSessions(base) == 1 || !next.running(); }))
                << next.output().toStdString();
            EXPECT_EQ(postmasterPid(base), adopted) << "the running server was not reused";
            ASSERT_TRUE(next.terminate()) << next.output().toStdString();
        }
        EXPECT_TRUE(waitUntil([&] { return !alive(adopted); })) << "the adopted server was not stopped";

        // A stale postmaster.pid naming an unrelated live process does not block.
        Sleeper unrelated;
        {
            QFile pidFile(base + QStringLiteral("/data/postmaster.pid"));
            ASSERT_TRUE(pidFile.open(QIODevice::WriteOnly));
            pidFile.write(QByteArray::number(unrelated.pid()) + '\n' + QFile::encodeName(base + QStringLiteral("/data"))
                + "\n1700000000\n5432\n" + QFile::encodeName(base + QStringLiteral("/run")) + "\n\n0 0\nready   \n");
        }
        {
            Program afterStale(home);
            ASSERT_TRUE(waitUntil([&] { return programSessions(base) == 1 || !afterStale.running(); }))
                << afterStale.output().toStdString();
            EXPECT_NE(postmasterPid(base), unrelated.pid());
            ASSERT_TRUE(afterStale.terminate()) << afterStale.output().toStdString();
        }
        EXPECT_TRUE(alive(unrelated.pid())) << "the unrelated process was signalled";
    }
}

// A termination request ends a start that waits: on a server that accepts
// the connection and never answers, and on a folder another program holds.
TEST(ProgramStart, TerminationEndsAStartInProgress)
{
    {
        Home home;
        const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(listener, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        ASSERT_EQ(::listen(listener, 8), 0);
        ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &length), 0);
        // Never accepted: the kernel completes the connection, nobody answers.
        QDir().mkpath(QFileInfo(home.configFile()).absolutePath());
        QFile ini(home.configFile());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Software]\nTALVO\\TALVOSQL\\DB_TALVO\\ServerName=127.0.0.1,"
            + QByteArray::number(ntohs(addr.sin_port)) + "\n");
        ini.close();

        Program program(home);
        QThread::msleep(1500);
        ASSERT_TRUE(program.running()) << program.output().toStdString();
        program.signal(SIGTERM);
        EXPECT_TRUE(program.waitForFinished(60000)) << "SIGTERM did not end the start";
        ::close(listener);
    }
    {
        Home home;
        const LocalServer view(home.base());
        ASSERT_TRUE(QDir().mkpath(home.base()));
        ::chmod(QFile::encodeName(home.base()).constData(), 0700);
        const int lock = ::open(QFile::encodeName(view.lockFile()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        Program program(home);
        QThread::msleep(1500);
        ASSERT_TRUE(program.running()) << program.output().toStdString();
        program.signal(SIGTERM);
        EXPECT_TRUE(program.waitForFinished(60000)) << "SIGTERM did not end the start";
        ::close(lock);
        EXPECT_FALSE(view.isRunning());
    }
}

// The processes whose command line names a folder (the embedded server's
// postmaster names its data folder), this test's own process aside.
QList<qint64> processesNaming(const QString &folder)
{
    QList<qint64> found;
    const QByteArray needle = QFile::encodeName(folder);
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || pid == ::getpid() || !alive(pid))
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(needle))
            found << pid;
    }
    return found;
}

// Whatever a failing run leaves of its server goes with the test.
class StrayProcesses {
public:
    explicit StrayProcesses(QString folder)
        : m_folder(std::move(folder))
    {
    }
    ~StrayProcesses()
    {
        for (const qint64 pid : processesNaming(m_folder))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    StrayProcesses(const StrayProcesses &) = delete;
    StrayProcesses &operator=(const StrayProcesses &) = delete;

private:
    QString m_folder;
};

QString textOf(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A first start on a fresh folder, the stand-in user answering each dialog
// as a new user does up to the one named, which stays open: a termination
// request there ends the program through its own clean exit (no crash, no
// status but 0) and leaves neither a process nor the embedded server
// behind. Every wait is bounded; a run that hangs is killed.
TEST(ProgramStart, TerminationAtEachFirstStartDialogEndsCleanly)
{
    // In the order a first start shows them; "warning" is the first message
    // box (a start-up file that cannot be loaded, else the request for the
    // administrator's first password).
    const char *const dialogs[] = {"login", "question", "createdb", "warning", "company", "password"};
    for (const char *name : dialogs) {
        const QString dialog = QLatin1String(name);
        SCOPED_TRACE(name);
        Home home;
        ASSERT_TRUE(home.valid());
        const StrayProcesses strays(home.path());
        const QString log = home.path() + QStringLiteral("/driver.log");
        QProcessEnvironment env = home.environment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(START_DRIVER_LIB));
        env.insert(QStringLiteral("TALVO_DRIVER_STOP"), dialog);
        env.insert(QStringLiteral("TALVO_DRIVER_LOG"), log);
        Program program({}, env);
        ASSERT_TRUE(waitUntil(
            [&] { return textOf(log).contains(QStringLiteral("target ") + dialog) || !program.running(); }, 240000))
            << textOf(log).toStdString();
        ASSERT_TRUE(program.running()) << textOf(log).toStdString() << program.output().toStdString();
        QThread::msleep(300);
        program.signal(SIGTERM);
        ASSERT_TRUE(program.waitForFinished(60000)) << "SIGTERM did not end the program at " << name;
        const QString output = program.output();
        EXPECT_TRUE(program.exitedCleanly()) << output.toStdString();
        for (const char *crash : {"double free", "corruption", "Segmentation", "Aborted", "terminate called"})
            EXPECT_FALSE(output.contains(QLatin1String(crash))) << output.toStdString();
        EXPECT_TRUE(waitUntil([&] { return processesNaming(home.path()).isEmpty(); }, 30000))
            << "left running: " << processesNaming(home.path()).size();
        const LocalServer view(home.base());
        EXPECT_FALSE(QFileInfo::exists(view.dataDir() + QStringLiteral("/postmaster.pid")));
    }
}

// Without a display the run script says so in Spanish before building anything.
TEST(RunScript, NoDisplayStopsBeforeBuilding)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString build = scratch.path() + QStringLiteral("/build");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("TALVO_BUILD_DIR"), build);
    QProcess run;
    run.setProcessEnvironment(env);
    run.start(QStringLiteral("bash"), {qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/scripts/run")});
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 1);
    const QString text = QString::fromUtf8(run.readAllStandardError());
    EXPECT_TRUE(text.contains(QStringLiteral("necesita una pantalla gráfica"))) << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(build)) << "it built before checking the display";
}

} // namespace
