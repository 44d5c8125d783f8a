#pragma once

namespace talvo::purchases {

// Everything the purchase area hands the program at start: the rebuilds of
// its summaries, its page reports, its windows and the order-lines service.
void RegisterArea();

} // namespace talvo::purchases
