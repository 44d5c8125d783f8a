#include <gtest/gtest.h>

#include "accounting/ui/AccountingArea.h"

namespace {

// The program registers every area at each start; a second registration
// (tests start the program more than once in a process) must be harmless.
TEST(AccountingArea, RegistersTwice)
{
    talvo::accounting::RegisterArea();
    talvo::accounting::RegisterArea();
    SUCCEED();
}

} // namespace
