#pragma once

#include <QString>
#include <functional>
#include <stdexcept>

namespace talvo::sql {

// Raised with a Spanish text the user can act upon.
class LocalServerError : public std::runtime_error {
public:
    explicit LocalServerError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString message() const { return QString::fromUtf8(what()); }
};

// A start given up because the process was asked to end.
class LocalServerCancelled final : public LocalServerError {
public:
    LocalServerCancelled()
        : LocalServerError(QStringLiteral("Se canceló el inicio de la base de datos local."))
    {
    }
};

// A private PostgreSQL cluster in a folder of its own, shared by every
// program instance that uses that folder. Reachable only through a Unix
// socket inside the folder (no TCP), by the socket's owner only.
//
// The owner of the socket may log in as the server's superuser, which only
// creates databases and roles, and as the program's role, which owns the
// databases and is no superuser (see ConfinedRole.h).
//
// Set-up, start and stop are serialised by a lock file in the folder; each
// instance registers itself there while it uses the server, and the server is
// stopped only when the last live instance leaves. A server found running
// with nobody registered (after a crash) is adopted by the next instance.
//
// PostgreSQL refuses to run as root, so a root process runs the server as
// the `postgres` system user, which then owns the folder. Root then works in
// it only through descriptors of folders it opened without following links
// and checked, so that user cannot send root's writes and removals elsewhere.
class LocalServer final {
public:
    struct Options {
        bool durable = true; // false: fsync off, for throwaway test clusters
        // Polled while waiting (for the lock, for the server tools); true
        // gives the start up with LocalServerCancelled.
        std::function<bool()> cancelRequested {};
        int lockWaitSeconds = 600;
        // Loads pg_stat_statements when the server has it: the benchmarks'
        // account of where a run's time went, nested statements included.
        bool statementStatistics = false;
    };

    explicit LocalServer(QString baseDir);
    LocalServer(QString baseDir, Options options);
    ~LocalServer();
    LocalServer(const LocalServer &) = delete;
    LocalServer &operator=(const LocalServer &) = delete;

    // Creates the cluster when missing, starts it unless it already runs (a
    // stale postmaster.pid is cleared) and registers this instance.
    void start();
    // Leaves: unregisters this instance and stops the server when no other
    // live instance is registered. `force` stops it whoever uses it.
    void stop(bool force = false);
    // True when the postmaster of this folder runs.
    bool isRunning() const;
    // This instance had to start the server (it was not running).
    bool startedHere() const { return m_startedHere; }
    bool registered() const { return m_registered; }
    // Unregisters without stopping: the server outlives this object.
    void detach();

    QString baseDir() const { return m_baseDir; }
    QString dataDir() const;
    QString socketDir() const; // the host name for libpq
    // Start-up output and the raw output of the server tools.
    QString logFile() const;
    // The running server's own log, rotated by size.
    QString logDir() const;
    QString lockFile() const;
    QString instancesDir() const;
    // The server's superuser: it creates databases and roles, nothing else.
    static QString superUser() { return QStringLiteral("postgres"); }
    // The role the program's sessions log in as: it owns the program's
    // databases and is no superuser (made at every start when missing).
    static QString programUser() { return QStringLiteral("talvo"); }
    // The role a restore loads an archive as (DbBackup): not a superuser, so
    // what the archive holds cannot run programs or reach files on the server.
    static QString restoreUser() { return QStringLiteral("talvo_restore"); }

    // Folder of the embedded server of the program: the user's data folder,
    // or one the postgres user can reach when running as root.
    static QString defaultBaseDir();
    // The Spanish sentence telling which variable chooses another folder.
    static QString folderChoiceHint();
    // PostgreSQL's server programs (initdb, pg_ctl); empty when not installed.
    static QString binDir();

private:
    class FolderLock;
    // The folders of the server, each opened once and used through its
    // descriptor, so a folder swapped for a link meanwhile is never followed.
    struct Folders;

    void checkCancelled() const;
    Folders prepareFolder();
    Folders openFolders() const;
    void openDataFolder(Folders &folders) const;
    void prepareStartLog(int baseFd) const;
    void initCluster(Folders &folders);
    void writeAccessRules(int dirFd) const;
    void rotateLogs(const Folders &folders) const;
    qint64 runningPostmaster(int dataFd) const;
    void waitUntilReady(qint64 pid, int dataFd) const;
    void clearStaleLock(const Folders &folders) const;
    void startServer(const Folders &folders);
    void stopServer(const Folders &folders);
    void prepareRoles(bool reloadAccessRules) const;
    void registerInstance(const Folders &folders);
    void unregisterInstance(const Folders *folders);
    bool otherLiveInstances(const Folders &folders) const;
    void appendToLog(const QString &title, const QString &text) const;
    [[noreturn]] void fail(const QString &what, const QString &detail) const;
    int runTool(const QString &tool, const QStringList &args, QString *output, int timeoutMs) const;

    QString m_baseDir;
    Options m_options;
    QByteArray m_instanceName; // this instance's entry in instancesDir()
    bool m_startedHere = false;
    bool m_registered = false;
};

} // namespace talvo::sql
