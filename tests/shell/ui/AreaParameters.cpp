// Every area's parameters declared before the tests, as at start.
#include "tests/support/EveryAreaParameters.h"
#include "tests/support/ParametersEnvironment.h"

namespace {

const auto *const parameters = ::testing::AddGlobalTestEnvironment(
    new talvo::test::ParametersEnvironment([] { talvo::test::DeclareEveryAreaParameters(); }));

} // namespace
