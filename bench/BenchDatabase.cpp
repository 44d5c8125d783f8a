/*
 * Prepares a fresh database for a benchmark program and runs the program's benchmarks over it.
 * RunOnDatabase fixes the order: server, database, rows from `fill`, session globals, then the
 * benchmarks. BenchDatabase itself holds just two names; each statement looks its connection up
 * again by name.
 */
#include "bench/BenchDatabase.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include "bench/BenchServer.h"
#include "framework/data/fwSession.h"
#include "platform/core/ProcessTimeZone.h"
#include "platform/sql/LocalServer.h"
#include "platform/sql/DbScript.h"
#include "shell/core/fwBDScript.h"

namespace talvo::bench {

BenchDatabase::BenchDatabase(const BenchServer &server, const QString &database, const QString &connectionName)
    : m_database(database)
    , m_connectionName(connectionName)
{
    // A database cannot be created over one of the same name, so the drop comes first, and the
    // connection is opened once the script has run.
    const sql::ServerAddress a = server.address();
    if (sql::databaseExists(a, database))
        sql::dropDatabase(a, database);
    CreateDatabaseFromScript(a, database, DatabaseScriptFile());
    sql::openConnection(connectionName, a, database);
}

BenchDatabase::~BenchDatabase()
{
    // Qt wants no handle or query left on a connection when it is removed, so those taken from
    // db() must be gone by now.
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase BenchDatabase::db() const
{
    return QSqlDatabase::database(m_connectionName);
}

void BenchDatabase::exec(const QString &sql) const
{
    QSqlQuery q(db());
    if (!q.exec(sql))
        qFatal("%s\n%s", qPrintable(q.lastError().text()), qPrintable(sql));
}

void BenchDatabase::exec(const QStringList &statements) const
{
    for (const QString &s : statements)
        exec(s);
}

void BenchDatabase::exec(std::initializer_list<const char *> statements) const
{
    for (const char *s : statements)
        exec(QString::fromLatin1(s));
}

int RunOnDatabase(int argc, char **argv, const QString &database, const QString &connectionName,
    const std::function<void(const BenchDatabase &)> &fill, bool forTheSession)
{
    SetProcessTimeZone();
    // Qt's SQL drivers are plugins and need the application object. Locals end in reverse order,
    // so the connection is removed before the server stops.
    QCoreApplication app(argc, argv);
    BenchServer server;
    const BenchDatabase db(server, database, connectionName);
    fill(db);
    if (forTheSession)
        UseForTheSession(server, db.name());
    return runBenchmarks(argc, argv);
}

void UseForTheSession(BenchServer &server, const QString &database)
{
    DBServerName = server.server().socketDir();
    DBUserId = sql::LocalServer::superUser();
    DBName = database;
    CurrentCompany = 1;
}

} // namespace talvo::bench
