#pragma once

namespace talvo::interchange {

// Everything data interchange hands the program at start: its windows.
void RegisterArea();

} // namespace talvo::interchange
