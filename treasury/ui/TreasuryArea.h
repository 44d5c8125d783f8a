#pragma once

namespace talvo::treasury {

// Everything the treasury hands the program at start: its windows.
void RegisterArea();

} // namespace talvo::treasury
