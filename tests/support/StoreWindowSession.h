#pragma once

#include <QCoreApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QSettings>
#include <QString>
#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/core/fwUserStore.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/SharedSecretKey.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

// What a window test of installation-wide settings runs in: the user's and
// the system-wide settings files in `folder` (a shared secrets' key is made
// there), `session` as the session connection, the windows' store session on
// the test's database, a main window and an administrator (user 1). All of
// it is put back when it goes.
class TStoreWindowSession final {
public:
    TStoreWindowSession(const QString &folder, TestDatabase &db, TfwConnection *session)
        : m_organization(QCoreApplication::organizationName())
        , m_systemPath(QFileInfo(QFileInfo(SharedSecretSettingsFile()).absolutePath()).absolutePath())
        , m_previousSession(SessionConnection)
    {
        QCoreApplication::setOrganizationName(QStringLiteral("TALVOtest"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, folder + QStringLiteral("/xdg"));
        SessionConnection = session;
        m_store = std::make_unique<sql::SqlSession>(db.connection(QStringLiteral("store")));
        m_store->open();
        SetFormsStoreSession(m_store.get());
        m_main = ShowTestMainWindow(QSize(1000, 700));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        CurrentUserId = 1;
    }
    ~TStoreWindowSession()
    {
        CloseTestMainWindow(m_main);
        SetFormsStoreSession(nullptr);
        m_store.reset();
        SessionConnection = m_previousSession;
        CurrentUserRights() = TfwUserRights();
        CurrentUserId = 0;
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, m_systemPath);
        QCoreApplication::setOrganizationName(m_organization);
    }
    TStoreWindowSession(const TStoreWindowSession &) = delete;
    TStoreWindowSession &operator=(const TStoreWindowSession &) = delete;

    QMainWindow *MainWindow() const { return m_main; }

private:
    QString m_organization;
    QString m_systemPath;
    TfwConnection *m_previousSession;
    std::unique_ptr<sql::SqlSession> m_store;
    QMainWindow *m_main = nullptr;
};

} // namespace talvo::test
