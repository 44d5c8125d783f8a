// The private shop server of this program and the parameters of the areas
// it tests, set up before the tests as at start.
#include "masterdata/MasterDataParameters.h"
#include "tests/support/ParametersEnvironment.h"
#include "tests/support/shop/ShopServer.h"

namespace {

const auto *const parameters = ::testing::AddGlobalTestEnvironment(
    new talvo::test::ParametersEnvironment([] { talvo::masterdata::RegisterMasterDataParameters(); }));
const auto *const shop = ::testing::AddGlobalTestEnvironment(new talvo::test::TShopServerEnvironment);

} // namespace
