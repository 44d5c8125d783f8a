/*
 * Draws a two-column sheet of named tree nodes, captions left and values right, and edits the
 * current row in place. The nodes hang under an undrawn root; their pre-order indexes and the list
 * of shown rows are caches rebuilt on demand from dirty flags. Typed text waits as a pending edit
 * until CommitEdit applies or drops it; changing row, leaving the sheet and a data set asking for
 * updates all go through that call. The data link turns data set events into field binding and
 * editor refreshes. BeginUpdate and EndUpdate bracket bulk changes.
 */
#include "framework/forms/ui/fwDataSheet.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "framework/forms/core/fwErrors.h"
#include "framework/forms/ui/fwDataSheetPrivate.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwEditorRules.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// Tested against the parent: a node at this level can exist but takes no children.
constexpr int MaxLevel = 256;
// Lower limit for the caption column and, once the sheet has been shown, for the value column too.
constexpr int MinColumnWidth = 30;
// Width of the strip, on the caption side of the column border, where a press starts resizing.
constexpr int SizingMargin = 5;
constexpr int ButtonGlyphSize = 9; // side of the drawn plus and minus buttons

bool isEditState(dataset::DataSetState s)
{
    return s == dataset::DataSetState::Edit || s == dataset::DataSetState::Insert;
}

// Every other pixel, as the platform's dotted tree lines.
void dottedLine(QPainter &p, QPoint a, QPoint b)
{
    if (a.x() == b.x()) {
        for (int y = std::min(a.y(), b.y()); y <= std::max(a.y(), b.y()); ++y)
            if ((y & 1) == 0)
                p.drawPoint(a.x(), y);
    } else {
        for (int x = std::min(a.x(), b.x()); x <= std::max(a.x(), b.x()); ++x)
            if ((x & 1) == 0)
                p.drawPoint(x, a.y());
    }
}

// The plus and minus buttons, drawn in place of bitmaps.
void drawButton(QPainter &p, const QRect &box, bool expanded, const QPalette &pal)
{
    p.save();
    p.setPen(pal.color(QPalette::Dark));
    p.setBrush(pal.color(QPalette::Base));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setPen(pal.color(QPalette::Text));
    const QPoint c = box.center();
    p.drawLine(c.x() - 2, c.y(), c.x() + 2, c.y());
    if (!expanded)
        p.drawLine(c.x(), c.y() - 2, c.x(), c.y() + 2);
    p.restore();
}

// The nearest shown ancestor of a hidden node; null when only the root is shown.
TfwDataSheetNode *shownAncestor(const TfwDataSheetNode *node)
{
    // Climbs until a visible node or the root, which is recognised by having no parent of its own.
    TfwDataSheetNode *p = node->Parent();
    while (p && p->Parent() && !p->IsVisible())
        p = p->Parent();
    return p && p->Parent() ? p : nullptr;
}

} // namespace

// ---- The in-place editor's view of the sheet ---------------------------------

// Characters after which a picked value completes a filter expression.
const QString kFilterOperatorEnds = QStringLiteral("&.;<=>|");

// The data sheet seen through what its in-place editor needs: the current
// node is the cell.
class TfwDataSheetEditorOwner final : public IfwInplaceEditGrid {
public:
    // The owner keeps a plain pointer to the sheet. The sheet deletes the editor first in its
    // destructor, so the pointer outlives its use.
    explicit TfwDataSheetEditorOwner(TfwCustomDataSheet *sheet)
        : m_sheet(sheet)
    {
    }
    TfwInplaceCell InplaceCell() override
    {
        // Remembered so that InplaceWrite stores a picked value in the node the editor was
        // described for, even if another row has become current since.
        m_node = m_sheet->CurrentNode();
        TfwInplaceCell cell;
        if (!m_node)
            return cell;
        TfwDataSheetNode *node = m_node;
        cell.field = node->Field();
        cell.date = node->ValueType() == ntDate;
        cell.numeric = (cell.field && cell.field->IsNumeric()) || node->ValueType() == ntFloat
            || node->ValueType() == ntCurrency;
        // What the sheet's builder declared, for a node without a field annex.
        cell.lookupClass = node->LookupClass;
        cell.items = node->Items();
        cell.editModule = node->EditModule;
        // The callbacks hold the raw node pointer, so this description is good only while the node
        // exists.
        if (node->OnButtonClick)
            cell.buttonClick = [node] { node->OnButtonClick(node); };
        cell.popupMenu = node->PopupMenu;
        // A lookup parameter set on the node takes precedence over the node's own value as the
        // filter.
        cell.filterValue
            = [node] { return node->LookupParameter.isEmpty() ? node->GetValue() : QVariant(node->LookupParameter); };
        return cell;
    }
    bool InplaceCanModify() override { return m_sheet->CanEditModify(); }
    // A chosen lookup value moves on, as Tab does in the sheet.
    void InplaceTab() override
    {
        // Sent synchronously, so an event on the stack is enough. Qt turns the Tab press into
        // focusNextPrevChild, which moves to the next row or out of the sheet.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(m_sheet, &tab);
    }
    bool InplaceTabGoesToOwner() const override { return false; }
    bool InplaceCopiesPriorRow() const override { return false; }
    bool InplaceWrite(const QVariant &value) override
    {
        TfwDataSheetNode *node = m_node ? m_node : m_sheet->CurrentNode();
        if (!node)
            return true;
        if (dataset::Field *f = node->Field()) {
            // Lists and booleans hand the picked text to the node's SetText; other fields receive
            // the variant itself, without a detour through text.
            if (node->ValueType() == ntList || node->ValueType() == ntBoolean)
                node->SetText(value.toString());
            else
                f->setValue(value);
        } else {
            // Text typed but not yet applied has to reach the node first, or the operator it ends
            // with would be missed. With "10;" in the node, picking 20 gives "10;20"; with "10"
            // the pick replaces it and gives "20".
            m_sheet->CommitEdit();
            const QString current = node->GetEditText();
            const QString picked = value.toString();
            if (!current.isEmpty() && kFilterOperatorEnds.contains(current.back()))
                node->SetText(current + picked);
            else
                node->SetText(picked);
        }
        m_sheet->RefreshEditor();
        return true;
    }
    // The sheet's editor is always shown.
    bool InplaceAlwaysShowEditor() const override { return true; }
    void InplaceGuarded(const std::function<void()> &action) override { m_sheet->runGuarded(action); }
    void InplaceTextTyped(const QString &text) override { m_sheet->editorTextTyped(text); }
    void InplaceKeyPress(QChar &key) override
    {
        if (m_sheet->OnKeyPress)
            m_sheet->OnKeyPress(m_sheet, key);
    }
    void InplaceFocusChanged(QFocusEvent *event) override { m_sheet->focusChanged(event); }

private:
    TfwCustomDataSheet *m_sheet;
    TfwDataSheetNode *m_node = nullptr; // the node last described
};

// ---- Data link --------------------------------------------------------------

void TfwDataSheetDataLink::ActiveChanged()
{
    // The nodes hold pointers to fields, so both opening and closing the data set must look them
    // up again or drop them.
    m_sheet->BindFields();
    m_sheet->viewport()->update();
}

void TfwDataSheetDataLink::DataSetChanged()
{
    // Clearing the mark before the refresh matters: RefreshEditor commits first, and CommitEdit
    // then drops text pending for a bound field instead of writing it over the new data.
    m_sheetEdit = false;
    m_sheet->runGuarded([this] { m_sheet->RefreshEditor(); });
    m_sheet->viewport()->update();
}

void TfwDataSheetDataLink::DataSetScrolled(int distance)
{
    Q_UNUSED(distance);
    // The nodes stay the same while the record behind them changes, so only the editor text and
    // the painting need renewing.
    m_sheet->runGuarded([this] { m_sheet->RefreshEditor(); });
    m_sheet->viewport()->update();
}

void TfwDataSheetDataLink::RecordChanged(dataset::Field *field)
{
    m_sheet->viewport()->update();
    // A null field means that any of them may have changed; a change to a field other than the
    // current node's needs just the repaint above.
    TfwDataSheetNode *node = m_sheet->m_current;
    if (!node || !node->Field() || (field && node->Field() != field))
        return;
    m_sheet->runGuarded([this, node] {
        // Compared with the text last loaded into the editor, so an event that leaves the value as
        // it was does not disturb typing. When it did change, the pending text is dropped first;
        // otherwise the refresh would commit it over the new value.
        if (node->GetEditText() != m_sheet->m_shownText) {
            m_sheet->dropPendingEdit();
            m_sheet->RefreshEditor();
            if (m_sheet->m_editor)
                m_sheet->m_editor->LineEdit()->deselect();
        }
    });
}

void TfwDataSheetDataLink::LayoutChanged()
{
    // Also reached when the source switches to another open data set.
    m_sheet->BindFields();
    m_sheet->viewport()->update();
}

void TfwDataSheetDataLink::UpdateData()
{
    // The data set asks for outstanding input here, so text still in the editor is written before
    // the record is used.
    m_sheet->CommitEdit();
}

// ---- Sheet ------------------------------------------------------------------

TfwCustomDataSheet::TfwCustomDataSheet(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_root(std::make_unique<TfwDataSheetNode>())
    , m_dataLink(std::make_unique<TfwDataSheetDataLink>(this))
{
    // The root is set up by hand because it never passes through attachNode. It counts as attached
    // and expanded so that top-level nodes are shown, and it holds index 0.
    m_root->m_sheet = this;
    m_root->m_attached = true;
    m_root->m_expanded = true;
    m_root->m_index = 0;
    // With the root as last node, the first node added is recognised as an append and numbered
    // directly.
    m_lastNode = m_root.get();

    const QPalette pal = palette();
    m_color = pal.color(QPalette::Base);
    m_fixedColor = pal.color(QPalette::Button);
    m_currentCaptionColor = QColor(0, 0, 128);
    m_separatorColor = QColor(192, 192, 192);
    m_fixedFont = font();

    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(1);
    // Move events are wanted without a button held, to change the cursor near the column border.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    resize(121, 97);

    m_editor = new TfwDBGridInplaceEdit(viewport(), std::make_unique<TfwDataSheetEditorOwner>(this));
    m_editor->hide();
    recomputeRowHeight();
}

TfwCustomDataSheet::~TfwCustomDataSheet()
{
    // The editor goes first: its focus-out must not reach a half-destroyed sheet.
    delete m_editor;
    // The null pointer is what focusChanged tests to recognise a sheet being destroyed.
    m_editor = nullptr;
    // The link may call back while it leaves its source.
    m_dataLink->setDataSource(nullptr);
    m_current = nullptr;
    m_editingNode = nullptr;
}

// ---- Tree bookkeeping -------------------------------------------------------

TfwDataSheetNode *TfwCustomDataSheet::AddNode(const QString &caption, const QString &name, TfwNodeType type)
{
    return addNode(nullptr, caption, type, name);
}

TfwDataSheetNode *TfwCustomDataSheet::AddChildNode(
    TfwDataSheetNode *parent, const QString &caption, TfwNodeType type, const QString &name)
{
    // A null parent puts the node at the top level, as AddNode does.
    return addNode(parent, caption, type, name);
}

// Failures leave in two ways. A bad name or a parent with a negative index throws to the caller; a
// parent from another sheet, a detached one or one at the depth limit is reported to the user and
// gives null, so callers must test the result.
TfwDataSheetNode *TfwCustomDataSheet::addNode(
    TfwDataSheetNode *parent, const QString &caption, TfwNodeType type, const QString &name)
{
    auto node = std::make_unique<TfwDataSheetNode>();
    node->m_sheet = this;
    node->SetName(name); // a bad or duplicated name reaches the caller
    node->Data = nullptr;
    node->m_caption = caption;
    node->m_type = type;
    switch (type) {
    case ntList:
        node->ButtonStyle = 2;
        break;
    case ntBoolean:
        node->ButtonStyle = 2;
        node->m_items = {QStringLiteral("No"), QStringLiteral("Si")};
        break;
    case ntButtonText:
        // Style 1 is the one for which Ctrl+Enter in handleSheetKey runs the button's click
        // handler.
        node->ButtonStyle = 1;
        break;
    default:
        break;
    }
    if (node->OnReset)
        node->OnReset(node.get());
    else if (type == ntString || type == ntButtonText || type == ntGroup)
        node->m_value = QString();
    else
        node->m_value = 0;

    if (parent && parent->Index() < 0)
        throw ENodeError(QStringLiteral("Índice de contorno inválido"));
    try {
        TfwDataSheetNode *p = parent ? parent : m_root.get();
        // A node of another sheet is not a parent here, whatever its index.
        if (p->m_sheet != this || !p->m_attached)
            throw ENodeError(QStringLiteral("Índice de contorno no encontrado"));
        if (p->Level() >= MaxLevel)
            throw ENodeError(QStringLiteral("Profundidad máxima de contorno excedida"));
        // Ownership passes to the parent's child list in attachNode; the returned pointer is only
        // a reference, valid until the sheet is cleared.
        TfwDataSheetNode *added = node.release();
        attachNode(p, added);
        return added;
    } catch (...) {
        HandleApplicationException(std::current_exception());
        return nullptr;
    }
}

// Decides whether the new node becomes the last in pre-order, which holds exactly when its parent
// is the last node or one of that node's ancestors. With A=1, its child A1=2 and nothing after, a
// node added to A, A1 or the root gets 3. If B=3 follows, a child added to A shifts B, so the
// indexes are marked for renumbering.
void TfwCustomDataSheet::attachNode(TfwDataSheetNode *parent, TfwDataSheetNode *node)
{
    bool atEnd = false;
    for (const TfwDataSheetNode *p = m_lastNode; p; p = p->m_parent)
        if (p == parent) {
            atEnd = true;
            break;
        }
    node->m_parent = parent;
    parent->m_children.emplace_back(node);
    node->m_attached = true;
    ++m_nodeCount;
    if (atEnd) {
        // Appending after the last node renumbers nothing.
        m_lastNode = node;
        // The count already includes this node and the root is 0, so the count is the index of the
        // last node.
        if (!m_indexesDirty)
            node->m_index = m_nodeCount;
    } else {
        m_indexesDirty = true;
    }
    if (!node->m_name.isEmpty())
        m_names.insert(node->m_name.toCaseFolded(), node);
    // Under a collapsed or hidden parent no shown row changes, so the row list and scroll bar are
    // left alone.
    if (parent->m_expanded && parent->IsVisible())
        structureChanged();
}

void TfwCustomDataSheet::structureChanged()
{
    // Marked even inside a batch; the remaining work is left to EndUpdate.
    m_rowsDirty = true;
    if (IsUpdating())
        return;
    updateScrollBar();
    viewport()->update();
    // The first row of a sheet built outside a batch becomes current.
    if (!m_current && RowCount() > 0)
        runGuarded([this] { setCurrent(m_rows.front()); });
}

// Numbers the tree in pre-order, the root being 0, and only when an insertion in the middle or the
// end of a batch has made the numbers stale. A with child A1, followed by B, gives 1, 2, 3.
void TfwCustomDataSheet::ensureIndexes() const
{
    if (!m_indexesDirty)
        return;
    int next = 0;
    std::function<void(TfwDataSheetNode *)> number = [&](TfwDataSheetNode *n) {
        n->m_index = next++;
        for (auto &c : n->m_children)
            number(c.get());
    };
    number(m_root.get());
    m_indexesDirty = false;
}

// Rebuilds the flat list of shown nodes. A node's children are listed only if it is expanded and
// shown itself; anything below a collapsed node gets row -1, which other methods read as "not on
// screen". Call this before using m_rows or a node's m_row.
void TfwCustomDataSheet::ensureRows() const
{
    if (!m_rowsDirty)
        return;
    m_rows.clear();
    std::function<void(TfwDataSheetNode *, bool)> walk = [&](TfwDataSheetNode *n, bool visible) {
        for (auto &c : n->m_children) {
            TfwDataSheetNode *child = c.get();
            if (visible) {
                child->m_row = int(m_rows.size());
                m_rows.push_back(child);
            } else {
                child->m_row = -1;
            }
            walk(child, visible && child->m_expanded);
        }
    };
    walk(m_root.get(), true);
    m_rowsDirty = false;
}

void TfwCustomDataSheet::registerName(TfwDataSheetNode *node, const QString &oldName)
{
    // The old entry is removed only if it still belongs to this node, so another node registered
    // under that name keeps it.
    if (!oldName.isEmpty() && m_names.value(oldName.toCaseFolded()) == node)
        m_names.remove(oldName.toCaseFolded());
    if (!node->m_name.isEmpty())
        m_names.insert(node->m_name.toCaseFolded(), node);
}

// Forgets the raw node pointers and the pending text before the nodes are freed, so the closing
// EndUpdate finds nothing to commit and no node to touch. What the user was typing is discarded.
void TfwCustomDataSheet::Clear()
{
    BeginUpdate();
    m_current = nullptr;
    m_editingNode = nullptr;
    m_editPending = false;
    m_typedText.clear();
    m_root->m_children.clear();
    m_names.clear();
    m_nodeCount = 0;
    // Must return to the root: attachNode walks up from here and would otherwise start at a freed
    // node.
    m_lastNode = m_root.get();
    m_indexesDirty = false;
    m_rowsDirty = true;
    EndUpdate();
}

void TfwCustomDataSheet::BeginUpdate()
{
    // Calls nest; only the outermost one hides the editor.
    if (m_updateCount++ == 0)
        m_editor->hide();
}

// Only the call matching the outermost BeginUpdate does the work; a surplus call is ignored. It
// rebuilds rows and indexes, discards pending text, picks a shown current row, then binds the
// fields of all nodes in one pass.
void TfwCustomDataSheet::EndUpdate()
{
    if (m_updateCount == 0 || --m_updateCount > 0)
        return;
    m_rowsDirty = true;
    m_indexesDirty = true;
    ensureRows();
    ensureIndexes();
    m_editPending = false;
    m_typedText.clear();
    m_editingNode = nullptr;
    // A current node that ended up under a collapsed parent gives way to the first row.
    if (m_current && !m_current->IsVisible())
        m_current = nullptr;
    if (!m_current && !m_rows.empty())
        m_current = m_rows.front();
    updateScrollBar();
    runGuarded([this] { RefreshEditor(); });
    viewport()->update();
    BindFields();
    // Needed after the binding, because the editor's text, length limit, mask and read-only state
    // depend on the node's field.
    runGuarded([this] { RefreshEditor(); });
    viewport()->update();
}

// Includes the root as soon as there is one node, so valid GetItem indexes run from 0 to the count
// less one: three nodes give 4, an empty sheet gives 0.
int TfwCustomDataSheet::ItemCount() const
{
    return m_nodeCount == 0 ? 0 : m_nodeCount + 1;
}

TfwDataSheetNode *TfwCustomDataSheet::GetItem(int index) const
{
    ensureIndexes();
    TfwDataSheetNode *n = m_root.get();
    if (index == 0)
        return n;
    if (index < 0 || index > m_nodeCount)
        throw ENodeError(QStringLiteral("Índice de contorno no encontrado"));
    // Each level's children are in index order: the wanted node is the last
    // child whose index is not above it, or one of that child's descendants.
    while (n->m_index != index) {
        auto &kids = n->m_children;
        // For index 5 among children numbered 1, 4 and 6, the search stops at 6 and steps back to
        // 4; the next round looks among the children of 4.
        auto it = std::upper_bound(kids.begin(), kids.end(), index,
            [](int value, const std::unique_ptr<TfwDataSheetNode> &c) { return value < c->m_index; });
        if (it == kids.begin())
            throw ENodeError(QStringLiteral("Índice de contorno no encontrado"));
        n = std::prev(it)->get();
    }
    return n;
}

int TfwCustomDataSheet::IndexOfName(const QString &name) const
{
    if (name.isEmpty())
        return 0;
    TfwDataSheetNode *n = m_names.value(name.toCaseFolded());
    // An unknown name gives 0, the index of the root, so callers must read 0 as "not found".
    return n ? n->Index() : 0;
}

TfwDataSheetNode *TfwCustomDataSheet::FindNode(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    return m_names.value(name.toCaseFolded());
}

TfwDataSheetNode *TfwCustomDataSheet::NodeByName(const QString &name) const
{
    TfwDataSheetNode *n = FindNode(name);
    if (!n)
        throw ENodeError(name + QStringLiteral(": fwNode not found."));
    return n;
}

// Clears the sheet and refills it in one batch. If the fill throws, the batch is still closed,
// since an open one would keep the editor hidden and selection disabled; the exception then goes
// on to the caller with the nodes added so far in place.
void TfwCustomDataSheet::Rebuild(const std::function<void()> &fill)
{
    Clear();
    BeginUpdate();
    try {
        fill();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    FullExpand();
}

void TfwCustomDataSheet::FullExpand()
{
    m_root->FullExpand();
}

void TfwCustomDataSheet::BindFields()
{
    dataset::DataSet *ds = m_dataLink->dataSet();
    // Old pointers go first, so a node whose name has no match does not keep a field from an
    // earlier data set.
    m_root->clearFields();
    // Without a data set the nodes drop their fields too: a data set that
    // went away must not leave nodes pointing at its fields.
    if (!ds)
        return;
    std::function<void(TfwDataSheetNode *)> bind = [&](TfwDataSheetNode *n) {
        for (auto &c : n->m_children) {
            TfwDataSheetNode *child = c.get();
            if (child->m_type != ntGroup && !child->m_name.isEmpty())
                child->m_field = ds->FindField(child->m_name);
            bind(child);
        }
    };
    bind(m_root.get());
}

// Lasts only until the next BindFields, which clears the fields again. A lasting special binding
// belongs in an override of BindFields.
void TfwCustomDataSheet::SetNodeField(TfwDataSheetNode *node, dataset::Field *field)
{
    if (node)
        node->m_field = field;
}

void TfwCustomDataSheet::nodeExpanded(TfwDataSheetNode *node)
{
    Q_UNUSED(node);
    structureChanged();
}

void TfwCustomDataSheet::nodeCollapsed(TfwDataSheetNode *node)
{
    Q_UNUSED(node);
    structureChanged();
    // The selection must not stay on a hidden row, so it moves to the nearest shown ancestor.
    // Collapsing a node while its grandchild is current makes the collapsed node current, and text
    // pending in the grandchild is committed on the way.
    if (m_current && !m_current->IsVisible()) {
        TfwDataSheetNode *p = shownAncestor(m_current);
        runGuarded([this, p] { setCurrent(p); });
    }
}

void TfwCustomDataSheet::nodeValueChanged(TfwDataSheetNode *node)
{
    if (node == m_current) {
        // The refresh commits before it reloads, so stale typing must be dropped or it would
        // overwrite the value just set.
        dropPendingEdit();
        try {
            RefreshEditor();
        } catch (...) {
            // The value is set; a failing editor refresh must not undo that.
        }
    }
    if (!IsUpdating() && node->m_parent && node->m_parent->m_expanded)
        repaintNode(node);
}

void TfwCustomDataSheet::nodeTextSet(TfwDataSheetNode *node)
{
    Q_UNUSED(node);
    if (IsUpdating() || !m_editor->isVisible())
        return;
    RefreshEditor();
    // With the whole text selected, the next character typed replaces it.
    m_editor->LineEdit()->selectAll();
}

// ---- Rows and selection --------------------------------------------------------

int TfwCustomDataSheet::RowCount() const
{
    ensureRows();
    return int(m_rows.size());
}

TfwDataSheetNode *TfwCustomDataSheet::RowNode(int row) const
{
    ensureRows();
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)] : nullptr;
}

// Falls back to the first row when nothing is current, and stores that choice although the method
// is const. Inside a batch it does not, because the rows are still changing; the result may then
// be null.
TfwDataSheetNode *TfwCustomDataSheet::CurrentNode() const
{
    if (!m_current && !IsUpdating()) {
        ensureRows();
        if (!m_rows.empty())
            const_cast<TfwCustomDataSheet *>(this)->m_current = m_rows.front();
    }
    return m_current;
}

int TfwCustomDataSheet::GetSelectedItem()
{
    TfwDataSheetNode *n = CurrentNode();
    if (!n)
        return 0;
    // Reports a node the user can see: a hidden current node is replaced by its nearest shown
    // ancestor or, failing that, by the first row.
    if (!n->IsVisible()) {
        m_current = shownAncestor(n);
        n = CurrentNode();
    }
    return n ? n->Index() : 0;
}

// Ignored inside a batch. Index 0, the root, selects the first node if there is one; on an empty
// sheet 0 throws, as negative indexes do, and GetItem throws for those above the node count.
void TfwCustomDataSheet::SetSelectedItem(int index)
{
    if (IsUpdating())
        return;
    if (index == 0 && m_nodeCount > 0)
        index = 1;
    if (index < 1)
        throw ENodeError(QStringLiteral("Selección inválida"));
    SelectNode(GetItem(index));
}

// True means that nothing was thrown, not that the row moved: inside a batch the request is
// ignored and the result is still true.
bool TfwCustomDataSheet::TrySelectItem(int index)
{
    try {
        SetSelectedItem(index);
        return true;
    } catch (...) {
        return false;
    }
}

void TfwCustomDataSheet::SelectNode(TfwDataSheetNode *node)
{
    if (!node || node == m_root.get() || IsUpdating())
        return;
    if (node->m_sheet != this || !node->m_attached)
        throw ENodeError(QStringLiteral("Índice de contorno no encontrado"));
    // A hidden node cannot be current, so its closest visible ancestor is taken, at the latest the
    // top-level one.
    while (node->m_parent != m_root.get() && !node->IsVisible())
        node = node->m_parent;
    setCurrent(node);
}

void TfwCustomDataSheet::setCurrent(TfwDataSheetNode *node)
{
    TfwDataSheetNode *old = m_current;
    if (node == old) {
        // Selecting the same row again brings a hidden editor back.
        if (node && m_editor && m_editor->isHidden() && !IsUpdating())
            RefreshEditor();
        return;
    }
    // Selecting another row applies what was typed in this one.
    CommitEdit();
    m_current = node;
    m_editPending = false;
    if (old)
        repaintNode(old);
    if (node) {
        repaintNode(node);
        ensureRows();
        if (node->m_row >= 0) {
            QScrollBar *sb = verticalScrollBar();
            // Scrolls just enough to show the row. With 10 rows visible from row 0, selecting row
            // 12 scrolls to 3, so that rows 3 to 12 show.
            const int visible = std::max(1, viewport()->height() / m_rowHeight);
            if (node->m_row < sb->value())
                sb->setValue(node->m_row);
            else if (node->m_row >= sb->value() + visible)
                sb->setValue(node->m_row - visible + 1);
        }
    }
    RefreshEditor();
}

void TfwCustomDataSheet::moveToRow(int row)
{
    // Clamping makes Up on the first row and PageDown near the end stop at the edge. On an empty
    // sheet RowNode gives null and nothing happens.
    TfwDataSheetNode *n = RowNode(std::clamp(row, 0, std::max(0, RowCount() - 1)));
    if (n)
        setCurrent(n);
}

void TfwCustomDataSheet::toggle(TfwDataSheetNode *node)
{
    if (!node || !node->HasChildren())
        return;
    if (node->m_expanded)
        node->Collapse();
    else
        node->Expand();
}

// ---- Editing cycle ---------------------------------------------------------------

bool TfwCustomDataSheet::nodeEditable(const TfwDataSheetNode *node) const
{
    // A test without side effects, unlike CanEditModify. Button nodes are excluded because their
    // value comes from the button, not from typing.
    if (m_readOnly || !node || node->ReadOnly || !node->Enabled)
        return false;
    if (node->m_type == ntGroup || node->m_type == ntButtonText)
        return false;
    const dataset::Field *f = node->Field();
    return !(f && f->ReadOnly());
}

// Asked at the moment of a change, not just for information: for a bound node it puts the data set
// into edit state. Without an open data set the node alone decides.
bool TfwCustomDataSheet::CanEditModify()
{
    TfwDataSheetNode *node = CurrentNode();
    if (!nodeEditable(node))
        return false;
    dataset::DataSet *ds = m_dataLink->dataSet();
    if (!ds || !m_dataLink->Active() || m_dataLink->ReadOnly())
        return true;
    dataset::Field *f = node->Field();
    // A field that cannot be modified shows read-only: nothing typed would reach it.
    if (f && !f->CanModify())
        return false;
    m_dataLink->Edit();
    if (!f)
        return true;
    // The request to edit may be declined, so the state is read back. The mark set here is what
    // later allows CommitEdit to write the text to the field.
    const bool editing = isEditState(ds->State());
    if (editing)
        m_dataLink->SetSheetEdit(true);
    return editing;
}

QString TfwCustomDataSheet::editorTextForRow(int row)
{
    // Applies what was typed for the previous node before m_editingNode moves on to the new one.
    CommitEdit();
    m_editPending = false;
    TfwDataSheetNode *node = RowNode(row);
    m_editingNode = node;
    // Kept for RecordChanged, which compares it with the node's present text to see whether the
    // value really changed.
    m_shownText = node ? node->GetEditText() : QString();
    return m_shownText;
}

void TfwCustomDataSheet::editorTextTyped(const QString &text)
{
    // Text arriving while the editor still belongs to a row other than the current one is ignored,
    // so it cannot end up in the wrong node.
    if (!m_editingNode || m_editingNode != m_current)
        return;
    m_editPending = true;
    m_typedText = text;
}

void TfwCustomDataSheet::dropPendingEdit()
{
    m_editPending = false;
    m_typedText.clear();
}

void TfwCustomDataSheet::revertEdit()
{
    m_editPending = false;
    m_typedText.clear();
    // Read again from the node, since the value may have changed after the editor was loaded.
    if (m_current)
        m_shownText = m_current->GetEditText();
    m_editor->LineEdit()->setText(m_shownText);
    m_editor->LineEdit()->selectAll();
}

// The one place where typed text becomes a value. Text equal to the node's present text writes
// nothing, so opening and leaving a row does not alter the data.
void TfwCustomDataSheet::CommitEdit()
{
    TfwDataSheetNode *node = m_editingNode ? m_editingNode : m_current;
    if (m_editPending && node && m_typedText != node->GetEditText()) {
        // The pending state is cleared before SetText because the write can come back here through
        // RecordChanged and RefreshEditor, which must then find nothing left to commit.
        m_editPending = false;
        const QString typed = m_typedText;
        m_typedText.clear();
        if (node->Field() && m_dataLink->Active()) {
            // Without the mark from CanEditModify the text has no permission to reach the field
            // and is dropped. The mark serves for one write; the next edit must ask again.
            if (!m_dataLink->SheetEdit())
                return;
            m_dataLink->SetSheetEdit(false);
        }
        node->SetText(typed);
        return;
    }
    m_editPending = false;
    m_typedText.clear();
}

// Brings the editor in line with the current node: commits pending text, loads the node's text and
// sets the limits. It hides the editor inside a batch or when the sheet has no rows.
void TfwCustomDataSheet::RefreshEditor()
{
    TfwDataSheetNode *node = CurrentNode();
    if (IsUpdating() || !node) {
        m_editor->hide();
        return;
    }
    ensureRows();
    const QString text = editorTextForRow(node->m_row);
    m_editor->BindFieldAnnex();
    QLineEdit *line = m_editor->LineEdit();
    const dataset::Field *f = node->Field();
    const bool unmodifiable = f && m_dataLink->Active() && !m_dataLink->ReadOnly() && !f->CanModify();
    line->setReadOnly(!nodeEditable(node) || unmodifiable);
    // A field's own limit comes first, then the node's if positive, else the general 32767. A text
    // field of size 40 takes 40 characters whatever the node says.
    line->setMaxLength(f ? EditorMaxLength(f) : (node->MaxLength > 0 ? node->MaxLength : EditorMaxLength(nullptr)));
    line->setInputMask(QtInputMask(f && m_dataLink->Active() ? f->EditMask() : node->EditMask));
    // Comes after the limit and the mask, so the text is laid out under the rules of this node and
    // not of the previous one.
    line->setText(text);
    placeEditor();
    m_editor->show();
}

void TfwCustomDataSheet::updateEditor()
{
    runGuarded([this] { RefreshEditor(); });
}

void TfwCustomDataSheet::placeEditor()
{
    if (!m_current || m_current->m_row < 0)
        return;
    // One pixel is left free at the left and at the bottom, so the editor does not cover the
    // column edge and the row line.
    m_editor->setGeometry(valueRect(m_current->m_row).adjusted(1, 0, 0, -1));
}

void TfwCustomDataSheet::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    updateEditor();
}

void TfwCustomDataSheet::PickDate()
{
    if (!m_editor->isVisible())
        return;
    QLineEdit *line = m_editor->LineEdit();
    std::unique_ptr<TfwPickDateRangeForm> picker;
    {
        // The inner block ends the hourglass before the dialog runs, so it covers only the
        // preparation.
        TfwHourglass hourglass;
        picker = std::make_unique<TfwPickDateRangeForm>(this);
        picker->SetRangeText(line->text());
    }
    // The order counts: CanEditModify may start an edit in the data set, so it is asked only after
    // the user has accepted the dialog.
    if (!picker->Execute() || !CanEditModify())
        return;
    const QString text = picker->GetRangeText();
    line->setText(text);
    // Makes the picked range pending, as if it had been typed; the next commit applies it.
    editorTextTyped(text);
    m_editor->hide();
    m_editor->show();
    line->setFocus(Qt::OtherFocusReason);
    line->selectAll();
}

QLineEdit *TfwCustomDataSheet::EditorLine() const
{
    return m_editor && m_editor->isVisible() ? m_editor->LineEdit() : nullptr;
}

void TfwCustomDataSheet::InsertEditorText(const QString &text)
{
    QLineEdit *line = EditorLine();
    if (!line || !CanEditModify())
        return;
    line->insert(text);
    const QString edited = line->text();
    // Remembered because RefreshEditor sets the text anew and so moves the caret. It is restored
    // only if the reloaded text is the one just edited; a value that came back in another form has
    // no matching position.
    const int caret = line->cursorPosition();
    editorTextTyped(edited);
    // Applied in place: hiding a focused editor would move the focus to the next row.
    CommitEdit();
    RefreshEditor();
    line = m_editor->LineEdit();
    if (line->text() == edited)
        line->setCursorPosition(caret);
    line->setFocus(Qt::OtherFocusReason);
}

void TfwCustomDataSheet::ShowNodeMenu(TfwDataSheetNode *node)
{
    if (!node || !node->PopupMenu)
        return;
    TfwDataSheetNode *cur = CurrentNode();
    // The menu belongs to the given node, but it opens under the value cell of the current row.
    const QRect cell = cur && cur->m_row >= 0 ? valueRect(cur->m_row) : QRect();
    node->PopupMenu->popup(viewport()->mapToGlobal(QPoint(cell.right() - 25, cell.bottom())));
}

// Exceptions must not travel through Qt's event loop, so event handlers and data link callbacks
// wrap their work in this and report the error to the user instead.
void TfwCustomDataSheet::runGuarded(const std::function<void()> &action)
{
    try {
        action();
    } catch (...) {
        HandleApplicationException(std::current_exception());
    }
}

// ---- Data binding ----------------------------------------------------------------

dataset::DataSource *TfwCustomDataSheet::DataSource() const
{
    return m_dataLink->dataSource();
}

void TfwCustomDataSheet::SetDataSource(dataset::DataSource *source)
{
    // The source's destructor detaches the link, so a freed source is never used.
    m_dataLink->setDataSource(source);
    BindFields();
    updateEditor();
    viewport()->update();
}

// ---- Look --------------------------------------------------------------------------

void TfwCustomDataSheet::SetCaptionWidth(int width)
{
    // Before the first show the sheet has not its real width yet (layouts run
    // late): only the lower limit applies then.
    if (width == m_captionWidth || width < MinColumnWidth || (m_shown && width > viewport()->width() - MinColumnWidth))
        return;
    m_captionWidth = width;
    updateColumns();
}

void TfwCustomDataSheet::SetSheetOptions(quint8 options)
{
    if (options == m_sheetOptions)
        return;
    m_sheetOptions = options;
    viewport()->update();
}

void TfwCustomDataSheet::SetFixedFont(const QFont &font)
{
    m_fixedFont = font;
    viewport()->update();
}

void TfwCustomDataSheet::SetColor(const QColor &color)
{
    m_color = color;
    viewport()->update();
}

void TfwCustomDataSheet::SetFixedColor(const QColor &color)
{
    m_fixedColor = color;
    viewport()->update();
}

// Takes 138 % of the font's pixel height and makes it odd. At 96 dpi, 9 points are 12 pixels,
// giving 16.56, rounded to 17; 10 points are 13 pixels, giving 17.94, rounded to 18 and raised to
// 19.
int TfwCustomDataSheet::RowHeightFor(const QFont &font, int logicalDpiY)
{
    const double pixels
        = font.pixelSize() > 0 ? double(font.pixelSize()) : std::round(font.pointSizeF() * logicalDpiY / 72.0);
    int h = int(std::lround(pixels * 138 / 100.0));
    if (h % 2 == 0)
        ++h;
    return h;
}

void TfwCustomDataSheet::recomputeRowHeight()
{
    // Must stay above zero, because rows are found by dividing by it. It is also the indent step
    // for tree levels.
    m_rowHeight = std::max(3, RowHeightFor(font(), logicalDpiY()));
    updateScrollBar();
    placeEditor();
    viewport()->update();
}

bool TfwCustomDataSheet::SheetFocused() const
{
    const QWidget *f = QApplication::focusWidget();
    // The in-place editor is a child of the sheet, so focus inside it counts as the sheet's own.
    return f && (f == this || isAncestorOf(f));
}

void TfwCustomDataSheet::updateScrollBar()
{
    QScrollBar *sb = verticalScrollBar();
    const int visible = std::max(1, viewport()->height() / std::max(1, m_rowHeight));
    // The bar counts rows, not pixels: with 30 rows of which 12 fit, it runs from 0 to 18, and its
    // value is the first row drawn.
    sb->setRange(0, std::max(0, RowCount() - visible));
    sb->setPageStep(visible);
}

void TfwCustomDataSheet::updateColumns()
{
    placeEditor();
    viewport()->update();
}

int TfwCustomDataSheet::rowAt(int y) const
{
    if (y < 0)
        return -1;
    const int row = verticalScrollBar()->value() + y / m_rowHeight;
    return row < RowCount() ? row : -1;
}

QRect TfwCustomDataSheet::rowRect(int row) const
{
    // Relative to the scrolled view, so rows above the first visible one get a negative top.
    return QRect(0, (row - verticalScrollBar()->value()) * m_rowHeight, viewport()->width(), m_rowHeight);
}

QRect TfwCustomDataSheet::valueRect(int row) const
{
    const QRect r = rowRect(row);
    return QRect(m_captionWidth, r.top(), std::max(0, r.width() - m_captionWidth), r.height());
}

int TfwCustomDataSheet::indentOf(const TfwDataSheetNode *node) const
{
    const int level = node->Level();
    // Top-level nodes without children start at the left edge. Others move in by one row height
    // per level: with rows of 17 pixels, level 2 starts at 17, or at 34 with soIndentTop.
    if (level == 1 && !node->HasChildren())
        return 0;
    return (m_sheetOptions & soIndentTop) ? level * m_rowHeight : (level - 1) * m_rowHeight;
}

QRect TfwCustomDataSheet::buttonRect(const TfwDataSheetNode *node, const QRect &row) const
{
    const int left = node->Level() * m_rowHeight - m_rowHeight + 3;
    return QRect(left, row.top(), ButtonGlyphSize + 4, row.height());
}

void TfwCustomDataSheet::repaintNode(TfwDataSheetNode *node)
{
    ensureRows();
    if (node && node->m_row >= 0)
        viewport()->update(rowRect(node->m_row));
}

// ---- Events ---------------------------------------------------------------------------

bool TfwCustomDataSheet::focusNextPrevChild(bool next)
{
    // Tab moves between rows, as in a grid with tabs; past the ends it leaves the sheet.
    TfwDataSheetNode *cur = CurrentNode();
    const int target = cur ? cur->m_row + (next ? 1 : -1) : -1;
    if (cur && target >= 0 && target < RowCount()) {
        runGuarded([this, target] { moveToRow(target); });
        // Keeps the user typing from row to row. The Tab is consumed even when the move failed, so
        // the focus stays in the sheet.
        if (m_editor->isVisible())
            m_editor->LineEdit()->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void TfwCustomDataSheet::showEvent(QShowEvent *e)
{
    QAbstractScrollArea::showEvent(e);
    // From now on the viewport width is real, and SetCaptionWidth applies its upper limit too.
    m_shown = true;
}

void TfwCustomDataSheet::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBar();
    updateColumns();
}

void TfwCustomDataSheet::scrollContentsBy(int dx, int dy)
{
    Q_UNUSED(dx);
    Q_UNUSED(dy);
    // The rows are repainted at their new place, but the editor is a child widget and has to be
    // moved by hand.
    placeEditor();
    viewport()->update();
}

void TfwCustomDataSheet::changeEvent(QEvent *e)
{
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        recomputeRowHeight();
}

void TfwCustomDataSheet::focusInEvent(QFocusEvent *e)
{
    QAbstractScrollArea::focusInEvent(e);
    focusChanged(e);
}

void TfwCustomDataSheet::focusOutEvent(QFocusEvent *e)
{
    QAbstractScrollArea::focusOutEvent(e);
    focusChanged(e);
}

void TfwCustomDataSheet::focusChanged(QFocusEvent *e)
{
    if (!m_editor)
        return; // being destroyed
    const bool focused = SheetFocused();
    if (e->type() == QEvent::FocusOut)
        m_sizing = false;
    m_editor->SetFocusedLook(focused);
    // m_lastFocused is the state used by the last painting, so moving between the sheet and its
    // editor costs no repaint.
    if (focused != m_lastFocused)
        viewport()->update();
    // Going from editor to sheet, opening a popup or switching to another window does not count as
    // leaving, so the pending text is kept.
    if (e->type() != QEvent::FocusOut || focused || e->reason() == Qt::PopupFocusReason
        || e->reason() == Qt::ActiveWindowFocusReason)
        return;
    // Leaving the sheet applies the typed text; a refused text keeps the focus here.
    try {
        CommitEdit();
    } catch (...) {
        // Focus is taken back before the error is reported.
        setFocus(Qt::OtherFocusReason);
        HandleApplicationException(std::current_exception());
    }
}

void TfwCustomDataSheet::keyPressEvent(QKeyEvent *e)
{
    bool handled = false;
    // If the handling throws, "handled" stays false and the key goes on to the parent.
    runGuarded([&] { handled = handleSheetKey(e); });
    if (handled)
        e->accept();
    else
        e->ignore();
}

// Returns true when the key is used up. The first switch holds the row movement, which works
// without a current node; the rest needs one.
bool TfwCustomDataSheet::handleSheetKey(QKeyEvent *e)
{
    // Without the keypad flag, keypad arrows and Enter match the same tests as the main keys.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool fromEditor = m_editor->LineEdit()->hasFocus();
    TfwDataSheetNode *cur = CurrentNode();
    const int row = cur ? cur->m_row : -1;
    const int page = std::max(1, viewport()->height() / m_rowHeight);

    // The grid's own movement keys.
    switch (e->key()) {
    case Qt::Key_Up:
        if (mods == Qt::NoModifier) {
            moveToRow(row - 1);
            return true;
        }
        break;
    case Qt::Key_Down:
        if (mods == Qt::NoModifier) {
            moveToRow(row + 1);
            return true;
        }
        break;
    case Qt::Key_PageUp:
        moveToRow(row - page);
        return true;
    case Qt::Key_PageDown:
        moveToRow(row + page);
        return true;
    case Qt::Key_Home:
        // Only with Ctrl; plain Home and End do not move between rows.
        if (mods & Qt::ControlModifier) {
            moveToRow(0);
            return true;
        }
        break;
    case Qt::Key_End:
        if (mods & Qt::ControlModifier) {
            moveToRow(RowCount() - 1);
            return true;
        }
        break;
    default:
        break;
    }

    if (!cur)
        return false;

    switch (e->key()) {
    case Qt::Key_Down:
        if (mods == Qt::AltModifier)
            return true; // the list drops from the editor, never from the sheet
        // Jumps to the next sibling, passing over the node's shown descendants, and beeps on the
        // last one.
        if (mods == Qt::ControlModifier) {
            TfwDataSheetNode *p = cur->m_parent;
            auto &kids = p->m_children;
            auto it = std::find_if(kids.begin(), kids.end(), [cur](const auto &c) { return c.get() == cur; });
            if (it != kids.end() && std::next(it) != kids.end())
                setCurrent(std::next(it)->get());
            else
                QApplication::beep();
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Consumed even when the node has no click handler, so it does not act as a plain Enter.
        if (mods == Qt::ControlModifier && cur->ButtonStyle == 1) {
            if (fromEditor || m_editor->isVisible())
                if (cur->OnButtonClick)
                    cur->OnButtonClick(cur);
            return true;
        }
        // Enter applies the typed text first, then opens or closes a group, and last tells the key
        // handler, which therefore sees the new value.
        CommitEdit();
        if (cur->m_type == ntGroup)
            toggle(cur);
        if (OnKeyPress) {
            QChar key(u'\r');
            OnKeyPress(this, key);
        }
        return true;
    }
    case Qt::Key_Escape:
        // The first Escape only undoes the typing; with nothing pending, the next one reaches the
        // window.
        if (m_editPending) {
            revertEdit();
            return true;
        }
        return false; // the window takes it as a dialog key
    case Qt::Key_Left:
        // Left first closes an open node; when there is nothing to close, it moves the focus into
        // the editor.
        if (cur->m_expanded && cur->HasChildren())
            cur->Collapse();
        else if (m_editor->isVisible())
            m_editor->LineEdit()->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Right:
        if (cur->HasChildren()) {
            // Right first opens a closed node, then steps to its first child; on a node without
            // children it enters the editor.
            if (!cur->m_expanded)
                cur->Expand();
            else
                setCurrent(cur->m_children.front().get());
        } else if (m_editor->isVisible()) {
            m_editor->LineEdit()->setFocus(Qt::OtherFocusReason);
        }
        return true;
    case Qt::Key_Menu:
        if (cur->PopupMenu && cur->m_row >= 0) {
            const QRect r = rowRect(cur->m_row);
            cur->PopupMenu->popup(viewport()->mapToGlobal(QPoint(r.left(), r.bottom())));
        }
        return true;
    case Qt::Key_Asterisk:
        // The keypad flag was removed from "mods", so it is read from the event itself.
        if ((e->modifiers() & Qt::KeypadModifier) && (mods & Qt::ControlModifier)) {
            FullExpand();
            return true;
        }
        break;
    default:
        break;
    }

    const QString text = e->text();
    // Only for characters typed while the sheet itself has the focus. There "*", "+" and "-" work
    // on the tree, so these three cannot start an edit; in the editor they are ordinary text.
    if (text.size() == 1 && text.at(0).isPrint() && !fromEditor && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar c = text.at(0);
        if (c == u'*') {
            if (cur->m_expanded)
                cur->Collapse();
            else
                cur->FullExpand();
            return true;
        }
        if (c == u'+') {
            cur->Expand();
            return true;
        }
        if (c == u'-') {
            cur->Collapse();
            return true;
        }
        QChar key = c;
        if (OnKeyPress)
            OnKeyPress(this, key);
        // The handler receives the key by reference: it can replace the character or set it to
        // null to swallow it.
        if (key.isNull())
            return true;
        // Typing on the sheet starts editing the current value.
        if (m_editor->isVisible()) {
            QLineEdit *line = m_editor->LineEdit();
            line->setFocus(Qt::OtherFocusReason);
            // Replayed with the character the handler left, so the keystroke that opened the edit
            // is not lost.
            QKeyEvent copy(QEvent::KeyPress, e->key(), e->modifiers(), QString(key));
            QCoreApplication::sendEvent(line, &copy);
            return true;
        }
    }
    return false;
}

void TfwCustomDataSheet::mousePressEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    // Only the caption side of the border reacts: at width 100, x from 95 to 100 starts resizing,
    // while 101 already belongs to the value.
    if (e->button() == Qt::LeftButton && std::abs(pos.x() - m_captionWidth) <= SizingMargin
        && pos.x() <= m_captionWidth) {
        m_sizing = true;
        return;
    }
    const int row = rowAt(pos.y());
    TfwDataSheetNode *node = RowNode(row);
    if (!node) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    runGuarded([&] {
        // A click on the button opens or closes the node without selecting it.
        if (e->button() == Qt::LeftButton && pos.x() < m_captionWidth && node->HasChildren()
            && buttonRect(node, rowRect(row)).contains(pos)) {
            toggle(node);
            return;
        }
        // Read before setCurrent changes it. The first click on a value selects the row and enters
        // the editor; a click on a row already current also selects its whole text. A click on a
        // caption leaves the focus on the sheet, where the tree keys work.
        const bool wasCurrent = node == m_current;
        setCurrent(node);
        if (pos.x() >= m_captionWidth && wasCurrent && m_editor->isVisible()) {
            m_editor->LineEdit()->setFocus(Qt::MouseFocusReason);
            m_editor->LineEdit()->selectAll();
        } else if (m_editor->isVisible() && pos.x() >= m_captionWidth) {
            m_editor->LineEdit()->setFocus(Qt::MouseFocusReason);
        } else {
            setFocus(Qt::MouseFocusReason);
        }
    });
}

void TfwCustomDataSheet::mouseMoveEvent(QMouseEvent *e)
{
    const int x = int(e->position().x());
    if (m_sizing) {
        // The limits in SetCaptionWidth apply, so dragging cannot make either column vanish.
        SetCaptionWidth(x);
        return;
    }
    const bool nearEdge = x <= m_captionWidth && m_captionWidth - x <= SizingMargin;
    viewport()->setCursor(nearEdge ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void TfwCustomDataSheet::mouseReleaseEvent(QMouseEvent *e)
{
    Q_UNUSED(e);
    m_sizing = false;
}

void TfwCustomDataSheet::mouseDoubleClickEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    // Only the caption column reacts. Qt sends this event in place of the second press, so it must
    // do the toggling itself.
    if (pos.x() >= m_captionWidth)
        return;
    TfwDataSheetNode *node = RowNode(rowAt(pos.y()));
    runGuarded([&] { toggle(node); });
}

// ---- Painting --------------------------------------------------------------------------

void TfwCustomDataSheet::paintEvent(QPaintEvent *e)
{
    Q_UNUSED(e);
    QPainter p(viewport());
    const int w = viewport()->width();
    const int h = viewport()->height();
    const int first = verticalScrollBar()->value();
    // RowCount also rebuilds a stale row list, which makes the direct use of m_rows below valid.
    const int rows = RowCount();
    const bool focused = SheetFocused();
    m_lastFocused = focused;
    int y = 0;
    // Draws just the rows from the scroll position down to the lower edge; the last one may be cut
    // off.
    for (int row = first; row < rows && y < h; ++row, y += m_rowHeight) {
        TfwDataSheetNode *node = m_rows[size_t(row)];
        const bool current = node == m_current;
        // The current row is highlighted only while the sheet or its editor has the focus.
        paintCaption(p, QRect(0, y, m_captionWidth, m_rowHeight), node, current && focused);
        paintValue(p, QRect(m_captionWidth, y, w - m_captionWidth, m_rowHeight), node, current && focused);
    }
    // Below the last row the caption column continues to the bottom.
    if (y < h) {
        p.fillRect(QRect(0, y, m_captionWidth, h - y), m_fixedColor);
        p.fillRect(QRect(m_captionWidth, y, w - m_captionWidth, h - y), m_color);
        if (m_sheetOptions & soSeparator) {
            p.setPen(m_separatorColor);
            p.drawLine(m_captionWidth - 1, y, m_captionWidth - 1, h);
        }
    }
}

void TfwCustomDataSheet::paintCaption(QPainter &p, const QRect &cell, TfwDataSheetNode *node, bool current)
{
    p.fillRect(cell, m_fixedColor);
    const QColor shadow = palette().color(QPalette::Dark);
    // Lines are normally light grey; on a background of that same grey a darker one keeps them
    // visible.
    const QColor pen = m_color == QColor(192, 192, 192) ? QColor(128, 128, 128) : QColor(192, 192, 192);
    if (m_sheetOptions & soCaptionLine) {
        p.setPen(pen);
        p.drawLine(cell.left(), cell.bottom() - 1, cell.right(), cell.bottom() - 1);
        p.setPen(shadow);
        dottedLine(p, QPoint(cell.left(), cell.bottom()), QPoint(cell.right(), cell.bottom()));
    }
    if (m_sheetOptions & soHorzLines) {
        p.setPen(pen);
        p.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
    }
    const int indent = indentOf(node);
    const int mid = cell.top() + cell.height() / 2;
    if ((m_sheetOptions & soTreeLines) && node->Level() >= 2) {
        p.setPen(shadow);
        const int x = indent - m_rowHeight / 2;
        // The connecting line of a last child ends at mid-row, forming a corner; for other
        // children it runs on to the next sibling.
        const bool last = node->m_parent->m_children.back().get() == node;
        dottedLine(p, QPoint(x, cell.top()), QPoint(x, last ? mid : cell.bottom()));
        dottedLine(p, QPoint(x, mid), QPoint(indent, mid));
        for (const TfwDataSheetNode *a = node->m_parent; a && a->Level() >= 2; a = a->m_parent) {
            const int ax = indentOf(a) - m_rowHeight / 2;
            dottedLine(p, QPoint(ax, cell.top()), QPoint(ax, cell.bottom()));
        }
    }
    if ((m_sheetOptions & soButtons) && node->HasChildren()) {
        const int bx = indent - m_rowHeight + 3;
        const QRect box(bx, mid - ButtonGlyphSize / 2, ButtonGlyphSize, ButtonGlyphSize);
        drawButton(p, box, node->m_expanded, palette());
    }
    QFont f = node->ParentFont() ? m_fixedFont : node->Font();
    QColor textColor = palette().color(QPalette::ButtonText);
    if (current && (m_sheetOptions & soCurrentBold)) {
        // Applied to a copy, so neither the node's font nor the shared caption font turns bold.
        f.setBold(true);
        textColor = m_currentCaptionColor;
    }
    p.setFont(f);
    p.setPen(textColor);
    QString caption = node->GetCaption();
    if (m_sheetOptions & soCurrentBold)
        caption.prepend(u' ');
    const QRect textRect(cell.left() + indent + 2, cell.top(), std::max(0, cell.width() - indent - 2), cell.height());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    if (m_sheetOptions & soSeparator) {
        p.setPen(m_separatorColor);
        p.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
    }
}

void TfwCustomDataSheet::paintValue(QPainter &p, const QRect &cell, TfwDataSheetNode *node, bool current)
{
    QColor bg = m_color;
    QColor fg = palette().color(QPalette::Text);
    if (!node->Enabled) {
        const QColor grayText = palette().color(QPalette::Disabled, QPalette::Text);
        // Where the palette gives disabled text the same colour as normal text, light grey is used
        // so that the node still looks disabled.
        fg = fg == grayText ? QColor(192, 192, 192) : grayText;
    }
    // Comes after the disabled colour on purpose of order: the current row shows inverted colours
    // whether or not the node is enabled.
    if (current) {
        bg = palette().color(QPalette::Text);
        fg = palette().color(QPalette::Base);
    }
    p.fillRect(cell, bg);
    if (m_sheetOptions & soHorzLines) {
        p.setPen(QColor(192, 192, 192));
        p.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
    }
    if (m_sheetOptions & soSeparator) {
        p.setPen(QColor(192, 192, 192));
        p.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
    }
    QString text;
    try {
        text = node->GetDisplayText();
    } catch (...) {
        text.clear(); // a failing text hook must not break painting
    }
    p.setFont(font());
    p.setPen(fg);
    const QRect textRect = cell.adjusted(2, 1, -2, 0);
    // Text too long for the cell ends in an ellipsis; the two-pixel margin on each side is already
    // taken off the width.
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        p.fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
}

// ---- Published class -----------------------------------------------------------------------

TfwDataSheet::TfwDataSheet(QWidget *parent)
    : TfwCustomDataSheet(parent)
{
}

} // namespace talvo
