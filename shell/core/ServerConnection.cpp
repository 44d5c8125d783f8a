/*
 * Builds the address of a database server, tries it with a short-lived connection and words the
 * start-up dialogs about it. StartupServerAddress joins the caller's name, login and time-out with
 * the TLS settings the session holds at that moment, so those must be set before a test.
 * TestServerConnection opens and drops a connection on that address, and FindLocalServer runs it
 * over two local names. The text functions touch no connection.
 */
#include "shell/core/ServerConnection.h"

#include <QSqlDatabase>
#include <QUuid>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "shell/core/ProgramStart.h"

namespace talvo {

QString MaintenanceDatabase()
{
    return QStringLiteral("postgres");
}

sql::ServerAddress StartupServerAddress(
    const QString &serverName, const QString &login, const QString &password, int timeoutSeconds)
{
    sql::ServerAddress a = TfwConnection::ServerAddressFor(serverName, login);
    a.password = password;
    a.connectTimeoutSeconds = timeoutSeconds;
    a.tls = Session().Values().DBServerTls;
    return a;
}

void TestServerConnection(const QString &serverName, const QString &login, const QString &password, int timeoutSeconds)
{
    // The random part gives each test its own entry in Qt's process-wide connection list, so a
    // test can't replace a connection that is in use under the same name.
    const QString name = QStringLiteral("talvo_server_test_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        // The handle lives inside the try block on purpose: removeDatabase wants no QSqlDatabase
        // left on that name, and both calls to it run after the handle is destroyed, on success
        // and on a throw.
        QSqlDatabase db = sql::openConnection(
            name, StartupServerAddress(serverName, login, password, timeoutSeconds), MaintenanceDatabase());
        db.close();
    } catch (...) {
        QSqlDatabase::removeDatabase(name);
        throw;
    }
    QSqlDatabase::removeDatabase(name);
}

QString FindLocalServer()
{
    for (const QString &candidate : {QStringLiteral("(local)"), QStringLiteral("localhost")}) {
        try {
            // With two names at 2 seconds each, a machine without a server costs about 4 seconds
            // if both attempts run into the time-out.
            TestServerConnection(candidate, QString(), QString(), LocalLookUpTimeoutSeconds);
            return candidate;
        } catch (const std::exception &) {
            // Not answering: try the next candidate.
        }
    }
    return QString();
}

QString ServerUnreachableText(const QString &serverName, const QString &reason)
{
    return QStringLiteral("No hay conexión con el Servidor de SQL ") + serverName
        + QStringLiteral("\r\n\r\nMotivo:\r\n") + reason + QStringLiteral("\r\n\r\n¿Que desea hacer?");
}

QString UnverifiedConnectionText(const QString &serverName, const sql::TlsSettings &tls)
{
    // Checked before the mode, so that even Disable gives no warning for a server reached without
    // a network.
    if (IsEmbeddedServer(serverName) || sql::isSocketFolder(serverName.trimmed()))
        return QString();
    QString what;
    switch (tls.mode) {
    case sql::TlsMode::VerifyFull:
        return QString();
    case sql::TlsMode::VerifyCa:
        what = QStringLiteral("no se comprueba que el certificado del servidor esté hecho para este nombre");
        break;
    case sql::TlsMode::Require:
        what = QStringLiteral("va cifrada, pero no se comprueba el certificado del servidor");
        break;
    case sql::TlsMode::Prefer:
    case sql::TlsMode::Allow:
        what = QStringLiteral("no se comprueba el certificado del servidor y puede ir sin cifrar");
        break;
    case sql::TlsMode::Disable:
        what = QStringLiteral("va sin cifrar y no se comprueba el servidor");
        break;
    }
    return QStringLiteral("Conexión no verificada: %1 (ServerSSLMode=%2).").arg(what, sql::tlsModeName(tls.mode));
}

QString MissingDatabaseText(const QString &serverName, const QString &database)
{
    return QStringLiteral("En el servidor SQL \"") + serverName + QStringLiteral("\" no existe la base de datos de ")
        + database + QStringLiteral("\r\n¿Que desea hacer?");
}

} // namespace talvo
