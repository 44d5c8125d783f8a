#pragma once

// A business area's window suite offscreen on a database of its own: the
// area's windows registered, the session on the test connection, the
// program's main window at 1280x800, company 1 with its central warehouse,
// an administrator, scripted message boxes and the program's OK/Cancel field
// confirmation. `Register` is the area's window registration.
#include <QMainWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "framework/data/fwDB.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::test {

template<class Suite, void (*Register)()> class AreaWindowTest : public DataConnectionTest<Suite> {
protected:
    using Base = DataConnectionTest<Suite>;
    // From the suite's SetUpTestSuite: the area's windows and a database of
    // the suite's own.
    static void OpenAreaDatabase(const QString &name)
    {
        Register();
        Base::OpenDatabase(name);
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        Base::SetUp();
        m_previousSession = SessionConnection;
        SessionConnection = this->m_conn.get();
        m_main = ShowTestMainWindow(QSize(1280, 800));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        CurrentUserId = 1;
        FxMasterCompany company;
        company.parameters = {QStringLiteral("AlmacenCentral=Central")};
        writeCompany(*Base::s_db, company);
        writeWarehouse(*Base::s_db, FxWarehouse());
        ReloadCompanySettings(this->m_conn.get());
        m_previousRights = State().UserRights();
        SetFieldConfirmation([](const QString &text, int defaultButton) {
            return ShowMessageBox(
                       text, QString(), mtConfirmation, MsgButtons({mbOK, mbCancel}), defaultButton, false, 0)
                == mrOk;
        });
    }
    void TearDown() override
    {
        settle();
        SetFieldConfirmation(nullptr);
        State().SetUserRights(m_previousRights);
        ClearCompanySettings();
        CloseTestMainWindow(m_main);
        SessionConnection = m_previousSession;
        CurrentUserRights() = TfwUserRights();
        CurrentUserId = 0;
        Base::TearDown();
        TfwApplicationRegistry::SetStorageFile(QString());
    }
    // The window of the class, shown (its rows loaded); `key` goes into its
    // link first, `master` is the caller's component it may share.
    template<class W> W *open(const QString &className, const QVariant &key = {}, QObject *master = nullptr)
    {
        return OpenTestModule<W>(className, key, master);
    }

    TfwScriptedMessages boxes;
    QTemporaryDir m_dir;
    TfwConnection *m_previousSession = nullptr;
    QMainWindow *m_main = nullptr;
    UserSessionRights m_previousRights;
};

} // namespace talvo::test
