#pragma once

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "framework/data/fwRuleNotes.h"
#include "framework/util/fwAreaServices.h"
#include "reports/ReportEngineOutput.h"

// What document output calls but the windows (or another area) supply; each
// member says who fills it. Tests replace a member through
// ReportsServices::Replace.
namespace talvo {
class TfwConnection;
class TfwDataSetCollection;
struct TfwContext;
} // namespace talvo

namespace talvo::reports {

class TLineReport;
class TfwPreparedPages;
class TfwQueryLineReport;
class TfwQueryPageReport;

// The page report of a kind of document layout, working for `context`'s
// company on the connection (DocumentFormatReports.h).
using TDocumentFormatReportMaker
    = std::function<std::unique_ptr<TfwQueryPageReport>(TfwConnection *connection, const TfwContext &context)>;

// What document output reads of the open company and the user
// (DocumentOutputSources.h).
struct TCompanyCertificate {
    QString file;
    QString password;
};
struct TDocumentOutputSources {
    std::function<TCompanyCertificate()> companyCertificate;
    // True when the user's mail goes through the configured mail program
    // rather than the desktop's mail composer.
    std::function<bool()> mailThroughAccount;
};

// The preview window of screen runs of listings: `show` opens it on the
// engine report and returns it; `close` closes it.
struct TfwQueryReportPreviewHooks {
    std::function<QObject *(TfwQueryLineReport &report, TLineReport &engine)> show;
    std::function<void(QObject *preview)> close;
};
// The status-bar text of a listing's run.
using TfwQueryReportStatus = std::function<void(const QString &text)>;

// What the windows and the desktop do for a page report (the report library
// has no windows): the preview, the PDF save dialog, the printer, opening the
// PDF and its mail.
struct TfwPageReportServices {
    // Shows the prepared pages (kept by the report until its next run) and
    // returns the preview; the report closes it before the pages go.
    std::function<QObject *(TfwPreparedPages &pages, const QString &caption)> Preview;
    std::function<void(QObject *preview)> ClosePreview;
    // The PDF save dialog on the proposed name; none when cancelled (none
    // set: AskPDFFileName through the reports' file ask).
    std::function<std::optional<QString>(const QString &proposed)> AskPDFFileName;
    std::function<void(TfwPreparedPages &pages, const QString &printerName, int copies)> Print;
    std::function<void(const QString &pdfPath)> OpenPDF;
    // PDFEmailMode 1: the PDF e-mail options window.
    std::function<void(
        const QString &ownerClass, const QString &pdfPath, const QString &email, const QString &language)>
        EmailOptions;
    // PDFEmailMode 2: the mail at once.
    std::function<void(bool useOutlook, const QString &to, const QString &pdfPath)> SendPDF;
    // The names of the installed printers, in the system's order.
    std::function<QStringList()> PrinterNames;
};

// What printed and PDF line reports take from the installation and the
// moment: the PDF keywords (the maker's web address, an installation
// setting), the clock of the page headers and whether a finished PDF opens
// in the viewer.
struct TReportEngineDocumentSettings {
    QString keywords;
    std::function<QDateTime()> clock; // empty: the system clock
    bool openPdf = true;
};

// The document information every PDF of the page reports carries: one
// identification text of the installation as author, creator, producer,
// keywords, subject and title.
struct TPDFDocumentParam {
    QString identification = QStringLiteral("TALVOsql");
};

// The format designer of the program (a window): it edits the text with the
// report's data sets; ownerName names the report, font is its DesignerFont.
using TPageFormatDesigner = std::function<void(
    QString &formatText, TfwDataSetCollection &dataSets, const QString &ownerName, const std::optional<QFont> &font)>;

struct TReportsServices {
    // The line-report engine's writers by output kind (roExport, roXLS,
    // roPrinter, roPDF), filled by InstallLineReportWriters (reports/ui's
    // RegisterArea); roScreen is the engine's own. A run on an output
    // without a writer raises ELineReport.
    QHash<int, TLineReportWriterFactory> lineReportWriters;
    // The line-report engine's windows (reports/ui's RegisterArea): the
    // progress window of printer, PDF, text and spreadsheet runs and the
    // printer dialog of a printer run with AskPrinter. Empty: no progress
    // window, the printer settings as they are.
    TLineReportProgressWindows lineReportProgress;
    TLineReportPrinterSetup lineReportPrinterSetup;
    // The windows' asks (reports/ui's RegisterArea) for what a run of a
    // line report or a page report puts to the user: the file name of an
    // export or a PDF, an existing file to replace, a drill-down column of a
    // type it cannot key, a start position a format cannot take. Empty: a
    // question is answered no, a warning passes unseen, a file dialog is
    // cancelled.
    TfwAsk ask;
    TfwAskFile askFile;
    // The listings' preview of screen runs and status text (reports/ui).
    // Empty: a screen run shows nothing, no status text.
    TfwQueryReportPreviewHooks queryReportPreview;
    TfwQueryReportStatus queryReportStatus;
    // The page reports' windows and desktop (reports/ui), and the format
    // designer (the page-format designer of reports/ui). Empty: nothing is
    // shown, printed or opened; the format is left as it is.
    TfwPageReportServices pageReport;
    TPageFormatDesigner pageFormatDesigner;
    // The page report of each kind of document layout (TipoDoc), filled by
    // the areas that print those documents (sales, purchases, treasury).
    QHash<int, TDocumentFormatReportMaker> documentFormatReports;
    // What output reads of the open company and the user (the shell).
    TDocumentOutputSources documentOutputSources;
    // The line reports' PDF keywords (the shell), clock and PDF viewer.
    TReportEngineDocumentSettings reportEngineDocuments;
    // The page reports' PDF identification. Default: "TALVOsql".
    TPDFDocumentParam pdfDocument;
};

using ReportsServices = TfwAreaServices<TReportsServices>;

} // namespace talvo::reports
