// The week's trading: a day at the till, a web order, goods stored and
// cleared, a warehouse order, and the year's close.
#include "tests/endtoend/WorkingWeek.h"

namespace talvo::endtoend {

void WorkingWeekTest::ADayAtTheTill() { }

void WorkingWeekTest::AWebOrderServed() { }

void WorkingWeekTest::StoreAndClearGoods() { }

void WorkingWeekTest::SendAWarehouseOrder() { }

void WorkingWeekTest::CloseTheYear() { }

} // namespace talvo::endtoend
