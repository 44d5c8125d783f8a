#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <memory>

#include "framework/data/fwSession.h"

namespace talvo::sql {
class SqlSession;
struct ServerAddress;
} // namespace talvo::sql

class QSqlDatabase;

namespace talvo {

class TfwConnection;

// Session settings of this unit, kept in the session object (fwSession.h).
inline TfwSessionValue<int, &TfwSessionValues::DefaultCommandTimeout> DefaultCommandTimeout {"DefaultCommandTimeout"};
inline TfwSessionValue<QString, &TfwSessionValues::ConnectionAppName> ConnectionAppName {"ConnectionAppName"};
// The session the shell opens at login; not owned by the framework.
inline TfwSessionObject<TfwConnection, &TfwSession::Connection, &TfwSession::SetConnection> SessionConnection;
// Earliest date a framework date field accepts.
inline const QDate MinimumDate {1753, 1, 1};

enum class TConnectMode {
    Unknown = 0,
    Read = 1,
    Write = 2,
    ReadWrite = 3,
    ShareDenyRead = 4,
    ShareDenyWrite = 5,
    ShareExclusive = 6,
    ShareDenyNone = 7,
};

enum class TCursorLocation { Server, Client };

// One session on the program's database. Server, login, database and
// command time-out come from the session settings when it is created and
// when it opens; the password is read from DBPassword at each connect and
// handed to the server only then. Belongs to the thread that created it.
class TfwConnection : public QObject {
    Q_OBJECT
public:
    explicit TfwConnection(QObject *owner = nullptr);
    // For background work: everything the session settings would give
    // (server, login, database, time-out, application name, password) comes
    // from `settings`, a copy of the session taken on the user-interface
    // thread, and later changes of the session do not reach it.
    explicit TfwConnection(const TfwSessionValues &settings, QObject *owner = nullptr);
    ~TfwConnection() override;
    TfwConnection(const TfwConnection &) = delete;
    TfwConnection &operator=(const TfwConnection &) = delete;

    // Builds the connection string when closed, then connects and runs
    // "SET ARITHABORT ON". A server over the network is reached with the
    // session's TLS settings (DBServerTls). Throws sql::SqlError on failure,
    // its text in Spanish (sql::connectionFailureText).
    void Open();
    void Close();
    bool Connected() const;
    // For a connection kept open between units of work: Open, after closing
    // it first when the server is known to have ended it since its last
    // statement (restarted, or the session ended by an administrator), so
    // that the next unit works on a live one. Outside a transaction only:
    // inside one it is only opened when closed.
    void OpenOrReopen();

    void SetServerName(const QString &name) { m_serverName = name; }
    QString ServerName() const { return m_serverName; }
    void SetUserId(const QString &userId) { m_userId = userId; }
    QString UserId() const { return m_userId; }
    // The program user whose work goes through this connection: the copy's
    // given at creation, else the live session's.
    int ProgramUserId() const;
    // Empty: the login's own default database.
    void SetDefaultDatabase(const QString &database) { m_defaultDatabase = database; }
    QString GetDefaultDatabase() const { return m_defaultDatabase; }
    // Seconds; 0 = no limit.
    void SetCommandTimeout(int seconds);
    int CommandTimeout() const { return m_commandTimeout; }
    // Seconds to wait for the server when connecting (0 = no limit).
    void SetConnectionTimeout(int seconds) { m_connectionTimeout = seconds; }
    int ConnectionTimeout() const { return m_connectionTimeout; }
    // Only the low seven bits count; codes other than 1..7 mean unknown.
    void SetMode(quint8 code);
    TConnectMode Mode() const { return m_mode; }
    // 1 = client side, anything else = server side.
    void SetCursorLocation(quint8 code);
    TCursorLocation CursorLocation() const { return m_cursorLocation; }

    // Nested transactions: each level but the first is a savepoint.
    int BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const;

    void BuildConnectionString();
    QString ConnectionString() const { return m_connectionString; }
    QString Provider() const { return QStringLiteral("SQLOLEDB"); }

    // The session statements run on (the stand-in of the ADO connection).
    sql::SqlSession &ADOConnection();
    QSqlDatabase Database() const;

    // Where the connection string's server and login lead on PostgreSQL:
    // "(local)" or empty is the embedded server; otherwise "host", "host,port"
    // or "host:port" ("\instance" is ignored). An empty login is the
    // operating-system user; on the embedded server it is the program's role,
    // and the server's superuser is the address's creator.
    static sql::ServerAddress ServerAddressFor(const QString &serverName, const QString &userId);
    // Socket folder of the embedded server.
    static QString EmbeddedServerHost();
    static void SetEmbeddedServerHost(const QString &socketFolder);

signals:
    // Sent first thing when the connection is being freed, while its session
    // still exists: queries let go of their statements on it.
    void Destroying();

protected:
    // The will-connect step: the password handed to the server for this connect.
    virtual QString SupplyPassword() const;

private:
    void AfterConnectSetArithAbort();
    // The copy given at creation, else the live session.
    const TfwSessionValues &settings() const;
    void init();

    QString m_connectionName;
    std::unique_ptr<QSqlDatabase> m_db;
    std::unique_ptr<sql::SqlSession> m_session;
    std::unique_ptr<const TfwSessionValues> m_settings;
    QString m_serverName;
    QString m_userId;
    QString m_defaultDatabase;
    QString m_connectionString;
    int m_commandTimeout = 86400;
    int m_connectionTimeout = 15;
    TConnectMode m_mode = TConnectMode::Unknown;
    TCursorLocation m_cursorLocation = TCursorLocation::Client;
};

} // namespace talvo
