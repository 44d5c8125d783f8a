/*
 * Creates a PostgreSQL database per object by cloning the template, hands out Qt connections to
 * it, and drops it on destruction. Connections open on demand and their names are kept, since the
 * destructor has to close them before the drop. An object built on a borrowed connection keeps
 * that connection's name instead, which switches off both the opening and the drop.
 */
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include "platform/sql/LocalServer.h"

#include <unistd.h>

namespace talvo::test {

sql::ServerAddress testServer()
{
    sql::ServerAddress s;
    s.host = qEnvironmentVariable("TALVO_TEST_PGHOST");
    // As on the embedded server: the program's role owns the databases, the
    // superuser creates them.
    s.user = sql::LocalServer::programUser();
    s.creator = sql::LocalServer::superUser();
    return s;
}

bool testServerAvailable()
{
    return !qEnvironmentVariableIsEmpty("TALVO_TEST_PGHOST");
}

TestDatabase::TestDatabase(const QString &suiteName)
{
    static int counter = 0;
    // The process id keeps parallel test processes apart and the counter keeps objects within one
    // process apart: suite "Vat" in process 812 gets t_vat_812_1, then t_vat_812_2.
    m_name = QStringLiteral("t_%1_%2_%3").arg(suiteName.toLower()).arg(::getpid()).arg(++counter);
    if (!testServerAvailable())
        throw std::runtime_error("TALVO_TEST_PGHOST is not set: run the tests through ctest");
    sql::createDatabaseFromTemplate(testServer(), m_name, templateDatabaseName());
}

TestDatabase::TestDatabase(const QSqlDatabase &borrowed)
    : m_name(borrowed.databaseName())
    , m_borrowed(borrowed.connectionName())
{
}

TestDatabase::~TestDatabase()
{
    for (const QString &c : m_connections) {
        {
            // The inner block ends this handle's life before removeDatabase, which warns about a
            // connection still in use while a handle to it exists.
            QSqlDatabase db = QSqlDatabase::database(c, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(c);
    }
    if (!m_borrowed.isEmpty())
        return;
    // An exception leaving a destructor would end the whole test process.
    try {
        sql::dropDatabase(testServer(), m_name);
    } catch (...) {
        // The cluster is thrown away at the end of the run anyway.
    }
}

QSqlDatabase TestDatabase::connection(const QString &connectionName)
{
    if (!m_borrowed.isEmpty()) {
        // The failure is recorded without stopping the test, which still gets the borrowed
        // connection.
        if (!connectionName.isEmpty() && connectionName != m_borrowed)
            ADD_FAILURE() << "a borrowed database has only its own connection";
        return QSqlDatabase::database(m_borrowed);
    }
    const QString name = connectionName.isEmpty() ? m_name : connectionName;
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    // Noted before opening, so the destructor cleans up the name even if the opening throws.
    m_connections << name;
    return sql::openConnection(name, testServer(), m_name);
}

void TestDatabase::exec(const QString &sqlText)
{
    QSqlDatabase db = connection();
    QSqlQuery q(db);
    if (!q.exec(sqlText))
        ADD_FAILURE() << "SQL failed: " << q.lastError().text().toStdString() << "\n" << sqlText.toStdString();
}

// Tables that refer to others by foreign key go before the ones they refer to, unless the key
// cascades.
void TestDatabase::clearTables(const QStringList &tables)
{
    for (const QString &table : tables)
        exec(QStringLiteral("DELETE FROM ") + table);
}

int TestDatabase::rowCount(const QString &table)
{
    QSqlQuery q(connection());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !q.next()) {
        ADD_FAILURE() << q.lastError().text().toStdString();
        // No real count is negative, so a failed query cannot pass for an empty table.
        return -1;
    }
    return q.value(0).toInt();
}

} // namespace talvo::test
