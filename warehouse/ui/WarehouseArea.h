#pragma once

namespace talvo::warehouse {

// Everything the automated-warehouse area hands the program at start.
void RegisterArea();

} // namespace talvo::warehouse
