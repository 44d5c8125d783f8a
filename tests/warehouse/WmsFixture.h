#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "tests/framework/data/SessionGuard.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/WarehouseBuilders.h"
#include "tests/support/WarehouseStandIn.h"
#include "warehouse/dmMecaluxConexion.h"

namespace talvo::test {

// A suite on one stand-in warehouse database, emptied before each test,
// with a warehouse connection to it that the program's factory made.
class WmsFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_wms = new WmsDatabase(); }
    static void TearDownTestSuite()
    {
        delete s_wms;
        s_wms = nullptr;
    }
    void SetUp() override
    {
        DBServerName = testServer().host;
        DBUserId = testServer().user;
        s_wms->clear();
        m_scope = std::make_unique<WmsStandInScope>(s_wms->name());
        m_conexion = warehouse::CreateMxConexion(QString());
    }
    void TearDown() override
    {
        m_conexion.reset();
        m_scope.reset();
    }

    SessionGuard m_guard;
    std::unique_ptr<WmsStandInScope> m_scope;
    std::unique_ptr<warehouse::TmxConexion> m_conexion;
    static inline WmsDatabase *s_wms = nullptr;
};

} // namespace talvo::test
