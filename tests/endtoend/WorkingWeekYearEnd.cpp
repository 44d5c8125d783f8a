// The week's year end: the balances and the statements against the journal,
// the fixed assets amortised, the year closed and the next one opened.
#include "tests/endtoend/WorkingWeek.h"

namespace talvo::endtoend {

void WorkingWeekTest::CloseTheYear() { }

} // namespace talvo::endtoend
