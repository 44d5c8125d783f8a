// The private shop server of this program and the parameters of the areas
// it tests, set up before the tests as at start.
#include "accounting/AccountingParameters.h"
#include "masterdata/MasterDataParameters.h"
#include "sales/SalesParameters.h"
#include "tests/support/ParametersEnvironment.h"
#include "tests/support/shop/ShopServer.h"
#include "treasury/TreasuryParameters.h"

namespace {

const auto *const parameters = ::testing::AddGlobalTestEnvironment(new talvo::test::ParametersEnvironment([] {
    talvo::masterdata::RegisterMasterDataParameters();
    // The order-state dialog's sales order.
    talvo::accounting::RegisterAccountingParameters();
    talvo::treasury::RegisterTreasuryParameters();
    talvo::sales::RegisterSalesParameters();
}));
const auto *const shop = ::testing::AddGlobalTestEnvironment(new talvo::test::TShopServerEnvironment);

} // namespace
