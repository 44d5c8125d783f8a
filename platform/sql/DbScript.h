#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace talvo::sql {

// The database script: an XML file whose root `DB` (attributes Version and
// Revision) holds the creation script as the text of its first `script`
// element; batches are separated by lines holding only GO (CR LF framed).
// This small loader creates a database from it until the shell's full script
// runner takes over.
struct CreationScript {
    QString version;
    QString revision;
    QString sql;
};

// Reads the creation script; false when the file has none.
bool readCreationScript(const QString &path, CreationScript *out, QString *error = nullptr);
// Splits at "\r\nGO\r\n"; empty pieces are batches too, text after the last
// separator is not.
QStringList splitBatches(const QString &sql);
// Runs every batch, then records the version and the administrators' group
// and user. Throws std::runtime_error naming the failing batch.
void runCreationScript(QSqlDatabase &db, const QString &scriptPath);
// Where the program finds its script: beside the executable, then the one the
// build assembled (programs run from elsewhere in the build tree).
QString defaultScriptPath();

} // namespace talvo::sql

namespace talvo::sql {

// Connection parameters of a PostgreSQL server reached by this process.
struct ServerAddress {
    QString host; // a socket folder or a host name
    int port = 5432;
    QString user;
    QString password; // handed over at connect time only
};

// Opens (adds) a QPSQL connection under `connectionName`; throws with the
// server's text on failure. The password is never part of the error.
QSqlDatabase openConnection(const QString &connectionName, const ServerAddress &server, const QString &database);
bool databaseExists(const ServerAddress &server, const QString &database);
// Creates `database` (optionally as a copy of `templateName`) and, without a
// template, runs the creation script in it. True when it had to be created.
bool createDatabaseIfMissing(const ServerAddress &server, const QString &database, const QString &scriptPath,
    const QString &templateName = QString());
void dropDatabase(const ServerAddress &server, const QString &database);
// Double-quoted identifier for PostgreSQL's own DDL.
QString quoteIdentifier(const QString &name);

} // namespace talvo::sql
