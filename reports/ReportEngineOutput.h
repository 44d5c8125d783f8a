#pragma once

#include <QEvent>
#include <QString>
#include <functional>
#include <memory>

// How a line report hands its lines to a destination, and how it tells the
// window that follows the run (viewer or progress window) what happens.
//
// The engine decides which lines exist and in which order (titles, column
// titles, detail lines, band lines, blank lines, page breaks); a writer only
// draws or writes them. The screen output is the engine's own (the line
// tables); the other outputs come from factories registered per output kind,
// so the page writer (printer, PDF) and the file writers (text, spreadsheet)
// can live in their own units and libraries.
namespace talvo::reports {

class TCustomLineReport;
class TLineReportBand;
enum class TLineReportOutput : quint8;
enum class TLineBandStyle : quint8;

// The kind of a line: the values stored in the line table's "#LT".
enum class TLineKind : quint8 { Detail = 0, Blank = 1, Band = 2 };

// One destination of one run. Created by the engine in its PrepareOutput and
// destroyed after Finish; the report outlives it.
//
// Call order for a run:
//   Open                              titles and column titles are written here
//   { StartLine(kind, style)          every line the output shows, in order
//     WriteBlank | WriteDetail | WriteBand }
//   NewPage                           a band with ForceNewPage (paged outputs)
//   Finish                            also after a cancel or an exception
// Lines that TotalsOnly hides (detail lines, headings unless
// TotalsOnlyHeadings) never reach a writer.
// The values of the line are read from the report's visible columns
// (GetColumn(i): Filled, LineText, SummaryText, the raw value slots).
class TLineReportWriter {
public:
    explicit TLineReportWriter(TCustomLineReport &report)
        : m_report(report)
    {
    }
    virtual ~TLineReportWriter() = default;
    TLineReportWriter(const TLineReportWriter &) = delete;
    TLineReportWriter &operator=(const TLineReportWriter &) = delete;

    TCustomLineReport &Report() const { return m_report; }

    // Opens the file, job or document, shows the progress window
    // (Report().ShowProgressWindow()) and writes the titles and column titles.
    // False: the user declined (an existing file not to be replaced); the run
    // then ends as cancelled, without end bands and without Finish.
    virtual bool Open() = 0;
    virtual void StartLine(TLineKind kind, TLineBandStyle bandStyle) = 0;
    virtual void WriteBlank() = 0;
    virtual void WriteDetail() = 0;
    // The band's Text() is the text to write; a summary band's column values
    // are in the visible columns (SummaryText).
    virtual void WriteBand(TLineReportBand &band) = 0;
    // Paged outputs only.
    virtual bool Paged() const { return false; }
    virtual void NewPage() { }
    // No detail line yet on the current page (paged outputs: the band's first
    // top margin line is then left out).
    virtual bool PageWithoutDetail() const { return false; }
    // The job was aborted by the device or the user: the engine cancels the run.
    virtual bool Aborted() const { return false; }
    // Ends the document, closes the file or saves the workbook.
    virtual void Finish() = 0;
    // The "where to" text of the progress window: file name, "Impresora " + printer name...
    virtual QString TargetName() const = 0;

private:
    TCustomLineReport &m_report;
};

using TLineReportWriterFactory = std::function<std::unique_ptr<TLineReportWriter>(TCustomLineReport &)>;
// Registers the writer of one output kind (roExport, roXLS, roPrinter,
// roPDF) in the reports' services; returns the factory replaced. roScreen is
// the engine's own. A run on an output without a writer raises ELineReport.
TLineReportWriterFactory SetLineReportWriterFactory(TLineReportOutput output, TLineReportWriterFactory factory);
TLineReportWriterFactory LineReportWriterFactory(TLineReportOutput output);

// What the engine posts to its ProgressControl (held in a QPointer: a window
// closed while the engine yields is never touched again).
class TLineReportEvent final : public QEvent {
public:
    enum Message : quint8 {
        Ready, // enough lines exist: the viewer binds to the line table
        Closed, // the report is gone (sent, not posted)
        Progress, // Value(): a line count, a page number, or -1 when the run is over
    };
    TLineReportEvent(Message message, int value = 0)
        : QEvent(eventType())
        , m_message(message)
        , m_value(value)
    {
    }
    static QEvent::Type eventType();
    Message message() const { return m_message; }
    int Value() const { return m_value; }

private:
    Message m_message;
    int m_value;
};

// The progress window of printer, PDF, text and spreadsheet runs lives in a
// window library, which fills these in the reports' services. `show`
// creates the window for the report, shows it as a task window and returns
// it (the report keeps it as its ProgressControl); `close` closes it
// (CloseTask).
struct TLineReportProgressWindows {
    std::function<QObject *(TCustomLineReport &)> show;
    std::function<void(QObject *)> close;
};

// The printer-setup dialog of a printer run with AskPrinter, through the
// module form's printer seam in the window library. Returns false when the
// user cancelled; otherwise it has copied orientation and copies into the
// report's PrinterSettings.
using TLineReportPrinterSetup = std::function<bool(TCustomLineReport &)>;
// The printer-setup dialog in force (none without a window library); the
// listing window asks through it before a printer run.
TLineReportPrinterSetup LineReportPrinterSetup();

// The question before an existing file is replaced (WarmRewrite):
// name + " ya existe. ¿Desea reemplazarlo?" with Yes and No, put through the
// engine's ask (ReportsServices); true on Yes.
bool ConfirmReplaceFile(const QString &fileName);

} // namespace talvo::reports
