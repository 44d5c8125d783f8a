/*
 * Draws a line report on pages through one QPainter, on a printer or into a PDF file. The page
 * writer's Open picks the device, hands over font, margin and header callback, and starts the
 * document; after that StartLine moves down a line, and the detail and band methods draw on it. A
 * move past the bottom margin starts a new page, which calls back into the writer for titles and
 * column headings. Position, current font, line height and the painter's pen are shared state, so
 * a drawing call depends on the NewLine and SetFont calls before it. Finish closes the painter,
 * then the device.
 */
#include "reports/ReportEnginePrint.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QTextLayout>
#include <algorithm>

#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessageTexts.h"
#include "framework/util/fwExecut.h"
#include "platform/core/FormatDateTime.h"
#include "platform/pagedevice/PageDevice.h"
#include "platform/pdf/PdfPageDevice.h"
#include "reports/ReportsServices.h"

namespace talvo::reports {

namespace {

const QString productName = QStringLiteral("TALVO sql");

// n * dpi / 96 in one multiply-then-divide, rounded half away from zero.
int scaleByDpi(int n, int dpi)
{
    // Adding 48, half of 96, before the division rounds to the nearest pixel. With n = 2 at 600
    // dpi, 1200 + 48 = 1248 gives 13, where plain division would give 12. Integer division cuts
    // toward zero, so a negative n is rounded as a positive one and negated: -2 gives -13. The
    // 64-bit product keeps a large n from overflowing.
    const qint64 p = qint64(n) * dpi;
    return int(p >= 0 ? (p + 48) / 96 : -((-p + 48) / 96));
}

Qt::Alignment qtAlignment(TAlignment alignment)
{
    switch (alignment) {
    case TAlignment::taRightJustify:
        return Qt::AlignRight;
    case TAlignment::taCenter:
        return Qt::AlignHCenter;
    case TAlignment::taLeftJustify:
        break;
    }
    return Qt::AlignLeft;
}

// Holds the printer the dialog chose until the run takes it; a child of
// the report, so it goes with it.
class ChosenPrinterHolder final : public QObject {
public:
    explicit ChosenPrinterHolder(QObject *report)
        : QObject(report)
    {
        // The class has no Q_OBJECT, so findChild can't tell it from another QObject child by type
        // and goes by this name. The two lookups further down must use the same string.
        setObjectName(QStringLiteral("talvoChosenPrinter"));
    }
    std::unique_ptr<TPageDevice> device;
};

// The shading phase of oblong lines belongs to the report object and runs
// on from one run to the next.
const char oblongPhaseProperty[] = "talvoOblongPhase";

} // namespace

// --- TReportEnginePrinterBase -------------------------------------------------

TReportEnginePrinterBase::TReportEnginePrinterBase(TTargetKind kind, std::unique_ptr<TPageDevice> device)
    : m_kind(kind)
    , m_device(std::move(device))
    , m_font(QStringLiteral("Arial"), 8)
{
}

// A run that stopped without EndDoc, for instance on an exception from the page header, leaves the
// painter active. It is ended here while the device it paints on still exists; the device's
// finish() is not called on this path.
TReportEnginePrinterBase::~TReportEnginePrinterBase()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

// Until BeginDoc reads the device's resolution the dpi is 96, and the scaling returns n unchanged.
// Pixel positions worked out before that do not fit the page.
int TReportEnginePrinterBase::ScaleX(int n) const
{
    return scaleByDpi(n, m_dpiX);
}

int TReportEnginePrinterBase::ScaleY(int n) const
{
    return scaleByDpi(n, m_dpiY);
}

int TReportEnginePrinterBase::PageWidth() const
{
    return m_device->paintDevice()->width();
}

int TReportEnginePrinterBase::PageHeight() const
{
    return m_device->paintDevice()->height();
}

// Opens the painter, resets what the last run left and starts page one. The margins, the font and
// the header callback must be set beforehand, because StartPage uses them before this returns.
void TReportEnginePrinterBase::BeginDoc()
{
    // The page layout is settled before the painter begins, since the painter and PageWidth and
    // PageHeight work with the page as it is then.
    m_device->setOrientation(
        m_settings.Orientation == TPrinterOrientation::poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_device->paintDevice()))
        throw ELineReport(QStringLiteral("No se puede imprimir en %1").arg(m_device->targetName()));
    // Set once the painter is open and before StartPage: SetFont reaches the painter only while
    // this is true. When begin fails it stays false, and a later EndDoc does nothing.
    m_printing = true;
    // Cached measures hold for one device at one resolution, so a run starts without them. The
    // pointer into the cache must be cleared along with it, or it would dangle.
    m_fontMeasures.clear();
    m_currentMeasures = nullptr;
    m_painterFontSet = false;
    m_penSet = false;
    // Read before StartPage, which scales the margins with them.
    m_dpiX = m_device->paintDevice()->logicalDpiX();
    m_dpiY = m_device->paintDevice()->logicalDpiY();
    X = 0;
    Y = 0;
    m_lineHeight = 0;
    m_pageNumber = 1;
    StartPage();
}

void TReportEnginePrinterBase::EndDoc()
{
    if (!m_printing)
        return;
    // Cleared first, so a second EndDoc returns at once. The painter must end before the device
    // finishes, as a paint device can't be closed properly under an active painter.
    m_printing = false;
    m_painter->end();
    m_device->finish();
}

void TReportEnginePrinterBase::NewPage()
{
    m_device->newPage();
    // Counted before StartPage, so the header prints the number of the page it stands on.
    ++m_pageNumber;
    // Forgetting font and pen makes the next SetFont and usePen pass them to the painter again,
    // even if they are the same as on the page before.
    m_painterFontSet = false;
    m_penSet = false;
    StartPage();
}

void TReportEnginePrinterBase::StartPage()
{
    m_firstLine = true;
    Y = ScaleY(m_settings.EffectiveMarginTop());
    X = ScaleX(m_settings.EffectiveMarginLeft());
    // Sets the line height as well, which the header's first NewLine and LineRect rely on.
    SetFont(m_font);
    // The page header's own lines never break the page again.
    m_inPageStart = true;
    try {
        if (OnNewPage)
            OnNewPage();
    } catch (...) {
        m_inPageStart = false;
        throw;
    }
    m_inPageStart = false;
}

// Moves to the start of the next line, by the height of the font current now and not that of the
// line just drawn. The first line of a page stays at the top margin: with a margin at 50 and lines
// of 20, the first three lines start at 50, 70 and 90.
void TReportEnginePrinterBase::NewLine()
{
    X = ScaleX(m_settings.EffectiveMarginLeft());
    if (m_lineHeight == 0)
        m_lineHeight = LineHeight();
    if (m_firstLine) {
        m_firstLine = false;
        return;
    }
    Y += m_lineHeight;
    if (!m_inPageStart && Y > PageHeight() - ScaleY(m_settings.EffectiveMarginBottom())) {
        // The page header leaves its own font behind, so the caller's is put back before the line
        // is placed. The second NewLine then steps below the header, or stays at the top margin if
        // the header drew no lines.
        const QFont font = m_font;
        NewPage();
        SetFont(font);
        NewLine();
    }
}

void TReportEnginePrinterBase::SetFont(const QFont &font)
{
    // Cells switch between their column's font and the report's on every
    // line: the painter is told only of a real change.
    const bool same = m_printing && m_painterFontSet && m_currentMeasures && font == m_font;
    m_font = font;
    // Before BeginDoc there is no painter: the font is just remembered, and StartPage applies it
    // later. A height of 0 marks it as not yet measured.
    if (!m_printing) {
        m_lineHeight = 0;
        return;
    }
    if (!same) {
        m_painter->setFont(m_font);
        m_painterFontSet = true;
        // Dropped so that fontMeasures looks up the new font; the height set below then belongs to
        // it.
        m_currentMeasures = nullptr;
    }
    m_lineHeight = fontMeasures().lineHeight;
}

// Finds the measures of the current font, or makes them at its first use in a run. The list holds
// pointers, so m_currentMeasures and references handed out stay valid when the list grows.
TReportEnginePrinterBase::TFontMeasures &TReportEnginePrinterBase::fontMeasures()
{
    if (m_currentMeasures && m_currentMeasures->font == m_font)
        return *m_currentMeasures;
    for (const auto &m : m_fontMeasures)
        if (m->font == m_font)
            return *(m_currentMeasures = m.get());
    auto *device = m_device->paintDevice();
    auto measures = std::unique_ptr<TFontMeasures>(
        new TFontMeasures {m_font, device, QFontMetrics(m_font, device), QFontMetricsF(m_font, device), 0, {}});
    // One report unit of space is added below the font's height, the same sum as in LineHeight().
    // At 600 dpi that unit is 6 pixels.
    measures->lineHeight = measures->metrics.height() + ScaleY(1);
    m_currentMeasures = measures.get();
    m_fontMeasures.push_back(std::move(measures));
    return *m_currentMeasures;
}

namespace {

// Texts kept a width at most, and how many a column measures before it
// keeps new ones only when at least one in four was met again.
constexpr int KeptTextsAtWidth = 2048;
// The first 256 misses at a width are kept whatever the hits. Miss 257 is kept if there were at
// least 65 hits by then, as 65 * 4 = 260 reaches 257 and 64 * 4 = 256 does not. The verdict is
// taken anew at each miss, so a width can start keeping texts again.
constexpr int TextsBeforeVerdict = 256;

} // namespace

// Returns a text's shown form, advance and layout from the cache, or measures it now. The
// reference is for immediate use: a later call may insert into the hash and move its entries, or
// overwrite m_unkeptText.
const TReportEnginePrinterBase::TMeasuredText &TReportEnginePrinterBase::measure(
    const QString &text, int width, bool elide)
{
    TFontMeasures &fm = fontMeasures();
    // The elide flag sits above the 32 bits of the width, so cut and uncut texts of one width
    // never share an entry. Width 200 gives key 200 uncut and 4294967496 cut. Going through
    // quint32 keeps the sign of a negative width out of the flag's bit.
    TTextsAtWidth &atWidth = fm.widths[(quint64(elide) << 32) | quint32(width)];
    auto it = atWidth.texts.constFind(text);
    if (it != atWidth.texts.cend()) {
        ++atWidth.hits;
        return *it;
    }
    ++atWidth.misses;
    // One layout of a plain text gives its advance and the glyphs drawn; a
    // text cut to the width is measured again as shown.
    TMeasuredText m;
    // Laid out as the painter lays out a text it draws at a point: one
    // line in its direction.
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(m_painter->layoutDirection());
    auto measureShown = [&fm, &m, &option](const QString &shown) {
        m.shown = shown;
        m.plain = std::none_of(shown.cbegin(), shown.cend(),
            [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029; });
        if (!m.plain) {
            // Control characters and Unicode line or paragraph separators go through QPainter's
            // own text drawing, so no layout is kept for them. DrawText tests plain before it
            // touches the layout.
            m.layout.reset();
            m.advance = fm.metricsF.horizontalAdvance(shown);
            return;
        }
        m.layout = std::make_shared<QTextLayout>(shown, fm.font, fm.device);
        m.layout->setTextOption(option);
        // Keeps the shaped glyphs with the layout, which is what makes drawing a repeated text
        // cheap.
        m.layout->setCacheEnabled(true);
        m.layout->beginLayout();
        QTextLine line = m.layout->createLine();
        line.setNumColumns(int(shown.size()));
        m.layout->endLayout();
        m.advance = line.horizontalAdvance();
    };
    measureShown(text);
    // The cached entry still has the full text as its key, while shown and advance describe the
    // shortened one.
    if (elide && qRound(m.advance) > width)
        measureShown(fm.metrics.elidedText(text, Qt::ElideRight, width));
    const bool keep = atWidth.texts.size() < KeptTextsAtWidth
        && (atWidth.misses <= TextsBeforeVerdict || atWidth.hits * 4 >= atWidth.misses);
    if (!keep) {
        m_unkeptText = std::move(m);
        return m_unkeptText;
    }
    return *atWidth.texts.insert(text, std::move(m));
}

// Measures the current font directly, without the run's cache, so it also works before BeginDoc.
int TReportEnginePrinterBase::LineHeight() const
{
    const QFontMetrics metrics(m_font, m_device->paintDevice());
    return metrics.height() + ScaleY(1);
}

QRect TReportEnginePrinterBase::LineRect() const
{
    const int left = ScaleX(m_settings.EffectiveMarginLeft());
    const int right = PageWidth() - ScaleX(m_settings.EffectiveMarginRight());
    // QRect built from two points includes its bottom right corner, hence the two -1. A right edge
    // at 700 gives a last pixel column of 699.
    return QRect(QPoint(left, Y), QPoint(right - 1, Y + m_lineHeight - 1));
}

// Uses the cached metrics when they belong to the current font, and otherwise measures without
// filling the cache, as the method is const.
int TReportEnginePrinterBase::TextWidth(const QString &text) const
{
    if (m_currentMeasures && m_currentMeasures->font == m_font)
        return m_currentMeasures->metrics.horizontalAdvance(text);
    return QFontMetrics(m_font, m_device->paintDevice()).horizontalAdvance(text);
}

void TReportEnginePrinterBase::SetTextColor(const QColor &color)
{
    m_textColor = color;
}

void TReportEnginePrinterBase::FillRect(const QRect &rect, const QColor &color)
{
    m_painter->fillRect(rect, color);
}

void TReportEnginePrinterBase::usePen(const QColor &color)
{
    // Cells of one colour run on with the pen they have.
    if (m_penSet && m_penColor == color)
        return;
    m_painter->setPen(color);
    m_penColor = color;
    m_penSet = true;
}

// Draws a text in the current font and text colour, in one of two ways. Without wrapping it is one
// line set at the top of the rectangle, moved down by topOffset. With wrapping it is set at the
// bottom, may take several lines, and topOffset is not used. The indent narrows the aligned side
// and has no effect on centred text.
void TReportEnginePrinterBase::DrawText(
    QRect rect, int indent, bool wrapping, TAlignment alignment, const QString &text, int topOffset)
{
    if (text.isEmpty())
        return;
    if (alignment == TAlignment::taLeftJustify)
        rect.setLeft(rect.left() + indent);
    else if (alignment == TAlignment::taRightJustify)
        rect.setRight(rect.right() - indent);
    usePen(m_textColor);
    const QFontMetrics &metrics = fontMeasures().metrics;
    const Qt::Alignment horizontal = qtAlignment(alignment);
    if (!wrapping) {
        rect.setTop(rect.top() + topOffset);
        // Left-aligned text alone is cut with an ellipsis. A right-aligned amount keeps its digits
        // and runs over the left edge instead: an advance of 120 in a width of 100 starts 20
        // pixels to the left of the cell.
        const TMeasuredText &m = measure(text, rect.width(), alignment == TAlignment::taLeftJustify);
        if (!m.plain) {
            m_painter->drawText(rect, int(horizontal | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip), m.shown);
            return;
        }
        // One line placed as the rectangle's top alignment places it, drawn
        // from the layout its measure made.
        qreal x = rect.left();
        if (alignment == TAlignment::taRightJustify)
            x += rect.width() - m.advance;
        else if (alignment == TAlignment::taCenter)
            x += (rect.width() - m.advance) / 2;
        const QTextLine line = m.layout->lineAt(0);
        // The baseline is placed by the font's own ascent. The line's ascent can differ when a
        // substitute font supplies some glyphs, and taking it off keeps the cells of a row on one
        // baseline.
        line.draw(m_painter.get(), QPointF(x, rect.top() + fontMeasures().metricsF.ascent() - line.ascent()));
        return;
    }
    // Lifts the text off the bottom edge, where printPageHeader draws the rule under the column
    // titles. The amounts are device pixels and are not scaled.
    rect.setBottom(rect.bottom() - (m_kind == tkPrinter ? 6 : 2));
    int flags = int(horizontal | Qt::AlignBottom | Qt::TextDontClip);
    QString shown = text;
    // A carriage return is the line break here. Line feeds are removed first, so a CR LF pair
    // gives one break and not two.
    if (text.contains(QLatin1Char('\r'))) {
        shown.remove(QLatin1Char('\n'));
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    } else if (text.contains(QLatin1Char(' ')) && metrics.horizontalAdvance(text) > rect.width()) {
        flags |= Qt::TextWordWrap;
    } else {
        flags |= Qt::TextSingleLine;
        if (alignment == TAlignment::taLeftJustify && metrics.horizontalAdvance(text) > rect.width())
            shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
    }
    m_painter->drawText(rect, flags, shown);
}

void TReportEnginePrinterBase::DrawUnderline(const QRect &rect, TReportEngineUnderlinePos position, int penWidth,
    TReportEngineUnderlineStyle style, const QColor &color)
{
    if (style == TReportEngineUnderlineStyle::usNone)
        return;
    // This pen bypasses usePen, so m_penSet is cleared; otherwise the next text could take the
    // rule's pen for its own.
    m_painter->setPen(QPen(color, qMax(1, penWidth)));
    m_penSet = false;
    const int gap = ScaleY(2);
    const bool top = position == TReportEngineUnderlinePos::upTop;
    const int first = top ? rect.top() : rect.bottom();
    // The second rule of a double underline lies inside the rectangle: below the first at the top
    // edge, above it at the bottom edge.
    const int second = top ? first + gap : first - gap;
    int left = rect.left();
    if (style == TReportEngineUnderlineStyle::usTotal)
        left += ScaleY(5);
    m_painter->drawLine(left, first, rect.right(), first);
    if (style == TReportEngineUnderlineStyle::usDouble)
        m_painter->drawLine(left, second, rect.right(), second);
}

bool TReportEnginePrinterBase::Aborted() const
{
    return m_device->aborted();
}

void TReportEnginePrinterBase::SetTitle(const QString &text)
{
    m_device->setTitle(text);
}

QString TReportEnginePrinterBase::TargetName() const
{
    return m_device->targetName();
}

// The lambda builds the device while the base class is being initialised, so it must not use
// members of this object.
TReportEnginePDFPrinter::TReportEnginePDFPrinter(const QString &fileName)
    : TReportEnginePrinterBase(tkPDF, [&] {
        TPdfDocumentInfo info;
        info.author = ApplicationTitleText() + QStringLiteral(" - ") + CurrentUserName();
        info.creator = productName;
        info.producer = productName;
        info.keywords = ReportsServices::Get(&TReportsServices::reportEngineDocuments).keywords;
        return std::make_unique<TPdfPageDevice>(fileName, info);
    }())
{
}

void SetChosenPrinterDevice(TCustomLineReport &report, std::unique_ptr<TPageDevice> device)
{
    auto *holder
        = report.findChild<ChosenPrinterHolder *>(QStringLiteral("talvoChosenPrinter"), Qt::FindDirectChildrenOnly);
    // One holder serves the report for its whole life. Choosing again replaces the device, and the
    // unused earlier one is destroyed.
    if (!holder)
        holder = new ChosenPrinterHolder(&report);
    holder->device = std::move(device);
}

std::unique_ptr<TPageDevice> TakeChosenPrinterDevice(TCustomLineReport &report)
{
    auto *holder
        = report.findChild<ChosenPrinterHolder *>(QStringLiteral("talvoChosenPrinter"), Qt::FindDirectChildrenOnly);
    // Moving the device out leaves the holder empty, so a choice serves one run and the next call
    // returns null.
    return holder ? std::move(holder->device) : nullptr;
}

// --- TLineReportPageWriter ------------------------------------------------------

TLineReportPageWriter::TLineReportPageWriter(TCustomLineReport &report)
    : TLineReportWriter(report)
{
}

TLineReportPageWriter::~TLineReportPageWriter() = default;

// Chooses the target and opens the document. False means that no printer device could be had;
// m_printer is then still null, which Aborted, Finish and TargetName allow for.
bool TLineReportPageWriter::Open()
{
    TCustomLineReport &report = Report();
    if (report.Output() == TLineReportOutput::roPDF) {
        m_printer = std::make_unique<TReportEnginePDFPrinter>(report.ExportFileSettings().FileName());
    } else {
        std::unique_ptr<TPageDevice> device = TakeChosenPrinterDevice(report);
        if (!device) {
            TPrinterRequest request;
            // No dialog at this point: the request is filled from the report's own printer
            // settings.
            request.ask = false;
            request.copies = report.PrinterSettings().Copies;
            request.orientation = report.PrinterSettings().Orientation == TPrinterOrientation::poLandscape
                ? QPageLayout::Landscape
                : QPageLayout::Portrait;
            device = CreatePrinterDevice(request);
        }
        if (!device)
            return false;
        m_printer = std::make_unique<TReportEnginePrinter>(std::move(device));
    }
    m_detailLinesOnPage = 0;
    // The callback, font and settings have to be in place before BeginDoc, which draws the header
    // of page one through them.
    m_printer->OnNewPage = [this] { printPageHeader(); };
    m_printer->SetTitle(report.ReportTitle + QStringLiteral(" - ") + ApplicationTitleText());
    m_printer->SetFont(report.Font());
    m_printer->Settings().Orientation = report.PrinterSettings().Orientation;
    m_printer->Settings().MarginLeft = report.PrinterSettings().MarginLeft;
    m_printer->BeginDoc();
    report.ShowProgressWindow();
    return true;
}

// Draws the top of a page: the visible titles with date and page number at the right, then the
// column headings. NewPage runs it, possibly in the middle of a NewLine, so it may leave another
// font set but must not start a page itself.
void TLineReportPageWriter::printPageHeader()
{
    TCustomLineReport &report = Report();
    TReportEnginePrinterBase &p = *m_printer;
    const TReportEngineDocumentSettings settings = ReportsServices::Get(&TReportsServices::reportEngineDocuments);
    for (int i = 0; i < report.TitlesCount(); ++i) {
        const TLineReportTitle &title = report.Titles(i);
        if (!title.Visible)
            continue;
        p.SetFont(title.Font());
        p.NewLine();
        p.DrawText(p.LineRect(), 0, false, title.Alignment, title.Caption, 0);
        QString right;
        if (title.PrintDate && report.ListingDate.isValid()) {
            // A valid listing date replaces the current time and is printed without hours.
            right = FormatDateTime(QStringLiteral("dd-mm-yyyy"), QDateTime(report.ListingDate, QTime()));
        } else if (title.PrintDate) {
            const QDateTime now = settings.clock ? settings.clock() : QDateTime::currentDateTime();
            right = FormatDateTime(QStringLiteral("dd-mm-yyyy hh:nn"), now);
        }
        // The offset lets numbering continue from earlier pages: page 1 with an offset of 4 prints
        // as 5.
        if (title.PrintPageNumber)
            right += QStringLiteral("  Pág: ") + QString::number(p.PageNumber() + report.PageOffset);
        if (!right.isEmpty())
            p.DrawText(p.LineRect(), 0, false, TAlignment::taRightJustify, right + QStringLiteral("   "), 0);
    }
    p.SetFont(report.Font());
    p.NewLine();
    p.SetFont(report.FontTitleCols());
    p.NewLine();
    int x = p.X;
    for (int i = 0; i < report.ColumnCount(); ++i) {
        TLineReportCol &column = *report.GetColumn(i);
        p.SetFont(column.Title().Font());
        // The box is two lines high, so a long heading can wrap. With lines of 20 and headings at
        // 100 it covers 100 to 139, the two NewLine calls below lead to 140, and the first report
        // line, after its own NewLine, stands at 160.
        const QRect box(QPoint(x + p.ScaleX(2), p.Y),
            QPoint(x + p.ScaleX(column.Width() - 2) - 1, p.Y + 2 * p.CurrentLineHeight() - 1));
        p.DrawText(box, 0, true, column.Title().Alignment(), column.Title().Caption(), 0);
        p.DrawUnderline(box, TReportEngineUnderlinePos::upBottom, p.ScaleY(1), TReportEngineUnderlineStyle::usSingle);
        x += p.ScaleX(column.Width());
    }
    p.NewLine();
    p.SetFont(report.Font());
    p.NewLine();
    // Reset once the header is done, so PageWithoutDetail holds until a detail line is drawn on
    // this page.
    m_detailLinesOnPage = 0;
    report.PostProgress(p.PageNumber());
}

void TLineReportPageWriter::StartLine(TLineKind, TLineBandStyle)
{
    m_printer->NewLine();
}

// Draws the column cells of the current line: the values of a detail line, or the summaries of a
// band when summary is true. It does not move down; StartLine has done so.
void TLineReportPageWriter::drawColumns(bool summary, TLineReportBand *band, int topOffset)
{
    TCustomLineReport &report = Report();
    TReportEnginePrinterBase &p = *m_printer;
    bool shade = false;
    // An unset property reads as false, so a report's first detail line is shaded and the next is
    // not. Summary lines neither take the shading nor change the phase.
    if (!summary && report.Oblong)
        shade = !report.property(oblongPhaseProperty).toBool();
    int x = p.ScaleX(p.Settings().EffectiveMarginLeft());
    for (int i = 0; i < report.ColumnCount(); ++i) {
        TLineReportCol &column = *report.GetColumn(i);
        const QRect cell(x, p.Y, p.ScaleX(column.Width()), p.CurrentLineHeight());
        p.SetFont(column.Font());
        // Style 1 prints negative values in red, style 2 everything but zero: 5 is black under the
        // first and red under the second.
        const bool red = (column.RedStyle == 1 && column.IsNegative()) || (column.RedStyle == 2 && !column.IsZero());
        // A cell of the paper's colour has no background of its own to paint.
        if (!summary) {
            if (!report.Oblong) {
                const QColor background = column.Color();
                if (background.alpha() != 0 && background != QColor(Qt::white))
                    p.FillRect(cell, background);
            } else if (shade) {
                p.FillRect(cell, report.OblongColor);
            }
        }
        if (column.Filled) {
            p.SetTextColor(red ? QColor(Qt::red) : QColor(Qt::black));
            p.DrawText(cell, p.ScaleX(3), false, column.Alignment(), summary ? column.SummaryText() : column.LineText(),
                topOffset);
            p.SetTextColor(Qt::black);
            p.SetFont(report.Font());
        }
        // Total rules belong to single columns, so they are drawn here over the columns that have
        // a summary; WriteBand draws single and double rules across its own rectangle.
        if (summary && band && band->UnderlineStyle == TReportEngineUnderlineStyle::usTotal
            && column.Summary != TLineSummaryOperation::soNone && !report.TotalsOnly)
            p.DrawUnderline(cell, band->UnderlinePos, p.ScaleY(1), TReportEngineUnderlineStyle::usTotal);
        // Widths are rounded column by column, exactly as in printPageHeader, so cells stay under
        // their headings. At 600 dpi two columns of 10 take 63 + 63 = 126 pixels, where scaling 20
        // at once gives 125. Columns without a value advance x too.
        x += p.ScaleX(column.Width());
    }
    if (!summary && report.Oblong)
        report.setProperty(oblongPhaseProperty, !report.property(oblongPhaseProperty).toBool());
}

void TLineReportPageWriter::WriteDetail()
{
    TCustomLineReport &report = Report();
    if (report.TotalsOnly)
        return;
    drawColumns(false, nullptr, m_printer->ScaleX(1));
    ++m_detailLinesOnPage;
}

void TLineReportPageWriter::WriteBand(TLineReportBand &band)
{
    TCustomLineReport &report = Report();
    TReportEnginePrinterBase &p = *m_printer;
    const bool summaryBand
        = band.Style() == TLineBandStyle::bsSummary || band.Style() == TLineBandStyle::bsSummaryEndReport;
    // With totals only, summary bands remain, and group bands if their headings are wanted.
    if (report.TotalsOnly && !summaryBand && !(report.TotalsOnlyHeadings && band.Style() == TLineBandStyle::bsGroup))
        return;
    // The second rule of a double underline at the bottom lies above the edge, so the text gives
    // up its offset to leave room for it.
    const int topOffset = summaryBand && band.UnderlineStyle == TReportEngineUnderlineStyle::usDouble
            && band.UnderlinePos == TReportEngineUnderlinePos::upBottom
        ? 0
        : p.ScaleX(1);
    p.SetFont(band.Font());
    QRect rect = p.LineRect();
    // A summary band's text has to end where the summary columns begin. Other bands get at least
    // the width of their text, so a long one is not cut at the last column.
    if (summaryBand)
        rect.setWidth(p.ScaleX(report.WidthBeforeSummaries()));
    else
        rect.setWidth(qMax(p.ScaleX(report.TotalWidth()), p.TextWidth(band.Text)));
    p.SetTextColor(band.FontColor.isValid() ? band.FontColor : QColor(Qt::black));
    p.DrawText(rect, 0, false, band.Alignment, band.Text, topOffset);
    p.SetTextColor(Qt::black);
    // drawColumns takes the cell height from the current font, so the report's font must be back
    // before it runs.
    p.SetFont(report.Font());
    if (summaryBand)
        drawColumns(true, &band, topOffset);
    if (band.UnderlineStyle == TReportEngineUnderlineStyle::usSingle
        || band.UnderlineStyle == TReportEngineUnderlineStyle::usDouble)
        p.DrawUnderline(rect, band.UnderlinePos, p.ScaleY(1), band.UnderlineStyle);
}

void TLineReportPageWriter::NewPage()
{
    m_printer->NewPage();
}

bool TLineReportPageWriter::Aborted() const
{
    return m_printer && m_printer->Aborted();
}

void TLineReportPageWriter::Finish()
{
    if (!m_printer)
        return;
    // The document is closed before the file is opened for the user, so that the viewer finds a
    // finished PDF.
    m_printer->EndDoc();
    if (m_printer->TargetKind() == TReportEnginePrinterBase::tkPDF
        && ReportsServices::Get(&TReportsServices::reportEngineDocuments).openPdf)
        OpenWrittenFile(m_printer->TargetName());
}

QString TLineReportPageWriter::TargetName() const
{
    return QStringLiteral("Impresora ") + (m_printer ? m_printer->TargetName() : QString());
}

} // namespace talvo::reports
