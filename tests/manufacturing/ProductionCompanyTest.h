#pragma once

#include "framework/data/fwContext.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"

namespace talvo::test {

// A suite on company 1's settings, read again before each test, acting for
// user 1.
template<class Suite> class ProductionCompanyTest : public DataConnectionTest<Suite> {
protected:
    void SetUp() override
    {
        DataConnectionTest<Suite>::SetUp();
        ReloadCompanySettings(this->m_conn.get());
    }
    void TearDown() override
    {
        DataConnectionTest<Suite>::TearDown();
        ClearCompanySettings();
    }
    static TfwContext context()
    {
        TfwContext c;
        c.Company = 1;
        c.User = 1;
        return c;
    }
};

} // namespace talvo::test
