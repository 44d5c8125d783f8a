#include "shell/core/ServerConnection.h"

#include <QSqlDatabase>
#include <QUuid>

#include "framework/data/fwDB.h"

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
    return a;
}

void TestServerConnection(const QString &serverName, const QString &login, const QString &password, int timeoutSeconds)
{
    const QString name = QStringLiteral("talvo_server_test_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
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

QString MissingDatabaseText(const QString &serverName, const QString &database)
{
    return QStringLiteral("En el servidor SQL \"") + serverName + QStringLiteral("\" no existe la base de datos de ")
        + database + QStringLiteral("\r\n¿Que desea hacer?");
}

} // namespace talvo
