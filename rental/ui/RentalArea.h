#pragma once

namespace talvo::rental {

// Everything the rental area hands the program at start: its windows, its
// lookup lists, the regeneration of its summaries and its CRM list master.
void RegisterArea();

} // namespace talvo::rental
