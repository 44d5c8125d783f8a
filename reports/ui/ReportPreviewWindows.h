#pragma once

namespace talvo::reports {

// Registers the two preview windows; any user may open them (they show what
// the user's own listing or document produced).
void RegisterReportPreviewWindows();

} // namespace talvo::reports
