#pragma once

#include <gtest/gtest.h>

#include "platform/sql/SqlSession.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

// A window-test suite with a database of its own and an open session on it,
// made once per suite (cloning costs time). `Suite` keeps each suite's
// statics apart.
template<class Suite> class FormsDatabaseTest : public ::testing::Test {
protected:
    static void OpenDatabase(const QString &name)
    {
        s_db = new TestDatabase(name);
        s_session = new sql::SqlSession(s_db->connection());
        s_session->open();
    }
    static void TearDownTestSuite()
    {
        delete s_session;
        s_session = nullptr;
        delete s_db;
        s_db = nullptr;
    }

    static inline TestDatabase *s_db = nullptr;
    static inline sql::SqlSession *s_session = nullptr;
};

} // namespace talvo::test
