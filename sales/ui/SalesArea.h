#pragma once

namespace talvo::sales {

// Everything the sales area hands the program at start: the rebuilds of its
// summaries, its page reports, its windows and the billing of samples.
void RegisterArea();

} // namespace talvo::sales
