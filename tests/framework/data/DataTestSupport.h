#pragma once

#include <gtest/gtest.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwDebug.h"
#include "framework/data/fwSession.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

// A test suite with a database of its own, made once per suite (cloning costs
// time). Each test starts in company 1 with new connections reaching that
// database and gets the session values back afterwards. `Suite` keeps each
// suite's database apart.
template<class Suite> class DataDatabaseTest : public ::testing::Test {
protected:
    // From the suite's SetUpTestSuite: clones the database and runs the
    // suite's tables and rows (PostgreSQL) on it.
    static void OpenDatabase(const QString &name, const QString &fixtureSql = QString())
    {
        s_db = new TestDatabase(name);
        if (!fixtureSql.isEmpty())
            s_db->exec(fixtureSql);
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    void SetUp() override
    {
        PointSessionAt(*s_db);
        CurrentCompany = 1;
    }

    SessionGuard m_guard;
    static inline TestDatabase *s_db = nullptr;
};

// The same with an open connection for each test and an owner for the data
// components a test creates on it.
template<class Suite> class DataConnectionTest : public DataDatabaseTest<Suite> {
protected:
    void SetUp() override
    {
        DataDatabaseTest<Suite>::SetUp();
        m_conn = std::make_unique<TfwConnection>();
        m_conn->Open();
    }
    void TearDown() override
    {
        fwTrace()->SetActive(false);
        m_owner.reset();
        m_conn.reset();
    }
    template<class T> T *create(const QString &name = QString())
    {
        return TfwDataComponent::Create<T>(m_owner.get(), name, m_conn.get(), SessionContext());
    }

    std::unique_ptr<QObject> m_owner = std::make_unique<QObject>();
    std::unique_ptr<TfwConnection> m_conn;
};

// The texts of one field over every row of a data set, first to last.
inline QStringList ColumnValues(dataset::DataSet *dataSet, const QString &fieldName)
{
    QStringList out;
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
        out << dataSet->FieldByName(fieldName)->AsString();
    return out;
}

} // namespace talvo::test
