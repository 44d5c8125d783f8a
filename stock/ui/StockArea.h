#pragma once

namespace talvo::stock {

// Everything stock hands the program at start: its windows and the
// rebuilds of its summaries. A new company gets no stock rows of its own.
void RegisterArea();

} // namespace talvo::stock
