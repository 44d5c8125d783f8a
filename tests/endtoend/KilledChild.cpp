/*
 * Runs one test case in a second copy of this program so that a test can kill it at a known point.
 * The two processes talk through pipes: StopHere prints a word and blocks on its input,
 * WaitStopped counts that word in the gathered output, and Continue sends the newline that
 * unblocks it. TLockHold gives the other stopping point, by finding the server processes its
 * transaction blocks. After a kill, Release must run before the database is examined, since it
 * waits for those connections to end.
 */
#include "tests/endtoend/KilledChild.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <string>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "tests/support/TestDatabase.h"

#include <unistd.h>

namespace talvo::endtoend {
namespace {

const char *const kChildDatabase = "TALVO_E2E_CHILD_DATABASE";
// Shared by both sides: StopHere prints it and WaitStopped counts it, so other output of the child
// must not contain it.
const char kStopped[] = "parado";
constexpr int kWaitMs = 120000;
// How long one look at the child's output or the lock's waiters waits for
// news before looking again.
constexpr int kLookMs = 25;

} // namespace

TKilledChild::TKilledChild(
    const QString &childCase, const QString &database, const std::vector<std::pair<QString, QString>> &env)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildDatabase), database);
    // Inserted after the database name, so an entry with the same name replaces it.
    for (const auto &[name, value] : env)
        environment.insert(name, value);
    // The child runs its one case whatever share of the cases this run is.
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    m_process.setProcessEnvironment(environment);
    // Only standard output is gathered in m_said; errors go straight to the test's own error
    // stream.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + childCase});
    EXPECT_TRUE(m_process.waitForStarted()) << m_process.errorString().toStdString();
}

TKilledChild::~TKilledChild()
{
    if (Running())
        Kill();
}

void TKilledChild::Listen(int ms)
{
    if (m_process.waitForReadyRead(ms))
        m_said += m_process.readAllStandardOutput();
}

bool TKilledChild::WaitStopped()
{
    const QDeadlineTimer deadline(kWaitMs);
    // The output is never cleared, so a new stop shows as a higher count: with one stop already
    // seen, the word must appear twice.
    while (m_said.count(kStopped) <= m_stops && Running() && !deadline.hasExpired())
        Listen(kLookMs);
    m_said += m_process.readAllStandardOutput();
    if (m_said.count(kStopped) <= m_stops || !Running())
        return false;
    ++m_stops;
    return true;
}

void TKilledChild::Continue()
{
    m_process.write("\n");
    m_process.waitForBytesWritten(kWaitMs);
}

bool TKilledChild::Kill()
{
    const bool running = Running();
    // SIGKILL cannot be caught, so the child gets no chance to roll back or clean up.
    if (running)
        ::kill(pid_t(m_process.processId()), SIGKILL);
    m_process.waitForFinished(kWaitMs);
    m_said += m_process.readAllStandardOutput();
    return running && m_process.exitStatus() == QProcess::CrashExit;
}

TLockHold::TLockHold(test::TestDatabase &db, const QString &lockSql)
    : m_name(db.name())
{
    m_db = db.connection(QStringLiteral("lock_hold"));
    m_held = m_db.transaction();
    QSqlQuery query(m_db);
    if (!m_held || !query.exec(lockSql))
        ADD_FAILURE() << "the lock was not taken: " << query.lastError().text().toStdString();
}

TLockHold::~TLockHold()
{
    Release();
}

bool TLockHold::WaitBlocked(TKilledChild &child)
{
    const QDeadlineTimer deadline(kWaitMs);
    QSqlQuery query(m_db);
    while (child.Running() && !deadline.hasExpired()) {
        // Inside the lock's transaction the activity view keeps its first
        // picture unless told to take a new one.
        query.exec(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
        // Lists the server processes that have this connection among their blockers; their ids are
        // kept for Release.
        if (query.exec(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE pg_backend_pid() = ANY "
                                      "(pg_blocking_pids(pid))"))) {
            while (query.next())
                m_blocked.push_back(query.value(0).toInt());
        }
        if (!m_blocked.empty())
            return true;
        // Serves as the pause between looks and keeps the child's output drained.
        child.Listen(kLookMs);
    }
    return false;
}

void TLockHold::Release()
{
    if (!m_held)
        return;
    // Cleared first, so a later call or the destructor does nothing.
    m_held = false;
    m_db.rollback();
    // One deadline covers all the connections together, not each in turn.
    const QDeadlineTimer deadline(kWaitMs);
    QSqlQuery query(m_db);
    for (const int pid : m_blocked) {
        while (!deadline.hasExpired()) {
            if (!query.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(pid))
                || !query.next() || query.value(0).toInt() == 0)
                break;
            QThread::msleep(kLookMs);
        }
    }
    m_blocked.clear();
}

QString ChildDatabase()
{
    return qEnvironmentVariable(kChildDatabase);
}

QString ChildValue(const char *name)
{
    return qEnvironmentVariable(name);
}

TChildSession::TChildSession()
{
    DBServerName = test::testServer().host;
    DBUserId = test::testServer().user;
    DBName = ChildDatabase();
    CurrentCompany = 1;
}

void StopHere()
{
    // The flush matters: standard output is a pipe here, and buffered text would not reach the
    // parent while the child blocks below.
    std::cout << kStopped << std::endl;
    std::string line;
    std::getline(std::cin, line);
}

} // namespace talvo::endtoend
