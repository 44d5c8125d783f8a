#pragma once

#include "customers/ui/CustomerWindows.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"

namespace talvo::test {

// A customer window offscreen on a database of the suite's own.
template<class Suite> using CustomerWindowTest = AreaWindowTest<Suite, talvo::customers::RegisterCustomerWindows>;

} // namespace talvo::test
