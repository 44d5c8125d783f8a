#pragma once

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

#include "platform/sql/SqlSession.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

// A small schema of its own (schema fx, first in the search path, so it
// never collides with the tables of the database script) and a session on it.
class SqlFixture {
public:
    explicit SqlFixture(const QString &suite);
    TestDatabase db;
    std::unique_ptr<sql::SqlSession> session;
};

// A test suite whose tests share one SqlFixture: SetUpTestSuite calls
// openFixture with the suite's name.
class SqlFixtureSuite : public ::testing::Test {
protected:
    static void openFixture(const QString &suite) { fx = std::make_unique<SqlFixture>(suite); }
    static void TearDownTestSuite() { fx.reset(); }
    static sql::SqlSession &s() { return *fx->session; }
    static inline std::unique_ptr<SqlFixture> fx;
};

// The rows of an executed query as text: NULL as "NULL", date-times as
// "yyyy-MM-dd HH:mm:ss.zzz", numerics as the server writes them.
QList<QStringList> rowsOf(QSqlQuery &q);
QString cellText(const QVariant &v);

} // namespace talvo::test
