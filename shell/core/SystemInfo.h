#pragma once

#include <QString>

namespace talvo {

class TfwConnection;

// The texts of the About window and the system-information dialog.

// The server's version text ("Select @@Version"); empty when the query
// returns no column. Errors reach the caller.
QString GetSqlServerVersion(TfwConnection *connection);
// The client side of database access: Qt, its PostgreSQL driver and the
// PostgreSQL client library (libpq) the program runs with.
QString ClientLibraryVersionText();
// libpq's version number (PQlibVersion) as text, e.g. "15.18".
QString PostgreSqlClientVersion(int libVersion);
// The two texts of the system-information dialog: the version, or the
// error's message when it cannot be read. The server's version is read on
// `connection` (opened and closed here when it was not open).
QString ClientVersionOrError();
QString ServerVersionOrError(TfwConnection &connection);

QString AboutCaption(const QString &applicationTitle);
QString AboutNameText(const QString &applicationTitle);
QString AboutProgramVersionText();
// The database version the program expects (not the one read from the database).
QString AboutDatabaseVersionText(const QString &databaseName);
// " Sí" or " No".
QString RemoteSessionText();

} // namespace talvo
