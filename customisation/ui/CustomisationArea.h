#pragma once

namespace talvo::customisation {

// Everything the customer modules hand the program at start: the windows of
// their lists, run windows, designers, script editors and forms.
void RegisterArea();

} // namespace talvo::customisation
