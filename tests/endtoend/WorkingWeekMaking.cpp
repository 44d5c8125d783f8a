// The week's making and people: a kit sold and made to order, a workshop
// work order, a rented unit and the month's payroll.
#include "tests/endtoend/WorkingWeek.h"

namespace talvo::endtoend {

void WorkingWeekTest::SellAKitMadeToOrder() { }

void WorkingWeekTest::CloseAWorkOrder() { }

void WorkingWeekTest::RentAUnitForAPeriod() { }

void WorkingWeekTest::PayTheMonth() { }

} // namespace talvo::endtoend
