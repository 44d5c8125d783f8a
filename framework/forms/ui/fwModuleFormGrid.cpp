/*
 * Hosts a data grid with an optional totals bar inside a module window, and adds a variant in
 * which rows are ticked in a check column. One data source feeds the grid and a second one follows
 * the main data set, so the grid may show a different data set while main data changes are still
 * reported. The grid mode decides between editing cells (0) and picking a row (1), and key, mouse,
 * close and show handling all depend on it. Column layout is read in LoadUserData and written back
 * on layout changes and in SaveUserData. In the multi-select variant mfOnCreate prepares drawing
 * and modes, and LoadData must then create the check column and the selection list before ticking
 * has an effect.
 */
#include "framework/forms/ui/fwModuleFormGrid.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDBSear.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwGridRules.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/ETalvoImagenes.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSource.h"

namespace talvo {

TfwModuleFormGrid::TfwModuleFormGrid(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleDBForm(owner, embedded, master)
    , m_gridSource(new dataset::DataSource(this))
    , m_mainFollowSource(new dataset::DataSource(this))
{
    SizeMode = 1;
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_gridPanel = new TfwGridPanel(ClientArea());
    m_gridPanel->setObjectName(QStringLiteral("DBGrid"));
    m_gridPanel->CreateGrid();
    m_gridPanel->SetDataSource(m_gridSource);
    layout->addWidget(m_gridPanel, 1);
    m_totals = new QWidget(ClientArea());
    m_totals->setObjectName(QStringLiteral("panTotales"));
    auto *tl = new QVBoxLayout(m_totals);
    tl->setContentsMargins(0, 0, 0, 0);
    m_totalsBar = new QStatusBar(m_totals);
    m_totalsBar->setObjectName(QStringLiteral("TotalsBar"));
    m_totalsBar->setSizeGripEnabled(false);
    tl->addWidget(m_totalsBar);
    m_totals->hide();
    m_totals->installEventFilter(this);
    layout->addWidget(m_totals);

    TfwDBGrid *grid = Grid();
    grid->TitleFont()->setColor(colors::clNavy);
    grid->CurrentRowColor = colors::clWhite;
    grid->SetFixedColor(TColor(0xF2F2F2));
    grid->SetOptions(dgEditing | dgAlwaysShowEditor | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines
        | dgTabs | dgMultiSelect);
    // Both objects are watched because key presses arrive at the grid itself, while mouse events
    // arrive at its viewport.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    grid->OnLayoutChanged = [this] { saveLayout(); };
    // This source reports through MainDataChange even when SetGridDataSet has given the grid a
    // data set of its own.
    connect(m_mainFollowSource, &dataset::DataSource::dataChange, this,
        [this](dataset::Field *field) { MainDataChange(field); });
}

TfwModuleFormGrid::~TfwModuleFormGrid()
{
    // The grid is a child widget and outlives this destructor body. Without the reset, a layout
    // change during the remaining teardown would call saveLayout on a partly destroyed window.
    if (Grid())
        Grid()->OnLayoutChanged = nullptr;
}

void TfwModuleFormGrid::AfterConstruction()
{
    TfwModuleDBForm::AfterConstruction();
    if (actFind)
        actFind->setEnabled(true);
    if (actZoom)
        actZoom->setEnabled(true);
    if (actChangeAudit)
        actChangeAudit->setEnabled(true);
    if (actRefresh)
        actRefresh->setEnabled(true);
    // There is nothing to repeat until a first search has run; Find enables this action.
    if (actFindNext)
        actFindNext->setEnabled(false);
    if (actReplace)
        actReplace->setEnabled(false);
    if (actDesign) {
        actDesign->setEnabled(false);
        actDesign->setVisible(false);
    }
    if (!CreatedEmbedded())
        buildListMenu();
    Grid()->setFocus();
}

TfwDBGrid *TfwModuleFormGrid::Grid() const
{
    return m_gridPanel ? m_gridPanel->Grid() : nullptr;
}

void TfwModuleFormGrid::buildListMenu()
{
    m_listMenu = AddMenu(QStringLiteral("&Lista"), QStringLiteral("ListMenuItem"));
    // The grid's view menu is mirrored once, submenus included. Entries trigger the original
    // actions, so their handlers stay in one place, but items added to the view menu later do not
    // appear here.
    for (QAction *top : m_gridPanel->ViewMenu()->actions()) {
        if (top->isSeparator()) {
            m_listMenu->addSeparator();
        } else if (QMenu *sub = top->menu()) {
            QMenu *mine = m_listMenu->addMenu(sub->title());
            for (QAction *child : sub->actions()) {
                if (child->isSeparator())
                    mine->addSeparator();
                else
                    mine->addAction(child->text(), child, &QAction::trigger);
            }
        } else {
            m_listMenu->addAction(top->text(), top, &QAction::trigger);
        }
    }
}

void TfwModuleFormGrid::SetGridDataSet(dataset::DataSet *ds)
{
    // Passing null clears the flag as well as the grid's data set: the grid stays without data
    // until the next MainDataSetChanged gives it the main one again.
    m_gridDataSetSet = ds != nullptr;
    m_gridSource->setDataSet(ds);
}

dataset::DataSet *TfwModuleFormGrid::GetGridDataSet() const
{
    return m_gridSource->dataSet();
}

void TfwModuleFormGrid::SetDefaultColumns(const QString &text)
{
    m_gridPanel->DefaultColumns = text;
}

QString TfwModuleFormGrid::GetDefaultColumns() const
{
    return m_gridPanel->DefaultColumns;
}

void TfwModuleFormGrid::SetGridMode(int mode)
{
    // The mode is stored whatever its value, but the grid is adjusted for 0 and 1 alone. Other
    // parts of this class test for non-zero, so another value would pick rows on Enter without
    // changing the grid's look or read-only state.
    m_gridMode = mode;
    TfwDBGrid *grid = Grid();
    if (mode == 0) {
        grid->CurrentRowColor = colors::clWhite;
        grid->SetReadOnly(false);
        grid->viewport()->unsetCursor();
        grid->SetOptions(grid->Options() | dgAlwaysShowEditor);
    } else if (mode == 1) {
        grid->SetReadOnly(true);
        grid->viewport()->setCursor(Qt::PointingHandCursor);
        grid->CloseEditor();
        grid->SetOptions(grid->Options() & ~dgAlwaysShowEditor);
        grid->CurrentRowColor = TColor(0xC4FFFF);
    }
    grid->viewport()->update();
}

void TfwModuleFormGrid::AddOkMenu()
{
    if (CreatedEmbedded())
        return;
    QMenu *ok = AddMenu(QStringLiteral("  OK  "), QStringLiteral("OkMenuItem"));
    connect(ok->menuAction(), &QAction::triggered, this, [this] { SelectRow(); });
}

void TfwModuleFormGrid::ShowTotals(bool visible)
{
    m_totals->setVisible(visible);
}

void TfwModuleFormGrid::SetTotalsText(const QString &text)
{
    m_totalsBar->showMessage(text);
}

void TfwModuleFormGrid::NewRow()
{
    dataset::DataSet *ds = GetGridDataSet();
    // New rows need edit mode 0 and an open data set; otherwise the request is dropped silently.
    // The row goes to the grid's data set, which may differ from the main one.
    if (EditMode() != 0 || !ds || !ds->Active())
        return;
    ds->Append();
}

void TfwModuleFormGrid::saveLayout()
{
    // Layout changes reported while the window is still being constructed are not written, since
    // they could replace the stored layout before LoadUserData has read it.
    if (!Grid() || Constructing())
        return;
    WriteObjectText(QStringLiteral("Grid"), m_gridPanel->LayoutText());
}

void TfwModuleFormGrid::LoadUserData()
{
    TfwModuleDBForm::LoadUserData();
    m_gridPanel->ApplyStoredLayout(ReadObjectText(QStringLiteral("Grid"), QString()));
    // Exactly one column after applying the stored layout is the sign for falling back to the
    // default columns. Two or more columns are kept as loaded.
    if (Grid()->Columns().count() == 1)
        ApplyDefaultColumns(GetDefaultColumns(), Grid());
}

void TfwModuleFormGrid::SaveUserData()
{
    TfwModuleDBForm::SaveUserData();
    saveLayout();
}

void TfwModuleFormGrid::SetDefaultBounds()
{
    QWidget *w = PlacedWidget();
    // SizeMode 0 turns automatic sizing off, and a minimized or maximized window keeps its state
    // and geometry.
    if (!w || SizeMode == 0 || (w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        return;
    TfwDBGrid *grid = Grid();
    TfwGridSizeInput in;
    in.sizeMode = SizeMode;
    in.bounds = w->geometry();
    // Hidden columns do not count towards the width: visible columns of 120 and 200 with a hidden
    // one of 90 add 320.
    for (int i = 0; i < grid->ColumnCount(); ++i)
        if (grid->ColumnAt(i)->Visible())
            in.columnsWidth += grid->ColumnWidth(grid->ColumnAt(i));
    in.scrollThumb = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    in.panelClientWidth = m_gridPanel->width();
    // Without a main window area, a size of 1024 by 768 stands in for the space available.
    in.mainClient = MainMdiArea() ? MainMdiArea()->viewport()->size() : QSize(1024, 768);
    w->setGeometry(GridDefaultBounds(in));
}

void TfwModuleFormGrid::ExecuteCommand(int code)
{
    if (code == 0) {
        NewRow();
        return;
    }
    TfwModuleDBForm::ExecuteCommand(code);
}

void TfwModuleFormGrid::HandleAction(QAction *action)
{
    // The null check matters because actNew may itself be unset, and a null action would then
    // match it.
    if (action && action == actNew) {
        NewRow();
        return;
    }
    TfwModuleDBForm::HandleAction(action);
}

void TfwModuleFormGrid::MainDataSetChanged()
{
    TfwModuleDBForm::MainDataSetChanged();
    // A data set chosen through SetGridDataSet is kept; the following source moves to the new main
    // data set in either case.
    if (!m_gridDataSetSet)
        m_gridSource->setDataSet(MainDataSet());
    m_mainFollowSource->setDataSet(MainDataSet());
}

void TfwModuleFormGrid::Find()
{
    auto *grid = dynamic_cast<TfwCustomDBGrid *>(QApplication::focusWidget());
    // Focus may be on a control other than the grid itself, so the focused data-aware control is
    // tried as a second way to find the grid.
    if (!grid) {
        if (auto *control = FocusedDataAwareControl())
            grid = dynamic_cast<TfwCustomDBGrid *>(control);
    }
    if (!grid || !grid->DataSource() || !grid->DataSet())
        return;
    grid->CloseEditor();
    // The search object is created once and kept, because FindNext continues from the search it
    // holds. It is owned by this window.
    if (!m_search)
        m_search = new TfwDBSearch(this);
    m_search->SetDataSet(grid->DataSet());
    m_search->Execute();
    if (actFindNext)
        actFindNext->setEnabled(true);
}

void TfwModuleFormGrid::FindNext()
{
    if (m_search)
        m_search->SearchNextAgain();
}

void TfwModuleFormGrid::ReloadData()
{
    try {
        // The hourglass lives inside the try block, so it is already destroyed when the handler
        // below deals with an error.
        TfwHourglass hourglass;
        // Queries are rerun from last to first, and data sets that are no TfwQuery are skipped. A
        // failure ends the loop: with three queries, an error in item 1 means item 2 was rerun and
        // item 0 was not.
        for (int i = DataSets()->Count() - 1; i >= 0; --i) {
            auto *q = qobject_cast<TfwQuery *>(DataSets()->GetItem(i)->DataSet());
            if (!q)
                continue;
            // Disabling must be paired with enabling on both paths. If the catch below did not
            // enable the controls before rethrowing, they would stay disconnected from this query
            // after an error.
            q->DisableControls();
            try {
                q->Requery();
            } catch (...) {
                q->EnableControls();
                throw;
            }
            q->EnableControls();
        }
    } catch (...) {
        HandleApplicationException();
    }
    // Focus returns to the grid after a failed reload too, as the error has been handled above.
    if (Grid())
        Grid()->setFocus();
    FocusActiveEditor(this);
}

bool TfwModuleFormGrid::CanClose()
{
    // When picking rows with a non-zero edit mode, the close query goes directly to
    // TfwModuleStoreForm and skips the TfwModuleDBForm level.
    if (m_gridMode != 0 && EditMode() != 0)
        return TfwModuleStoreForm::CanClose();
    return TfwModuleDBForm::CanClose();
}

void TfwModuleFormGrid::showEvent(QShowEvent *event)
{
    TfwModuleDBForm::showEvent(event);
    if (m_gridMode != 0 && !Embedded())
        Grid()->CloseEditor();
}

bool TfwModuleFormGrid::eventFilter(QObject *watched, QEvent *event)
{
    TfwDBGrid *grid = Grid();
    if (watched == m_totals && event->type() == QEvent::Resize && m_totals->isVisible())
        TotalsResized();
    // Enter picks the row in a non-zero grid mode and is consumed. In mode 0 it passes on to the
    // base handling.
    if (grid && watched == grid && event->type() == QEvent::KeyPress && m_gridMode != 0) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            SelectRow();
            return true;
        }
    }
    if (grid && watched == grid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        GridDblClick();
        return true;
    }
    return TfwModuleDBForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

TfwModuleFormGridMultiSelect::TfwModuleFormGridMultiSelect(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
    , m_images(new TFrmETalvoImagenes(this))
{
}

TfwModuleFormGridMultiSelect::~TfwModuleFormGridMultiSelect() = default;

void TfwModuleFormGridMultiSelect::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    TfwDBGrid *grid = Grid();
    grid->DefaultDrawing = false;
    grid->OnDrawColumnCell
        = [this](TfwCustomDBGrid &g, QPainter &p, const QRect &r, int, TColumn *column, TGridDrawState state) {
              // Default drawing is off, so ordinary columns have to be painted explicitly here.
              if (column != m_checkColumn) {
                  g.DrawCellText(p, r, column);
                  return;
              }
              p.fillRect(r,
                  (state & (gdSelected | gdFocused)) ? GridQColor(colors::clHighlight) : GridQColor(column->Color()));
              // The row being painted is the data set's read position, not its current row.
              bool ticked = false;
              if (dataset::DataSet *ds = g.DataSet(); ds && m_selection) {
                  // A negative read position means no row is being read, and the current row is
                  // used. While row 3 is painted with row 0 current, the read position 3 selects
                  // the bookmark.
                  const int row = ds->readPosition() >= 0 ? ds->readPosition() : ds->currentPosition();
                  const QString bm = ds->BookmarkAt(row).toText();
                  // An empty bookmark counts as not ticked, as does a grid painted before LoadData
                  // has made the selection list.
                  ticked = !bm.isEmpty() && m_selection->Find(bm, nullptr);
              }
              m_images->DrawCheck(p, r, ticked);
          };
    grid->SetReadOnly(true);
    grid->viewport()->setCursor(Qt::PointingHandCursor);
    grid->SetOptions(grid->Options() & ~(dgEditing | dgAlwaysShowEditor));
    SetGridMode(1);
    // The non-zero edit mode makes NewRow do nothing and, together with grid mode 1, selects the
    // shorter route in CanClose.
    SetEditMode(1);
    PreselectedKeys.clear();
}

void TfwModuleFormGridMultiSelect::LoadData()
{
    TfwModuleFormGrid::LoadData();
    TfwDBGrid *grid = Grid();
    TDBGridColumns &cols = grid->Columns();
    // Columns are turned into real entries first, so that the loop below can remove single ones
    // and the check column can be added beside them.
    grid->MaterializeColumns();
    // Going backwards keeps the indexes still to be visited valid after a removal. A check column
    // from an earlier LoadData has no field either, so it is removed here and does not appear
    // twice.
    for (int i = cols.count() - 1; i >= 0; --i)
        if (!grid->ColumnField(cols.item(i)))
            cols.removeAt(i);
    m_checkColumn = cols.add();
    m_checkColumn->Title()->setCaption(QStringLiteral(" "));
    m_checkColumn->setReadOnly(true);
    m_checkColumn->setWidth(32);
    // The new column was added at the end and is moved to the front: with four data columns it
    // goes from index 4 to index 0.
    cols.move(cols.count() - 1, 0);
    grid->LayoutChanged();
    // The list is bound to the data set the grid has now, and replacing it drops earlier ticks.
    // After a change of the grid's data set, LoadData has to run again.
    m_selection = std::make_unique<TfwBookmarkList>(GetGridDataSet());
    PreselectedKeys = SplitPreselectedKeys(Link() ? Link()->KeyValue.toString() : QString());
}

void TfwModuleFormGridMultiSelect::ToggleSelection()
{
    if (!m_selection)
        return;
    m_selection->setCurrentRowSelected(!m_selection->CurrentRowSelected());
    // The tick is drawn from m_selection during painting, so the viewport must be repainted for
    // the change to show.
    Grid()->viewport()->update();
    SelectionChanged();
}

bool TfwModuleFormGridMultiSelect::eventFilter(QObject *watched, QEvent *event)
{
    TfwDBGrid *grid = Grid();
    if (grid && watched == grid && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Masking leaves out other modifier flags such as the keypad one, so they do not defeat
        // the comparisons below.
        const auto mods = ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            SelectRow();
            return true;
        }
        if (ke->key() == Qt::Key_B && mods == Qt::ControlModifier) {
            Find();
            return true;
        }
        if (ke->key() == Qt::Key_Space && mods == Qt::NoModifier) {
            // The toggle must come before the move to the next row, since it acts on the current
            // one. Pressing Space repeatedly thus ticks consecutive rows.
            ToggleSelection();
            if (dataset::DataSet *ds = GetGridDataSet())
                ds->Next();
            return true;
        }
    }
    if (grid && watched == grid->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QModelIndex idx = grid->indexAt(static_cast<QMouseEvent *>(event)->pos());
        // The index decides whether the check column was hit; the row toggled is the current one.
        // A click below the last row gives an invalid index and changes nothing. The event is
        // passed on, so the grid still handles the release.
        if (idx.isValid() && grid->ColumnAt(idx.column()) == m_checkColumn)
            ToggleSelection();
    }
    return TfwModuleFormGrid::eventFilter(watched, event);
}

} // namespace talvo
