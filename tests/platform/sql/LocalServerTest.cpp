#include "platform/sql/DbScript.h"
#include "platform/sql/LocalServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using talvo::sql::LocalServer;

namespace {

// A folder in /tmp, which the postgres user can reach when we run as root.
class ServerDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/talvo-ls-XXXXXX"));
        ASSERT_TRUE(m_dir->isValid());
        ::chmod(QFile::encodeName(m_dir->path()).constData(), 0755);
    }
    QString base() const { return m_dir->path() + QStringLiteral("/srv"); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

qint64 postmasterPid(const LocalServer &s)
{
    QFile f(s.dataDir() + QStringLiteral("/postmaster.pid"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return QString::fromLatin1(f.readLine()).trimmed().toLongLong();
}

int countRows(const LocalServer &s)
{
    talvo::sql::ServerAddress a {s.socketDir(), 5432, LocalServer::superUser(), QString()};
    QSqlDatabase db = talvo::sql::openConnection(QStringLiteral("ls_probe"), a, QStringLiteral("postgres"));
    int n = -1;
    {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT count(*) FROM pg_database")) && q.next())
            n = q.value(0).toInt();
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("ls_probe"));
    return n;
}

TEST_F(ServerDir, FirstStartCreatesSecondReusesAndStopEnds)
{
    LocalServer first(base(), LocalServer::Options {false});
    first.start();
    EXPECT_TRUE(first.startedHere());
    EXPECT_TRUE(QFileInfo::exists(first.dataDir() + QStringLiteral("/PG_VERSION")));
    const qint64 pid = postmasterPid(first);
    EXPECT_GT(countRows(first), 0);

    {
        LocalServer second(base(), LocalServer::Options {false});
        second.start();
        EXPECT_FALSE(second.startedHere());
        EXPECT_EQ(postmasterPid(second), pid);
    } // the second one did not start it, so leaving it does not stop it
    EXPECT_TRUE(first.isRunning());

    // No TCP listener: only the socket in our folder.
    QFile conf(first.dataDir() + QStringLiteral("/postgresql.auto.conf"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(conf.readAll().contains("listen_addresses = ''"));

    first.stop();
    EXPECT_FALSE(first.isRunning());
    for (int i = 0; i < 100 && ::kill(static_cast<pid_t>(pid), 0) == 0; ++i)
        ::usleep(50000);
    EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0);
}

TEST_F(ServerDir, StaleLockAfterKillIsRecovered)
{
    LocalServer server(base(), LocalServer::Options {false});
    server.start();
    const qint64 pid = postmasterPid(server);
    ASSERT_GT(pid, 0);
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    for (int i = 0; i < 100 && ::kill(static_cast<pid_t>(pid), 0) == 0; ++i)
        ::usleep(50000);
    server.detach();
    ASSERT_TRUE(QFileInfo::exists(server.dataDir() + QStringLiteral("/postmaster.pid")));

    LocalServer again(base(), LocalServer::Options {false});
    again.start();
    EXPECT_TRUE(again.startedHere());
    EXPECT_GT(countRows(again), 0);
    again.stop();
}

TEST_F(ServerDir, RunsAsPostgresWhenRoot)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only meaningful as root";
    LocalServer server(base(), LocalServer::Options {false});
    server.start();
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(server.dataDir()).constData(), &st), 0);
    EXPECT_NE(st.st_uid, 0u);
    QFile status(QStringLiteral("/proc/%1/status").arg(postmasterPid(server)));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    const QByteArray text = status.readAll();
    EXPECT_FALSE(text.contains("\nUid:\t0\t")) << text.constData();
    server.stop();
}

TEST_F(ServerDir, UnreachableFolderGivesSpanishMessage)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only meaningful as root";
    const QString closed = m_dir->path() + QStringLiteral("/closed");
    QDir().mkpath(closed);
    ::chmod(QFile::encodeName(closed).constData(), 0700);
    LocalServer server(closed + QStringLiteral("/srv"), LocalServer::Options {false});
    try {
        server.start();
        FAIL() << "expected an error";
    } catch (const talvo::sql::LocalServerError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no puede acceder"))) << e.what();
    }
}

} // namespace
