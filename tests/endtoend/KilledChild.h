#pragma once

// Work killed half-way. The test program starts itself again on the test's
// database, running one child case only; the child does the work and the
// test kills it (SIGKILL) at a point it chose: when the child says it has
// stopped (StopHere, called from a hook of the work) or when the child's
// connection waits on a lock the test holds (TLockHold). Neither is a
// matter of time: each is a condition the test waits for.
#include <QByteArray>
#include <QProcess>
#include <QSqlDatabase>
#include <QString>
#include <utility>
#include <vector>

#include "tests/framework/data/SessionGuard.h"

namespace talvo::test {
class TestDatabase;
} // namespace talvo::test

namespace talvo::endtoend {

// The test's side: the child process.
class TKilledChild final {
public:
    // Starts this program running only `childCase` ("Suite.Name") on
    // `database`, with the extra environment variables `env`.
    TKilledChild(
        const QString &childCase, const QString &database, const std::vector<std::pair<QString, QString>> &env = {});
    // A child still running is killed.
    ~TKilledChild();
    TKilledChild(const TKilledChild &) = delete;
    TKilledChild &operator=(const TKilledChild &) = delete;

    // Waits (at most two minutes) until the child says it stopped once more;
    // false when it ended or did not say so.
    bool WaitStopped();
    // Lets the stopped child go on.
    void Continue();
    // Gathers what the child wrote for at most `ms` milliseconds.
    void Listen(int ms);
    // Kills the child with SIGKILL and waits for its end; true when it was
    // running until then.
    bool Kill();
    bool Running() const { return m_process.state() == QProcess::Running; }
    // What the child wrote on its standard output.
    std::string Said() const { return m_said.toStdString(); }

private:
    QProcess m_process;
    QByteArray m_said;
    qsizetype m_stops = 0; // stops seen so far
};

// A lock taken in a transaction on a connection of the test's own, held
// until Release (or the end of the object).
class TLockHold final {
public:
    // Opens the connection, begins and runs `lockSql` (a SELECT ... FOR
    // UPDATE, a LOCK TABLE).
    TLockHold(test::TestDatabase &db, const QString &lockSql);
    ~TLockHold();
    TLockHold(const TLockHold &) = delete;
    TLockHold &operator=(const TLockHold &) = delete;

    // Waits (at most two minutes) until another connection waits on this
    // lock, gathering what `child` says meanwhile; false when the child
    // ended first or nothing came to wait.
    bool WaitBlocked(TKilledChild &child);
    // Rolls back, and waits until the connections that waited on the lock
    // have ended (a killed child's connection ends once it can go on).
    void Release();

private:
    QSqlDatabase m_db;
    QString m_name;
    std::vector<int> m_blocked;
    bool m_held = false;
};

// The child's side. The database its parent named; empty when the case runs
// on its own, not started by a test (it skips then).
QString ChildDatabase();
// Another value its parent gave it.
QString ChildValue(const char *name);

// The session of the child: the parent's database, company 1; restored when
// it ends.
struct TChildSession {
    TChildSession();
    test::SessionGuard guard;
};

// Says the child stopped and waits for input that never comes.
void StopHere();

} // namespace talvo::endtoend
