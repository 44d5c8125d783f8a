#pragma once

#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/MasterDataServices.h"
#include "products/ui/ProductWindows.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"

namespace talvo::test {

// A product window offscreen on a database: the session on the test
// connection, the program's main window at 1280x800, company 1 with its
// central warehouse, an administrator, scripted message boxes.
template<class Suite> class ProductWindowTest : public AreaWindowTest<Suite, RegisterProductWindows> {
protected:
    using Base = AreaWindowTest<Suite, RegisterProductWindows>;
    static void OpenProductsDatabase(const QString &name) { Base::OpenAreaDatabase(name); }
    // The product components ask through the master data's ask, which the
    // master data's windows give at start.
    void SetUp() override
    {
        Base::SetUp();
        MasterDataServices::Replace(&TMasterDataServices::ask, WindowAsk(), "ask");
    }
    void TearDown() override
    {
        MasterDataServices::Replace(&TMasterDataServices::ask, {}, "ask");
        Base::TearDown();
    }
};

} // namespace talvo::test
