#pragma once

namespace talvo::reports {

// Registers the two preview windows and the print-format picker; any user
// may open them (the previews show what the user's own listing or document
// produced; the picker only lists format codes).
void RegisterReportPreviewWindows();
// The page reports' preview, printer list, PDF opening and e-mail window
// (called by RegisterReportPreviewWindows).
void InstallPageReportServices();

} // namespace talvo::reports
