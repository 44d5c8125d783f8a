/*
 * Manages one database connection: its settings, opening and closing, transactions and the reading
 * of server names. The constructors copy the session settings into fields that setters may change
 * before Open, which turns them into a server address, connects and then prepares the SQL session.
 * Transactions and statements run on that SQL session, which works over the Qt connection and
 * therefore has to be closed before it. Failures while connecting reach the caller as
 * sql::SqlError.
 */
#include "framework/data/fwDB.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>
#include <atomic>

#include "framework/data/fwSession.h"
#include "framework/util/fwServices.h"
#include "platform/sql/DbScript.h"
#include "platform/sql/LocalServer.h"
#include "platform/sql/SqlCancel.h"
#include "platform/sql/SqlSession.h"

namespace talvo {

namespace {

QString newConnectionName()
{
    // Qt registers connections by name for the whole process, and adding a name already in use
    // would replace the other connection; the atomic counter keeps names apart even when threads
    // create them together.
    static std::atomic<int> counter {0};
    return QStringLiteral("TfwConnection-%1").arg(++counter);
}

// Keeps the password out of any text that may be shown or logged.
QString withoutSecret(QString text, const QString &secret)
{
    // An empty search text matches at every position, so replacing it would scatter stars through
    // the message.
    if (!secret.isEmpty())
        text.replace(secret, QStringLiteral("****"));
    return text;
}

} // namespace

TfwConnection::TfwConnection(QObject *owner)
    : QObject(owner)
    , m_connectionName(newConnectionName())
{
    init();
}

TfwConnection::TfwConnection(const TfwSessionValues &settings, QObject *owner)
    : QObject(owner)
    , m_connectionName(newConnectionName())
    , m_settings(std::make_unique<const TfwSessionValues>(settings))
{
    init();
}

const TfwSessionValues &TfwConnection::settings() const
{
    // With a copy at hand the live session is not touched, which lets a background thread use the
    // connection.
    return m_settings ? *m_settings : Session().Values();
}

int TfwConnection::ProgramUserId() const
{
    return settings().CurrentUserId;
}

// Called by both constructors after m_settings is decided, because everything here is read through
// settings().
void TfwConnection::init()
{
    const TfwSessionValues &s = settings();
    m_db = std::make_unique<QSqlDatabase>(QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName));
    sql::SqlSession::Options options;
    options.applicationTitle = s.ConnectionAppName;
    options.commandTimeoutSeconds = s.DefaultCommandTimeout;
    m_session = std::make_unique<sql::SqlSession>(*m_db, options);
    m_mode = TConnectMode::Unknown;
    m_cursorLocation = TCursorLocation::Client;
    m_commandTimeout = s.DefaultCommandTimeout;
    m_defaultDatabase = s.DBName;
    m_userId = s.DBUserId;
    m_serverName = s.DBServerName;
    BuildConnectionString();
}

TfwConnection::~TfwConnection()
{
    emit Destroying();
    // The session first: its prepared statements go while the connection
    // can still deallocate them.
    m_session->close();
    m_session.reset();
    // Qt expects no handle on a connection to remain when its name is removed, so the SQL session
    // built on it goes first, then the handle, then the name.
    m_db.reset();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void TfwConnection::BuildConnectionString()
{
    // Describes the connection without its password. Open does not parse this text: it connects
    // from the separate fields.
    QString s = QStringLiteral("Provider=") + Provider() + u';';
    if (m_userId.isEmpty())
        s += QStringLiteral("Integrated Security=SSPI;");
    s += QStringLiteral("Persist Security Info=False;");
    s += QStringLiteral("Initial Catalog=") + m_defaultDatabase;
    s += QStringLiteral(";App=") + settings().ConnectionAppName + u';';
    if (!m_userId.isEmpty())
        s += QStringLiteral("User ID=") + m_userId + u';';
    if (!m_serverName.isEmpty())
        s += QStringLiteral("Data Source=") + m_serverName;
    m_connectionString = s;
}

void TfwConnection::Open()
{
    if (Connected())
        return;
    // Built again because the setters may have changed server, login or database since the last
    // time.
    BuildConnectionString();
    sql::ServerAddress address = ServerAddressFor(m_serverName, m_userId);
    address.tls = settings().DBServerTls;
    const QString password = SupplyPassword();
    QStringList options;
    try {
        options = sql::tlsConnectOptions(address.host, address.tls, !password.isEmpty());
    } catch (const std::exception &e) {
        // Rethrown as a connection error, so that callers handle a TLS set-up failure like a
        // refused connection.
        throw sql::SqlError(sql::SqlError::Kind::LostConnection, QString(), QString(), QString::fromUtf8(e.what()));
    }
    // With 0 the option is left out, and the PostgreSQL client then waits without limit.
    if (m_connectionTimeout > 0)
        options << QStringLiteral("connect_timeout=%1").arg(m_connectionTimeout);
    m_db->setHostName(address.host);
    m_db->setPort(address.port);
    m_db->setUserName(address.user);
    m_db->setDatabaseName(m_defaultDatabase);
    m_db->setConnectOptions(options.join(u';'));
    // open(user, password) hands the password over without keeping it.
    if (!m_db->open(address.user, password)) {
        const QSqlError e = m_db->lastError();
        throw sql::SqlError(sql::SqlError::Kind::LostConnection, e.nativeErrorCode(), QString(),
            sql::connectionFailureText(address, m_defaultDatabase, withoutSecret(e.text(), password)));
    }
    try {
        // The set-up also applies the command time-out kept by the session.
        m_session->setUp();
        AfterConnectSetArithAbort();
    } catch (...) {
        // A half-prepared connection must not stay open: Connected would report it as ready and
        // the next Open would return at once, skipping the set-up.
        Close();
        throw;
    }
}

void TfwConnection::AfterConnectSetArithAbort()
{
    m_session->execute(QStringLiteral("SET ARITHABORT ON"));
}

QString TfwConnection::SupplyPassword() const
{
    return settings().DBPassword;
}

void TfwConnection::Close()
{
    // Same order as in the destructor: the session lets go while its connection is still open.
    m_session->close();
    if (m_db->isOpen())
        m_db->close();
}

bool TfwConnection::Connected() const
{
    return m_db->isOpen();
}

void TfwConnection::OpenOrReopen()
{
    // Inside a transaction a lost link is left as it is: reopening would let the remaining
    // statements run without the earlier ones, which the server has discarded.
    if (Connected() && !InTransaction() && sql::LinkEnded(*m_db))
        Close();
    Open();
}

void TfwConnection::SetCommandTimeout(int seconds)
{
    m_commandTimeout = seconds;
    m_session->setCommandTimeout(seconds);
}

void TfwConnection::SetMode(quint8 code)
{
    // 0x83 loses its high bit and gives 3, ReadWrite; 0x08 is out of range and gives Unknown.
    const int c = code & 0x7F;
    m_mode = (c >= 1 && c <= 7) ? static_cast<TConnectMode>(c) : TConnectMode::Unknown;
}

void TfwConnection::SetCursorLocation(quint8 code)
{
    m_cursorLocation = code == 1 ? TCursorLocation::Client : TCursorLocation::Server;
}

int TfwConnection::BeginTrans()
{
    return m_session->BeginTrans();
}

void TfwConnection::CommitTrans()
{
    m_session->CommitTrans();
}

void TfwConnection::RollbackTrans()
{
    m_session->RollbackTrans();
}

bool TfwConnection::InTransaction() const
{
    return m_session->InTransaction();
}

sql::SqlSession &TfwConnection::ADOConnection()
{
    return *m_session;
}

QSqlDatabase TfwConnection::Database() const
{
    // Raw commands run inside the levels open on the session.
    if (m_session)
        m_session->sendPendingLevels();
    return *m_db;
}

QString TfwConnection::EmbeddedServerHost()
{
    // A folder set through SetEmbeddedServerHost wins over the local server's default one.
    const QString host = Service(&TfwServices::embeddedServerHost);
    if (!host.isEmpty())
        return host;
    return sql::LocalServer(sql::LocalServer::defaultBaseDir()).socketDir();
}

void TfwConnection::SetEmbeddedServerHost(const QString &socketFolder)
{
    ReplaceService(&TfwServices::embeddedServerHost, socketFolder, "EmbeddedServerHost");
}

sql::ServerAddress TfwConnection::ServerAddressFor(const QString &serverName, const QString &userId)
{
    sql::ServerAddress a;
    a.user = userId;
    const QString name = serverName.trimmed();
    if (name.isEmpty() || name.compare(QStringLiteral("(local)"), Qt::CaseInsensitive) == 0) {
        a.host = EmbeddedServerHost();
        if (a.user.isEmpty())
            a.user = sql::LocalServer::programUser();
        a.creator = sql::LocalServer::superUser();
        return a;
    }
    QString host = name;
    // A socket folder is a host as it stands.
    if (!host.startsWith(u'/')) {
        const qsizetype instance = host.indexOf(u'\\');
        if (instance >= 0)
            host.truncate(instance);
        qsizetype sep = host.lastIndexOf(u',');
        // A colon separates a port only when it is the only one: "db:5433" gives host "db" and
        // port 5433, while "::1" stays whole.
        if (sep < 0 && host.count(u':') == 1)
            sep = host.indexOf(u':');
        if (sep >= 0) {
            bool ok = false;
            const int port = host.mid(sep + 1).trimmed().toInt(&ok);
            // A port that is no number or out of range, as in "db,99999", is dropped and the
            // address keeps its default port; the host is still cut at the separator.
            if (ok && port > 0 && port < 65536)
                a.port = port;
            host = host.left(sep).trimmed();
        }
    }
    a.host = host;
    return a;
}

} // namespace talvo
