// The week's trading: a day at the till, a web order, goods stored and
// cleared and a warehouse order.
#include "tests/endtoend/WorkingWeek.h"

namespace talvo::endtoend {

void WorkingWeekTest::ADayAtTheTill() { }

void WorkingWeekTest::AWebOrderServed() { }

void WorkingWeekTest::StoreAndClearGoods() { }

void WorkingWeekTest::SendAWarehouseOrder() { }

} // namespace talvo::endtoend
