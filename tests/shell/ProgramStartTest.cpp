#include "platform/sql/DbScript.h"
#include "platform/sql/LocalServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace {

// The program on its embedded server: start creates the cluster and the
// database, a close request ends it and leaves no server behind.
TEST(ProgramStart, CreatesDatabaseAndStopsItsServerOnClose)
{
    QTemporaryDir home(QStringLiteral("/tmp/talvo-prog-XXXXXX"));
    ASSERT_TRUE(home.isValid());
    ::chmod(QFile::encodeName(home.path()).constData(), 0755);
    const QString dataHome = home.path() + QStringLiteral("/data");
    const QString base = dataHome + QStringLiteral("/TALVO/pgsql");

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(TALVOSQL_BIN), {QStringLiteral("PRUEBA")});
    ASSERT_TRUE(program.waitForStarted());
    struct KillOnFailure {
        QProcess &p;
        ~KillOnFailure()
        {
            if (p.state() != QProcess::NotRunning) {
                p.kill();
                p.waitForFinished(5000);
            }
        }
    } guard {program};

    talvo::sql::LocalServer view(base);
    const talvo::sql::ServerAddress address {view.socketDir(), 5432, talvo::sql::LocalServer::superUser(), QString()};
    bool created = false;
    for (int i = 0; i < 600 && !created && program.state() == QProcess::Running; ++i) {
        QThread::msleep(100);
        if (!QFileInfo::exists(view.socketDir() + QStringLiteral("/.s.PGSQL.5432")))
            continue;
        try {
            created = talvo::sql::databaseExists(address, QStringLiteral("PRUEBA"));
        } catch (const std::exception &) {
        }
    }
    ASSERT_TRUE(created) << "the program did not create its database";

    // The schema came from the script (its last row is the Admin user).
    QSqlDatabase db = talvo::sql::openConnection(QStringLiteral("probe"), address, QStringLiteral("PRUEBA"));
    {
        QSqlQuery q(db);
        bool ready = false;
        for (int i = 0; i < 600 && !ready; ++i) {
            ready = q.exec(QStringLiteral("SELECT count(*) FROM Usuarios")) && q.next() && q.value(0).toInt() > 0;
            if (!ready)
                QThread::msleep(100);
        }
        ASSERT_TRUE(ready);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT Version FROM _Properties")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 31);
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));

    QFile pidFile(view.dataDir() + QStringLiteral("/postmaster.pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t postmaster = QString::fromLatin1(pidFile.readLine()).trimmed().toInt();
    pidFile.close();

    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(view.dataDir() + QStringLiteral("/postmaster.pid")));
    for (int i = 0; i < 100 && ::kill(postmaster, 0) == 0; ++i)
        QThread::msleep(50);
    EXPECT_NE(::kill(postmaster, 0), 0) << "postgres still running";
}

} // namespace
