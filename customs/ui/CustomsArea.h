#pragma once

namespace talvo::customs {

// Everything the customs-deposit area hands the program at start: its
// windows and lists.
void RegisterArea();

} // namespace talvo::customs
