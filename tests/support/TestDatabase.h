#pragma once

#include <QSqlDatabase>
#include <QString>

#include "platform/sql/DbScript.h"

namespace talvo::test {

// The throwaway cluster of this test run (started by the talvo_db fixture),
// reached as the program's role, with the superuser as creator. The role may
// also create databases itself, as a configured server's login would.
sql::ServerAddress testServer();
bool testServerAvailable();

// A fresh database cloned from the run's template, dropped on destruction.
// Give each test suite one (a static in SetUpTestSuite or a fixture member).
class TestDatabase final {
public:
    explicit TestDatabase(const QString &suiteName);
    // The database an open connection stands on (a walk's program database,
    // made by the program itself), so that the builders reach it: nothing is
    // created or dropped and connection() is that connection (a named other
    // one is a test failure).
    explicit TestDatabase(const QSqlDatabase &borrowed);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    QString name() const { return m_name; }
    // A connection to it, opened on first use under `connectionName`.
    QSqlDatabase connection(const QString &connectionName = QString());
    // Runs PostgreSQL's own SQL directly (fixture rows, checks); fails the test on error.
    void exec(const QString &sql);
    // Empties the tables, in the order given (window suites start from a
    // clean slate without writing SQL of their own).
    void clearTables(const QStringList &tables);
    // How many rows the table holds (that a statement wrote nothing).
    int rowCount(const QString &table);

private:
    QString m_name;
    QStringList m_connections;
    // The borrowed connection's name; empty for a database of our own.
    QString m_borrowed;
};

// Name of the template database every test database is cloned from.
inline QString templateDatabaseName()
{
    return QStringLiteral("talvo_template");
}

} // namespace talvo::test
