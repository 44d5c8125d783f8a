#pragma once

// The walks of the web-shop link: the tests' private shop server runs for
// the suite and every shop connection of the program goes to it.
#include "ecommerce/YlosConnection.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/support/shop/ShopServer.h"

namespace talvo::endtoend {

class ShopWalkTest : public FreshProgramTest {
protected:
    static void SetUpTestSuite() { test::StartRoutedShopServer(); }
    static void TearDownTestSuite() { test::StopRoutedShopServer(); }
};

} // namespace talvo::endtoend
