#pragma once

namespace talvo::reports {

// Registers the two preview windows; any user may open them (they show what
// the user's own listing or document produced).
void RegisterReportPreviewWindows();
// The page reports' preview, printer list, PDF opening and e-mail window
// (called by RegisterReportPreviewWindows).
void InstallPageReportServices();

} // namespace talvo::reports
