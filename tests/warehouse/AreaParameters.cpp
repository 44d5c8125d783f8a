// The parameters of the areas this program tests, declared before the tests as at start.
#include "masterdata/MasterDataParameters.h"
#include "tests/support/ParametersEnvironment.h"

namespace {

const auto *const parameters = ::testing::AddGlobalTestEnvironment(
    new talvo::test::ParametersEnvironment([] { talvo::masterdata::RegisterMasterDataParameters(); }));

} // namespace
