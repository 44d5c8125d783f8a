#pragma once

namespace talvo::purchases {

// Everything the purchase area hands the program at start: its windows. (The
// rebuilds of its summaries are registered earlier, with the stock's.)
void RegisterArea();

} // namespace talvo::purchases
