#pragma once

// A product window offscreen on a database: the session on the test
// connection, the program's main window at 1280x800, company 1 with its
// central warehouse, an administrator, scripted message boxes.
#include <QMainWindow>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "framework/data/fwDB.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "products/ui/ProductWindows.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::test {

template<class Suite> class ProductWindowTest : public DataConnectionTest<Suite> {
protected:
    using Base = DataConnectionTest<Suite>;
    static void OpenProductsDatabase(const QString &name)
    {
        RegisterProductWindows();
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
    }
    void TearDown() override
    {
        settle();
        State().SetUserRights(m_previousRights);
        ClearCompanySettings();
        CloseTestMainWindow(m_main);
        SessionConnection = m_previousSession;
        CurrentUserRights() = TfwUserRights();
        CurrentUserId = 0;
        Base::TearDown();
        TfwApplicationRegistry::SetStorageFile(QString());
    }
    template<class W> W *open(const QString &className, const QVariant &key = {}, QObject *master = nullptr)
    {
        auto *w = static_cast<W *>(CreateModule(className, master));
        if (key.isValid())
            w->Link()->KeyValue = key;
        w->ShowModule();
        settle();
        return w;
    }
    static QStringList rows(const QString &sql)
    {
        QSqlQuery q(Base::s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList out;
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                cols << q.value(i).toString();
            out << cols.join(u'|');
        }
        return out;
    }

    TfwScriptedMessages boxes;
    QTemporaryDir m_dir;
    TfwConnection *m_previousSession = nullptr;
    QMainWindow *m_main = nullptr;
    UserSessionRights m_previousRights;
};

} // namespace talvo::test
