#pragma once

namespace talvo::hr {

// Everything the personnel area hands the program at start: its windows and
// its lookup lists.
void RegisterArea();

} // namespace talvo::hr
