/*
 * Draws a line report on screen while it runs and after it ends, turning the rows of its line
 * table into detail cells, band texts and summary values. Messages from the run drive the viewer:
 * ready builds the grid columns and attaches the data, progress refreshes the rows, and closed
 * detaches them. When a cell is painted, the row's kind is read first, and band rows are then
 * looked up in a second table that leads to the report's band object. Grid fields and report
 * columns are tied by the field's tag, so columns have to be built before a cell can be painted as
 * report data. Drill-down, column moves and new widths go back from the grid to the report.
 */
#include "reports/ui/ReportEngineViewer.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/ReportEngine.h"

namespace talvo::reports {

using dataset::Field;
using dataset::FieldType;

namespace {

// Service fields of the line table: the row's kind, the id of its band and its drill-down key. The
// data columns are named "#COL" plus a number, and buildColumns keeps the two groups apart by
// these names.
const QString kLineKind = QStringLiteral("#LT");
const QString kBandId = QStringLiteral("#BT");
const QString kDrillKey = QStringLiteral("#DD");
const QColor kRuleRed(255, 0, 0);

int viewerTextHeight(const QFont &font)
{
    return QFontMetrics(font).height();
}

// Expects a field: callers test for null first. Number formats, enum lists and red values apply to
// the types listed here.
bool numericField(const Field *f)
{
    switch (f->DataType()) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
    case FieldType::Float:
    case FieldType::Currency:
        return true;
    default:
        return false;
    }
}

bool dateField(const Field *f)
{
    return f->DataType() == FieldType::Date || f->DataType() == FieldType::DateTime;
}

// The platform's date 0 is an empty date.
bool zeroDate(const QDateTime &d)
{
    // An invalid value counts as empty too. The time matters: 30 December 1899 at 00:00 is empty,
    // the same day at 08:00 is a value and gets shown.
    return !d.isValid() || d == QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QString formatNumber(const QString &format, const Field *f)
{
    // Currency has its own path, so the amount is not read through AsFloat before it is formatted.
    if (f->DataType() == FieldType::Currency)
        return FormatCurr(format, f->AsCurrency());
    return FormatFloat(format, f->AsFloat());
}

// Style 1 reddens negative values and style 2 reddens whatever is not zero. So -5 is red under
// both, 5 under style 2 alone, and 0 under neither. A missing, null or non-numeric field is not
// red.
bool redValue(const TLineReportCol &c, const Field *f)
{
    if (!f || f->IsNull() || !numericField(f))
        return false;
    // The sign and the zero test of a currency are taken from its raw value, where its scale makes
    // no difference.
    const bool negative = f->DataType() == FieldType::Currency ? f->AsCurrency().raw() < 0 : f->AsFloat() < 0;
    const bool zero = f->DataType() == FieldType::Currency ? f->AsCurrency().raw() == 0 : f->AsFloat() == 0;
    return (c.RedStyle == 1 && negative) || (c.RedStyle == 2 && !zero);
}

// Returns the horizontal flag alone. Callers add the vertical one, and drawText compares the
// result with a bare Qt::AlignLeft, which a combined value would not equal.
int qtAlignment(TAlignment a)
{
    switch (a) {
    case TAlignment::taRightJustify:
        return Qt::AlignRight;
    case TAlignment::taCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

TColumnTitle::TAlignment gridAlignment(TAlignment a)
{
    // Converted by number, so both enumerations must keep the same values for left, right and
    // centre.
    return TColumnTitle::TAlignment(int(a));
}

// Expects the rectangle of one cell, so a line across the row is made of pieces drawn cell by
// cell. Styles other than none and double give a single line.
void drawUnderline(QPainter &painter, const QRect &rect, const TLineReportBand &band)
{
    if (band.UnderlineStyle == TReportEngineUnderlineStyle::usNone)
        return;
    painter.setPen(QPen(Qt::black, 1));
    const bool top = band.UnderlinePos == TReportEngineUnderlinePos::upTop;
    const int y = top ? rect.top() : rect.bottom();
    painter.drawLine(rect.left(), y, rect.right(), y);
    if (band.UnderlineStyle == TReportEngineUnderlineStyle::usDouble) {
        // The second line goes inwards, which keeps it inside the cell. In a cell from y 40 to 57
        // a double rule is drawn at 57 and 55 when at the bottom, and at 40 and 42 when at the
        // top.
        const int y2 = top ? y + 2 : y - 2;
        painter.drawLine(rect.left(), y2, rect.right(), y2);
    }
}

// Reads the line table at a row without moving its cursor.
class RowReader {
public:
    RowReader(dataset::DataSet *ds, int row)
        : m_ds(ds)
    {
        // A missing or closed data set, or a row out of range, leaves the reader invalid. field()
        // then returns null, so callers need one null test for both a bad row and an unknown
        // field.
        if (m_ds && m_ds->Active() && row >= 0 && row < m_ds->RecordCount()) {
            // The old position must be saved before the new one is set, because the destructor
            // puts it back.
            m_old = m_ds->readPosition();
            m_ds->setReadPosition(row);
            m_valid = true;
        }
    }
    ~RowReader()
    {
        if (m_valid)
            m_ds->setReadPosition(m_old);
    }
    // A copy would restore the position a second time, perhaps after another reader had moved it.
    RowReader(const RowReader &) = delete;
    RowReader &operator=(const RowReader &) = delete;
    bool valid() const { return m_valid; }
    Field *field(const QString &name) const { return m_valid ? m_ds->FindField(name) : nullptr; }

private:
    dataset::DataSet *m_ds;
    int m_old = -1;
    bool m_valid = false;
};

// The pen of a column title. A title's colour defaults to the report's column
// colour, the white of the cells: written in it the heading would vanish, so
// the text then takes the black of the title font.
QColor titleTextColor(const TLineReportCol &column)
{
    const QColor color = column.Title().Color();
    return color.isValid() && color != column.Report().ColumnColor ? color : QColor(Qt::black);
}

} // namespace

// --- grid ---------------------------------------------------------------------

TLineReportGrid::TLineReportGrid(TLineCustomReportViewer *viewer)
    : TTalvoCustomDBGrid(viewer)
    , m_viewer(viewer)
{
    setFrameShape(QFrame::NoFrame);
    SetOptions(dgTitles | dgIndicator | dgColumnResize);
    SetReadOnly(true);
    SetColor(TColor::fromRgb(255, 255, 255));
    SetFixedColor(TColor::fromRgb(255, 255, 255));
    setFocusPolicy(Qt::ClickFocus);
    setShowGrid(false);
    // Moves must arrive with no button held, since mouseMoveEvent picks the cursor shape from the
    // row under the pointer.
    setMouseTracking(true);
    // Mouse presses on the titles go to the header's viewport, so the filter sits there and not on
    // the header itself.
    horizontalHeader()->viewport()->installEventFilter(this);
}

// Gives -1 when the row or the kind field does not exist. DrawCell and DrillDownAt treat that like
// a blank row.
int TLineReportGrid::RowKind(int dataRow) const
{
    RowReader row(DataSet(), dataRow);
    Field *f = row.field(kLineKind);
    return f ? f->AsInteger() : -1;
}

// Finds the band in two steps: the line row gives a band id, and the band table's row with that id
// gives the position in the report's bands and the stored text. For instance, "#BT" 12 finds the
// row with "#ID" 12, and if its "#No" is 2 the result is Bands(2). Null comes back for rows of
// another kind, and `text` is then left as it was.
TLineReportBand *TLineReportGrid::RowBand(int dataRow, QString *text) const
{
    if (!m_report || !m_report->BandView() || !m_report->BandView()->Active())
        return nullptr;
    int id = -1;
    {
        // The block ends the reader, so the line table is back at its old position before the band
        // table is searched.
        RowReader row(DataSet(), dataRow);
        Field *kind = row.field(kLineKind);
        Field *band = row.field(kBandId);
        if (!kind || !band || kind->AsInteger() != int(TLineKind::Band))
            return nullptr;
        id = band->AsInteger();
    }
    dataset::MemTable *bands = m_report->BandView();
    // Searches by the "ID" index that ReportReady selects, and moves the band table's own cursor.
    if (!bands->FindKey({id}))
        return nullptr;
    const int no = bands->FieldByName(QStringLiteral("#No"))->AsInteger();
    // The stored number is checked against the bands the report has now, as Bands(no) is handed
    // out by address.
    if (no < 0 || no >= m_report->BandsCount())
        return nullptr;
    if (text)
        *text = bands->FieldByName(QStringLiteral("#Text"))->AsString();
    return &m_report->Bands(no);
}

// Goes from grid column to field to tag, the tag being the number buildColumns took from the field
// name. Callers must expect null: there may be no report, no field or no column at that position.
TLineReportCol *TLineReportGrid::ReportColumn(int dataColumn) const
{
    if (!m_report)
        return nullptr;
    Field *f = ColumnField(ColumnAt(dataColumn));
    if (!f)
        return nullptr;
    const int pos = f->Tag();
    return pos >= 0 && pos < m_report->ColumnCount() ? m_report->GetColumn(pos) : nullptr;
}

void TLineReportGrid::RecomputeFirstSummaryColumn()
{
    // Set first, so that a report with no summaries keeps 255 and the band text runs over the
    // columns before it.
    FirstSummaryColumn = 255;
    for (int i = 0; i < ColumnCount(); ++i)
        if (TLineReportCol *c = ReportColumn(i); c && c->Summary != TLineSummaryOperation::soNone) {
            // The first match decides where the band text ends and the values begin. With
            // summaries in columns 2 and 4 the result is 2, so columns 0 and 1 show the text.
            FirstSummaryColumn = i;
            return;
        }
}

// The order of the tests decides the text: booleans, then dates, then enum lists, then the line
// format, and last the field's own display text. A null field gives an empty cell.
QString TLineReportGrid::CellText(const TColumn *column, Field *field) const
{
    Q_UNUSED(column);
    if (!field || field->IsNull())
        return QString();
    const int pos = field->Tag();
    TLineReportCol *c = m_report && pos >= 0 && pos < m_report->ColumnCount() ? m_report->GetColumn(pos) : nullptr;
    if (field->DataType() == FieldType::Boolean)
        return field->AsBoolean() ? QStringLiteral("X") : QStringLiteral(" ");
    if (dateField(field)) {
        const QDateTime d = field->AsDateTime();
        if (zeroDate(d))
            return QString();
        return c && !c->LineFormat.isEmpty() ? FormatDateTime(c->LineFormat, d) : field->DisplayText();
    }
    if (numericField(field) && c) {
        if (c->HasEnumList()) {
            const int v = field->AsInteger();
            const QStringList &items = c->EnumList();
            // A value outside the list is shown as its number. With the items "No" and "Yes", 1
            // gives "Yes" and 5 gives "5".
            return v >= 0 && v < items.size() ? items.at(v) : QString::number(v);
        }
        if (!c->LineFormat.isEmpty())
            return formatNumber(c->LineFormat, field);
    }
    return field->DisplayText();
}

// The summary's own format comes first and the column's line format second.
QString TLineReportGrid::summaryText(TLineReportCol &column, Field *field) const
{
    if (!field || field->IsNull())
        return QString();
    if (numericField(field)) {
        if (!column.SummaryFormat.isEmpty())
            return formatNumber(column.SummaryFormat, field);
        if (!column.LineFormat.isEmpty())
            return formatNumber(column.LineFormat, field);
        // With neither format set, a column of enum codes shows nothing, since a total of codes
        // does not name an entry of the list.
        if (column.HasEnumList())
            return QString();
    }
    return field->DisplayText();
}

void TLineReportGrid::drawText(
    QPainter &painter, const QRect &rect, int indent, int alignment, const QString &text) const
{
    // The indent applies to left-aligned text and a gap of 2 pixels to right-aligned text. Centred
    // text uses the full width.
    const QRect area
        = rect.adjusted(alignment == Qt::AlignLeft ? indent : 0, 1, alignment == Qt::AlignRight ? -2 : 0, 0);
    QString shown = text;
    // Left-aligned text that does not fit ends in an ellipsis. Text aligned otherwise, such as a
    // number at the right, is cut by the clip below.
    if (alignment == Qt::AlignLeft)
        shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, area.width());
    painter.save();
    painter.setClipRect(rect);
    painter.drawText(area, alignment | Qt::AlignTop | Qt::TextSingleLine, shown);
    painter.restore();
}

// Frames the current row piece by piece: each cell draws its top and bottom edge, the first shown
// column adds the left side and the last column the right one. It has to come after the cell's
// fill and text, or they would paint over it.
void TLineReportGrid::drawRowOutline(
    QPainter &painter, const QRect &rect, int dataColumn, int dataRow, bool fromIndicator) const
{
    if (dataRow != CurrentRow())
        return;
    painter.save();
    // The left end may lie outside the cell's rectangle, so a clip set by the caller must not cut
    // it. The save and restore around it bring the clip back.
    painter.setClipping(false);
    painter.setPen(QPen(Qt::gray, 1));
    int left = rect.left();
    int firstShown = 0;
    while (firstShown < ColumnCount() && isColumnHidden(firstShown))
        ++firstShown;
    // On band rows the frame begins at the viewport's edge, as the band text does, as long as the
    // grid is not scrolled sideways.
    if (fromIndicator && dataColumn == firstShown && horizontalScrollBar()->value() == 0)
        left = 0;
    painter.drawLine(left, rect.top(), rect.right(), rect.top());
    painter.drawLine(left, rect.bottom(), rect.right(), rect.bottom());
    if (dataColumn == firstShown)
        painter.drawLine(left, rect.top(), left, rect.bottom());
    if (dataColumn == ColumnCount() - 1)
        painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    painter.restore();
}

// Chooses by row kind: blank rows get the outline alone, detail rows the field's text, and band
// rows either a summary value or a slice of the band text. The white fill comes first, so a cell
// with no column or report behind it is still cleared.
void TLineReportGrid::DrawCell(QPainter &painter, const QRect &rect, int dataColumn, int dataRow, TGridDrawState state)
{
    Q_UNUSED(state);
    painter.fillRect(rect, Qt::white);
    TColumn *column = ColumnAt(dataColumn);
    TLineReportCol *rc = ReportColumn(dataColumn);
    if (!column || !rc || !m_report)
        return;
    const int kind = RowKind(dataRow);
    if (kind == int(TLineKind::Blank) || kind < 0) {
        drawRowOutline(painter, rect, dataColumn, dataRow, false);
        return;
    }
    if (kind == int(TLineKind::Detail)) {
        RowReader row(DataSet(), dataRow);
        Field *f = ColumnField(column);
        painter.setFont(rc->Font());
        painter.setPen(redValue(*rc, f) ? kRuleRed : QColor(Qt::black));
        // The column's colour is filled before the text, which it would otherwise cover.
        if (rc->Color().isValid() && rc->Color() != Qt::white)
            painter.fillRect(rect, rc->Color());
        drawText(painter, rect, 2, qtAlignment(rc->Alignment()), CellText(column, f));
        drawRowOutline(painter, rect, dataColumn, dataRow, false);
        return;
    }
    QString bandText;
    TLineReportBand *band = RowBand(dataRow, &bandText);
    if (!band) {
        drawRowOutline(painter, rect, dataColumn, dataRow, true);
        return;
    }
    const bool summary
        = band->Style() == TLineBandStyle::bsSummary || band->Style() == TLineBandStyle::bsSummaryEndReport;
    // Left of the first summary column a summary band falls through to the band text below, so its
    // label and its values share the row.
    if (summary && dataColumn >= FirstSummaryColumn) {
        if (rc->Summary != TLineSummaryOperation::soNone) {
            RowReader row(DataSet(), dataRow);
            Field *f = ColumnField(column);
            painter.setFont(rc->Font());
            painter.setPen(redValue(*rc, f) ? kRuleRed : QColor(Qt::black));
            drawText(painter, rect, 2, qtAlignment(rc->Alignment()), summaryText(*rc, f));
        }
        // A total underline is drawn just beneath columns that have a summary and, in a
        // totals-only report, just on the end-of-report band. The other styles run under the
        // columns without a summary as well.
        const bool total = band->UnderlineStyle == TReportEngineUnderlineStyle::usTotal;
        const bool underline = !total
            || (rc->Summary != TLineSummaryOperation::soNone
                && (!m_report->TotalsOnly || band->Style() == TLineBandStyle::bsSummaryEndReport));
        if (underline)
            drawUnderline(painter, rect, *band);
        drawRowOutline(painter, rect, dataColumn, dataRow, true);
        return;
    }
    // Across the row: the text starts at the left edge whatever column is painted.
    QRect row(0, rect.top(), viewport()->width(), rect.height());
    painter.save();
    // Each cell paints the same text from the same start and keeps its own slice. If cells cover 0
    // to 79 and 80 to 199, a text 150 pixels long shows its first part in one and the rest in the
    // other, with no seam.
    painter.setClipRect(rect);
    painter.setFont(band->Font());
    painter.setPen(band->FontColor.isValid() ? band->FontColor : QColor(Qt::black));
    painter.drawText(row.adjusted(3, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, bandText);
    // Group and link bands take their underline at either position, the remaining bands here only
    // when it is at the bottom.
    const bool groupBand = band->Style() == TLineBandStyle::bsGroup || band->Style() == TLineBandStyle::bsLink;
    if (band->UnderlinePos == TReportEngineUnderlinePos::upBottom || groupBand)
        drawUnderline(painter, rect, *band);
    painter.restore();
    drawRowOutline(painter, rect, dataColumn, dataRow, true);
}

// Covers the indicator with plain white. The current row is marked by the outline drawn in the
// cells.
void TLineReportGrid::DrawIndicator(QPainter &painter, const QRect &rect, int dataRow)
{
    Q_UNUSED(dataRow);
    painter.fillRect(rect, Qt::white);
}

void TLineReportGrid::DrawTitle(QPainter &painter, const QRect &rect, int dataColumn)
{
    painter.fillRect(rect, Qt::white);
    TLineReportCol *rc = ReportColumn(dataColumn);
    if (!rc)
        return;
    const QFont font = rc->Title().Font();
    const QColor color = titleTextColor(*rc);
    painter.setFont(font);
    painter.setPen(color);
    // A bar in a caption is a line break, so "Amount|Net" takes two lines. The text is therefore
    // drawn without the single-line flag.
    const QString caption = rc->Title().Caption().replace(u'|', u'\n');
    const int align = qtAlignment(rc->Title().Alignment());
    painter.drawText(rect.adjusted(2, 1, -2, -2), align | Qt::AlignBottom, caption);
    painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
}

// Returns false for blank rows, rows out of range and bands that do not allow drilling.
// AllowDrillDown is not looked at here: the key and double-click handlers test it before they
// call.
bool TLineReportGrid::DrillDownAt(int dataColumn, int dataRow)
{
    if (dataColumn < 0 || dataRow < 0 || !m_report)
        return false;
    TLineReportCol *rc = ReportColumn(dataColumn);
    const int kind = RowKind(dataRow);
    if (kind == int(TLineKind::Blank) || kind < 0)
        return false;
    // Stays null for a detail row, which is how the report can tell the two cases apart.
    TLineReportBand *band = nullptr;
    if (kind == int(TLineKind::Band)) {
        band = RowBand(dataRow);
        if (!band || !band->AllowDrillDown)
            return false;
    }
    QString key;
    {
        // The key is copied out and the reader ended before the report is called, so its handler
        // finds the line table at its usual position.
        RowReader row(DataSet(), dataRow);
        if (Field *f = row.field(kDrillKey))
            key = f->AsString();
    }
    m_report->DrillDown(rc, band, key);
    return true;
}

// The report takes over the new order before the first summary column is worked out again. The
// lock is dropped because it counts columns from the left, and a move changes which ones those
// are.
void TLineReportGrid::ColumnMoved(int from, int to)
{
    TTalvoCustomDBGrid::ColumnMoved(from, to);
    if (m_report)
        m_report->MoveColumn(from, to);
    RecomputeFirstSummaryColumn();
    m_viewer->ResetLockHandle();
}

// Hands the widths to the report's columns, where buildColumns reads them the next time it runs,
// and then tells the owner.
void TLineReportGrid::ColWidthsChanged()
{
    if (!m_report)
        return;
    for (int i = 0; i < ColumnCount(); ++i)
        if (TLineReportCol *rc = ReportColumn(i))
            rc->SetWidth(columnWidth(i));
    if (m_viewer->OnColumnsResized)
        m_viewer->OnColumnsResized(*m_viewer);
}

// The owner's handler sees the key first and can consume it by setting it to null. What remains is
// tried as sideways scrolling, then as drill-down, and then goes to the base grid.
void TLineReportGrid::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const bool ctrlB = event->key() == Qt::Key_B && event->modifiers() == Qt::ControlModifier;
    if (m_viewer->OnGridKeyPress && (ctrlB || (text.size() == 1 && text.at(0) >= u' '))) {
        // Ctrl+B is passed as its control character, code 2. The test for printable text would
        // turn that away, hence the separate flag.
        QChar key = ctrlB ? QChar(2) : text.at(0);
        m_viewer->OnGridKeyPress(*m_viewer, key);
        if (key.isNull())
            return;
    }
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) && !(event->modifiers() & Qt::ShiftModifier)) {
        // Left and Right scroll by one column instead of moving the selected cell. With Shift held
        // they go to the base grid.
        SetLeftCol(LeftCol() + (event->key() == Qt::Key_Left ? -1 : 1));
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (AllowDrillDown)
            DrillDownAt(std::max(SelectedIndex(), 0), CurrentRow());
        return;
    }
    TTalvoCustomDBGrid::keyPressEvent(event);
}

void TLineReportGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && AllowDrillDown) {
        const QModelIndex at = indexAt(event->position().toPoint());
        if (at.isValid())
            DrillDownAt(at.column(), at.row());
        // With drill-down on, a left double click is used up even when it hits no row.
        return;
    }
    TTalvoCustomDBGrid::mouseDoubleClickEvent(event);
}

void TLineReportGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    viewport()->setCursor(AllowDrillDown && at.isValid() && RowKind(at.row()) == int(TLineKind::Detail)
            ? Qt::PointingHandCursor
            : Qt::ArrowCursor);
    TTalvoCustomDBGrid::mouseMoveEvent(event);
}

// Turns a wheel step into key presses: one with Shift and Ctrl, then six plain ones in the same
// direction. They go straight to the base class, so neither the owner's key handler nor this
// class's key rules see them.
void TLineReportGrid::wheelEvent(QWheelEvent *event)
{
    const int key = event->angleDelta().y() < 0 ? Qt::Key_Down : Qt::Key_Up;
    QKeyEvent edge(QEvent::KeyPress, key, Qt::ShiftModifier | Qt::ControlModifier);
    TTalvoCustomDBGrid::keyPressEvent(&edge);
    for (int i = 0; i < 6; ++i) {
        QKeyEvent step(QEvent::KeyPress, key, Qt::NoModifier);
        TTalvoCustomDBGrid::keyPressEvent(&step);
    }
    event->accept();
}

void TLineReportGrid::scrollContentsBy(int dx, int dy)
{
    TTalvoCustomDBGrid::scrollContentsBy(dx, dy);
    // Band texts run across the row: a scrolled row must be painted whole.
    if (m_report && m_report->HasBands())
        viewport()->update();
}

// Swallowing the press keeps the header from starting a drag at all, which blocks resizing by
// mouse as well as moving.
bool TLineReportGrid::eventFilter(QObject *watched, QEvent *event)
{
    // No column moves while the report runs (or when it is gone).
    if (watched == horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonPress
        && (!m_report || m_report->Generating()))
        return true;
    return TTalvoCustomDBGrid::eventFilter(watched, event);
}

// --- viewer -------------------------------------------------------------------

TLineCustomReportViewer::TLineCustomReportViewer(QWidget *parent)
    : QWidget(parent)
    , m_source(new dataset::DataSource(this))
{
    // The widget is still hidden, so Qt holds the resize event back until it is shown. That
    // matters because UpdateLayout, which the event runs, uses the children created below.
    resize(185, 300);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);

    m_strip = new QFrame(this);
    m_strip->setObjectName(QStringLiteral("TopStrip"));
    m_strip->setFrameShape(QFrame::NoFrame);
    // The strip is watched for a double click, which unlocks the columns, and the handle further
    // down for dragging.
    m_strip->installEventFilter(this);

    m_handle = new QLabel(QString(QChar(0x2194)), m_strip);
    m_handle->setObjectName(QStringLiteral("LockColumnsHandle"));
    QFont handleFont = m_handle->font();
    handleFont.setPointSize(9);
    m_handle->setFont(handleFont);
    QPalette hp = m_handle->palette();
    hp.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    m_handle->setPalette(hp);
    m_handle->setCursor(Qt::SizeHorCursor);
    m_handle->setToolTip(QStringLiteral("Bloquear Columnas"));
    m_handle->adjustSize();
    m_handle->move(5, 1);
    m_handle->installEventFilter(this);

    m_generating = new QLabel(QString(), m_strip);
    m_generating->setObjectName(QStringLiteral("GeneratingLabel"));
    m_generating->setFont(QFont(QStringLiteral("Arial"), 8));
    QPalette gp = m_generating->palette();
    gp.setColor(QPalette::WindowText, QColor(0, 0x80, 0x80));
    m_generating->setPalette(gp);
    m_generating->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_grid = new TLineReportGrid(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->SetDataSource(m_source);
    // The grid's row header serves as the left margin, so its width and m_leftMargin have to
    // change together, as in SetLeftMargin.
    m_grid->verticalHeader()->setFixedWidth(m_leftMargin);
    // Must come last, as it places the strip, the label and the grid.
    UpdateLayout();
}

TLineCustomReportViewer::~TLineCustomReportViewer()
{
    try {
        SetReport(nullptr);
    } catch (...) { // the report is being let go with the viewer: nothing left to show an error in
    }
    // The grid lets go of the data source while both still exist, before Qt deletes the viewer's
    // children.
    m_grid->SetDataSource(nullptr);
}

void TLineCustomReportViewer::SetLeftMargin(int margin)
{
    m_leftMargin = margin;
    m_grid->verticalHeader()->setFixedWidth(margin);
    UpdateLayout();
}

void TLineCustomReportViewer::SetTopMargin(int margin)
{
    m_topMargin = margin;
    UpdateLayout();
}

// Swaps the report shown; null just lets the old one go. The old report is told only if this
// viewer is still its progress control, so one that has since been given to another viewer is left
// alone.
void TLineCustomReportViewer::SetReport(TCustomLineReport *report)
{
    try {
        if (m_report && m_report->ProgressControl() == this) {
            TCustomLineReport *old = m_report;
            // Cleared before the old report is called, so a call that comes back into the viewer
            // meanwhile finds no report.
            m_report = nullptr;
            old->SetProgressControl(nullptr);
            old->SetViewing(false);
        }
        m_report = report;
        m_grid->SetReport(report);
        if (report) {
            report->SetViewing(true);
            report->SetProgressControl(this);
            m_generating->setText(QStringLiteral(" Generando... "));
        }
    } catch (...) { // letting a report go may cancel its run; the viewer goes on either way
    }
    // Runs after a failure too, so the title area matches whatever report is now set.
    computeTitleHeight();
    UpdateLayout();
    update();
}

// Adds up the visible titles by the same amounts paintEvent moves down. Two titles in a font 15
// pixels high give 2 * (15 + 1 + 2) = 36, and with a top margin of 14 the grid starts at 50.
void TLineCustomReportViewer::computeTitleHeight()
{
    m_titleHeight = 0;
    if (!m_report)
        return;
    for (int i = 0; i < m_report->TitlesCount(); ++i) {
        const TLineReportTitle &t = m_report->Titles(i);
        if (t.Visible)
            m_titleHeight += viewerTextHeight(t.Font()) + 1 + 2;
    }
}

void TLineCustomReportViewer::UpdateLayout()
{
    m_strip->setGeometry(0, 0, width(), m_topMargin);
    m_generating->setGeometry(m_strip->width() / 2, 0, m_strip->width() / 2, m_topMargin);
    const int top = m_topMargin + m_titleHeight;
    // A window lower than the strip and titles gives a grid of height 0, not a negative one.
    m_grid->setGeometry(0, top, width(), std::max(0, height() - top));
    // Two default rows high, which leaves room for captions broken at a bar.
    m_grid->horizontalHeader()->setFixedHeight(2 * m_grid->verticalHeader()->defaultSectionSize());
}

void TLineCustomReportViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    UpdateLayout();
}

void TLineCustomReportViewer::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The viewer handles no keys of its own, so the focus moves on to the grid.
    m_grid->setFocus();
}

void TLineCustomReportViewer::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_report)
        return;
    QPainter painter(this);
    int y = m_topMargin;
    for (int i = 0; i < m_report->TitlesCount(); ++i) {
        const TLineReportTitle &t = m_report->Titles(i);
        if (!t.Visible)
            continue;
        // This height and the step below must stay equal to the sum in computeTitleHeight, or the
        // last title would slip under the grid.
        const int h = viewerTextHeight(t.Font()) + 1;
        painter.setFont(t.Font());
        painter.setPen(Qt::black);
        const QRect line(m_leftMargin + 2, y + 1, width() - m_leftMargin - 2, h);
        painter.drawText(line, qtAlignment(t.Alignment) | Qt::AlignTop | Qt::TextSingleLine, t.Caption);
        y += h + 2;
    }
}

// The type test makes the cast valid. Returning true marks the message as handled, whichever one
// it was.
bool TLineCustomReportViewer::event(QEvent *event)
{
    if (event->type() == TLineReportEvent::eventType()) {
        const auto *m = static_cast<TLineReportEvent *>(event);
        switch (m->message()) {
        case TLineReportEvent::Ready:
            ReportReady();
            break;
        case TLineReportEvent::Closed:
            ReportClosed();
            break;
        case TLineReportEvent::Progress:
            ProgressMessage(m->Value());
            break;
        }
        return true;
    }
    return QWidget::event(event);
}

// Works in two passes: the first hides the service fields and tags the data fields with their
// report column, the second makes a grid column for each visible tagged field that has one.
void TLineCustomReportViewer::buildColumns()
{
    dataset::DataSet *lines = m_report->LineView();
    const bool drill = m_report->DrillDownSettings.Enabled;
    for (Field *f : lines->Fields()) {
        const QString name = f->FieldName();
        if (name == kLineKind || name == kBandId || (drill && name == kDrillKey)) {
            f->setVisible(false);
            continue;
        }
        if (!name.startsWith(QStringLiteral("#COL")))
            continue;
        // The digits after "#COL" are the position, so "#COL3" is tagged 3 and shows report column
        // 3.
        const int pos = name.mid(4).toInt();
        f->setTag(pos);
        if (pos >= 0 && pos < m_report->ColumnCount())
            f->setDisplayLabel(m_report->GetColumn(pos)->Title().Caption().replace(u'|', u' '));
    }
    TDBGridColumns &columns = m_grid->Columns();
    // Emptied first, so a repeated ready message does not add the columns twice.
    columns.clear();
    for (Field *f : lines->Fields()) {
        if (!f->Visible() || !f->FieldName().startsWith(QStringLiteral("#COL")))
            continue;
        const int pos = f->Tag();
        if (pos < 0 || pos >= m_report->ColumnCount())
            continue;
        TLineReportCol *rc = m_report->GetColumn(pos);
        TColumn *c = columns.add();
        c->setFieldName(f->FieldName());
        c->setAlignment(gridAlignment(rc->Alignment()));
        c->Font()->setFromQFont(rc->Font());
        const QColor color = rc->Color();
        c->setColor(TColor::fromRgb(color.red(), color.green(), color.blue()));
        c->Title()->setCaption(rc->Title().Caption());
        c->Title()->setAlignment(gridAlignment(rc->Title().Alignment()));
        c->Title()->Font()->setFromQFont(rc->Title().Font());
        // A width of 0 leaves the column as the grid made it. A width of 64 is set as 65, and
        // other widths are taken as they are.
        if (rc->Width() != 0)
            c->setWidth(rc->Width() == 64 ? 65 : rc->Width());
    }
}

// Does nothing until the line table is open. It can run again for the same report: open views stay
// open, the index is added once and the columns are rebuilt.
void TLineCustomReportViewer::ReportReady()
{
    if (!m_report || !m_report->LineTable() || !m_report->LineTable()->Active())
        return;
    dataset::MemTable *lines = m_report->LineView();
    // The grid follows the run on the progress messages, not on every line.
    lines->setAttachedAutoRefresh(false);
    if (!lines->Active())
        lines->Open();
    if (m_report->HasBands() && m_report->BandView()) {
        dataset::MemTable *bands = m_report->BandView();
        bands->setAttachedAutoRefresh(false);
        if (!bands->Active())
            bands->Open();
        bool hasIndex = false;
        for (const auto &index : bands->Indexes())
            hasIndex = hasIndex || index.name == QStringLiteral("ID");
        if (!hasIndex)
            bands->AddIndex(QStringLiteral("ID"), QStringLiteral("#ID"));
        // RowBand searches by id, so this index has to be selected before the first band row is
        // painted.
        bands->setIndexName(QStringLiteral("ID"));
    }
    setFont(m_report->Font());
    m_grid->setFont(m_report->Font());
    m_grid->SetDefaultRowHeight(QFontMetrics(m_report->Font()).height() + 3);
    // Drilling needs a handler, the setting switched on and a report that shows more than its
    // totals.
    m_grid->AllowDrillDown
        = bool(m_report->OnDrillDown) && m_report->DrillDownSettings.Enabled && !m_report->TotalsOnly;
    // The order counts: columns first, then the data, then the layout, and the first summary
    // column last, since it is found through the grid's columns and their fields.
    buildColumns();
    m_source->setDataSet(lines);
    m_grid->LayoutChanged();
    m_grid->RecomputeFirstSummaryColumn();
    computeTitleHeight();
    UpdateLayout();
    update();
}

// A value of -1 clears the "generating" label, other values leave it. The owner is told in every
// case, even with no report or rows.
void TLineCustomReportViewer::ProgressMessage(int value)
{
    if (value == -1)
        m_generating->setText(QString());
    dataset::DataSet *lines = m_source->dataSet();
    if (m_report && lines && lines->Active()) {
        if (m_report->BandView() && m_report->BandView()->Active())
            m_report->BandView()->Refresh();
        lines->Refresh();
        const int recNo = m_report->ViewerRecNo;
        // Returns to a remembered row once, when enough rows have arrived and the cursor is still
        // at the start. With ViewerRecNo 120 and an offset of 5, nothing happens at 80 rows; at
        // 130 the cursor goes to 120 and the scroll bar to 120 - 1 - 5 = 114.
        if (recNo >= 0 && lines->RecNo() <= 1 && lines->RecordCount() >= recNo) {
            lines->DisableControls();
            lines->setRecNo(recNo);
            lines->EnableControls();
            const int offset = std::max(0, m_report->ViewerRowOffset);
            // Set after the controls are enabled again, so this scroll position is the one that
            // stays.
            m_grid->verticalScrollBar()->setValue(std::max(0, recNo - 1 - offset));
            // Marks the row as restored, so later progress messages do not pull the reader back.
            m_report->ViewerRecNo = -1;
        }
    }
    if (OnProgressUpdate)
        OnProgressUpdate(*this, value);
}

void TLineCustomReportViewer::ReportClosed()
{
    // The owner is told first, while the report and its rows are still attached.
    if (OnClose)
        OnClose(*this);
    try {
        if (!m_generating->text().isEmpty())
            SetReport(nullptr);
        m_source->setDataSet(nullptr);
        m_grid->AllowDrillDown = false;
        m_titleHeight = 0;
    } catch (...) { // the report is gone: what is left only empties the viewer
    }
    UpdateLayout();
}

// Puts the handle where the constructor placed it and unfixes the columns, so the handle and the
// lock always agree.
void TLineCustomReportViewer::ResetLockHandle()
{
    m_handle->move(5, m_handle->y());
    m_grid->SetFixedCols(0);
}

// Walks the shown columns from the left and locks up to the first one that lies under x. A drop on
// the margin or beyond the last column unlocks.
void TLineCustomReportViewer::DropLockHandle(int x)
{
    if (x <= m_leftMargin) {
        ResetLockHandle();
        return;
    }
    for (int i = 0; i < m_grid->ColumnCount(); ++i) {
        if (m_grid->isColumnHidden(i))
            continue;
        // Column positions count from the grid's viewport, which begins right of the margin, while
        // x counts from the viewer's edge.
        const int left = m_leftMargin + m_grid->columnViewportPosition(i);
        const int right = left + m_grid->columnWidth(i);
        // The reach of 10 pixels makes neighbours overlap, and the left one wins. With a margin of
        // 17 and columns of 80 and 60, the first ends at 97: a drop at 100 still locks column 0
        // alone, and one at 120 locks two columns.
        if (x >= left - 10 && x <= right + 10) {
            m_handle->move(right - m_handle->width() / 2, m_handle->y());
            m_grid->SetFixedCols(i + 1);
            return;
        }
    }
    ResetLockHandle();
}

bool TLineCustomReportViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_handle) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *me = static_cast<QMouseEvent *>(event);
            m_dragging = true;
            // Half the handle's width, which keeps its middle under the pointer.
            m_dragOffset = m_handle->width() / 2;
            m_handle->move(m_handle->mapToParent(me->position().toPoint()).x() - m_dragOffset, m_handle->y());
            return true;
        }
        case QEvent::MouseMove:
            if (m_dragging) {
                auto *me = static_cast<QMouseEvent *>(event);
                // The pointer's position is relative to the handle, which itself moves, so it is
                // converted to strip coordinates.
                const int x = m_handle->mapToParent(me->position().toPoint()).x() - m_dragOffset;
                // Stops the handle before the right-aligned label text. In a viewer 400 wide the
                // label spans 200 to 400; if its text needs 70, the handle's right edge must stay
                // below 330.
                if (x + m_handle->width()
                    < m_generating->x() + m_generating->width() - m_generating->sizeHint().width())
                    m_handle->move(std::max(0, x), m_handle->y());
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_dragging) {
                m_dragging = false;
                // Passes the handle's middle. The strip starts at the viewer's corner, so its x is
                // also a viewer coordinate.
                DropLockHandle(m_handle->x() + m_handle->width() / 2);
                return true;
            }
            break;
        default:
            break;
        }
    } else if (watched == m_strip && event->type() == QEvent::MouseButtonDblClick) {
        ResetLockHandle();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// With no column selected it drills in column 0, as the Enter key does.
bool TLineCustomReportViewer::DrillDownCurrentRow()
{
    return m_grid->DrillDownAt(std::max(m_grid->SelectedIndex(), 0), m_grid->CurrentRow());
}

// Null when the current row is not a band. The band table's cursor moves with the search.
TLineReportBand *TLineCustomReportViewer::CurrentBand() const
{
    return m_grid->RowBand(m_grid->CurrentRow());
}

} // namespace talvo::reports
