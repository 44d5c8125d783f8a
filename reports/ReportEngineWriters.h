#pragma once

namespace talvo::reports {

// Registers the writers of the text file, the spreadsheet, the printer and
// the PDF file with the engine. The program calls it once at start; tests
// that run those outputs too.
void InstallLineReportWriters();

} // namespace talvo::reports
