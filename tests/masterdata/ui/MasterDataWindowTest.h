#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwModules.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/support/QueryRows.h"

namespace talvo::test {

// A master-data window suite on a database of its own: company 1, an
// administrator with the session connection, a shown main window, scripted
// message boxes and the program's OK/Cancel field confirmation.
template<class Suite> class MasterDataWindowTest : public DataConnectionTest<Suite> {
protected:
    using Base = DataConnectionTest<Suite>;
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        Base::SetUp();
        m_previousSession = SessionConnection;
        SessionConnection = this->m_conn.get();
        m_main = ShowTestMainWindow(QSize(1000, 700));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        CurrentUserId = 1;
        SetFieldConfirmation([](const QString &text, int defaultButton) {
            return ShowMessageBox(
                       text, QString(), mtConfirmation, MsgButtons({mbOK, mbCancel}), defaultButton, false, 0)
                == mrOk;
        });
    }
    void TearDown() override
    {
        SetFieldConfirmation(nullptr);
        CloseTestMainWindow(m_main);
        SessionConnection = m_previousSession;
        CurrentUserRights() = TfwUserRights();
        CurrentUserId = 0;
        Base::TearDown();
        TfwApplicationRegistry::SetStorageFile(QString());
    }
    // The window of the class, shown (its rows loaded); `key` goes into its link first.
    template<class T> T *open(const QString &className, const QVariant &key = QVariant())
    {
        return OpenTestModule<T>(className, key);
    }
    // The rows of a statement, columns joined by "|".
    static QStringList rows(const QString &sql) { return testsupport::QueryRows(Base::s_db->connection(), sql); }

    TfwScriptedMessages boxes;
    QTemporaryDir m_dir;
    TfwConnection *m_previousSession = nullptr;
    QMainWindow *m_main = nullptr;
};

} // namespace talvo::test
