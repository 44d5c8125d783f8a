#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

#include "platform/sql/ServerTls.h"

class QSqlDatabase;

// Server helpers for the program's database: connections, existence,
// creation from a template, removal and the state a creation left behind.
// The database script itself is run by the shell's script runner.
namespace talvo::sql {

// Called after each batch of a creation script (1-based count, total).
using BatchHook = std::function<void(int done, int total)>;

// Connection parameters of a PostgreSQL server reached by this process.
struct ServerAddress {
    QString host; // a socket folder or a host name
    int port = 5432;
    QString user;
    QString password; // handed over at connect time only
    // The superuser that creates and removes databases (each owned by `user`)
    // and roles on a server the program runs itself (the embedded server);
    // empty: `user` does that work, as on a configured server.
    QString creator {};
    int connectTimeoutSeconds = 20; // a server that never answers is given up
    int statementTimeoutSeconds = 0; // 0: none
    QString applicationName {}; // shown in the server's list of sessions
    TlsSettings tls {}; // a network server only; a socket folder has no TLS
};

// Opens (adds) a QPSQL connection under `connectionName`; throws a Spanish
// text with the cause and the server's text on failure. The password is
// never part of the error. A network server is reached with the TLS of
// `server.tls` (tlsConnectOptions).
QSqlDatabase openConnection(const QString &connectionName, const ServerAddress &server, const QString &database);
// The Spanish text of a connection that failed with the driver's
// `driverText`: where, the cause the user can act upon when one is known, and
// the driver's text when no cause is known or the cause is TLS's. `database`
// empty: not named.
QString connectionFailureText(const ServerAddress &server, const QString &database, const QString &driverText);
// Runs `work` on a connection of its own to `database`, closed and removed
// afterwards whichever way `work` ends.
void withConnection(
    const ServerAddress &server, const QString &database, const std::function<void(QSqlDatabase &db)> &work);
// The maintenance work below (existence, creation, removal, renaming) runs as
// `server.creator` when there is one.
bool databaseExists(const ServerAddress &server, const QString &database);
// Creates `database` as a copy of `templateName` (empty: the server's
// default template), owned by `server.user` when a creator makes it. True
// when it had to be created.
bool createDatabaseFromTemplate(const ServerAddress &server, const QString &database, const QString &templateName);
void dropDatabase(const ServerAddress &server, const QString &database);
// Drops `database` only when no session uses it; the server's refusal (other
// sessions connected) is thrown as its text.
void dropUnusedDatabase(const ServerAddress &server, const QString &database);
void renameDatabase(const ServerAddress &server, const QString &from, const QString &to);

// Missing; present without the version the script records last (a creation
// that was cut short); or complete.
enum class DatabaseState { Missing, Incomplete, Complete };
DatabaseState databaseState(const ServerAddress &server, const QString &database);

struct PrepareOptions {
    // Asked before a half-made database is dropped and created again; no
    // answer (or false) leaves it alone and the database is not opened.
    std::function<bool(const QString &message)> confirmRecreate;
    // Creates the database from the script; a creation that fails leaves no
    // database behind. Required.
    std::function<void()> create;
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
// Makes `database` ready to open: created when missing, re-created after
// confirmation when half made. Programs starting together on one server wait
// for each other (a server-wide lock per database name).
PrepareResult prepareDatabase(const ServerAddress &server, const QString &database, const PrepareOptions &options);
// "La base de datos X no se terminó de crear." and the question that follows.
QString incompleteDatabaseMessage(const QString &database);
// Double-quoted identifier for PostgreSQL's own DDL.
QString quoteIdentifier(const QString &name);

// Moves the generator of each identity column of `table` past the largest
// value the table holds, so that rows loaded with their own values (a data
// import) are not given those values again. Runs on `db` (inside its
// transaction, if any); throws std::runtime_error with the server's text.
void advanceIdentitySequences(const QSqlDatabase &db, const QString &table);

// The columns of `table` the server computes from the others (SQL Server's
// computed columns), in lower case: rows loaded with their own values leave
// them out, since the server refuses a value for them. Throws
// std::runtime_error with the server's text.
QStringList generatedColumns(const QSqlDatabase &db, const QString &table);

} // namespace talvo::sql
