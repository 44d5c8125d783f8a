/*
 * Shows a data set as an editable grid and keeps the view's current cell and the data set's
 * current record in step. Rows come from m_source; Model lays the grid's own columns over them,
 * and the delegate and both headers paint by calling back into the grid. A user's move goes from
 * currentChanged to setRecNo, while a move in the data set comes back through scrolledTo. Typed
 * text reaches the field through Model::setData, either when an editor commits or when a post
 * calls writeEditorText. The flags m_rebuilding and m_syncing mark changes the grid makes itself,
 * so they are not taken for the user's.
 */
#include "framework/forms/ui/fwDBGrids.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwGridRules.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "platform/dataset/core/DataSetModel.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

using dataset::DataSetState;
using dataset::Field;

namespace {

// The grid whose refusal of a typed text is on screen now (UI thread only).
const void *g_gridShowingRefusal = nullptr;

// Shows the refusal `raise` throws. The box takes the focus: the grid left
// for it must not write the refused text again, which would show the same
// refusal twice (or write it into the next column).
void showGridRefusal(const void *grid, const std::function<void()> &raise)
{
    // The earlier value is put back afterwards, so a refusal raised while another is on screen
    // does not clear the outer mark when it ends.
    const void *previous = g_gridShowingRefusal;
    g_gridShowingRefusal = grid;
    try {
        raise();
    } catch (...) {
        // Runs inside the catch block, so the exception is still the current one while it is being
        // handled. Nothing derived from the failure leaves this function.
        HandleApplicationException();
    }
    g_gridShowingRefusal = previous;
}

} // namespace

// ---------------------------------------------------------------------------
// Fonts, titles, columns

void TGridFont::Assign(const TGridFont &other)
{
    m_color = other.m_color;
    m_name = other.m_name;
    m_size = other.m_size;
    m_style = other.m_style;
}

bool TGridFont::operator==(const TGridFont &other) const
{
    return m_color == other.m_color && m_name == other.m_name && m_size == other.m_size && m_style == other.m_style;
}

// Lays this font over `base`: an empty name or a size of 0 means "inherit". Styles are inherited
// only as a whole. With a bold base, an empty m_style stays bold, but a style of just fsItalic
// gives italic and not bold, because all four flags are then written.
QFont TGridFont::toQFont(const QFont &base) const
{
    QFont f = base;
    if (!m_name.isEmpty())
        f.setFamily(m_name);
    if (m_size > 0)
        f.setPointSize(m_size);
    if (m_style) {
        f.setBold(m_style.testFlag(fsBold));
        f.setItalic(m_style.testFlag(fsItalic));
        f.setUnderline(m_style.testFlag(fsUnderline));
        f.setStrikeOut(m_style.testFlag(fsStrikeOut));
    }
    return f;
}

void TGridFont::setFromQFont(const QFont &font)
{
    m_name = font.family();
    // Qt returns -1 as the point size of a font set in pixels. It is stored as 0, which toQFont
    // reads as "keep the base size". The colour is left alone, as a QFont has none.
    m_size = font.pointSize() > 0 ? font.pointSize() : 0;
    TFontStyles s;
    s.setFlag(fsBold, font.bold());
    s.setFlag(fsItalic, font.italic());
    s.setFlag(fsUnderline, font.underline());
    s.setFlag(fsStrikeOut, font.strikeOut());
    m_style = s;
}

void TColumnTitle::Assign(const TColumnTitle &other)
{
    m_alignment = other.m_alignment;
    m_caption = other.m_caption;
    m_color = other.m_color;
    m_font.Assign(other.m_font);
}

void TColumnTitle::RestoreDefaults()
{
    TColumnTitle fresh;
    Assign(fresh);
}

void TColumn::Assign(const TColumn &other)
{
    m_fieldName = other.m_fieldName;
    m_title.Assign(other.m_title);
    m_width = other.m_width;
    m_alignment = other.m_alignment;
    m_alignmentAssigned = other.m_alignmentAssigned;
    m_color = other.m_color;
    m_font.Assign(other.m_font);
    m_readOnly = other.m_readOnly;
    m_visible = other.m_visible;
    m_buttonStyle = other.m_buttonStyle;
    m_dropDownRows = other.m_dropDownRows;
    m_pickList = other.m_pickList;
    m_expanded = other.m_expanded;
}

void TColumn::RestoreDefaults()
{
    // Assign overwrites these two as well, so they are saved first: a reset column stays bound to
    // its field and stays shown or hidden as it was.
    const QString field = m_fieldName;
    const bool visible = m_visible;
    TColumn fresh;
    Assign(fresh);
    m_fieldName = field;
    m_visible = visible;
}

// ---------------------------------------------------------------------------
// Colours

QColor GridQColor(TColor c)
{
    // A system colour carries an index in its low byte and is looked up in the application palette
    // at each call, so it follows a palette change. An index of 5 gives the Base colour, for
    // instance; an index not listed falls back to the Window colour. Other colours are built from
    // their red, green and blue parts.
    if (c.isSystem()) {
        const QPalette pal = QApplication::palette();
        switch (c.value & 0xFF) {
        case 5:
            return pal.color(QPalette::Base);
        case 8:
            return pal.color(QPalette::Text);
        case 13:
            return pal.color(QPalette::Highlight);
        case 14:
            return pal.color(QPalette::HighlightedText);
        case 15:
            return pal.color(QPalette::Button);
        case 16:
            return pal.color(QPalette::Dark);
        case 18:
            return pal.color(QPalette::ButtonText);
        case 20:
            return pal.color(QPalette::Light);
        default:
            return pal.color(QPalette::Window);
        }
    }
    return QColor(c.red(), c.green(), c.blue());
}

// ---------------------------------------------------------------------------
// Model: the grid's columns over the data set's model

class TTalvoCustomDBGrid::Model final : public QAbstractTableModel {
public:
    explicit Model(TTalvoCustomDBGrid *grid)
        : QAbstractTableModel(grid)
        , m_grid(grid)
    {
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        // A table has no child rows, so a valid parent has none. Top-level rows are those of the
        // data set's model; only the columns are the grid's own.
        return parent.isValid() ? 0 : m_grid->m_source->rowCount();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_grid->ColumnCount();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        TColumn *col = m_grid->ColumnAt(index.column());
        Field *f = m_grid->ColumnField(col);
        dataset::DataSet *ds = m_grid->DataSet();
        // Views may ask for a cell while the link is closing or the rows have shrunk, so a missing
        // field, an inactive link or a row past the end gives an empty value.
        if (!f || !ds || !m_grid->LinkActive() || index.row() >= rowCount())
            return QVariant();
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QVariant();
        // Fields read from the data set's read position, so it is pointed at the asked row for the
        // length of one read. The data set's own current record is not moved by painting.
        const int old = ds->readPosition();
        ds->setReadPosition(index.row());
        QVariant v;
        try {
            // Display text goes through the grid's CellText; an editor gets the field's Text(),
            // the same text writeEditorText later compares against to see whether anything was
            // typed.
            v = role == Qt::DisplayRole ? m_grid->CellText(col, f) : f->Text();
        } catch (...) {
            // A value that cannot be shown paints as empty rather than breaking the paint.
        }
        // Must run on the failing path too, which is why the catch above swallows the exception:
        // otherwise later field reads would come from the painted row.
        ds->setReadPosition(old);
        return v;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return QVariant();
        if (orientation == Qt::Horizontal)
            return m_grid->TitleCaption(m_grid->ColumnAt(section));
        return QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // The flag only lets an editor open. setData asks cellEditable again, so a button cell
        // that may not be changed still refuses the text.
        if (cellEditable(index) || buttonCell(index))
            fl |= Qt::ItemIsEditable;
        return fl;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || !cellEditable(index))
            return false;
        // An editor's text belongs to the row being edited: once the data set
        // has left that row (or stopped editing) the text is dropped, never
        // written elsewhere.
        dataset::DataSet *ds = m_grid->DataSet();
        if (!ds || !dataset::DataSet::isEditState(ds->State()) || index.row() != ds->currentPosition())
            return false;
        // The grid's columns can be reordered or left out, so the index is translated by field.
        // Grid column 0 may well be column 3 of the source model.
        const int src = sourceColumn(m_grid->ColumnField(m_grid->ColumnAt(index.column())));
        return m_grid->m_source->setData(m_grid->m_source->index(index.row(), src), value, role);
    }

    void resetAll()
    {
        // Nothing is cached here; the reset makes the view ask again for rows and columns. It also
        // loses the view's current cell, so callers set m_rebuilding around it and call scrolledTo
        // afterwards.
        beginResetModel();
        endResetModel();
    }
    void rowsChanged(int first, int last)
    {
        // Without columns the last index would be invalid, and a negative first row names no cell.
        if (columnCount() > 0 && first >= 0)
            emit dataChanged(index(first, 0), index(last, columnCount() - 1));
    }

private:
    // A cell the user may change.
    bool cellEditable(const QModelIndex &index) const
    {
        TColumn *col = m_grid->ColumnAt(index.column());
        const int src = sourceColumn(m_grid->ColumnField(col));
        // The `src >= 0` test must stay first: a null column yields no field and so -1, which
        // stops the expression before `col` is dereferenced.
        return src >= 0 && !m_grid->m_readOnly && m_grid->HasOption(dgEditing) && !col->ReadOnly()
            && (m_grid->m_source->flags(m_grid->m_source->index(index.row(), src)) & Qt::ItemIsEditable);
    }
    // A cell of a column with a button opens its editor even when it may not
    // be changed (a calculated or read-only field): the editor refuses the
    // typing and the button stays within reach.
    bool buttonCell(const QModelIndex &index) const
    {
        TColumn *col = m_grid->ColumnAt(index.column());
        return col && m_grid->ColumnOffersButton(col) && sourceColumn(m_grid->ColumnField(col)) >= 0
            && !m_grid->m_readOnly && m_grid->HasOption(dgEditing);
    }
    int sourceColumn(Field *f) const
    {
        if (!f)
            return -1;
        // Matches by field pointer, not by name. A field the source model does not carry gives -1,
        // and callers treat the cell as not editable.
        for (int c = 0; c < m_grid->m_source->columnCount(); ++c)
            if (m_grid->m_source->fieldAt(c) == f)
                return c;
        return -1;
    }
    TTalvoCustomDBGrid *m_grid;
};

// Paints every cell through the grid and makes its editor through it.
class TTalvoCustomDBGrid::Delegate final : public QStyledItemDelegate {
public:
    explicit Delegate(TTalvoCustomDBGrid *grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        TGridDrawState state = 0;
        // Selected here means the one current cell; rows marked in the multi-selection are not
        // reported in the state and are asked for through IsRowSelected.
        if (index == m_grid->currentIndex()) {
            state |= gdSelected;
            if (m_grid->hasFocus())
                state |= gdFocused;
        }
        painter->save();
        m_grid->DrawCell(*painter, option.rect, index.column(), index.row(), state);
        painter->restore();
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        QWidget *editor = m_grid->CreateEditor(parent, m_grid->ColumnAt(index.column()));
        // Remembered for InplaceEditor and writeEditorText. The view owns the widget and deletes
        // it later, so a guarded pointer is kept that turns null by itself.
        m_editor = editor;
        m_editorColumn = index.column();
        // Typing puts the row into editing at once, as the row indicator shows.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            QObject::connect(line, &QLineEdit::textEdited, m_grid, [grid = m_grid] { grid->CanEditModify(); });
        return editor;
    }
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        editor->setGeometry(option.rect);
    }
    QWidget *editor() const { return m_editor; }
    // The column the editor was opened on: its text belongs there only.
    int editorColumn() const { return m_editorColumn; }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // Escape belongs to the grid: it cancels the row, or reaches the form.
        if (event->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(event);
            // The grid sees each key of the editor before the standard delegate handling does; a
            // true answer ends the key here.
            if (m_grid->EditorKeyPress(ke))
                return true;
            if (ke->key() == Qt::Key_Escape) {
                // Marked accepted beforehand, so that isAccepted() afterwards tells whether the
                // grid ignored the key. The base filter is bypassed, as it would close the editor
                // on Escape without cancelling the row.
                ke->accept();
                m_grid->keyPressEvent(ke);
                // Not taken by the grid: it travels on to the window.
                return ke->isAccepted();
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TTalvoCustomDBGrid *m_grid;
    mutable QPointer<QWidget> m_editor;
    mutable int m_editorColumn = -1;
};

// Hands the editor's text to the field when the data set posts the row
// (whoever posts it: a move, an append from code, the form's save).
class TTalvoCustomDBGrid::EditorLink final : public dataset::DataLink {
public:
    explicit EditorLink(TTalvoCustomDBGrid *grid)
        : m_grid(grid)
    {
    }

protected:
    void UpdateData() override { m_grid->writeEditorText(); }

private:
    TTalvoCustomDBGrid *m_grid;
};

// Paints titles through the grid and notices what a press on a title starts: a right click offered
// to TitleRightPress, or a resize by the user. The clicks, moves and resizes themselves are
// handled by the connections made in the grid's constructor.
class TTalvoCustomDBGrid::TitleHeader final : public QHeaderView {
public:
    explicit TitleHeader(TTalvoCustomDBGrid *grid)
        : QHeaderView(Qt::Horizontal, grid)
        , m_grid(grid)
    {
        // A header created by hand starts neither clickable nor movable, unlike the clickable one
        // QTableView makes for itself. Without these two calls sectionClicked and drag moves would
        // not happen.
        setSectionsClickable(true);
        setSectionsMovable(true);
        setHighlightSections(false);
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        painter->save();
        m_grid->DrawTitle(*painter, rect, logicalIndex);
        painter->restore();
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        m_grid->m_columnMovedFlag = false;
        // A true answer means the grid has dealt with the right click, and the header's own press
        // handling is skipped.
        if (e->button() == Qt::RightButton
            && m_grid->TitleRightPress(logicalIndexAt(e->pos()), e->globalPosition().toPoint()))
            return;
        // Arms the sectionResized handler, which stores a width in the column only while this flag
        // is set.
        if (e->button() == Qt::LeftButton && sectionResizeCursorAt(e->pos()))
            m_grid->m_userSizing = true;
        QHeaderView::mousePressEvent(e);
    }

private:
    bool sectionResizeCursorAt(QPoint pos) const
    {
        const int idx = logicalIndexAt(pos);
        if (idx < 0)
            return false;
        const int right = sectionViewportPosition(idx) + sectionSize(idx);
        const int left = sectionViewportPosition(idx);
        // Within 3 pixels of an edge counts. For a section starting at 100 with width 80, presses
        // at 177 to 179 take its right edge and 100 to 103 its left one. The left edge of the
        // first visible position is excluded, as no section lies before it to resize.
        return std::abs(pos.x() - right) <= 3 || (visualIndex(idx) > 0 && std::abs(pos.x() - left) <= 3);
    }
    TTalvoCustomDBGrid *m_grid;
};

// The narrow strip left of the rows. Its row heights come from the grid's default row height
// rather than from any content, and the user cannot drag them.
class TTalvoCustomDBGrid::IndicatorHeader final : public QHeaderView {
public:
    explicit IndicatorHeader(TTalvoCustomDBGrid *grid)
        : QHeaderView(Qt::Vertical, grid)
        , m_grid(grid)
    {
        setSectionResizeMode(QHeaderView::Fixed);
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        painter->save();
        m_grid->DrawIndicator(*painter, rect, logicalIndex);
        painter->restore();
    }
    QSize sizeHint() const override { return QSize(12, m_grid->m_defaultRowHeight); }
    QSize sectionSizeFromContents(int) const override { return QSize(12, m_grid->m_defaultRowHeight); }

private:
    TTalvoCustomDBGrid *m_grid;
};

// ---------------------------------------------------------------------------
// Grid

TTalvoCustomDBGrid::TTalvoCustomDBGrid(QWidget *parent)
    : QTableView(parent)
    , m_source(new dataset::DataSetModel(this))
    , m_editorLink(std::make_unique<EditorLink>(this))
{
    m_model = new Model(this);
    m_titles = new TitleHeader(this);
    m_indicator = new IndicatorHeader(this);
    setHorizontalHeader(m_titles);
    setVerticalHeader(m_indicator);
    setModel(m_model);
    setItemDelegate(new Delegate(this));
    // Qt's own selection stays off: marked rows are kept as bookmarks in m_selection, and the
    // current cell is reported to DrawCell through its state.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(m_defaultRowHeight);
    verticalHeader()->setMinimumSectionSize(1);

    connect(m_source, &QAbstractItemModel::modelReset, this, [this] { modelReset(); });
    // Only the rows are passed on. The source's column numbers do not match the grid's, so
    // rowsChanged refreshes the changed rows across their whole width.
    connect(m_source, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &tl, const QModelIndex &br) { m_model->rowsChanged(tl.row(), br.row()); });
    connect(m_source, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o, int first, int last) {
        if (o == Qt::Vertical)
            m_indicator->headerDataChanged(o, first, last);
        viewport()->update();
    });
    connect(m_source, &dataset::DataSetModel::currentRowChanged, this, [this](int row) { scrolledTo(row); });
    connect(m_source, &dataset::DataSetModel::editRefused, this,
        [this](const QString &message) { showGridRefusal(this, [&message] { throw MessageError(message); }); });
    // Focus moving between the grid and its own editor is not an exit. Neither is a null `now`,
    // which Qt sends when no widget of the application has the focus, for example when another
    // application is activated.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        const auto inside = [this](QWidget *w) { return w && (w == this || isAncestorOf(w)); };
        if (now && inside(old) && !inside(now))
            GridExit();
    });
    connect(m_titles, &QHeaderView::sectionClicked, this, [this](int logical) { TitleClick(ColumnAt(logical)); });
    // `from` and `to` are visual positions. They equal column indexes because
    // moveColumnInCollection puts the header back in its natural order after each move.
    connect(m_titles, &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        if (m_rebuilding)
            return;
        ColumnMoved(from, to);
    });
    connect(m_titles, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // Widths set by applyColumnSizes arrive here too. They run under m_rebuilding and are not
        // written back, so a default width does not turn into one stored in the column.
        if (m_rebuilding || !m_userSizing)
            return;
        if (TColumn *c = ColumnAt(logical)) {
            c->setWidth(size);
            m_userSizing = false;
            ColWidthsChanged();
        }
    });
    // Comes last because it uses both headers and sizes the columns, so everything above has to
    // exist by then.
    SetOptions(m_options);
}

TTalvoCustomDBGrid::~TTalvoCustomDBGrid()
{
    // Children going away move the focus: no exit handling from here on.
    disconnect(qApp, nullptr, this, nullptr);
    // Detached first, so that a post during the teardown does not reach writeEditorText.
    m_editorLink->setDataSource(nullptr);
    // The model reads the columns: drop it before they go.
    setModel(nullptr);
}

dataset::DataSource *TTalvoCustomDBGrid::DataSource() const
{
    return m_source->dataSource();
}

void TTalvoCustomDBGrid::SetDataSource(dataset::DataSource *source)
{
    // Both links must follow the same source: m_source supplies the rows, and m_editorLink is told
    // when the row is about to be posted. With only the first set, a post from code would miss
    // text still in the editor.
    m_source->setDataSource(source);
    m_editorLink->setDataSource(source);
}

// Hands over the open editor's text without closing it. True means that changed text was passed to
// the model, not that the field accepted it; false means there was nothing to write. An exception
// from the field may pass through, and GridExit counts on that.
bool TTalvoCustomDBGrid::writeEditorText()
{
    QWidget *e = InplaceEditor();
    dataset::DataSet *ds = DataSet();
    const QModelIndex idx = currentIndex();
    if (!e || !ds || !idx.isValid() || idx.row() != ds->currentPosition())
        return false;
    // The cell has moved on (a refused text left the editor behind): its
    // text is never written into another column.
    const auto *delegate = static_cast<Delegate *>(itemDelegate());
    if (delegate && delegate->editor() == e && delegate->editorColumn() != idx.column())
        return false;
    Field *f = ColumnField(ColumnAt(idx.column()));
    // The text is read through the widget's Qt user property, which for QLineEdit is its text. An
    // editor whose class declares no user property is never written from here.
    const QMetaProperty prop = e->metaObject()->userProperty();
    if (!f || !prop.isValid())
        return false;
    const QString text = prop.read(e).toString();
    // An untouched editor writes nothing (the field keeps its exact value).
    if (text == f->Text())
        return false;
    m_model->setData(idx, text, Qt::EditRole);
    return true;
}

void TTalvoCustomDBGrid::GridExit()
{
    dataset::DataSet *ds = DataSet();
    if (!LinkActive() || !ds || g_gridShowingRefusal == this)
        return;
    QWidget *e = InplaceEditor();
    const QMetaProperty prop = e ? e->metaObject()->userProperty() : QMetaProperty();
    Field *f = ColumnField(SelectedColumn());
    // Text still sitting in the editor has not reached the data set, so Modified() does not know
    // of it. This comparison keeps a freshly inserted row from being thrown away when something
    // was typed into its first cell.
    const bool editorChanged = e && prop.isValid() && f && prop.read(e).toString() != f->Text();
    // A row that was inserted and left untouched is dropped on the way out. An existing row being
    // edited, or a new one with any input, goes on to the write below.
    if (HasOption(dgCancelOnExit) && ds->State() == DataSetState::Insert && !ds->Modified() && !editorChanged) {
        try {
            ds->Cancel();
        } catch (...) {
            HandleApplicationException();
        }
        return;
    }
    // A refused text keeps the focus in the grid, with the error shown.
    showGridRefusal(this, [this] {
        try {
            writeEditorText();
        } catch (...) {
            // Focus returns before the exception is passed on, because showGridRefusal opens the
            // message only after this lambda has ended. The mark is already set, so the focus
            // changes caused by the message do not enter this method again.
            setFocus(Qt::OtherFocusReason);
            throw;
        }
    });
}

dataset::DataSet *TTalvoCustomDBGrid::DataSet() const
{
    return m_source->dataSet();
}

// Stricter than an open data set: the data source must be enabled as well. While this is false,
// Model::data gives empty values, GridExit does nothing and no row counts as selected.
bool TTalvoCustomDBGrid::LinkActive() const
{
    dataset::DataSet *ds = DataSet();
    return ds && ds->Active() && m_source->columnCount() >= 0 && DataSource() && DataSource()->Enabled();
}

void TTalvoCustomDBGrid::SetOptions(TDBGridOptions options)
{
    m_options = options;
    m_titles->setVisible(HasOption(dgTitles));
    m_indicator->setVisible(HasOption(dgIndicator));
    // QTableView has a single switch for its grid lines, so either option turns on both
    // directions.
    setShowGrid(HasOption(dgColLines) || HasOption(dgRowLines));
    m_titles->setSectionResizeMode(HasOption(dgColumnResize) ? QHeaderView::Interactive : QHeaderView::Fixed);
    setTabKeyNavigation(HasOption(dgTabs));
    SetColumnAttributes();
}

void TTalvoCustomDBGrid::SetReadOnly(bool ro)
{
    if (ro == m_readOnly)
        return;
    // The editor closes while the grid is still writable. Closing commits its text, and setData
    // would refuse that text once m_readOnly is set.
    if (ro)
        CloseEditor();
    m_readOnly = ro;
}

// Two lists can supply the columns. m_columns wins as soon as it holds one; until then the
// defaults made from the visible fields are used. Code should go through ColumnCount and ColumnAt
// rather than either list.
int TTalvoCustomDBGrid::ColumnCount() const
{
    return m_columns.count() > 0 ? m_columns.count() : int(m_defaultColumns.size());
}

// Returns null outside the range. The grid keeps ownership, and a pointer to a default column dies
// when the defaults are rebuilt or materialized, so it should not be held across a layout change.
TColumn *TTalvoCustomDBGrid::ColumnAt(int index) const
{
    if (index < 0 || index >= ColumnCount())
        return nullptr;
    return m_columns.count() > 0 ? m_columns.item(index) : m_defaultColumns[size_t(index)].get();
}

int TTalvoCustomDBGrid::IndexOfColumn(const TColumn *column) const
{
    for (int i = 0; i < ColumnCount(); ++i)
        if (ColumnAt(i) == column)
            return i;
    return -1;
}

// Looked up by name on each call, so no field pointer outlives a reopened data set. Null covers a
// null column, a closed data set, an empty field name and a name that is not found.
Field *TTalvoCustomDBGrid::ColumnField(const TColumn *column) const
{
    dataset::DataSet *ds = DataSet();
    if (!column || !ds || !ds->Active() || column->FieldName().isEmpty())
        return nullptr;
    return ds->FindField(column->FieldName());
}

QString TTalvoCustomDBGrid::TitleCaption(const TColumn *column) const
{
    if (!column)
        return QString();
    // The order is the column's own caption, then the field's display label, then a label made
    // from the field name, which still works while the data set is closed.
    if (!column->Title()->Caption().isEmpty())
        return column->Title()->Caption();
    if (Field *f = ColumnField(column))
        return f->DisplayLabel();
    return dataset::NameLabel(column->FieldName());
}

TColumnTitle::TAlignment TTalvoCustomDBGrid::ColumnAlignment(const TColumn *column) const
{
    // An alignment set on the column beats the field's. The column must not be null here, nor in
    // ColumnWidth.
    if (column->AlignmentAssigned())
        return column->Alignment();
    if (Field *f = ColumnField(column)) {
        switch (f->Alignment()) {
        case dataset::Alignment::Right:
            return TColumnTitle::taRightJustify;
        case dataset::Alignment::Center:
            return TColumnTitle::taCenter;
        case dataset::Alignment::Left:
            break;
        }
    }
    return TColumnTitle::taLeftJustify;
}

int TTalvoCustomDBGrid::DefaultWidth(const TColumn *column) const
{
    Field *f = ColumnField(column);
    if (!f)
        return m_defaultColumnWidth;
    // Text widths come from the column's font as this screen renders it.
    const QFontMetrics fm(CellFont(column));
    // The width is worked out in characters from the field's type and display width, then turned
    // into pixels using the width of "0" in the column's font.
    const int n = GridDefaultWidthChars(f->DataType(), f->DisplayWidth());
    return GridDefaultColumnWidth(n, fm.horizontalAdvance(QLatin1Char('0')));
}

int TTalvoCustomDBGrid::ColumnWidth(const TColumn *column) const
{
    return column->WidthAssigned() ? column->Width() : DefaultWidth(column);
}

TColumn *TTalvoCustomDBGrid::SelectedColumn() const
{
    return ColumnAt(SelectedIndex());
}

int TTalvoCustomDBGrid::SelectedIndex() const
{
    const int c = currentIndex().column();
    // With no current cell the first column is reported, and -1 only if the grid has no columns.
    return c >= 0 ? c : (ColumnCount() > 0 ? 0 : -1);
}

void TTalvoCustomDBGrid::SetSelectedIndex(int index)
{
    // The row stays the data set's current one, so this changes the column without moving the
    // record. An empty grid turns row -1 into 0, fails the row count test and does nothing.
    const int row = std::max(CurrentRow(), 0);
    if (index >= 0 && index < ColumnCount() && row < m_model->rowCount())
        selectionModel()->setCurrentIndex(m_model->index(row, index), QItemSelectionModel::NoUpdate);
}

Field *TTalvoCustomDBGrid::SelectedField() const
{
    return ColumnField(SelectedColumn());
}

void TTalvoCustomDBGrid::SetSelectedField(const dataset::Field *field)
{
    if (!field)
        return;
    for (int i = 0; i < ColumnCount(); ++i) {
        if (ColumnField(ColumnAt(i)) == field) {
            SetSelectedIndex(i);
            return;
        }
    }
}

QFont TTalvoCustomDBGrid::CellFont(const TColumn *column) const
{
    // Fonts stack in three layers: the widget's, then the grid's, then the column's. Each layer
    // overrides only what it sets.
    const QFont base = m_font.toQFont(font());
    return column ? column->Font()->toQFont(base) : base;
}

QFont TTalvoCustomDBGrid::TitleQFont(const TColumn *column) const
{
    const QFont base = m_titleFont.toQFont(font());
    return column ? column->Title()->Font()->toQFont(base) : base;
}

void TTalvoCustomDBGrid::SetDefaultRowHeight(int h)
{
    m_defaultRowHeight = h;
    verticalHeader()->setDefaultSectionSize(h);
    SetColumnAttributes();
}

QString TTalvoCustomDBGrid::GetEditMask(const TColumn *column) const
{
    QString mask;
    if (Field *f = ColumnField(column))
        mask = f->EditMask();
    // A mask on the column replaces the field's; an empty one leaves the field's in force.
    if (column && !column->Mask.isEmpty())
        mask = column->Mask;
    return mask;
}

TfwBookmarkList *TTalvoCustomDBGrid::SelectedRows() const
{
    return m_selection.get();
}

bool TTalvoCustomDBGrid::IsRowSelected(int row) const
{
    dataset::DataSet *ds = DataSet();
    // The count is tested last but before any bookmark is built, so painting with an empty
    // selection does not create one for each row.
    if (!HasOption(dgMultiSelect) || !m_selection || !LinkActive() || !ds || row < 0 || row >= ds->RecordCount()
        || m_selection->Count() == 0)
        return false;
    // Selection is by bookmark and not by row number. A row without a bookmark is never selected.
    const QString bm = ds->BookmarkAt(row).toText();
    return !bm.isEmpty() && m_selection->Find(bm, nullptr);
}

int TTalvoCustomDBGrid::CurrentRow() const
{
    return m_source->currentRow();
}

void TTalvoCustomDBGrid::LayoutChanged()
{
    // Rebuilds the view after the columns have changed. The flag covers the reset, so the header's
    // signals and the view's temporary current cell do not alter the columns or move the record;
    // scrolledTo then restores the current cell.
    m_rebuilding = true;
    QWidget *focusEditor = InplaceEditor();
    // The text is committed while its cell still exists; the reset takes the cell away.
    if (focusEditor)
        CloseEditor();
    if (m_columns.count() == 0 && m_defaultColumns.empty())
        rebuildDefaultColumns();
    m_model->resetAll();
    m_rebuilding = false;
    SetColumnAttributes();
    scrolledTo(CurrentRow());
}

void TTalvoCustomDBGrid::SetColumnAttributes()
{
    applyColumnSizes();
}

void TTalvoCustomDBGrid::applyColumnSizes()
{
    // The earlier value is restored instead of false, so a call made during a larger rebuild does
    // not end that rebuild's protection.
    const bool was = m_rebuilding;
    m_rebuilding = true;
    for (int i = 0; i < ColumnCount(); ++i) {
        TColumn *c = ColumnAt(i);
        // Scrolling by whole columns is done by hiding them. With one fixed column and a left
        // column of 3, columns 1 and 2 are hidden while 0 and those from 3 on remain.
        setColumnHidden(i, !c->Visible() || (i >= m_fixedCols && i < LeftCol()));
        m_titles->resizeSection(i, ColumnWidth(c));
    }
    m_rebuilding = was;
}

void TTalvoCustomDBGrid::SetFixedCols(int count)
{
    m_fixedCols = std::clamp(count, 0, std::max(0, ColumnCount()));
    // Changing the number of fixed columns also scrolls back, so the first column after the fixed
    // ones is shown again.
    m_leftCol = m_fixedCols;
    applyColumnSizes();
    // The view's own scroll bar would shift the fixed columns out of sight, so it goes back to its
    // start.
    if (m_fixedCols > 0)
        horizontalScrollBar()->setValue(0);
    viewport()->update();
}

void TTalvoCustomDBGrid::SetLeftCol(int column)
{
    // With 5 columns and 2 fixed, a request for 0 gives 2 and one for 9 gives 4. The inner max
    // keeps the upper bound from falling below the lower one, which std::clamp requires, even when
    // there are no columns.
    m_leftCol = std::clamp(column, m_fixedCols, std::max(m_fixedCols, ColumnCount() - 1));
    applyColumnSizes();
    viewport()->update();
}

// Turns the default columns into real ones, so that changes such as a new order have a place to
// live. Pointers to the default columns are invalid afterwards. It does nothing once real columns
// exist.
void TTalvoCustomDBGrid::MaterializeColumns()
{
    if (m_columns.count() > 0)
        return;
    for (const auto &c : m_defaultColumns)
        m_columns.add()->Assign(*c);
    m_defaultColumns.clear();
}

void TTalvoCustomDBGrid::rebuildDefaultColumns()
{
    m_defaultColumns.clear();
    dataset::DataSet *ds = DataSet();
    if (!ds || !ds->Active())
        return;
    for (Field *f : ds->Fields()) {
        if (!f->Visible())
            continue;
        auto c = std::make_unique<TColumn>();
        // Only the field name is set; caption, alignment and width go on being derived from the
        // field.
        c->setFieldName(f->FieldName());
        m_defaultColumns.push_back(std::move(c));
    }
}

void TTalvoCustomDBGrid::modelReset()
{
    dataset::DataSet *ds = DataSet();
    const bool active = ds && ds->Active();
    QList<Field *> fields = active ? ds->Fields() : QList<Field *>();
    // Tells a changed structure from mere new rows by comparing with what the last reset saw.
    // After a sort the data set, field list and open state are the same, so the selection
    // survives.
    const bool fieldMapChanged = ds != m_selectionDataSet || fields != m_lastFields || active != m_lastActive;
    if (fieldMapChanged) {
        // The link opened, closed or changed fields: the selection starts empty.
        m_selection = ds ? std::make_unique<TfwBookmarkList>(ds) : nullptr;
        m_selectionDataSet = ds;
        m_lastFields = fields;
        m_lastActive = active;
    }
    m_rebuilding = true;
    // Default columns live until the fields change (a sort keeps them).
    if (m_columns.count() == 0 && (fieldMapChanged || m_defaultColumns.empty()))
        rebuildDefaultColumns();
    m_model->resetAll();
    m_rebuilding = false;
    // Called once the model has been reset and the flag is down, so it already works with the new
    // columns.
    if (fieldMapChanged)
        DefineFieldMap();
    SetColumnAttributes();
    scrolledTo(CurrentRow());
}

void TTalvoCustomDBGrid::scrolledTo(int row)
{
    if (row < 0 || row >= m_model->rowCount() || ColumnCount() == 0) {
        viewport()->update();
        return;
    }
    // Keeps the user's column across a record move and pulls it back inside the range when columns
    // have gone. A column of 6 becomes 3 in a grid with 4 columns.
    const int col = std::max(currentIndex().column(), 0);
    const QModelIndex idx = m_model->index(row, std::min(col, ColumnCount() - 1));
    if (idx != currentIndex()) {
        // The record has already moved, so currentChanged must not send this move to the data set
        // a second time.
        m_syncing = true;
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
        m_syncing = false;
    }
    scrollTo(idx);
    viewport()->update();
    m_indicator->viewport()->update();
}

void TTalvoCustomDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Must come first. The base class commits and closes the editor of the previous cell, and the
    // data set is still on that row then. After setRecNo, Model::setData would find a different
    // current row and drop the text.
    QTableView::currentChanged(current, previous);
    dataset::DataSet *ds = DataSet();
    // While the model resets (the data set appended, refreshed...) the view
    // picks a stand-in current cell; that is no move of the user's.
    if (m_syncing || m_rebuilding || !ds || !ds->Active() || !current.isValid())
        return;
    if (current.row() != ds->currentPosition()) {
        try {
            // Record numbers start at 1 and view rows at 0, so view row 4 asks for record 5. The
            // move can be refused, for instance when the edited row fails to post.
            ds->setRecNo(current.row() + 1);
        } catch (...) {
            HandleApplicationException();
        }
        // The data set decides where it is (a refused post keeps it on its row).
        scrolledTo(ds->currentPosition());
    }
    m_indicator->viewport()->update();
}

QWidget *TTalvoCustomDBGrid::CreateEditor(QWidget *parent, TColumn *column)
{
    Q_UNUSED(column);
    auto *edit = new QLineEdit(parent);
    // The cell rectangle is the editor's whole area, and a frame would take room from the text.
    edit->setFrame(false);
    return edit;
}

QWidget *TTalvoCustomDBGrid::InplaceEditor() const
{
    auto *d = static_cast<Delegate *>(itemDelegate());
    QWidget *e = d ? d->editor() : nullptr;
    // A non-null pointer does not prove an open editor: the view hides a closed one and deletes it
    // later. So it counts only if the view holds it as persistent on the current cell, or if it is
    // still visible.
    return e && isPersistentEditorOpen(currentIndex()) ? e : (e && e->isVisible() ? e : nullptr);
}

bool TTalvoCustomDBGrid::EditorMode() const
{
    return state() == QAbstractItemView::EditingState;
}

void TTalvoCustomDBGrid::ShowEditor()
{
    if (currentIndex().isValid() && !EditorMode())
        edit(currentIndex());
}

void TTalvoCustomDBGrid::CloseEditor()
{
    QWidget *e = InplaceEditor();
    if (!e)
        return;
    // Commits, then closes. Where the text must be thrown away, as on Escape, closeEditor is
    // called directly instead.
    commitData(e);
    closeEditor(e, QAbstractItemDelegate::NoHint);
}

void TTalvoCustomDBGrid::TitleClick(TColumn *column)
{
    emit titleClicked(column);
}

void TTalvoCustomDBGrid::ColumnMoved(int from, int to)
{
    // The collection is reordered before the signal goes out, so listeners already see the column
    // at its new index.
    moveColumnInCollection(from, to);
    m_columnMovedFlag = true;
    emit columnMoved(from, to);
}

void TTalvoCustomDBGrid::moveColumnInCollection(int from, int to)
{
    // The collection holds the order; the header goes back to identity.
    MaterializeColumns();
    // Dragging the first of A, B, C to the end makes the collection B, C, A.
    m_columns.move(from, to);
    m_rebuilding = true;
    const bool blocked = m_titles->blockSignals(true);
    // The header had shown that order by a visual move of its own. The model now delivers the
    // columns in the new order, so leaving the header's move in place would apply it twice.
    // Signals are blocked so that undoing it is not taken for another drag.
    m_titles->moveSection(to, from);
    m_titles->blockSignals(blocked);
    m_rebuilding = false;
    LayoutChanged();
    SetSelectedIndex(to);
}

// Tries to bring the current row into editing and tells whether it is there. With AutoEdit off the
// data set is left as it is, so the answer is true only if editing had already begun. A failure to
// start is shown to the user and ends in false.
bool TTalvoCustomDBGrid::CanEditModify()
{
    dataset::DataSet *ds = DataSet();
    TColumn *col = SelectedColumn();
    Field *f = ColumnField(col);
    // The field test stands before `col->ReadOnly()` because a field is found only for a non-null
    // column.
    if (!ds || !ds->Active() || m_readOnly || !HasOption(dgEditing) || !f || col->ReadOnly() || !f->CanModify())
        return false;
    if (!dataset::DataSet::isEditState(ds->State())) {
        try {
            if (DataSource() && DataSource()->AutoEdit())
                DataSource()->Edit();
        } catch (...) {
            HandleApplicationException();
        }
    }
    m_indicator->viewport()->update();
    return dataset::DataSet::isEditState(ds->State());
}

bool TTalvoCustomDBGrid::CanAppend() const
{
    dataset::DataSet *ds = DataSet();
    return ds && ds->Active() && ds->CanModify() && !m_readOnly && HasOption(dgEditing);
}

// Call only after CanAppend has answered true, as the data set is used without a test.
void TTalvoCustomDBGrid::AppendRow()
{
    dataset::DataSet *ds = DataSet();
    // Before Append, so the text lands in the row it was typed into and not in the new one.
    CloseEditor();
    ds->Append();
    // The new row starts in the first data column.
    try {
        SetSelectedIndex(0);
    } catch (...) {
        // Only the column move failed; the row is appended.
    }
}

// Handles the keys that move, add or cancel rows. True means the key is used up; false makes
// keyPressEvent give it to QTableView.
bool TTalvoCustomDBGrid::GridKeyDown(QKeyEvent *event)
{
    dataset::DataSet *ds = DataSet();
    // Other modifiers are masked out, notably the keypad one, so arrows on the numeric keypad
    // still count as unmodified.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    if (!ds || !ds->Active())
        return false;
    const bool editing = dataset::DataSet::isEditState(ds->State());
    switch (key) {
    case Qt::Key_Escape:
        // With nothing to cancel, Escape is left to others and can reach the form.
        if (!editing)
            return false;
        // Closed with a revert and without a commit, so the typed text is not written just before
        // the row is cancelled.
        if (QWidget *e = InplaceEditor())
            closeEditor(e, QAbstractItemDelegate::RevertModelCache);
        ds->Cancel();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: {
        // Shift marks the row being left here and the row arrived at further down: Shift+Down from
        // row 3 marks rows 3 and 4. A move without modifiers clears the marks unless KeepSelection
        // is set.
        const bool multi = HasOption(dgMultiSelect) && m_selection;
        if (multi && (mods & Qt::ShiftModifier) && !(mods & Qt::ControlModifier))
            m_selection->setCurrentRowSelected(true);
        else if (multi && !KeepSelection && mods == Qt::NoModifier)
            m_selection->Clear();
        if (key == Qt::Key_Down && mods == Qt::NoModifier) {
            if (ds->State() == DataSetState::Insert) {
                // The row being entered: an untouched one stays for typing;
                // one typed into is written, and Down goes on from it.
                CloseEditor();
                // Modified() is meaningful only after CloseEditor has passed the typed text to the
                // row.
                if (!ds->Modified())
                    return true;
                ds->Post();
            }
            // Worked out after the post, which can change the position and the count. With 5
            // records, position 4 is the last, and Down there appends a row.
            const bool last = ds->currentPosition() >= ds->RecordCount() - 1;
            if (last && CanAppend()) {
                AppendRow();
                return true;
            }
        }
        CloseEditor();
        // The base class moves the current cell, and currentChanged then moves the record.
        // Returning true below keeps keyPressEvent from sending the same key to it again.
        QTableView::keyPressEvent(event);
        if (multi && (mods & Qt::ShiftModifier) && !(mods & Qt::ControlModifier))
            m_selection->setCurrentRowSelected(true);
        viewport()->update();
        m_indicator->viewport()->update();
        return true;
    }
    case Qt::Key_Insert:
        if (mods == Qt::NoModifier && CanAppend()) {
            CloseEditor();
            ds->Insert();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TTalvoCustomDBGrid::keyPressEvent(QKeyEvent *event)
{
    if (!GridKeyDown(event))
        QTableView::keyPressEvent(event);
}

void TTalvoCustomDBGrid::mousePressEvent(QMouseEvent *event)
{
    // The base class goes first because it makes the clicked row current; the toggle below works
    // on the current row and would otherwise mark the one just left.
    QTableView::mousePressEvent(event);
    const QModelIndex idx = indexAt(event->pos());
    if (!idx.isValid() || event->button() != Qt::LeftButton || !HasOption(dgMultiSelect) || !LinkActive()
        || !m_selection)
        return;
    // A plain click empties the selection; Ctrl (or the toggle mode) toggles the row.
    if ((event->modifiers() & Qt::ControlModifier) || ToggleSelectOnClick)
        m_selection->setCurrentRowSelected(!m_selection->CurrentRowSelected());
    else
        m_selection->Clear();
    viewport()->update();
    m_indicator->viewport()->update();
}

bool TTalvoCustomDBGrid::TitleRightPress(int dataColumn, QPoint globalPos)
{
    Q_UNUSED(dataColumn);
    Q_UNUSED(globalPos);
    // False lets the header carry on with its normal handling of the press.
    return false;
}

// Supplies the display text of a cell to Model::data, and through it to DrawCell. The read
// position is already on the wanted row, so the field can be read directly.
QString TTalvoCustomDBGrid::CellText(const TColumn *column, Field *field) const
{
    Q_UNUSED(column);
    return field->DisplayText();
}

void TTalvoCustomDBGrid::DrawCell(
    QPainter &painter, const QRect &rect, int dataColumn, int dataRow, TGridDrawState state)
{
    Q_UNUSED(state);
    TColumn *col = ColumnAt(dataColumn);
    if (!col)
        return;
    painter.fillRect(rect, GridQColor(col->Color()));
    painter.setFont(CellFont(col));
    painter.setPen(GridQColor(col->Font()->Color()));
    // Read through the model and not from the field, because the model sets the read position for
    // this row and turns a failing value into an empty one.
    const QString text = m_model->data(m_model->index(dataRow, dataColumn), Qt::DisplayRole).toString();
    painter.drawText(rect.adjusted(2, 2, -3, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void TTalvoCustomDBGrid::DrawIndicator(QPainter &painter, const QRect &rect, int dataRow)
{
    painter.fillRect(rect, GridQColor(m_fixedColor));
    if (dataRow == CurrentRow()) {
        painter.setBrush(Qt::black);
        const int cx = rect.center().x();
        const int cy = rect.center().y();
        // A small triangle pointing right, 4 pixels wide and 8 high, centred in the strip beside
        // the data set's current row.
        painter.drawPolygon(QPolygon({QPoint(cx - 2, cy - 4), QPoint(cx + 2, cy), QPoint(cx - 2, cy + 4)}));
    }
}

void TTalvoCustomDBGrid::DrawTitle(QPainter &painter, const QRect &rect, int dataColumn)
{
    TColumn *col = ColumnAt(dataColumn);
    if (!col)
        return;
    // Painted in full here without the header's own drawing, so nothing from the style, such as a
    // sort arrow or a pressed look, appears.
    painter.fillRect(rect, GridQColor(col->Title()->Color()));
    painter.setFont(TitleQFont(col));
    painter.setPen(GridQColor(col->Title()->Font()->Color()));
    painter.drawText(
        rect.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, TitleCaption(col));
}

} // namespace talvo
