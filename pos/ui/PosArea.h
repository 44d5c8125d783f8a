#pragma once

namespace talvo::pos {

// Everything the point-of-sale area hands the program at start: its windows
// and the seams of the delivery note it fills.
void RegisterArea();

} // namespace talvo::pos
