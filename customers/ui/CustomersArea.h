#pragma once

namespace talvo::customers {

// Everything the customers area hands the program at start: its windows.
void RegisterArea();

} // namespace talvo::customers
