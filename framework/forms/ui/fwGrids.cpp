/*
 * Implements the framework's data grid and the panel that hosts it: title sorting, row selection,
 * clipboard copy, painting, in-place editing, and menus for layout, search and printing. The grid
 * gives its cell editor an adapter, through which the editor reads the current column and calls
 * back into the grid. Cells are painted by shifting the data set's read position to the painted
 * row and then restoring it, so painting does not move the current record. The panel streams its
 * layout through a storage object, which reaches the grid's columns and fonts once it is bound to
 * the grid. User changes to the layout are followed by a refresh and the layout-changed callback,
 * so an owner can react to them.
 */
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwGridEditor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QFontDialog>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "framework/data/fwDBSear.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwGridRules.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/kwDlgCustomGrid.h"
#include "framework/forms/ui/kwDlgCustomGridCols.h"
#include "framework/util/fwException.h"
#include "framework/util/fwServices.h"
#include "platform/core/FormText.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "platform/dataset/sql/SqlDataSet.h"

namespace talvo {

using dataset::DataSetState;
using dataset::Field;
using dataset::FieldType;

namespace {

// Left alignment breaks out to the final return, which also covers a value outside the
// enumeration, so the result is always a valid horizontal flag.
Qt::Alignment gridHAlign(TColumnTitle::TAlignment a)
{
    switch (a) {
    case TColumnTitle::taRightJustify:
        return Qt::AlignRight;
    case TColumnTitle::taCenter:
        return Qt::AlignHCenter;
    case TColumnTitle::taLeftJustify:
        break;
    }
    return Qt::AlignLeft;
}

// The find dialog all panels share: made on first use, dropped with the next panel.
QPointer<TfwDBSearch> &sharedGridSearch()
{
    // The pointer turns null by itself when the dialog is deleted, be it by a panel's destructor
    // or along with its parent window. FindInGridPanel relies on that to know when a new dialog is
    // needed.
    static QPointer<TfwDBSearch> search;
    return search;
}

// The window the panel belongs to: its module window, else its top level.
QWidget *gridParentForm(QWidget *panel)
{
    // The walk starts at the panel's parent and stops at the nearest module window, so a module
    // nested in another one wins over the outer one.
    for (QWidget *w = panel->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<TfwModuleForm *>(w))
            return w;
    // A widget without a parent window is its own window(). Null is returned then, so callers must
    // be ready for a panel that has no form.
    QWidget *top = panel->window();
    return top == panel ? nullptr : top;
}

// A framework grid seen through what its in-place editor needs.
class TfwGridEditorOwner final : public IfwInplaceEditGrid {
public:
    // The grid is borrowed. The editor owns this adapter, so the editor must not be used after its
    // grid is gone.
    explicit TfwGridEditorOwner(TTalvoCustomDBGrid *grid)
        : m_grid(grid)
    {
    }
    TfwInplaceCell InplaceCell() override
    {
        // The cell is built afresh at each request. The members for cells without a field annex
        // (items, lookup class, module, menu) keep their defaults here, since a grid column gets
        // these from its field.
        TfwInplaceCell cell;
        TColumn *c = m_grid->SelectedColumn();
        cell.field = c ? m_grid->ColumnField(c) : nullptr;
        // DateTime and Date fields get the calendar; a pure Time field does not count as a date.
        cell.date = cell.field
            && (cell.field->DataType() == FieldType::DateTime || cell.field->DataType() == FieldType::Date);
        cell.numeric = cell.field && cell.field->IsNumeric();
        cell.columnEllipsis = c && c->ButtonStyle() == TColumn::cbsEllipsis;
        return cell;
    }
    void InplaceEditButtonClick() override
    {
        if (m_grid->OnEditButtonClick)
            m_grid->OnEditButtonClick();
    }
    bool InplaceCanModify() override { return m_grid->CanEditModify(); }
    // A cell's button or list runs inside an event handler: what it raises
    // is shown to the user, never thrown through Qt.
    void InplaceGuarded(const std::function<void()> &action) override
    {
        try {
            action();
        } catch (...) {
            HandleApplicationException(std::current_exception());
        }
    }
    // Typing (or a text set by a program) starts the row's edit.
    void InplaceTextTyped(const QString &) override { m_grid->CanEditModify(); }
    void InplaceTab() override
    {
        // The Tab is sent to the grid as a key press, so the grid's own key handling picks the
        // next cell. Delivery is synchronous, which is why the event can live on the stack.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(m_grid, &tab);
    }
    bool InplaceAlwaysShowEditor() const override { return m_grid->HasOption(dgAlwaysShowEditor); }
    // The namespace qualifier is needed: the unqualified name would find this member function
    // first, and that one takes no grid.
    void CopyValueFromPriorRow() override { talvo::CopyValueFromPriorRow(m_grid); }

private:
    TTalvoCustomDBGrid *m_grid;
};

} // namespace

// ---------------------------------------------------------------------------
// TfwCustomDBGrid

TfwCustomDBGrid::TfwCustomDBGrid(QWidget *parent)
    : TTalvoCustomDBGrid(parent)
{
    // The top-left corner opens the corner menu.
    if (auto *corner = findChild<QAbstractButton *>())
        corner->installEventFilter(this);
    // Called here because a virtual call made while the base constructor runs does not reach this
    // class's override, which sets the title row's height.
    SetColumnAttributes();
}

TfwCustomDBGrid::~TfwCustomDBGrid() = default;

// These are the two kinds of data set Sort has a branch for. The title menu asks this before it
// enables its sort actions.
bool TfwCustomDBGrid::CanSortDataSet() const
{
    dataset::DataSet *ds = DataSet();
    return qobject_cast<dataset::SqlDataSet *>(ds) || qobject_cast<dataset::MemTable *>(ds);
}

// Sorts by the column's field and records the column and order for the title arrow. Order 1 is
// ascending and 2 descending, as DrawTitle shows them. Nothing happens without a column, field or
// data set, or when TitleSort is off.
void TfwCustomDBGrid::Sort(TColumn *column, int order)
{
    Field *field = ColumnField(column);
    dataset::DataSet *ds = DataSet();
    if (!column || !field || !TitleSort || !ds)
        return;
    try {
        // The SQL data set sorts by a text made from field name and order, while the memory table
        // below takes a field name and index flags.
        if (auto *sql = qobject_cast<dataset::SqlDataSet *>(ds)) {
            TfwHourglass hourglass;
            if (field->IsCalculated())
                ShowInformation(QStringLiteral("No es posible ordenar campos Calculados."));
            else
                sql->setSort(GridSortText(field->FieldName(), order));
            m_sortColumn = column;
            m_sortOrder = order;
        } else if (auto *mem = qobject_cast<dataset::MemTable *>(ds)) {
            TfwHourglass hourglass;
            if (field->IsCalculated()) {
                ShowInformation(QStringLiteral("No es posible ordenar campos Calculados."));
            } else {
                // Text is ordered without regard to case. Order 1 leaves just this flag, and order
                // 2 adds the descending one.
                dataset::IndexOptions opts = dataset::IndexCaseInsensitive;
                if (order != 1)
                    opts |= dataset::IndexDescending;
                mem->SortOn(field->FieldName(), opts);
                // The mark is set after SortOn has returned, so a sort that throws leaves the
                // arrow on the previously sorted column.
                m_sortColumn = column;
                m_sortOrder = order;
            }
        }
    } catch (...) {
        // The exception ends here as a short message, so a title click or menu action carries on
        // normally after a failed sort.
        ShowSimpleMessage(QStringLiteral("Error ordenando!"));
    }
    updateTitles();
}

void TfwCustomDBGrid::ClearSort()
{
    m_sortColumn = nullptr;
    m_sortOrder = 0;
    if (auto *sql = qobject_cast<dataset::SqlDataSet *>(DataSet()))
        sql->setSort(QString());
    updateTitles();
}

void TfwCustomDBGrid::updateTitles()
{
    // The titles are painted in the header's own viewport, so updating the grid's viewport would
    // leave an old sort arrow standing.
    horizontalHeader()->viewport()->update();
}

void TfwCustomDBGrid::DefineFieldMap()
{
    // The sort mark holds a plain column pointer. Dropping it when the fields are mapped anew
    // keeps an arrow from showing on a column that no longer stands for the sorted field, and the
    // next title click starts again from order 0.
    m_sortColumn = nullptr;
    m_sortOrder = 0;
}

QWidget *TfwCustomDBGrid::CreateEditor(QWidget *parent, TColumn *column)
{
    // The editor takes ownership of the adapter made here, and the adapter points back to this
    // grid.
    auto *editor = new TfwDBGridInplaceEdit(parent, std::make_unique<TfwGridEditorOwner>(this));
    editor->BindFieldAnnex();
    editor->setFont(CellFont(column));
    // Mask and length limit come from the column and its field, so the line edit itself refuses
    // characters that do not fit, before anything reaches the data set.
    editor->LineEdit()->setInputMask(QtInputMask(GetEditMask(column)));
    editor->LineEdit()->setMaxLength(EditorMaxLength(ColumnField(column)));
    editor->SetFocusedLook(true);
    return editor;
}

void TfwCustomDBGrid::TitleClick(TColumn *column)
{
    TTalvoCustomDBGrid::TitleClick(column);
    // A set flag means that this click belongs to a column move. The flag is used up and no sort
    // follows, so dragging a title does not also reorder the rows.
    if (m_columnMovedFlag) {
        m_columnMovedFlag = false;
        return;
    }
    dataset::DataSet *ds = DataSet();
    // Title clicks sort a read-only grid over an open data set; an editable grid ignores them
    // here. A click on the column already sorted passes the present order on, so that the next one
    // follows it.
    if (TitleSort && ReadOnly() && ds && ds->Active())
        Sort(column, GridNextSortOrder(column && column == m_sortColumn, m_sortOrder));
}

void TfwCustomDBGrid::SetColumnAttributes()
{
    TTalvoCustomDBGrid::SetColumnAttributes();
    if (HasOption(dgTitles)) {
        // The title height follows from the row height and the look, so it has to be set again
        // whenever either changes; this method is the place for that.
        horizontalHeader()->setFixedHeight(GridTitleRowHeight(DefaultRowHeight(), IsClassicLook()));
        m_titleRows = 1;
    } else {
        m_titleRows = 0;
    }
}

void TfwCustomDBGrid::ColumnMoved(int from, int to)
{
    TTalvoCustomDBGrid::ColumnMoved(from, to);
    // The layout is refreshed before the callback runs, so a listener that stores the layout sees
    // the columns in their new order.
    RefreshLayout();
    DoLayoutChanged();
}

void TfwCustomDBGrid::ColWidthsChanged()
{
    // Cells and titles are painted in separate viewports, so both need an update. Widths do not
    // alter the set of columns, and no LayoutChanged is needed here.
    viewport()->update();
    horizontalHeader()->viewport()->update();
    DoLayoutChanged();
}

void TfwCustomDBGrid::RefreshLayout()
{
    // This does not notify OnLayoutChanged. Code that changes the layout on the user's behalf
    // calls DoLayoutChanged as well.
    LayoutChanged();
    viewport()->update();
}

void TfwCustomDBGrid::DoLayoutChanged()
{
    if (OnLayoutChanged)
        OnLayoutChanged();
}

bool TfwCustomDBGrid::TitleRightPress(int dataColumn, QPoint globalPos)
{
    // False tells the caller that the press was not used, so it can handle the press in its own
    // way.
    if (!TitleMenu)
        return false;
    // Set before the menu opens, because popup() returns at once and the chosen action reads
    // MenuColumn later. Data column 0 is stored as 1, which leaves 0 for the corner.
    MenuColumn = dataColumn + 1; // the indicator column counts
    TitleMenu->popup(globalPos);
    return true;
}

bool TfwCustomDBGrid::eventFilter(QObject *object, QEvent *event)
{
    // The top-left corner opens the corner menu and does nothing else.
    const QEvent::Type type = event->type();
    if (qobject_cast<QAbstractButton *>(object)
        && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
            || type == QEvent::MouseButtonDblClick)) {
        if (type == QEvent::MouseButtonPress && CornerMenu) {
            // Zero marks the corner. HideColumn subtracts one, gets -1 and does nothing.
            MenuColumn = 0;
            CornerMenu->popup(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        }
        // Press, release and double click are all consumed, even without a menu, so the table
        // view's built-in "select all" on this button does not run.
        return true;
    }
    return TTalvoCustomDBGrid::eventFilter(object, event);
}

// Builds tab-separated text: a line of captions, then one line per selected row. Each cell, the
// last included, is followed by a tab, and each line ends in CR LF. Columns A and B with one row
// 1, 2 give "A", tab, "B", tab, line end, "1", tab, "2", tab, line end.
QString TfwCustomDBGrid::SelectionText()
{
    TfwBookmarkList *selection = SelectedRows();
    dataset::DataSet *ds = DataSet();
    QString text;
    text.reserve(4096);
    QList<TColumn *> shown;
    for (int i = 0; i < ColumnCount(); ++i)
        if (ColumnAt(i)->Visible())
            shown << ColumnAt(i);
    for (TColumn *c : shown) {
        text += TitleCaption(c);
        text += QLatin1Char('\t');
    }
    text += QLatin1String("\r\n");
    // Without a selection list or an open data set the result is the caption line alone, not an
    // empty text.
    if (!selection || !ds || !ds->Active())
        return text;
    // This list runs parallel to the shown columns and may hold nulls. A column without a field
    // still gets its tab below, so the values stay under their captions.
    QList<Field *> fields;
    for (TColumn *c : shown)
        fields << ColumnField(c);
    // Controls are off while the rows are visited, so the grid does not follow each move. Every
    // way out, the exception included, must turn them on again.
    ds->DisableControls();
    try {
        // Bookmark to row position once, so that a long selection is not a
        // search per row.
        QHash<quint64, int> positions;
        positions.reserve(ds->RecordCount());
        for (int pos = 0; pos < ds->RecordCount(); ++pos)
            positions.insert(ds->BookmarkAt(pos).id, pos);
        for (int i = 0; i < selection->Count(); ++i) {
            const dataset::Bookmark b = dataset::Bookmark::fromText(selection->Items(i));
            // Minus one stands for a bookmark not found in the map; position 0 is a valid row and
            // could not serve for that.
            const int pos = positions.value(b.id, -1);
            // Positions count from 0 and record numbers from 1, so position 4 is record 5.
            if (pos >= 0)
                ds->setRecNo(pos + 1);
            else
                ds->GotoBookmark(b); // raises the data set's own error
            for (Field *f : fields) {
                // Calculated fields give their display text, while other fields give the plain
                // value without display formatting.
                if (f)
                    text += f->IsCalculated() ? f->DisplayText() : f->AsString();
                text += QLatin1Char('\t');
            }
            text += QLatin1String("\r\n");
        }
    } catch (...) {
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
    return text;
}

void TfwCustomDBGrid::CopySelectionToClipboard()
{
    TfwHourglass hourglass;
    QClipboard *clip = QApplication::clipboard();
    // The clipboard is emptied before the text is built. If SelectionText throws, no older content
    // is left to be mistaken for the new copy.
    clip->clear();
    clip->setText(SelectionText());
}

void TfwCustomDBGrid::SelectAllRows()
{
    TfwHourglass hourglass;
    dataset::DataSet *ds = DataSet();
    TfwBookmarkList *selection = SelectedRows();
    if (!ds || !selection)
        return;
    ds->DisableControls();
    try {
        // The list can mark just the current row, so selecting everything means walking the data
        // set from first to last. Starting from an empty list drops what was selected before.
        selection->Clear();
        if (ds->Active())
            for (ds->First(); !ds->Eof(); ds->Next())
                selection->setCurrentRowSelected(true);
    } catch (...) {
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
    viewport()->update();
}

void TfwCustomDBGrid::CenterCurrentRow()
{
    dataset::DataSet *ds = DataSet();
    if (!ds || !ds->Active())
        return;
    const int row = ds->currentPosition();
    // The height of row 0 stands for all rows. Both lower bounds of 1 matter: a grid without rows
    // reports height 0, which would divide by zero, and a very low viewport still counts as one
    // row.
    const int visible = std::max(1, viewport()->height() / std::max(1, rowHeight(0)));
    // The scroll bar counts in rows here. With a viewport of 300 and rows of 20, 15 rows are
    // visible; row 40 gives 40 - 7 = 33 as the top row. Rows near the start are held at 0.
    verticalScrollBar()->setValue(std::max(0, row - visible / 2));
}

void TfwCustomDBGrid::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Other modifier bits, such as the keypad's, are masked out so that the exact comparisons
    // below still match.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Returning without ignoring the event consumes the key, so Insert neither reaches the base
    // grid nor a parent widget.
    if (key == Qt::Key_Insert && !AllowInsertKey)
        return;
    // Swallowed at grid level. Copying from the row above goes through the editor's adapter, which
    // calls CopyValueFromPriorRow.
    if (key == Qt::Key_F8)
        return;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && EnterAsTab)
        return; // consumed; with the editor open it moves on (EditorKeyPress)
    // Ctrl+C is consumed even when no row is selected, which keeps the base class's own handling
    // of the key from running.
    if (key == Qt::Key_C && mods == Qt::ControlModifier) {
        if (SelectedRows() && SelectedRows()->Count() > 0)
            CopySelectionToClipboard();
        return;
    }
    dataset::DataSet *ds = DataSet();
    // The state is read before the base class sees the key. With a row in edit or insert, Escape
    // goes to the base grid instead of the window.
    const bool wasEditing = ds && dataset::DataSet::isEditState(ds->State());
    if (key == Qt::Key_Escape && mods == Qt::NoModifier && !wasEditing) {
        // No row is being edited: Escape is the window's.
        event->ignore();
        return;
    }
    TTalvoCustomDBGrid::keyPressEvent(event);
}

bool TfwCustomDBGrid::EditorKeyPress(QKeyEvent *event)
{
    // False leaves the key to the editor's normal handling. True means it was used up here, which
    // needs EnterAsTab and one of the two Enter keys.
    if ((event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) || !EnterAsTab)
        return false;
    // Enter acts as Tab: the typed text goes to the field, the next column follows.
    CloseEditor();
    SendTabKey(this);
    return true;
}

void TfwCustomDBGrid::wheelEvent(QWheelEvent *event)
{
    // The wheel scrolls and moves the current row; it keeps the selection
    // and never appends a row.
    dataset::DataSet *ds = DataSet();
    // One wheel notch is 120 units, and each notch moves three rows. A delta of 240 from position
    // 10 gives 2 steps and target 4; a negative delta moves down. Deltas under 120 give 0 steps
    // and are accepted without a move.
    const int steps = event->angleDelta().y() / 120;
    if (!ds || !ds->Active() || steps == 0) {
        event->accept();
        return;
    }
    // Both settings are changed for the time of the move and put back below. The catch does not
    // rethrow, so the restoring lines also run after a failed move.
    const bool keep = KeepSelection;
    KeepSelection = true;
    const bool ro = ReadOnly();
    SetReadOnly(true);
    // The inner maximum keeps the upper bound at 0 for an empty data set; std::clamp requires that
    // the upper bound is not below the lower one.
    const int target = std::clamp(ds->currentPosition() - steps * 3, 0, std::max(0, ds->RecordCount() - 1));
    try {
        if (target != ds->currentPosition())
            ds->setRecNo(target + 1);
    } catch (...) {
        // The error is shown to the user here, since an exception must not travel out through Qt's
        // event delivery.
        HandleApplicationException();
    }
    SetReadOnly(ro);
    KeepSelection = keep;
    event->accept();
}

void TfwCustomDBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    TTalvoCustomDBGrid::mouseDoubleClickEvent(event);
}

void TfwCustomDBGrid::focusInEvent(QFocusEvent *event)
{
    TTalvoCustomDBGrid::focusInEvent(event);
    // An editor that is already open gets the focused background when the grid gains the focus.
    // GridExit turns the focused look off again.
    if (QWidget *e = InplaceEditor()) {
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, GridQColor(TColor(0xC4FFFF)));
        e->setPalette(pal);
    }
}

void TfwCustomDBGrid::GridExit()
{
    // The cast gives null for no editor and for an editor of another class. In both cases the base
    // class's exit still runs.
    auto *e = qobject_cast<TfwDBGridInplaceEdit *>(InplaceEditor());
    // A list, lookup window or calendar opened from the editor is no exit:
    // the editor's value arrives when it closes.
    if (e && e->PopupRunning())
        return;
    if (e)
        e->SetFocusedLook(false);
    TTalvoCustomDBGrid::GridExit();
}

// Painting ------------------------------------------------------------------

bool TfwCustomDBGrid::ColumnOffersButton(const TColumn *column) const
{
    if (TTalvoCustomDBGrid::ColumnOffersButton(column))
        return true;
    // An annex with a button event also makes the column offer a button, even when the column
    // itself declares none.
    const TfwFieldAnnex *annex = FieldAnnexOf(ColumnField(column));
    return annex && annex->OnButtonClick;
}

// Gives the text a cell shows. A format set on the column comes first, then the money format for
// fields that call for it, then the field's own display text. A failure in either of the first two
// falls back to the last, so a bad format does not stop the painting.
QString TfwCustomDBGrid::CellText(const TColumn *column, Field *field) const
{
    if (!column->Format.isEmpty()) {
        try {
            if (field->DataType() == FieldType::DateTime || field->DataType() == FieldType::Date
                || field->DataType() == FieldType::Time)
                return FormatDateTime(column->Format, field->AsDateTime());
            // Tested before the numeric formats, so an empty number shows as blank and not as a
            // formatted zero.
            if (field->Text().isEmpty())
                return QString();
            // These two types are formatted from their currency value and do not take the way
            // through AsFloat used for the rest.
            if (field->DataType() == FieldType::BCD || field->DataType() == FieldType::Currency)
                return FormatCurr(column->Format, field->AsCurrency());
            return FormatFloat(column->Format, field->AsFloat());
        } catch (...) {
            // A format that does not fit the value shows the field's own text.
            return field->DisplayText();
        }
    }
    if (ShowsAsMoney(*field)) {
        try {
            return MoneyText(*field, true);
        } catch (...) {
            // As above: the field's own text.
            return field->DisplayText();
        }
    }
    return field->DisplayText();
}

// Draws one line of text in a cell with a gap of 2 pixels at the left or 3 at the right. In a cell
// with left edge 100 and width 80, a text 30 wide starts at 102 when left aligned, at 147 when
// right aligned and at 125 when centred.
void TfwCustomDBGrid::WriteCellText(
    QPainter &painter, const QRect &rect, TColumnTitle::TAlignment alignment, const QString &text)
{
    const QFontMetrics fm = painter.fontMetrics();
    const int w = fm.horizontalAdvance(text);
    int x = rect.left() + 2;
    if (alignment == TColumnTitle::taRightJustify)
        x = rect.right() + 1 - w - 3;
    else if (alignment == TColumnTitle::taCenter)
        x = rect.left() + rect.width() / 2 - w / 2;
    painter.save();
    // Right-aligned or centred text wider than the cell starts left of it. The clip keeps it from
    // painting over the neighbouring column.
    painter.setClipRect(rect);
    // Drawing at a point places the baseline there, so the font's ascent is added to put the top
    // of the letters 2 pixels below the cell's edge.
    painter.drawText(QPoint(x, rect.top() + 2 + fm.ascent()), text);
    painter.restore();
}

void TfwCustomDBGrid::WriteTitleText(QPainter &painter, QRect rect, int margin, TColumnTitle::TAlignment alignment,
    const QString &caption, int topOffset)
{
    // The whole rectangle is filled before the margins shrink it; otherwise the margin strips
    // would keep their old pixels. The painter's brush must already hold the title colour.
    painter.fillRect(rect, painter.brush());
    if (alignment == TColumnTitle::taLeftJustify)
        rect.setLeft(rect.left() + margin);
    else if (alignment == TColumnTitle::taRightJustify)
        rect.setRight(rect.right() - margin);
    rect.setTop(rect.top() + topOffset);
    bool wrap = false;
    // The text and the wrap flag are decided together from the width left after the margin. The
    // caption then sits at the bottom, so a single line rests on the lower edge of a taller title
    // row.
    const QString shown = TitleTextFor(painter.fontMetrics(), rect.width(), alignment, caption, &wrap);
    const Qt::Alignment al = gridHAlign(alignment) | Qt::AlignBottom;
    painter.drawText(rect, int(al | (wrap ? Qt::TextWordWrap : Qt::TextSingleLine)), shown);
}

QString TfwCustomDBGrid::TitleTextFor(
    const QFontMetrics &fm, int width, TColumnTitle::TAlignment alignment, const QString &caption, bool *wrap)
{
    *wrap = false;
    // A caption without a space cannot wrap between words. It is shortened with an ellipsis when
    // left aligned and returned whole otherwise.
    if (!caption.contains(QLatin1Char(' ')))
        return alignment == TColumnTitle::taLeftJustify ? fm.elidedText(caption, Qt::ElideRight, width) : caption;
    // Captions of several words use the second line the taller title row offers.
    *wrap = fm.horizontalAdvance(caption) > width;
    return caption;
}

void TfwCustomDBGrid::DrawColumnCell(
    QPainter &painter, const QRect &rect, int dataColumn, TColumn *column, TGridDrawState state)
{
    // The custom handler runs when one is set and DefaultDrawing is off; it then has to paint the
    // cell's background itself. What it throws passes through DrawCell, which restores the read
    // position first.
    if (DefaultDrawing || !OnDrawColumnCell)
        DrawCellText(painter, rect, column);
    else
        OnDrawColumnCell(*this, painter, rect, dataColumn, column, state);
}

void TfwCustomDBGrid::DrawCellText(QPainter &painter, const QRect &rect, TColumn *column)
{
    Field *f = ColumnField(column);
    if (!f)
        return;
    // The brush carries the background DrawCell chose (column, current row or selection), so it
    // must be set before this method is called.
    painter.fillRect(rect, painter.brush());
    WriteCellText(painter, rect, ColumnAlignment(column), CellText(column, f));
}

// Paints one cell: colours first, then the text read from the painted row, then the marks of the
// current row and cell. The order matters, because filling the background later would wipe out the
// lines and the frame.
void TfwCustomDBGrid::DrawCell(QPainter &painter, const QRect &rect, int dataColumn, int dataRow, TGridDrawState state)
{
    TColumn *col = ColumnAt(dataColumn);
    if (!col || !col->Visible())
        return;
    painter.setFont(CellFont(col));
    painter.setPen(GridQColor(col->Font()->Color()));
    const bool current = dataRow == CurrentRow();
    // In the classic look with a permanently shown editor, the current row keeps the column's
    // colour instead of the current-row colour.
    const bool keepColumnColour = IsClassicLook() && HasOption(dgAlwaysShowEditor);
    painter.setBrush(GridQColor(current && !keepColumnColour ? CurrentRowColor : col->Color()));
    // Without a live link just the background is painted. This return must stay ahead of the code
    // below, which uses the data set without testing it for null.
    if (!LinkActive()) {
        painter.fillRect(rect, painter.brush());
        return;
    }
    // Comes after the colours above, so the selection's highlight wins over the current-row and
    // column colours.
    if (IsRowSelected(dataRow)) {
        painter.setBrush(GridQColor(colors::clHighlight));
        painter.setPen(GridQColor(colors::clHighlightText));
    }
    dataset::DataSet *ds = DataSet();
    // While the read position is set, the fields give the values of the painted row though the
    // current record stays put. The old position must be restored on an exception too, or later
    // field reads would come from the wrong row.
    const int old = ds->readPosition();
    ds->setReadPosition(dataRow);
    try {
        DrawColumnCell(painter, rect, dataColumn, col, state);
    } catch (...) {
        ds->setReadPosition(old);
        throw;
    }
    ds->setReadPosition(old);
    // The cell frame needs the focus or dgAlwaysShowSelection. It is left out in row-select mode
    // and while the editor is open.
    const bool frame = (state & gdSelected) && (HasOption(dgAlwaysShowSelection) || hasFocus())
        && !HasOption(dgRowSelect) && !EditorMode();
    if (IsClassicLook()) {
        if (frame) {
            painter.setPen(GridQColor(colors::systemColor(18)));
            painter.setBrush(Qt::NoBrush);
            // drawRect reaches one pixel beyond the rectangle's width and height, hence the -1.
            // The second, smaller rectangle makes the frame two pixels thick.
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
            painter.drawRect(rect.adjusted(1, 1, -2, -2));
        }
        return;
    }
    // Silver lines above and below join from cell to cell into a band along the current row. The
    // first column closes it at the left and the last at the right; with dgAlwaysShowEditor each
    // cell gets a right edge.
    if (current) {
        painter.setPen(QPen(GridQColor(colors::clSilver), 1));
        painter.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
        painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        if (dataColumn == 0)
            painter.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
        if (dataColumn == ColumnCount() - 1 || HasOption(dgAlwaysShowEditor))
            painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    }
    if (frame) {
        painter.setPen(GridQColor(colors::clSilver));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.drawRect(rect.adjusted(1, 1, -2, -2));
    }
}

// Marks the row's state at the grid's left edge. Rows neither selected nor current get the plain
// background, as do all rows while there is no active link.
void TfwCustomDBGrid::DrawIndicator(QPainter &painter, const QRect &rect, int dataRow)
{
    painter.fillRect(rect, GridQColor(FixedColor()));
    dataset::DataSet *ds = DataSet();
    if (!LinkActive() || !ds)
        return;
    const bool selected = IsRowSelected(dataRow);
    const bool current = dataRow == CurrentRow();
    if (!selected && !current)
        return;
    const int cx = rect.left() + rect.width() / 2;
    const int cy = rect.top() + rect.height() / 2;
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    // The arrow is filled with the brush in force when it is called, so the navy colour below has
    // to be set before the call.
    const auto arrow = [&] {
        painter.drawPolygon(QPolygon({QPoint(cx - 2, cy - 4), QPoint(cx + 2, cy), QPoint(cx - 2, cy + 4)}));
    };
    switch (ds->State()) {
    case DataSetState::Browse:
        // In browse state a navy arrow means current and selected, a small dot selected, and a
        // black arrow current.
        if (selected && current) {
            painter.setBrush(GridQColor(colors::clNavy));
            arrow();
        } else if (selected) {
            painter.drawEllipse(QPoint(cx, cy), 2, 2);
        } else {
            arrow();
        }
        break;
    case DataSetState::Edit:
        // The upright line with a bar at each end is a text cursor, drawn for a row being edited.
        painter.drawLine(cx, cy - 4, cx, cy + 4);
        painter.drawLine(cx - 2, cy - 4, cx + 2, cy - 4);
        painter.drawLine(cx - 2, cy + 4, cx + 2, cy + 4);
        break;
    case DataSetState::Insert:
        painter.drawText(rect, Qt::AlignCenter, QStringLiteral("*"));
        break;
    default:
        arrow();
        break;
    }
}

void TfwCustomDBGrid::DrawTitle(QPainter &painter, const QRect &full, int dataColumn)
{
    TColumn *col = ColumnAt(dataColumn);
    if (!col)
        return;
    painter.setFont(TitleQFont(col));
    painter.setBrush(GridQColor(col->Title()->Color()));
    painter.setPen(GridQColor(col->Title()->Font()->Color()));
    QRect rect = full;
    if (IsClassicLook()) {
        WriteTitleText(painter, rect, 3, col->Title()->Alignment(), TitleCaption(col), 0);
        painter.setPen(GridQColor(colors::systemColor(20)));
        painter.drawLine(rect.left(), rect.bottom(), rect.left(), rect.top());
        painter.setPen(GridQColor(colors::systemColor(16)));
        painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        painter.drawLine(rect.right(), rect.bottom(), rect.right(), rect.top());
    } else {
        painter.fillRect(full, painter.brush());
        // The lowest 6 pixels are kept free of text, since the dotted line is drawn 5 pixels above
        // the title's bottom edge.
        rect.setBottom(rect.bottom() - 6);
        WriteTitleText(painter, rect, 3, col->Title()->Alignment(), TitleCaption(col), 2);
        painter.setPen(GridQColor(col->Title()->Font()->Color()));
        // The dots depend on absolute header coordinates and not on distance from the title's
        // edge, so the patterns of neighbouring titles match.
        for (int y = full.top() + 12; y <= full.bottom() - 5; ++y)
            if (y % 2)
                painter.drawPoint(full.right(), y);
        for (int x = full.left() + 4; x <= full.right() - 4; ++x)
            if (x % 3 == 0)
                painter.drawPoint(x, full.bottom() - 5);
    }
    if (m_sortColumn == col && (m_sortOrder == 1 || m_sortOrder == 2)) {
        const QColor c = GridQColor(TitleFont()->Color());
        painter.setPen(c);
        painter.setBrush(c);
        // The arrow stands opposite the caption: at the right end for left-aligned titles, else
        // near the left. For a title with left edge 100 and width 90, r is 190. An offset of 3
        // puts the arrow at 175 to 185, and an offset of 90 - 20 = 70 puts it at 108 to 118.
        const int a = col->Title()->Alignment() != TColumnTitle::taLeftJustify ? full.width() - 20 : 3;
        const int r = full.right() + 1;
        const int t = full.top();
        // Order 1 has its tip at the top and points up; order 2 points down.
        if (m_sortOrder == 1)
            painter.drawPolygon(
                QPolygon({QPoint(r - a - 2, t + 10), QPoint(r - a - 7, t + 5), QPoint(r - a - 12, t + 10)}));
        else
            painter.drawPolygon(
                QPolygon({QPoint(r - a - 2, t + 5), QPoint(r - a - 7, t + 10), QPoint(r - a - 12, t + 5)}));
    }
}

TfwDBGrid::TfwDBGrid(QWidget *parent)
    : TfwCustomDBGrid(parent)
{
}

// ---------------------------------------------------------------------------
// Storage

TfwGridStorage::TfwGridStorage(QObject *parent)
    : QObject(parent)
    , m_ownColumns(std::make_unique<TDBGridColumns>())
    , m_ownFont(std::make_unique<TGridFont>())
    , m_ownTitleFont(std::make_unique<TGridFont>())
{
}

TfwGridStorage::~TfwGridStorage() = default;

void TfwGridStorage::Bind(TTalvoCustomDBGrid *grid)
{
    // The grid is borrowed and nothing is copied over. Binding null sends the accessors back to
    // the storage's own objects, which the panel's destructor relies on.
    m_grid = grid;
}

FormCollection *TfwGridStorage::Columns() const
{
    // With no grid bound, the storage's own collection is used, so reading or writing a layout
    // still has an object to work on. The two font accessors follow the same rule.
    return m_grid ? &m_grid->Columns() : m_ownColumns.get();
}

TGridFont *TfwGridStorage::Font() const
{
    return m_grid ? m_grid->Font() : m_ownFont.get();
}

TGridFont *TfwGridStorage::TitleFont() const
{
    return m_grid ? m_grid->TitleFont() : m_ownTitleFont.get();
}

// ---------------------------------------------------------------------------
// Panel

TfwGridPanel::TfwGridPanel(QWidget *parent)
    : TfwCustomFrame(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_titleMenu = new QMenu(this);
    m_sortAsc = m_titleMenu->addAction(QStringLiteral("Orden Ascendente"), this, [this] { SortAscending(); });
    m_sortDesc = m_titleMenu->addAction(QStringLiteral("Orden Descendente"), this, [this] { SortDescending(); });
    m_titleMenu->addSeparator();
    m_titleMenu->addAction(QStringLiteral("Ocultar"), this, [this] { HideColumn(); });
    m_titleMenu->addSeparator();
    m_titleMenu->addAction(QStringLiteral("Mostrar Columna..."), this, [this] { ShowColumns(); });
    // Checked each time the menu opens, because the grid is created later than this menu and its
    // data set or TitleSort may change in between.
    connect(m_titleMenu, &QMenu::aboutToShow, this, [this] {
        const bool on = m_grid && m_grid->TitleSort && m_grid->CanSortDataSet();
        m_sortAsc->setEnabled(on);
        m_sortDesc->setEnabled(on);
    });

    m_viewMenu = new QMenu(this);
    QMenu *design = m_viewMenu->addMenu(QStringLiteral("Diseñar"));
    design->addAction(QStringLiteral("Tipo Letra Titulos"), this, [this] { ChooseTitleFont(); });
    design->addAction(QStringLiteral("Tipo Letra Filas"), this, [this] { ChooseRowFont(); });
    design->addSeparator();
    design->addAction(QStringLiteral("Columnas"), this, [this] { FormatColumns(); });
    m_viewMenu->addSeparator();
    m_viewMenu->addAction(QStringLiteral("Seleccionar Todo"), this, [this] { SelectEveryRow(); });
    m_viewMenu->addSeparator();
    m_viewMenu->addAction(QStringLiteral("Mostrar Columna..."), this, [this] { ShowColumns(); });
    m_viewMenu->addSeparator();
    m_viewMenu->addAction(QStringLiteral("Imprimir..."), this, [this] { PrintGrid(); });
    m_viewMenu->addSeparator();
    m_viewMenu->addAction(QStringLiteral("Buscar..."), this, [this] { FindRows(); });

    m_viewBar = new TfwViewBar(this);
    m_viewBar->SetCaption(QStringLiteral("Lista"));
    m_viewBar->SetViewBarPopUpMenu(m_viewMenu);
    m_viewBar->hide();
    m_line = new TfwShape(this);
    m_line->setFixedHeight(1);
    m_line->setStyleSheet(QStringLiteral("background: #C0C0C0"));
    // The storage starts unbound; CreateGrid ties it to the grid.
    m_storage = std::make_unique<TfwGridStorage>();
    SetInnerEdges(Top | Bottom);
    SetInnerEdgesColors({QColor(0xC0, 0xC0, 0xC0), QColor(), QColor(), QColor(0xC0, 0xC0, 0xC0)});
}

TfwGridPanel::~TfwGridPanel()
{
    // The search dialog is shared, so this also removes it for the other panels. Their next search
    // finds the pointer null and makes a new one.
    delete sharedGridSearch().data();
    // Unbound before the grid is deleted, so the storage does not hand out columns or fonts of a
    // destroyed grid. The grid goes here, while the panel's members still exist, and not later
    // with the remaining child widgets.
    m_storage->Bind(nullptr);
    delete m_grid;
}

void TfwGridPanel::CreateGrid()
{
    // A second call does nothing, so the existing grid and its layout are kept.
    if (m_grid)
        return;
    m_grid = new TfwDBGrid(this);
    m_grid->setObjectName(objectName());
    // SetLayoutText depends on this column: a count of 1 after reading tells it that the default
    // columns are to be used.
    m_grid->Columns().add(); // one empty column: no layout yet
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->SetDataSource(m_dataSource);
    m_grid->SetOptions(dgEditing | dgAlwaysShowEditor | dgTitles | dgIndicator | dgColumnResize | dgColLines
        | dgRowLines | dgTabs | dgMultiSelect);
    m_grid->TitleMenu = m_titleMenu;
    m_grid->CornerMenu = m_viewMenu;
    m_grid->LayoutChanged();
    m_storage->Bind(m_grid);
    // The panel may have its final size already, in which case no resize event would come to place
    // the new grid.
    relayoutChildren();
    // A child created after its parent was shown stays hidden until it is shown explicitly.
    m_grid->show();
}

void TfwGridPanel::SetDataSource(dataset::DataSource *source)
{
    // The old source is disconnected first, so its state changes no longer open an editor in this
    // panel's grid.
    if (m_dataSource)
        disconnect(m_dataSource, nullptr, this, nullptr);
    // Kept in the panel as well, so a source set before CreateGrid reaches the grid once that is
    // made.
    m_dataSource = source;
    if (m_grid)
        m_grid->SetDataSource(source);
    if (source)
        connect(source, &dataset::DataSource::stateChange, this, [this] { EditOnInsert(); });
}

void TfwGridPanel::EditOnInsert()
{
    dataset::DataSet *ds = m_dataSource ? m_dataSource->dataSet() : nullptr;
    // Applies to grids that show their editor permanently and do not select whole rows, when the
    // data set has just gone into insert.
    if (ds && ds->State() == DataSetState::Insert && m_grid && !m_grid->HasOption(dgRowSelect)
        && m_grid->HasOption(dgAlwaysShowEditor))
        QMetaObject::invokeMethod(
            m_grid,
            [grid = QPointer<TfwDBGrid>(m_grid)] {
                if (grid)
                    grid->ShowEditor();
            },
            Qt::QueuedConnection);
}

QStringList &TfwGridPanel::TitleLines()
{
    // The list is made on first use, so callers always get a valid reference.
    if (!m_titleLines)
        m_titleLines = std::make_unique<QStringList>();
    return *m_titleLines;
}

QString TfwGridPanel::LayoutText() const
{
    return writeFormText(m_storage.get());
}

void TfwGridPanel::SetLayoutText(const QString &text)
{
    if (!m_grid)
        return;
    readFormText(text, m_storage.get());
    // A count of 1 stands for "no layout" and brings in DefaultColumns. ApplyDefaultColumns ends
    // with LayoutChanged itself, so the other branch has to call it.
    if (m_grid->Columns().count() == 1)
        ApplyDefaultColumns(DefaultColumns, m_grid);
    else
        m_grid->LayoutChanged();
}

void TfwGridPanel::ApplyStoredLayout(const QString &text)
{
    if (text.isEmpty())
        return;
    // Just FormTextError is absorbed here; any other exception goes on to the caller.
    try {
        SetLayoutText(text);
    } catch (const FormTextError &) {
        // An unreadable layout is ignored: the grid keeps its columns.
    }
}

void TfwGridPanel::resizeEvent(QResizeEvent *event)
{
    TfwCustomFrame::resizeEvent(event);
    relayoutChildren();
}

void TfwGridPanel::relayoutChildren()
{
    // Stacks bar, line and grid from the top. With a client area starting at 0 and a bar 24 high,
    // the line lies at 24 and the grid starts at 25. A hidden bar leaves the whole area to the
    // grid.
    QRect r = clientArea();
    if (m_viewBar->isVisible()) {
        m_viewBar->setGeometry(r.left(), r.top(), r.width(), m_viewBar->sizeHint().height());
        r.setTop(m_viewBar->geometry().bottom() + 1);
        m_line->setGeometry(r.left(), r.top(), r.width(), 1);
        r.setTop(r.top() + 1);
    }
    if (m_grid)
        m_grid->setGeometry(r);
}

void TfwGridPanel::focusInEvent(QFocusEvent *event)
{
    TfwCustomFrame::focusInEvent(event);
    // Focus given to the panel is passed on, so that keys reach the grid.
    if (m_grid && m_grid->isVisible())
        m_grid->setFocus();
}

TColumn *TfwGridPanel::menuColumn() const
{
    // MenuColumn counts from 1, so a value of 3 means data column 2. The result can be null, which
    // Sort accepts as "nothing to do".
    return m_grid ? m_grid->ColumnAt(m_grid->MenuColumn - 1) : nullptr;
}

void TfwGridPanel::SortAscending()
{
    if (m_grid)
        m_grid->Sort(menuColumn(), 1);
}

void TfwGridPanel::SortDescending()
{
    if (m_grid)
        m_grid->Sort(menuColumn(), 2);
}

void TfwGridPanel::HideColumn()
{
    TfwHourglass hourglass;
    try {
        const int index = m_grid ? m_grid->MenuColumn - 1 : -1;
        // Covers a missing grid (-1), the corner menu (0 - 1 = -1) and a column that has gone
        // since the menu was opened.
        if (index < 0 || index >= m_grid->ColumnCount())
            return;
        // Must precede the removal, so that the index taken from the shown columns refers to an
        // entry of the collection.
        m_grid->MaterializeColumns();
        // The column is removed from the collection and not just made invisible, so its own
        // caption, width and colours go with it.
        m_grid->Columns().removeAt(index);
        m_grid->DoLayoutChanged();
        m_grid->RefreshLayout();
    } catch (...) {
        // Hiding a column is cosmetic: a failure leaves the columns as they were.
    }
}

void TfwGridPanel::ShowColumns()
{
    // The permission is checked before anything else, so it also guards a chooser supplied through
    // OnShowColumns.
    if (!AllowColumns)
        throw EfwException(QStringLiteral("No tiene permisos para esta acción"));
    // A handler replaces the built-in chooser entirely; refreshing the grid and reporting the
    // change are then left to it.
    if (OnShowColumns) {
        OnShowColumns();
        return;
    }
    if (!m_grid)
        return;
    TfrmDlgCustomGrid chooser;
    chooser.Grid = m_grid;
    chooser.DefaultColumns = DefaultColumns;
    chooser.ChooseColumns();
    m_grid->RefreshLayout();
    m_grid->DoLayoutChanged();
}

void TfwGridPanel::ChooseTitleFont()
{
    if (!m_grid)
        return;
    bool ok = false;
    // The null column asks for the grid's general title font, not that of one column. A cancelled
    // dialog leaves the font and the layout untouched.
    const QFont f = QFontDialog::getFont(&ok, m_grid->TitleQFont(nullptr), this);
    if (!ok)
        return;
    m_grid->TitleFont()->setFromQFont(f);
    m_grid->RefreshLayout();
    m_grid->DoLayoutChanged();
}

void TfwGridPanel::ChooseRowFont()
{
    if (!m_grid)
        return;
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, m_grid->CellFont(nullptr), this);
    if (!ok)
        return;
    m_grid->Font()->setFromQFont(f);
    m_grid->RefreshLayout();
    m_grid->DoLayoutChanged();
}

void TfwGridPanel::FormatColumns()
{
    if (!m_grid)
        return;
    TDlgCustomGridCols dialog(this);
    dialog.SetGrid(m_grid);
    dialog.Execute();
    // The refresh and the notice follow however the dialog was closed, since its result is not
    // examined.
    m_grid->RefreshLayout();
    m_grid->DoLayoutChanged();
}

void TfwGridPanel::SelectEveryRow()
{
    if (m_grid)
        m_grid->SelectAllRows();
}

void TfwGridPanel::FindRows()
{
    FindInGridPanel(this);
}

void FindInGridPanel(TfwGridPanel *panel)
{
    if (!panel || !panel->Grid() || !panel->Grid()->DataSet())
        return;
    QPointer<TfwDBSearch> &search = sharedGridSearch();
    // Made when no dialog exists yet or when the last one was deleted with its window.
    if (!search)
        search = new TfwDBSearch;
    // The dialog moves to the window of the panel that asks. From then on that window owns it and
    // deletes it when it goes.
    search->setParent(gridParentForm(panel));
    // Set at every call, because the shared dialog may still point to another panel's data set.
    search->SetDataSet(panel->Grid()->DataSet());
    search->Execute();
}

// Fills a new report from the grid: data source, fonts, title lines, then one report column per
// grid column that has a field. It uses the grid without testing it, so callers must make sure
// that it exists, as PrintGrid does.
void TfwGridPanel::BuildPrintReport()
{
    // The old report is dropped before the factory is looked up, so a failure leaves no outdated
    // report behind.
    m_report.reset();
    const TfwGridReportFactory factory = Service(&TfwServices::gridReportFactory);
    if (!factory)
        throw EfwException(QStringLiteral("La impresión de listas no está disponible."));
    m_report = factory();
    IfwGridLineReport &r = *m_report;
    r.SetDataFilter(OnPrintFilter);
    r.SetDataSource(m_dataSource);
    r.SetFont(m_grid->CellFont(nullptr));
    r.SetFontTitleCols(m_grid->TitleQFont(nullptr));
    // The company line is added before the panel's own lines. Company 3 named "Norte" gives "3 -
    // Norte".
    IfwGridLineReport::TitleLine company;
    company.caption = QString::number(Session().Values().CurrentCompany) + QStringLiteral(" - ")
        + Session().Values().CurrentCompanyName;
    company.companyLine = true;
    r.AddTitle(company);
    QWidget *form = gridParentForm(this);
    r.SetReportTitle(form ? form->windowTitle() : QString());
    for (const QString &line : TitleLines()) {
        IfwGridLineReport::TitleLine t;
        t.caption = line;
        t.font = m_grid->TitleQFont(nullptr);
        r.AddTitle(t);
    }
    // A fresh column serves as the measure of "colour not set". A cell colour equal to its default
    // prints as white, and a title colour equal to its default is reported as not set.
    const TColumn defaults;
    for (int i = 0; i < m_grid->ColumnCount(); ++i) {
        TColumn *c = m_grid->ColumnAt(i);
        Field *f = m_grid->ColumnField(c);
        if (!f)
            continue;
        IfwGridLineReport::Column rc;
        rc.fieldName = f->FieldName();
        rc.name = m_grid->TitleCaption(c);
        rc.font = m_grid->CellFont(c);
        rc.color = c->Color() == defaults.Color() ? colors::clWhite : c->Color();
        rc.width = m_grid->ColumnWidth(c);
        rc.alignment = m_grid->ColumnAlignment(c);
        rc.titleAlignment = c->Title()->Alignment();
        rc.titleCaption = m_grid->TitleCaption(c);
        rc.titleFont = m_grid->TitleQFont(c);
        rc.titleColorSet = !(c->Title()->Color() == defaults.Title()->Color());
        rc.titleColor = c->Title()->Color();
        if (f->IsNumeric()) {
            // A display format that begins with a bar is a list of texts, not a number format.
            // "|No|Yes" loses its first bar and is split into "No" and "Yes".
            if (f->DisplayFormat().startsWith(QLatin1Char('|')))
                rc.items = f->DisplayFormat().mid(1).split(QLatin1Char('|'));
            else
                rc.displayFormat = f->DisplayFormat();
        }
        r.AddColumn(rc);
    }
}

void TfwGridPanel::PrintGrid()
{
    if (!m_grid)
        return;
    // The lines are replaced and not appended, so printing twice does not repeat the title.
    // OnBeforePrint runs afterwards and can still add or change lines before the report is built.
    if (QWidget *form = gridParentForm(this))
        TitleLines() = QStringList {form->windowTitle()};
    if (OnBeforePrint)
        OnBeforePrint();
    BuildPrintReport();
    m_report->Execute();
}

// ---------------------------------------------------------------------------
// Unit-level operations

void ApplyDefaultColumns(const QString &fieldNames, TTalvoCustomDBGrid *grid)
{
    if (!grid)
        return;
    grid->Columns().clear();
    dataset::DataSet *ds = grid->DataSet();
    // Empty and blank parts are skipped: "CODE; NAME;;" gives the two columns CODE and NAME.
    for (const QString &raw : fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = raw.trimmed();
        if (name.isEmpty())
            continue;
        TColumn *c = grid->Columns().add();
        c->setFieldName(name);
        // Alignment and width are worked out from the field, so they are set when the data set is
        // open and knows the name. Otherwise the column is still added and keeps its defaults.
        if (Field *f = ds && ds->Active() ? ds->FindField(name) : nullptr) {
            c->Title()->setAlignment(grid->ColumnAlignment(c));
            c->setWidth(grid->DefaultWidth(c));
            Q_UNUSED(f);
        }
    }
    grid->LayoutChanged();
}

void ApplyGridColumnLayout(const QList<TfwGridColumnLayout> &columns, TTalvoCustomDBGrid *grid)
{
    if (!grid)
        return;
    grid->Columns().clear();
    for (const TfwGridColumnLayout &described : columns) {
        TColumn *c = grid->Columns().add();
        c->setFieldName(described.Field);
        // An empty caption or a character count of 0 leaves the column's own default in place.
        if (!described.Caption.isEmpty())
            c->Title()->setCaption(described.Caption);
        // The width is reckoned from the number of characters and the width of the digit 0 in the
        // cell's font, so it grows with the font.
        if (described.Chars > 0)
            c->setWidth(GridDefaultColumnWidth(
                described.Chars, QFontMetrics(grid->CellFont(c)).horizontalAdvance(QLatin1Char('0'))));
        c->setReadOnly(described.ReadOnly);
        c->setVisible(described.Visible);
    }
    grid->LayoutChanged();
}

void SendTabKey(QWidget *control)
{
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &e);
}

bool TypeIntoSearchEdit(QKeyEvent *event, QLineEdit *edit)
{
    // Backspace empties the whole search text instead of removing one character.
    if (event->key() == Qt::Key_Backspace) {
        edit->clear();
        edit->setFocus();
        return true;
    }
    const QString text = event->text();
    // Takes a single character from the space (32) to "z" (122), typed without Ctrl. For any other
    // key the result is false and the caller goes on handling it.
    if (text.size() == 1 && !(event->modifiers() & Qt::ControlModifier) && text[0].unicode() >= 32
        && text[0].unicode() <= 122) {
        edit->setFocus();
        // The character starts a new search by replacing the old text. With the cursor behind it
        // and the focus in the edit, the keys that follow are appended.
        edit->setText(text);
        edit->setCursorPosition(1);
        return true;
    }
    return false;
}

void SendDownKey(QWidget *control)
{
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &e);
}

QString GridEditorText(TTalvoCustomDBGrid *grid)
{
    QWidget *e = grid ? grid->InplaceEditor() : nullptr;
    if (!e)
        return QString();
    // The text is read through the widget's user property, so this works for any editor class that
    // declares one, as the in-place editor does with its text. Without an editor the result is an
    // empty text, just as for an empty editor.
    const QMetaProperty user = e->metaObject()->userProperty();
    return user.isValid() ? user.read(e).toString() : QString();
}

void CopyValueFromPriorRow(TTalvoCustomDBGrid *grid)
{
    dataset::DataSet *ds = grid ? grid->DataSet() : nullptr;
    TColumn *col = grid ? grid->SelectedColumn() : nullptr;
    Field *f = grid ? grid->ColumnField(col) : nullptr;
    // Position 0 has no row above it. A read-only grid, column or field also ends the copy here,
    // before the data set is put into edit.
    if (!ds || !f || ds->currentPosition() <= 0 || grid->ReadOnly() || col->ReadOnly() || !f->CanModify())
        return;
    try {
        // Reads the row above without moving the current record. The text is taken and the
        // position reset with -1 before Edit, so that editing and writing apply to the current
        // row.
        ds->setReadPosition(ds->currentPosition() - 1);
        const QString text = f->AsString();
        ds->setReadPosition(-1);
        if (grid->DataSource())
            grid->DataSource()->Edit();
        // The value is written when the data set really is in an edit state; a source that did not
        // start the edit leaves the row unchanged.
        if (dataset::DataSet::isEditState(ds->State()))
            f->setAsString(text);
    } catch (...) {
        // F8 is a convenience: a value that does not fit is simply not copied.
        ds->setReadPosition(-1);
    }
}

} // namespace talvo
