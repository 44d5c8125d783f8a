#pragma once

#include <QString>

#include "platform/sql/DbScript.h"

// The server and database steps of the start-up: addresses, the look-up of
// a local server and the texts of their dialogs.
namespace talvo {

// The database the server step connects to: no database of the program is
// chosen yet.
QString MaintenanceDatabase();
// Seconds each step waits for the server.
constexpr int ServerStepTimeoutSeconds = 20;
constexpr int DatabaseStepTimeoutSeconds = 100;
constexpr int LocalLookUpTimeoutSeconds = 2;
constexpr int ServerTestTimeoutSeconds = 10;

// The address of a server by its name (parsed by TfwConnection alone), with
// the password, time-out and the session's TLS settings; an empty login on
// the embedded server is its owner, elsewhere the operating-system user (no
// password: peer on a socket, GSSAPI over the network).
sql::ServerAddress StartupServerAddress(
    const QString &serverName, const QString &login, const QString &password, int timeoutSeconds);

// Connects to the server's maintenance database and disconnects; throws the
// connection's error (without the password).
void TestServerConnection(const QString &serverName, const QString &login, const QString &password, int timeoutSeconds);
// The first of "(local)" and "localhost" that answers with integrated
// security; empty when none does.
QString FindLocalServer();

QString ServerUnreachableText(const QString &serverName, const QString &reason);
// What the server dialog says when the settings weaken the check of a server
// over the network ("Conexión no verificada: ..." with the mode); empty when
// the server's certificate is fully checked, and for the embedded server or
// a socket folder, which use no TLS.
QString UnverifiedConnectionText(const QString &serverName, const sql::TlsSettings &tls);
QString MissingDatabaseText(const QString &serverName, const QString &database);

} // namespace talvo
