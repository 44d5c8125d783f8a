#pragma once

#include <QString>

namespace talvo::pagereport {
class TfwQuickReport;
}

namespace talvo::reports {

class TfwPreparedPages;

// Writes the prepared pages into a PDF file, each page at its own size (a
// page without a size takes A4) and compressed, with ReportsServices'
// pdfDocument as its document information; nothing happens without pages.
// Throws PdfError when the file cannot be written.
void QRPagesToPDF(const QString &fileName, TfwPreparedPages *pages);
// Runs the format into its pages and writes them as QRPagesToPDF does;
// nothing happens without a report.
void QRReportToPDF(const QString &fileName, pagereport::TfwQuickReport *report);

} // namespace talvo::reports
