/*
 * Fills the engine's table of writer factories by output kind. Each factory builds a new writer
 * bound to the report it is handed.
 */
#include "reports/ReportEngineWriters.h"

#include "platform/pagedevice/PageDevice.h"
#include "reports/ReportEngine.h"
#include "reports/ReportEngineExport.h"
#include "reports/ReportEnginePrint.h"
#include "reports/ReportEngineXLS.h"

namespace talvo::reports {

void InstallLineReportWriters()
{
    SetLineReportWriterFactory(TLineReportOutput::roExport,
        [](TCustomLineReport &report) { return std::make_unique<TLineReportTextWriter>(report); });
    SetLineReportWriterFactory(TLineReportOutput::roXLS,
        [](TCustomLineReport &report) { return std::make_unique<TLineReportXlsWriter>(report); });
    // Printer and PDF runs get the same writer class, so a change to that class reaches both
    // outputs.
    const auto pages = [](TCustomLineReport &report) { return std::make_unique<TLineReportPageWriter>(report); };
    SetLineReportWriterFactory(TLineReportOutput::roPrinter, pages);
    SetLineReportWriterFactory(TLineReportOutput::roPDF, pages);
}

} // namespace talvo::reports
