#include "platform/sql/DbBackup.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUuid>

#include <stdexcept>

#include "platform/sql/DbScript.h"
#include "platform/sql/LocalServer.h"
#include "platform/sql/ServerTls.h"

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
    const ToolResult result = runTool(QStringLiteral("pg_dump"),
        {QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--file=") + partial,
            QStringLiteral("--dbname=") + connectionString(server, database)},
        server.password);
    if (result.exitCode != 0) {
        QFile::remove(partial);
        checkTool(result, QStringLiteral("pg_dump"));
    }
    QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner);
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

void restoreDatabase(const ServerAddress &server, const QString &database, const QString &file)
{
    if (!QFileInfo(file).isFile())
        throw std::runtime_error(QStringLiteral("%1: Fichero Inexistente").arg(file).toStdString());
    // A damaged or foreign file stops here, before any database is made.
    archiveContents(file);
    const QString restored
        = database.left(40) + QStringLiteral("_restaurando_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    createDatabaseFromTemplate(server, restored, QStringLiteral("template0"));
    try {
        const ToolResult result = runTool(QStringLiteral("pg_restore"),
            {QStringLiteral("--exit-on-error"), QStringLiteral("--no-owner"), QStringLiteral("--no-password"),
                QStringLiteral("--single-transaction"),
                QStringLiteral("--dbname=") + connectionString(server, restored), file},
            server.password);
        checkTool(result, QStringLiteral("pg_restore"));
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
