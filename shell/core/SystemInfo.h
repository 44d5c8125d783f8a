#pragma once

#include <QString>

namespace talvo {

class TfwConnection;

// The texts of the About window and the system-information dialog.

// The server's version text ("Select @@Version"); empty when the query
// returns no column. Errors reach the caller.
QString GetSqlServerVersion(TfwConnection *connection);
// The client side of database access: Qt and its PostgreSQL driver.
QString ClientLibraryVersionText();

QString AboutCaption(const QString &applicationTitle);
QString AboutNameText(const QString &applicationTitle);
QString AboutProgramVersionText();
// The database version the program expects (not the one read from the database).
QString AboutDatabaseVersionText(const QString &databaseName);
// " Sí" or " No".
QString RemoteSessionText();

} // namespace talvo
