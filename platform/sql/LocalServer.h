#pragma once

#include <QString>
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

// A private PostgreSQL cluster in a folder of its own: created on first use,
// reachable only through a Unix socket inside that folder (no TCP port).
// PostgreSQL refuses to run as root, so a root process runs the server as the
// `postgres` system user, which then owns the folder.
class LocalServer final {
public:
    struct Options {
        bool durable = true; // false: fsync off, for throwaway test clusters
    };

    explicit LocalServer(QString baseDir);
    LocalServer(QString baseDir, Options options);
    ~LocalServer();
    LocalServer(const LocalServer &) = delete;
    LocalServer &operator=(const LocalServer &) = delete;

    // Creates the cluster when missing, then starts it unless it already runs
    // (a running cluster is reused; a stale lock from a crash is cleared).
    void start();
    // Stops the server if this object started it (or `force`).
    void stop(bool force = false);
    bool isRunning() const;
    bool startedHere() const { return m_startedHere; }
    // Leaves a server this object started running after it is destroyed.
    void detach() { m_startedHere = false; }

    QString baseDir() const { return m_baseDir; }
    QString dataDir() const;
    QString socketDir() const; // the host name for libpq
    QString logFile() const;
    static QString superUser() { return QStringLiteral("postgres"); }

    // Folder of the embedded server of the program: the user's data folder,
    // or one the postgres user can reach when running as root.
    static QString defaultBaseDir();
    // PostgreSQL's server programs (initdb, pg_ctl); empty when not installed.
    static QString binDir();

private:
    void initCluster();
    void clearStaleLock();
    int runTool(const QString &tool, const QStringList &args, QString *output, int timeoutMs) const;

    QString m_baseDir;
    Options m_options;
    bool m_startedHere = false;
};

} // namespace talvo::sql
