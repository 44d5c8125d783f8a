#pragma once

namespace talvo::reports {

// Everything document output hands the program at start: the writers and
// windows of the line-report engine, grid printing, the page formats'
// functions, values and designer, the preview windows and the print-format
// list.
void RegisterArea();

} // namespace talvo::reports
