#pragma once

namespace talvo::manufacturing {

// Everything manufacturing hands the program at start: the lookup lists of
// its tables.
void RegisterArea();

} // namespace talvo::manufacturing
