#pragma once

#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/pagedevice/PageDevice.h"
#include "reports/ReportEngine.h"

class QPainter;
class QTextLayout;

namespace talvo::reports {

// Lines on pages: the measures of a report are 1/96 inch, scaled to the
// device's resolution. One class draws on a printer or a PDF file.
class TReportEnginePrinterBase {
public:
    enum TTargetKind { tkPrinter, tkPDF };

    TReportEnginePrinterBase(TTargetKind kind, std::unique_ptr<TPageDevice> device);
    virtual ~TReportEnginePrinterBase();
    TReportEnginePrinterBase(const TReportEnginePrinterBase &) = delete;
    TReportEnginePrinterBase &operator=(const TReportEnginePrinterBase &) = delete;

    virtual void BeginDoc();
    virtual void EndDoc();
    virtual void NewPage();
    virtual void NewLine();

    void SetFont(const QFont &font);
    QFont Font() const { return m_font; }
    int LineHeight() const;
    int CurrentLineHeight() const { return m_lineHeight; }
    QRect LineRect() const;
    void DrawText(QRect rect, int indent, bool wrapping, TAlignment alignment, const QString &text, int topOffset);
    void DrawUnderline(const QRect &rect, TReportEngineUnderlinePos position, int penWidth,
        TReportEngineUnderlineStyle style, const QColor &color = Qt::black);
    void FillRect(const QRect &rect, const QColor &color);
    // The width of a text in the current font (device pixels).
    int TextWidth(const QString &text) const;
    void SetTextColor(const QColor &color);

    int ScaleX(int n) const;
    int ScaleY(int n) const;
    bool Aborted() const;
    bool Printing() const { return m_printing; }
    int PageNumber() const { return m_pageNumber; }
    int PageWidth() const;
    int PageHeight() const;
    void SetTitle(const QString &text);
    QString TargetName() const;
    TTargetKind TargetKind() const { return m_kind; }
    TReportEnginePrinterSettings &Settings() { return m_settings; }

    int X = 0;
    int Y = 0;
    std::function<void()> OnNewPage;

protected:
    void StartPage();

private:
    // A text as a cell shows it: elided to the cell's width when it is
    // longer, its advance, and whether it can be drawn as it is (no line
    // breaks or tabs for a full layout to handle). A plain text keeps the
    // one line its measure laid out (at the origin), so drawing it shapes
    // nothing again.
    struct TMeasuredText {
        QString shown;
        qreal advance = 0;
        bool plain = false;
        std::shared_ptr<QTextLayout> layout;
    };
    // The texts measured at one width (a column's). A column whose texts
    // hardly repeat (codes, amounts) stops keeping new ones.
    struct TTextsAtWidth {
        QHash<QString, TMeasuredText> texts;
        int hits = 0;
        int misses = 0;
    };
    // The measures of one font on the device, and of the texts drawn in it
    // during this run.
    struct TFontMeasures {
        QFont font;
        QPaintDevice *device = nullptr;
        QFontMetrics metrics;
        QFontMetricsF metricsF;
        int lineHeight = 0;
        QHash<quint64, TTextsAtWidth> widths;
    };
    TFontMeasures &fontMeasures();
    const TMeasuredText &measure(const QString &text, int width, bool elide);
    void usePen(const QColor &color);

    TTargetKind m_kind;
    std::unique_ptr<TPageDevice> m_device;
    std::unique_ptr<QPainter> m_painter;
    TReportEnginePrinterSettings m_settings;
    QFont m_font;
    QColor m_textColor = Qt::black;
    int m_lineHeight = 0;
    int m_dpiX = 96;
    int m_dpiY = 96;
    int m_pageNumber = 0;
    bool m_firstLine = false;
    bool m_printing = false;
    bool m_inPageStart = false;
    std::vector<std::unique_ptr<TFontMeasures>> m_fontMeasures;
    // The last text measured and not kept.
    TMeasuredText m_unkeptText;
    TFontMeasures *m_currentMeasures = nullptr;
    bool m_painterFontSet = false;
    // The colour of the painter's pen, when a text set it.
    QColor m_penColor;
    bool m_penSet = false;
};

// The system printer (the one chosen in the printer dialog, else the current one).
class TReportEnginePrinter final : public TReportEnginePrinterBase {
public:
    explicit TReportEnginePrinter(std::unique_ptr<TPageDevice> device)
        : TReportEnginePrinterBase(tkPrinter, std::move(device))
    {
    }
};

// A PDF file (A4), with Author, Producer and Keywords in its document information.
class TReportEnginePDFPrinter final : public TReportEnginePrinterBase {
public:
    explicit TReportEnginePDFPrinter(const QString &fileName);
};

// The printer the printer-setup dialog chose for the report's next printer
// run; the run takes it, and without one it uses the current printer.
void SetChosenPrinterDevice(TCustomLineReport &report, std::unique_ptr<TPageDevice> device);
std::unique_ptr<TPageDevice> TakeChosenPrinterDevice(TCustomLineReport &report);

// The writer of roPrinter and roPDF: page headers with the titles and the
// column titles on every page, detail lines and band lines.
class TLineReportPageWriter final : public TLineReportWriter {
public:
    explicit TLineReportPageWriter(TCustomLineReport &report);
    ~TLineReportPageWriter() override;

    bool Open() override;
    void StartLine(TLineKind kind, TLineBandStyle bandStyle) override;
    void WriteBlank() override { }
    void WriteDetail() override;
    void WriteBand(TLineReportBand &band) override;
    bool Paged() const override { return true; }
    void NewPage() override;
    bool PageWithoutDetail() const override { return m_detailLinesOnPage == 0; }
    bool Aborted() const override;
    void Finish() override;
    QString TargetName() const override;

    TReportEnginePrinterBase *Printer() const { return m_printer.get(); }

private:
    void printPageHeader();
    void drawColumns(bool summary, TLineReportBand *band, int topOffset);

    std::unique_ptr<TReportEnginePrinterBase> m_printer;
    int m_detailLinesOnPage = 0;
};

} // namespace talvo::reports
