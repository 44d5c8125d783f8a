#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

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
// Called after each batch of the creation script (1-based count, total).
using BatchHook = std::function<void(int done, int total)>;
// Runs every batch, then records the version and the administrators' group
// and user in one transaction: a database whose `_Properties` holds a
// version is complete. Throws std::runtime_error naming the failing batch.
void runCreationScript(QSqlDatabase &db, const QString &scriptPath, const BatchHook &afterBatch = {});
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
    int connectTimeoutSeconds = 20; // a server that never answers is given up
    int statementTimeoutSeconds = 0; // 0: none
    QString applicationName {}; // shown in the server's list of sessions
};

// Opens (adds) a QPSQL connection under `connectionName`; throws a Spanish
// text with the cause and the server's text on failure. The password is
// never part of the error.
QSqlDatabase openConnection(const QString &connectionName, const ServerAddress &server, const QString &database);
bool databaseExists(const ServerAddress &server, const QString &database);
// Creates `database` (optionally as a copy of `templateName`) and, without a
// template, runs the creation script in it. True when it had to be created.
bool createDatabaseIfMissing(const ServerAddress &server, const QString &database, const QString &scriptPath,
    const QString &templateName = QString());
void dropDatabase(const ServerAddress &server, const QString &database);

// Missing; present without the version the script records last (a creation
// that was cut short); or complete.
enum class DatabaseState { Missing, Incomplete, Complete };
DatabaseState databaseState(const ServerAddress &server, const QString &database);

struct PrepareOptions {
    // Asked before a half-made database is dropped and created again; no
    // answer (or false) leaves it alone and the database is not opened.
    std::function<bool(const QString &message)> confirmRecreate;
    BatchHook afterBatch;
    // Polled while waiting for another program that is creating the database.
    std::function<bool()> cancelRequested;
};
enum class PrepareResult { Ready, Created, Refused };
// Raised when `cancelRequested` answers true.
class PrepareCancelled final : public std::runtime_error {
public:
    PrepareCancelled()
        : std::runtime_error("Se canceló la preparación de la base de datos.")
    {
    }
};
// Makes `database` ready to open: created from the script when missing,
// re-created after confirmation when half made. Programs starting together
// on one server wait for each other (a server-wide lock per database name).
PrepareResult prepareDatabase(
    const ServerAddress &server, const QString &database, const QString &scriptPath, const PrepareOptions &options);
// "La base de datos X no se terminó de crear." and the question that follows.
QString incompleteDatabaseMessage(const QString &database);
// Double-quoted identifier for PostgreSQL's own DDL.
QString quoteIdentifier(const QString &name);

} // namespace talvo::sql
