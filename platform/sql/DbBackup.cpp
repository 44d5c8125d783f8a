#include "platform/sql/DbBackup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>
#include <QVariantList>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/core/PrivateFile.h"
#include "platform/sql/DbScript.h"
#include "platform/sql/LocalServer.h"
#include "platform/sql/ServerTls.h"
#include "platform/sql/SqlLiteral.h"

namespace talvo::sql {

namespace {

std::function<void(const QString &, const QStringList &)> &toolObserver()
{
    static std::function<void(const QString &, const QStringList &)> observer;
    return observer;
}

// A value of a libpq connection string, quoted as libpq reads it.
QString conninfoValue(const QString &value)
{
    QString quoted = value;
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + quoted + u'\'';
}

// Server, login, database and TLS as one connection string: the tools take
// it as their database name. The password is not in it.
QString connectionString(const ServerAddress &server, const QString &database)
{
    QStringList items {QStringLiteral("host=") + conninfoValue(server.host),
        QStringLiteral("port=") + QString::number(server.port), QStringLiteral("dbname=") + conninfoValue(database)};
    if (!server.user.isEmpty())
        items << QStringLiteral("user=") + conninfoValue(server.user);
    if (server.connectTimeoutSeconds > 0)
        items << QStringLiteral("connect_timeout=") + QString::number(server.connectTimeoutSeconds);
    if (!server.applicationName.isEmpty())
        items << QStringLiteral("application_name=") + conninfoValue(server.applicationName);
    items << tlsConnectOptions(server.host, server.tls, !server.password.isEmpty());
    return items.join(u' ');
}

struct ToolResult {
    int exitCode = -1;
    QString output;
};

// Runs the tool with the event loop turning, so the progress window stays
// painted; the password goes in the child's environment only.
ToolResult runTool(const QString &tool, const QStringList &arguments, const QString &password)
{
    const QString program = serverToolPath(tool);
    if (program.isEmpty())
        throw std::runtime_error(
            QStringLiteral("No se encuentra el programa %1 de PostgreSQL en este equipo.").arg(tool).toStdString());
    if (toolObserver())
        toolObserver()(program, arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("PGPASSWORD"));
    environment.remove(QStringLiteral("PGPASSFILE"));
    if (!password.isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), password);
    environment.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    process.start(program, arguments);
    if (process.state() != QProcess::NotRunning || process.error() != QProcess::FailedToStart)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    ToolResult result;
    result.output = QString::fromLocal8Bit(process.readAll()).trimmed();
    if (process.error() == QProcess::FailedToStart)
        result.output = QStringLiteral("No se pudo ejecutar %1: %2").arg(program, process.errorString());
    else if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    if (!password.isEmpty())
        result.output.replace(password, QStringLiteral("****"));
    return result;
}

void checkTool(const ToolResult &result, const QString &tool)
{
    if (result.exitCode == 0)
        return;
    const QString text = result.output.isEmpty() ? QStringLiteral("%1 terminó con error.").arg(tool) : result.output;
    throw std::runtime_error(text.toStdString());
}

// A statement of the restore's own on `db`; throws with the server's text.
QSqlQuery execOn(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    bool done = false;
    if (values.isEmpty()) {
        done = q.exec(sql);
    } else {
        q.prepare(sql);
        for (const QVariant &value : values)
            q.addBindValue(value);
        done = q.exec();
    }
    if (!done)
        throw std::runtime_error(q.lastError().databaseText().toStdString());
    return q;
}

// PBKDF2-HMAC-SHA-256 of one 32-byte block, as SCRAM salts a password.
QByteArray saltedPassword(const QByteArray &password, const QByteArray &salt, int iterations)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt + QByteArray::fromHex("00000001"));
    QByteArray block = mac.result();
    QByteArray result = block;
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(block);
        block = mac.result();
        for (qsizetype k = 0; k < result.size(); ++k)
            result[k] = char(result[k] ^ block[k]);
    }
    return result;
}

// The SCRAM-SHA-256 verifier the server keeps for `password`: handed to the
// server in place of the password, which so never reaches its statements or
// its log.
QString scramVerifier(const QByteArray &password)
{
    constexpr int iterations = 4096;
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray salted = saltedPassword(password, salt, iterations);
    const QByteArray clientKey = QMessageAuthenticationCode::hash("Client Key", salted, QCryptographicHash::Sha256);
    const QByteArray storedKey = QCryptographicHash::hash(clientKey, QCryptographicHash::Sha256);
    const QByteArray serverKey = QMessageAuthenticationCode::hash("Server Key", salted, QCryptographicHash::Sha256);
    return QStringLiteral("SCRAM-SHA-256$%1:%2$%3:%4")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(storedKey.toBase64()),
            QString::fromLatin1(serverKey.toBase64()));
}

// The role that owns `database` now, which the restored one is given back
// to; the login itself when there is no such database.
QString databaseOwner(const ServerAddress &server, const QString &database)
{
    QString owner;
    withConnection(server, QStringLiteral("postgres"), [&](QSqlDatabase &db) {
        QSqlQuery q = execOn(db,
            QStringLiteral("SELECT coalesce((SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = ?),"
                           " current_user)"),
            {database});
        if (q.next())
            owner = q.value(0).toString();
    });
    return owner;
}

// Who loads the archive and checks what it made: never a superuser, so that
// nothing in the archive (a function, a default, a COPY ... PROGRAM) can run
// a program or reach a file on the server. A login that is no superuser
// does it itself; a superuser does it as the restore's role, which it
// (re)makes without any right beyond owning the new database, reached by
// the embedded server's peer map or, where the server asks for passwords,
// with a one-off password that is taken away at the end.
class RestoreLogin final {
public:
    explicit RestoreLogin(const ServerAddress &server)
        : m_server(server)
        , m_address(server)
    {
        withConnection(server, QStringLiteral("postgres"), [&](QSqlDatabase &db) {
            QSqlQuery q = execOn(db, QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = current_user"));
            m_ownRole = q.next() && q.value(0).toBool();
            if (!m_ownRole)
                return;
            const QString role = quoteIdentifier(LocalServer::restoreUser());
            QSqlQuery exists
                = execOn(db, QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {LocalServer::restoreUser()});
            if (!exists.next()) {
                QSqlQuery create(db);
                // Another restore may have made it meanwhile (42710).
                if (!create.exec(QStringLiteral("CREATE ROLE ") + role)
                    && create.lastError().nativeErrorCode() != QLatin1String("42710"))
                    throw std::runtime_error(create.lastError().databaseText().toStdString());
            }
            QString password;
            if (!server.password.isEmpty()) {
                QByteArray random(24, Qt::Uninitialized);
                QRandomGenerator::system()->generate(random.begin(), random.end());
                password = QString::fromLatin1(random.toBase64(QByteArray::Base64UrlEncoding));
            }
            // Whatever was made of the role before, it has no rights now.
            execOn(db,
                QStringLiteral("ALTER ROLE ") + role
                    + QStringLiteral(" WITH LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS "
                                     "INHERIT PASSWORD ")
                    + (password.isEmpty() ? QStringLiteral("NULL") : quotedString(scramVerifier(password.toLatin1()))));
            execOn(db, QStringLiteral("ALTER ROLE ") + role + QStringLiteral(" RESET ALL"));
            m_address.user = LocalServer::restoreUser();
            m_address.password = password;
        });
    }
    ~RestoreLogin()
    {
        if (!m_ownRole || m_address.password.isEmpty())
            return;
        try {
            withConnection(m_server, QStringLiteral("postgres"), [](QSqlDatabase &db) {
                execOn(db,
                    QStringLiteral("ALTER ROLE ") + quoteIdentifier(LocalServer::restoreUser())
                        + QStringLiteral(" PASSWORD NULL"));
            });
        } catch (const std::exception &) {
            // Nobody knows the password: it was never stored.
        }
    }
    RestoreLogin(const RestoreLogin &) = delete;
    RestoreLogin &operator=(const RestoreLogin &) = delete;

    const ServerAddress &address() const { return m_address; }

    // The new database made the role's, so it may create what the archive holds.
    void takeOwnership(const QString &database) const
    {
        if (!m_ownRole)
            return;
        withConnection(m_server, QStringLiteral("postgres"), [&](QSqlDatabase &db) {
            execOn(db,
                QStringLiteral("ALTER DATABASE ") + quoteIdentifier(database) + QStringLiteral(" OWNER TO ")
                    + quoteIdentifier(LocalServer::restoreUser()));
        });
    }

    // What the role made goes to `owner` (the old database's), the settings
    // the archive gave the database are dropped.
    void handOver(const QString &database, const QString &owner) const
    {
        withConnection(m_ownRole ? m_server : m_address, database, [&](QSqlDatabase &db) {
            if (m_ownRole) {
                const QString role = quoteIdentifier(LocalServer::restoreUser());
                execOn(
                    db, QStringLiteral("REASSIGN OWNED BY ") + role + QStringLiteral(" TO ") + quoteIdentifier(owner));
                execOn(db, QStringLiteral("DROP OWNED BY ") + role);
            }
            execOn(db, QStringLiteral("ALTER DATABASE ") + quoteIdentifier(database) + QStringLiteral(" RESET ALL"));
        });
    }

private:
    ServerAddress m_server;
    ServerAddress m_address;
    bool m_ownRole = false;
};

} // namespace

QString serverToolPath(const QString &tool)
{
    const QString bin = LocalServer::binDir();
    if (!bin.isEmpty() && QFileInfo(bin + u'/' + tool).isExecutable())
        return bin + u'/' + tool;
    return QStandardPaths::findExecutable(tool);
}

void setServerToolObserver(std::function<void(const QString &program, const QStringList &arguments)> observer)
{
    toolObserver() = std::move(observer);
}

void dumpDatabase(const ServerAddress &server, const QString &database, const QString &file)
{
    // Written beside the target and renamed over it, so a failed backup keeps
    // the older one.
    const QFileInfo target(file);
    const QString partial = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".")
        + QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".part");
    // pg_dump opens the file by name and keeps the mode of one that exists:
    // made 0600 first, the archive is never readable by others, not even
    // while it is being written.
    if (!preparePrivateFile(partial))
        throw std::runtime_error(QStringLiteral("No se pudo escribir el fichero %1: %2")
                                     .arg(file, QString::fromLocal8Bit(std::strerror(errno)))
                                     .toStdString());
    ToolResult result;
    try {
        result = runTool(QStringLiteral("pg_dump"),
            {QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--file=") + partial,
                QStringLiteral("--dbname=") + connectionString(server, database)},
            server.password);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    if (result.exitCode != 0) {
        QFile::remove(partial);
        checkTool(result, QStringLiteral("pg_dump"));
    }
    QFile::remove(file);
    if (!QFile::rename(partial, file)) {
        QFile::remove(partial);
        throw std::runtime_error(QStringLiteral("No se pudo escribir el fichero %1.").arg(file).toStdString());
    }
}

QString archiveContents(const QString &file)
{
    const ToolResult result = runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}, QString());
    checkTool(result, QStringLiteral("pg_restore"));
    return result.output;
}

void restoreDatabase(
    const ServerAddress &server, const QString &database, const QString &file, const RestoreCheck &check)
{
    if (!QFileInfo(file).isFile())
        throw std::runtime_error(QStringLiteral("%1: Fichero Inexistente").arg(file).toStdString());
    // A damaged or foreign file stops here, before any database is made.
    archiveContents(file);
    RestoreLogin login(server);
    const QString owner = databaseOwner(server, database);
    const QString restored
        = database.left(40) + QStringLiteral("_restaurando_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    createDatabaseFromTemplate(server, restored, QStringLiteral("template0"));
    try {
        login.takeOwnership(restored);
        const ToolResult result = runTool(QStringLiteral("pg_restore"),
            {QStringLiteral("--exit-on-error"), QStringLiteral("--no-owner"), QStringLiteral("--no-password"),
                QStringLiteral("--single-transaction"),
                QStringLiteral("--dbname=") + connectionString(login.address(), restored), file},
            login.address().password);
        checkTool(result, QStringLiteral("pg_restore"));
        if (check) {
            QString refusal;
            withConnection(login.address(), restored, [&](QSqlDatabase &db) { refusal = check(db); });
            if (!refusal.isEmpty())
                throw std::runtime_error(refusal.toStdString());
        }
        login.handOver(restored, owner);
        dropUnusedDatabase(server, database);
    } catch (...) {
        try {
            dropDatabase(server, restored);
        } catch (const std::exception &) {
            // The failure the user reads is the restore's.
        }
        throw;
    }
    renameDatabase(server, restored, database);
}

} // namespace talvo::sql
