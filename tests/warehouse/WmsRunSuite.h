#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "framework/data/fwRegist.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/WarehouseBuilders.h"
#include "tests/support/WarehouseStandIn.h"

namespace talvo::test {

// What the suites of whole runs share: the program's database of the suite,
// one stand-in warehouse database emptied before each test and reached by
// the program's factory, and for each test a state folder (the run's log)
// and a registry (the synchronisation dates) of its own.
template<class Suite> class WmsRunSuite : public DataDatabaseTest<Suite> {
protected:
    static void OpenDatabases(const QString &name, const QString &fixtureSql = QString())
    {
        DataDatabaseTest<Suite>::OpenDatabase(name, fixtureSql);
        s_wms = new WmsDatabase();
    }
    static void TearDownTestSuite()
    {
        delete s_wms;
        s_wms = nullptr;
        DataDatabaseTest<Suite>::TearDownTestSuite();
    }
    void SetUp() override
    {
        DataDatabaseTest<Suite>::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        qputenv("XDG_STATE_HOME", m_dir.filePath(QStringLiteral("state")).toUtf8());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("registro.ini")));
        s_wms->clear();
        m_scope = std::make_unique<WmsStandInScope>(s_wms->name());
    }
    void TearDown() override
    {
        m_scope.reset();
        TfwApplicationRegistry::SetStorageFile(QString());
        qunsetenv("XDG_STATE_HOME");
    }

    QTemporaryDir m_dir;
    std::unique_ptr<WmsStandInScope> m_scope;
    static inline WmsDatabase *s_wms = nullptr;
};

} // namespace talvo::test
