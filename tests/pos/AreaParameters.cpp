// The parameters of the areas this program tests, declared before the tests as at start.
#include "accounting/AccountingParameters.h"
#include "treasury/TreasuryParameters.h"
#include "sales/SalesParameters.h"
#include "stock/StockParameters.h"
#include "masterdata/MasterDataParameters.h"
#include "tests/support/ParametersEnvironment.h"

namespace {

const auto *const parameters = ::testing::AddGlobalTestEnvironment(new talvo::test::ParametersEnvironment([] {
    talvo::masterdata::RegisterMasterDataParameters();
    talvo::accounting::RegisterAccountingParameters();
    talvo::treasury::RegisterTreasuryParameters();
    talvo::sales::RegisterSalesParameters();
    talvo::stock::RegisterStockParameters();
}));

} // namespace
