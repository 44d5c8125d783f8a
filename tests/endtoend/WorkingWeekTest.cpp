// The week's order: what is made, sold, stored and paid first; the year is
// closed last, over everything the week posted.
#include "tests/endtoend/WorkingWeek.h"

namespace talvo::endtoend {
namespace {

TEST_F(WorkingWeekTest, FromAnEmptyFolderToTheNextYear)
{
    SellAKitMadeToOrder();
    if (HasFatalFailure())
        return;
    CloseAWorkOrder();
    RentAUnitForAPeriod();
    PayTheMonth();
    ADayAtTheTill();
    AWebOrderServed();
    StoreAndClearGoods();
    SendAWarehouseOrder();
    if (HasFatalFailure())
        return;
    CloseTheYear();
}

} // namespace
} // namespace talvo::endtoend
