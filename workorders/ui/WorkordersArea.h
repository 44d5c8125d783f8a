#pragma once

namespace talvo::workorders {

// Everything the workshop hands the program at start: its windows, its
// lookup lists, the seams the CRM uses and the rebuild of its summary.
void RegisterArea();

} // namespace talvo::workorders
