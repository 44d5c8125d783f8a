#pragma once

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMdiArea>

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/core/fwUserStore.h"
#include "platform/sql/SqlSession.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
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

    // A shown main window for the test's module windows, which keep their
    // per-user values on the suite's session.
    void OpenMainWindow(QSize size)
    {
        SetFormsStoreSession(s_session);
        m_main = ShowTestMainWindow(size);
        m_area = TestMdiArea(m_main);
    }
    // Frees the windows still open and the main window; the next test starts
    // without a store session and without the user's rights.
    void CloseMainWindow()
    {
        CloseTestMainWindow(m_main);
        m_main = nullptr;
        m_area = nullptr;
        SetFormsStoreSession(nullptr);
        CurrentUserRights() = TfwUserRights();
    }

    static inline TestDatabase *s_db = nullptr;
    static inline sql::SqlSession *s_session = nullptr;
    QMainWindow *m_main = nullptr;
    QMdiArea *m_area = nullptr;
};

} // namespace talvo::test
