#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace talvo::sql {
class SqlSession;
} // namespace talvo::sql

namespace talvo::dataset {

// One run of users' own SQL (a customer report's statement) on a session
// with no transaction open: a read-only transaction with its own statement
// time-out, under the confined role (sql/ConfinedRole.h), prepared first in
// the database when the session may. The statement, in the program's
// dialect, must be one query that returns rows and takes no parameters; it
// runs inside the role's SECURITY DEFINER run function, so that nothing in
// it may take another role back. Its rows are in query() once constructed;
// the transaction is rolled back when the run ends, which also undoes any
// setting the statement changed.
//
// Throws sql::SqlError: the server's SQLSTATE and text for what the server
// refused (42501 a right the role lacks, 25006 a change, 57014 the
// time-out), an empty SQLSTATE and a Spanish text for what the run refuses
// itself.
class ConfinedRun final {
public:
    ConfinedRun(sql::SqlSession &session, const QString &statement, int timeoutSeconds);
    ~ConfinedRun();
    ConfinedRun(const ConfinedRun &) = delete;
    ConfinedRun &operator=(const ConfinedRun &) = delete;

    QSqlQuery &query() { return m_query; }

private:
    void begin();
    void end() noexcept;
    [[noreturn]] void refuse(const QString &text);
    [[noreturn]] void failed(const QSqlQuery &q);
    void exec(const QString &sql);
    QString columnList();

    QSqlDatabase m_db;
    QString m_statement; // the program's text
    QString m_sql; // its PostgreSQL form
    int m_timeoutSeconds = 0;
    bool m_open = false;
    QSqlQuery m_query;
};

} // namespace talvo::dataset
