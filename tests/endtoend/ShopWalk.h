#pragma once

// The walks of the web-shop link: the tests' private shop server runs for
// the suite and every shop connection of the program goes to it.
#include "ecommerce/YlosConnection.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/support/shop/ShopServer.h"

namespace talvo::endtoend {

class ShopWalkTest : public FreshProgramTest {
protected:
    static void SetUpTestSuite()
    {
        test::TShopServer &server = test::TShopServer::Instance();
        server.Start();
        server.RouteShopConnections();
    }
    static void TearDownTestSuite()
    {
        ecommerce::ReplaceYlosDatabaseFactory({});
        test::TShopServer::Instance().Stop();
    }
};

} // namespace talvo::endtoend
