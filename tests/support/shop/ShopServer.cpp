/*
 * Runs a private MariaDB server for the test process and sends the shop's connections to it. Start
 * installs the data folder the first time, launches mariadbd and polls until the administrator
 * gets in; Stop ends the process but keeps the folder, so a later Start finds the same data. One
 * named administrator connection serves the polling, the creation of databases and the callers of
 * AdminConnection. Routing copies the socket's path when it is called, and install sets that path,
 * so routing has to follow the first Start.
 */
#include "tests/support/shop/ShopServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

#include "ecommerce/YlosConnection.h"

namespace talvo::test {

namespace {

// Generous: a loaded two-core machine may take long to start InnoDB.
constexpr int kStartMs = 180'000;
constexpr int kStopMs = 120'000;

[[noreturn]] void fail(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

QString adminConnectionName()
{
    return QStringLiteral("shop-admin");
}

void run(QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    // The message carries at most 200 characters of the statement, since a table's DDL can be very
    // long.
    if (!query.exec(statement))
        fail(QStringLiteral("%1: %2").arg(statement.left(200), query.lastError().text()));
}

} // namespace

QString ShopSchemaScript(TShopTimes times)
{
    QFile file(QStringLiteral(TALVO_SHOP_SCHEMA));
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("No se puede leer ") + file.fileName());
    QString text = QString::fromUtf8(file.readAll());
    // The word boundaries limit the change to the whole word: "TS DATETIME NOT NULL" becomes "TS
    // DATETIME(3) NOT NULL", while a longer name that contains DATETIME stays as it is.
    if (times == TShopTimes::Milliseconds)
        text.replace(QRegularExpression(QStringLiteral("\\bDATETIME\\b")), QStringLiteral("DATETIME(3)"));
    return text;
}

TShopServer &TShopServer::Instance()
{
    // Built on first use and destroyed at normal exit, when the destructor stops a server that is
    // still running.
    static TShopServer server;
    return server;
}

TShopServer::~TShopServer()
{
    Stop();
}

void TShopServer::install()
{
    // A short path: a socket's path is limited in length.
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/talvo-shop-XXXXXX"));
    if (!m_dir->isValid())
        fail(QStringLiteral("No se puede crear la carpeta del servidor"));
    m_data = m_dir->filePath(QStringLiteral("data"));
    m_socket = m_dir->filePath(QStringLiteral("s"));
    m_pidFile = m_dir->filePath(QStringLiteral("pid"));
    m_log = m_dir->filePath(QStringLiteral("server.log"));
    // Its own temporary folder: servers of test programs running side by side
    // must not meet over their work tables in the machine's /tmp.
    m_tmp = m_dir->filePath(QStringLiteral("tmp"));
    if (!QDir().mkpath(m_tmp))
        fail(QStringLiteral("No se puede crear la carpeta temporal del servidor"));
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    // --no-defaults keeps the machine's own MariaDB configuration out. The "normal" method creates
    // a root that logs in with an empty password, which is how AdminConnection enters.
    install.start(QStringLiteral("mariadb-install-db"),
        {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + m_data, QStringLiteral("--tmpdir=") + m_tmp,
            QStringLiteral("--auth-root-authentication-method=normal"), QStringLiteral("--skip-test-db")});
    // A program that cannot be started also ends here, as waitForFinished then returns false. The
    // end of the merged output goes into the message.
    if (!install.waitForFinished(kStartMs) || install.exitStatus() != QProcess::NormalExit || install.exitCode() != 0)
        fail(QStringLiteral("mariadb-install-db: ") + QString::fromLocal8Bit(install.readAll()).right(2000));
}

void TShopServer::Start()
{
    if (Running())
        return;
    // m_dir marks the installation as done. Stop leaves it set, so a restart skips install and
    // keeps the data and the paths.
    if (!m_dir)
        install();
    QStringList args {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + m_data,
        QStringLiteral("--tmpdir=") + m_tmp, QStringLiteral("--socket=") + m_socket,
        QStringLiteral("--skip-networking"), QStringLiteral("--pid-file=") + m_pidFile,
        QStringLiteral("--log-error=") + m_log};
    // The server refuses to run as root unless told to.
    if (::geteuid() == 0)
        args.append(QStringLiteral("--user=root"));
    // A new process object replaces one whose server ended by itself, since Running() is false for
    // that one too.
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // Standard output is discarded, so no unread pipe can fill up; the server's errors go to
    // m_log, where logTail finds them.
    m_process->setStandardOutputFile(QProcess::nullDevice());
    // A test program that dies takes its server with it.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process->start(QStringLiteral("mariadbd"), args);
    if (!m_process->waitForStarted(kStartMs))
        fail(QStringLiteral("mariadbd no arranca: ") + m_process->errorString());
    waitReady();
}

void TShopServer::waitReady()
{
    // Ready when the administrator gets in through the socket.
    QDeadlineTimer deadline(kStartMs);
    QString lastError;
    while (!deadline.hasExpired()) {
        // A server that ended during its start is reported at once with its log, without waiting
        // for the deadline.
        if (m_process->state() == QProcess::NotRunning)
            fail(QStringLiteral("mariadbd se ha parado:\n") + logTail());
        if (QFileInfo::exists(m_socket)) {
            {
                // The inner block destroys this handle before removeDatabase below, because Qt
                // wants no handle in use when a connection is removed. After a successful login
                // the connection is closed but stays registered, and AdminConnection takes it up
                // again.
                QSqlDatabase db = AdminConnection();
                if (db.open()) {
                    db.close();
                    return;
                }
                lastError = db.lastError().text();
            }
            QSqlDatabase::removeDatabase(adminConnectionName());
        }
        // Serves as the pause between attempts, and ends early if the server dies.
        m_process->waitForFinished(100);
    }
    fail(QStringLiteral("mariadbd no responde: %1\n%2").arg(lastError, logTail()));
}

QString TShopServer::logTail() const
{
    QFile file(m_log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll()).right(3000);
}

void TShopServer::Stop()
{
    // A second Stop does nothing, so the destructor may follow an explicit one.
    if (!m_process)
        return;
    if (QSqlDatabase::contains(adminConnectionName())) {
        // The false asks for the handle without opening the connection.
        QSqlDatabase::database(adminConnectionName(), false).close();
        QSqlDatabase::removeDatabase(adminConnectionName());
    }
    qint64 pid = m_process->processId();
    // The server writes its own PID in this file, which would differ from processId() if mariadbd
    // were launched through a wrapper. Without a positive number there, processId() stands.
    QFile pidFile(m_pidFile);
    if (pidFile.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const qint64 written = QString::fromLatin1(pidFile.readAll()).trimmed().toLongLong(&ok);
        if (ok && written > 0)
            pid = written;
    }
    // A process that has already ended gets no signal, since the system may have given its PID to
    // another.
    if (m_process->state() != QProcess::NotRunning && pid > 0) {
        ::kill(pid_t(pid), SIGTERM);
        // SIGTERM lets the server shut down in order and keep its data for the next Start; SIGKILL
        // follows only when kStopMs has run out.
        if (!m_process->waitForFinished(kStopMs)) {
            ::kill(pid_t(pid), SIGKILL);
            m_process->waitForFinished(kStopMs);
        }
    }
    m_process.reset();
}

bool TShopServer::Running() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

QSqlDatabase TShopServer::AdminConnection(const QString &database)
{
    QSqlDatabase db = QSqlDatabase::contains(adminConnectionName())
        ? QSqlDatabase::database(adminConnectionName(), false)
        : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), adminConnectionName());
    // Returns the shared handle, possibly closed, and the caller opens it. Open on "a" and asked
    // for "b", it is closed, set to "b" and returned closed; asked for "a" again while open, it is
    // returned untouched. Earlier copies of the handle follow the change, as they refer to the
    // same connection.
    if (db.databaseName() != database || !db.isOpen()) {
        db.close();
        // For the MySQL client "localhost" means the Unix socket, the one way in to a server
        // started with --skip-networking.
        db.setHostName(QStringLiteral("localhost"));
        db.setUserName(QStringLiteral("root"));
        db.setPassword({});
        db.setDatabaseName(database);
        db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + m_socket);
    }
    return db;
}

void TShopServer::CreateShopDatabase(const QString &name, TShopTimes times)
{
    QSqlDatabase db = AdminConnection();
    if (!db.isOpen() && !db.open())
        fail(db.lastError().text());
    run(db, QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
    run(db, QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(name));
    // The user belongs to the server and outlives a dropped database, so a second database finds
    // it there; the grant below is per database.
    run(db,
        QStringLiteral("CREATE USER IF NOT EXISTS '%1'@'localhost' IDENTIFIED BY '%2'")
            .arg(QLatin1String(kShopUser), QLatin1String(kShopPassword)));
    run(db, QStringLiteral("GRANT ALL ON `%1`.* TO '%2'@'localhost'").arg(name, QLatin1String(kShopUser)));
    // USE moves the open session only. databaseName() stays empty, so a later
    // AdminConnection(name) still reconnects to the database by name.
    run(db, QStringLiteral("USE `%1`").arg(name));
    QString script = ShopSchemaScript(times);
    // Comments go before the split: in "); -- note" the text after the semicolon would hide the
    // end of the statement from the pattern below.
    script.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    // A semicolon ends a statement only when nothing but white space follows it on its line, so
    // one in the middle of a line does not cut. The empty piece after the last statement is
    // skipped.
    for (const QString &statement : script.split(QRegularExpression(QStringLiteral(";\\s*(\n|$)")))) {
        if (!statement.trimmed().isEmpty())
            run(db, statement);
    }
}

void TShopServer::RouteShopConnections()
{
    RouteShopConnectionsTo(m_socket);
}

void TShopServer::RouteShopConnectionsTo(const QString &socket)
{
    // The lambda keeps its own copy of the path, so it outlives the caller's string. It returns
    // the connection configured but not opened.
    ecommerce::ReplaceYlosDatabaseFactory(
        [socket](const QString &connectionName, const ecommerce::TYlosConnectionParams &params) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connectionName);
            db.setHostName(QStringLiteral("localhost"));
            db.setDatabaseName(params.Database);
            db.setUserName(params.User);
            db.setPassword(params.Password);
            db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket);
            return db;
        });
}

void StartRoutedShopServer()
{
    TShopServer &server = TShopServer::Instance();
    // Start comes first because the first one sets the socket's path that the routing copies.
    server.Start();
    server.RouteShopConnections();
}

void StopRoutedShopServer()
{
    // The routing is withdrawn before the server ends, the reverse of the start, so the factory
    // does not hand out connections to a stopped server.
    ecommerce::ReplaceYlosDatabaseFactory({});
    TShopServer::Instance().Stop();
}

void TShopServerEnvironment::SetUp()
{
    StartRoutedShopServer();
}

void TShopServerEnvironment::TearDown()
{
    StopRoutedShopServer();
}

} // namespace talvo::test
