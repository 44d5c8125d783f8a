/*
 * Edits which menu entries a user group may open, in a window that imitates the menu: a strip of
 * areas, a panel of sub-areas and a panel of entries beside it. The rights live in m_tree; the
 * grids hold copies of its rows, which are built again after a change. The grids turn mouse and
 * keys into signals or calls to the form, which changes the tree and refreshes them.
 * EditGroupModuleRights drives it all: catalogue, the group's codes, areas, then the modal run,
 * whose OK result stores the permitted codes.
 */
#include "shell/admin/ui/TMenuAccess.h"

#include <QFrame>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/ETalvoImagenes.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/admin/AdminRights.h"
#include "shell/core/dmUsuarios.h"
#include "shell/ui/TMainMenuForm.h"

namespace talvo {

namespace {

// TColor values are $00BBGGRR.
const QColor kAccessPanel(0xDE, 0xDE, 0xEF); // $00EFDEDE
const QColor kAccessBackground(0xE6, 0xE6, 0xE6); // $00E6E6E6
// The bytes swap ends against the TColor: $00CE9B9B has blue CE, green 9B and red 9B, which QColor
// takes as red 9B, green 9B, blue CE.
const QColor kAccessChosen(0x9B, 0x9B, 0xCE); // $00CE9B9B
const QColor kAccessNavy(0, 0, 128);
constexpr int kAccessStripHeight = 31;
constexpr int kAccessSubAreaWidth = 182;
constexpr int kAccessEntryWidth = 240;
constexpr int kAccessSubAreaMargin = 6;
constexpr int kAccessEntryMargin = 5;

// A panel in the panel colour framed by grey lines on the sides given.
class TAccessPanel final : public QFrame {
public:
    TAccessPanel(QWidget *parent, bool top)
        : QFrame(parent)
        , m_top(top)
    {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, kAccessPanel);
        setPalette(pal);
        // A child widget does not paint its palette's window colour by itself; without this the
        // panel colour would not show.
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(Qt::gray);
        const QRect r = rect();
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.drawLine(r.topRight(), r.bottomRight());
        p.drawLine(r.bottomLeft(), r.bottomRight());
        // The sub-area panel is made without this line because it sits at the top of the
        // background, directly under the strip, and should look joined to the chosen tab.
        if (m_top)
            p.drawLine(r.topLeft(), r.topRight());
    }

private:
    bool m_top;
};

// One flag per row in the same order, so an index found in this list is also an index of the grid.
QList<bool> accessSeparators(const QList<TMenuAccessGrid::Row> &rows)
{
    QList<bool> out;
    for (const auto &r : rows)
        out << r.separator;
    return out;
}

} // namespace

// ---------------------------------------------------------------------------

TMenuAccessAreas::TMenuAccessAreas(QWidget *parent)
    : QWidget(parent)
{
}

// Goes back to the first tab, since the old column may not exist among the new areas. The width is
// at least 1 even with no areas.
void TMenuAccessAreas::SetAreas(const QStringList &captions)
{
    m_captions = captions;
    m_column = 0;
    setFixedWidth(std::max(1, Count() * kTabWidth));
    update();
}

// Ignores a column out of range and emits nothing, so the form can call it from its answer to
// columnClicked without starting a loop.
void TMenuAccessAreas::SetColumn(int column)
{
    if (column < 0 || column >= Count())
        return;
    m_column = column;
    update();
}

void TMenuAccessAreas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (int i = 0; i < Count(); ++i) {
        const QRect cell(i * kTabWidth, 0, kTabWidth, height());
        QFont f = font();
        // The chosen tab has lines on three sides and none below, so it opens into the panel; the
        // other tabs draw just the lower line.
        if (i == m_column) {
            p.fillRect(cell, kAccessPanel);
            p.setPen(Qt::gray);
            p.drawLine(cell.topLeft(), cell.bottomLeft());
            p.drawLine(cell.topLeft(), cell.topRight());
            p.drawLine(cell.topRight(), cell.bottomRight());
            f.setBold(true);
        } else {
            p.fillRect(cell, Qt::white);
            p.setPen(Qt::gray);
            p.drawLine(cell.bottomLeft(), cell.bottomRight());
        }
        p.setFont(f);
        p.setPen(i == m_column ? kAccessNavy : QColor(Qt::black));
        p.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, m_captions.at(i));
    }
}

void TMenuAccessAreas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Whole division gives the tab: x from 0 to kTabWidth - 1 is tab 0, and x equal to kTabWidth
    // is tab 1. The strip only reports the click; the form moves the choice through SelectArea.
    const int column = static_cast<int>(event->position().x()) / kTabWidth;
    if (column >= 0 && column < Count())
        emit columnClicked(column);
}

// ---------------------------------------------------------------------------

TMenuAccessGrid::TMenuAccessGrid(TMenuAccess *form, bool subAreas, QWidget *parent)
    : QWidget(parent)
    , m_form(form)
    , m_images(new TFrmETalvoImagenes(this))
    , m_subAreas(subAreas)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a button is held, and the form could not
    // count the plain moves that end its keyboard mode.
    setMouseTracking(true);
}

void TMenuAccessGrid::SetRows(const QList<Row> &rows)
{
    m_rows = rows;
    // The choice is kept by position, not by content, while it fits the new rows. The form
    // therefore calls SelectRow after giving a grid its rows.
    if (m_row >= RowCount())
        m_row = -1;
    update();
}

// Refuses separators and rows out of range, leaving the earlier choice as it was. It emits
// nothing, so choosing a row from code does not toggle it.
bool TMenuAccessGrid::SelectRow(int row)
{
    if (row < 0 || row >= RowCount() || m_rows.at(row).separator)
        return false;
    m_row = row;
    update();
    return true;
}

// Adds the heights of the rows above, as separators may differ in height. With heights 20, 8 and
// 20, row 2 starts at 28. A row past the end gives the sum of all, 48, which TotalHeight relies
// on.
int TMenuAccessGrid::RowTop(int row) const
{
    int top = 0;
    for (int i = 0; i < row && i < RowCount(); ++i)
        top += RowHeight(m_rows.at(i));
    return top;
}

// A row owns its top pixel but not the one after its last: with heights 20 and 8, y 20 is row 1
// and y 28 is below the rows, giving -1. A negative y gives -1 too.
int TMenuAccessGrid::RowAt(int y) const
{
    int top = 0;
    for (int i = 0; i < RowCount(); ++i) {
        const int h = RowHeight(m_rows.at(i));
        if (y >= top && y < top + h)
            return i;
        top += h;
    }
    return -1;
}

int TMenuAccessGrid::TotalHeight() const
{
    return RowTop(RowCount());
}

void TMenuAccessGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    int top = 0;
    for (int i = 0; i < RowCount(); ++i) {
        const Row &row = m_rows.at(i);
        const int h = RowHeight(row);
        const QRect cell(0, top, width(), h);
        top += h;
        p.fillRect(cell, kAccessPanel);
        const int mid = cell.top() + h / 2;
        if (row.separator) {
            p.setPen(Qt::lightGray);
            if (m_subAreas) {
                p.drawLine(18, mid, kCheckWidth - 1, mid); // check column
                p.drawLine(kCheckWidth, mid, width() - 18, mid); // caption column
            } else {
                p.drawLine(18, mid, width() - 18, mid);
            }
            continue;
        }
        const bool chosen = i == m_row;
        if (m_subAreas) {
            // Centres a picture 12 pixels high in the row: a row of 20 places it 4 pixels down.
            p.drawPixmap(
                5, cell.top() + (h - 12) / 2, (row.checked ? m_images->imgCheckOn() : m_images->imgCheckOff()));
            const QRect caption(kCheckWidth, cell.top(), width() - kCheckWidth, h);
            if (chosen)
                p.fillRect(caption, kAccessChosen);
            p.setPen(chosen ? QColor(Qt::white) : QColor(Qt::black));
            p.drawText(
                caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QStringLiteral("    ") + row.caption);
            continue;
        }
        if (chosen)
            p.fillRect(cell, kAccessChosen);
        // A restricted entry gets no check picture, and its caption stays grey even on the chosen
        // row, because that test comes first in the choice of pen.
        if (!row.restricted)
            p.drawPixmap(
                5, cell.top() + (h - 12) / 2, (row.checked ? m_images->imgCheckOn() : m_images->imgCheckOff()));
        p.setPen(row.restricted ? QColor(Qt::lightGray) : chosen ? QColor(Qt::white) : QColor(Qt::black));
        p.drawText(
            cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString(9, QLatin1Char(' ')) + row.caption);
    }
}

void TMenuAccessGrid::keyPressEvent(QKeyEvent *event)
{
    // The form must hear of the key here, as the arrows and Enter are handled below and do not
    // travel on to its own keyPressEvent. Keys passed on reach KeyDown a second time, which just
    // sets the same values.
    m_form->KeyDown(event->key());
    switch (event->key()) {
    case Qt::Key_Down:
        m_form->MoveInGrid(this, 1);
        return;
    case Qt::Key_Up:
        m_form->MoveInGrid(this, -1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_row >= 0)
            emit rowEntered(m_row);
        return;
    default:
        // Ignoring the event lets it rise through the parents to the form, which handles Left,
        // Right and Escape.
        event->ignore();
    }
}

void TMenuAccessGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    const int row = RowAt(pos.y());
    if (row < 0 || m_rows.at(row).separator)
        return;
    // The check column is a separate target: it sets the whole sub-area and does not select the
    // row here, since SetSubAreaEntries does that. A press on the caption selects the row and
    // reports a click.
    if (m_subAreas && pos.x() < kCheckWidth) {
        emit checkPressed(row);
        return;
    }
    SelectRow(row);
    emit rowClicked(row);
}

void TMenuAccessGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The row is the one under the pointer at release, which may differ from the row pressed. The
    // form connects this signal for the entry grid, so entries toggle on release while sub-areas
    // open on press.
    const int row = RowAt(event->position().toPoint().y());
    if (row >= 0 && !m_rows.at(row).separator)
        emit rowReleased(row);
}

void TMenuAccessGrid::mouseMoveEvent(QMouseEvent *)
{
    if (m_subAreas)
        m_form->SubAreaMouseMove();
}

// ---------------------------------------------------------------------------

TMenuAccess::TMenuAccess(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleForm(owner, embedded, master)
{
    SetModuleCaption(QStringLiteral("Permisos de Acceso"));
    // Escape closes the entry panel in keyPressEvent, so it must not close the window as well.
    CloseOnEscape = false;
    setFont(QFont(QStringLiteral("Verdana"), 8));
    resize(667, 352);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    QWidget *client = ClientArea();
    m_strip = new QWidget(client);
    QPalette white = m_strip->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_strip->setPalette(white);
    m_strip->setAutoFillBackground(true);
    m_areas = new TMenuAccessAreas(m_strip);
    m_areas->setGeometry(9, 3, 0, kAccessStripHeight - 3);
    m_areas->setFixedHeight(kAccessStripHeight - 3);

    m_background = new QWidget(client);
    QPalette back = m_background->palette();
    back.setColor(QPalette::Window, kAccessBackground);
    m_background->setPalette(back);
    m_background->setAutoFillBackground(true);
    // Lets eventFilter see presses on the empty background, which close the entry panel.
    m_background->installEventFilter(this);

    // Both panels are children of the background, so their positions count from its top left
    // corner and not from the window's.
    m_subAreaPanel = new TAccessPanel(m_background, false);
    m_subAreaGrid = new TMenuAccessGrid(this, true, m_subAreaPanel);
    m_entryPanel = new TAccessPanel(m_background, true);
    m_entryGrid = new TMenuAccessGrid(this, false, m_entryPanel);
    m_subAreaPanel->hide();
    m_entryPanel->hide();

    connect(m_areas, &TMenuAccessAreas::columnClicked, this, &TMenuAccess::SelectArea);
    connect(m_subAreaGrid, &TMenuAccessGrid::checkPressed, this, &TMenuAccess::SetSubAreaEntries);
    // After a key press a click on a caption selects the row but opens nothing until
    // SubAreaMouseMove has ended keyboard mode. Enter is connected directly and is not held back.
    connect(m_subAreaGrid, &TMenuAccessGrid::rowClicked, this, [this](int row) {
        if (!m_keyboardMode)
            ToggleSubArea(row);
    });
    connect(m_subAreaGrid, &TMenuAccessGrid::rowEntered, this, &TMenuAccess::ToggleSubArea);
    connect(m_entryGrid, &TMenuAccessGrid::rowReleased, this, &TMenuAccess::ToggleEntry);
    connect(m_entryGrid, &TMenuAccessGrid::rowEntered, this, &TMenuAccess::ToggleEntry);
}

void TMenuAccess::LoadTree(const TfwModulesCollection &catalogue)
{
    m_tree.LoadTree(catalogue);
}

// Needs the tree loaded. A tab's number is its position in m_areaIndexes, whose value is the
// module's index in the tree; SelectArea uses this to get from tab to module. The strip and
// background are sized by hand, as no layout manages them.
void TMenuAccess::BuildAreas()
{
    m_areaIndexes = m_tree.Areas();
    QStringList captions;
    for (int i : m_areaIndexes)
        captions << m_tree.Tree().Items(i)->Caption;
    m_areas->SetAreas(captions);
    QWidget *client = ClientArea();
    const int w = std::max(client->width(), width());
    m_strip->setGeometry(0, 0, w, kAccessStripHeight);
    m_background->setGeometry(0, kAccessStripHeight, w, std::max(1, client->height() - kAccessStripHeight));
}

int TMenuAccess::CurrentArea() const
{
    return m_areas->Column();
}

// Tests isHidden and not isVisible: a panel that has been shown still counts as invisible while
// its window is not on screen.
bool TMenuAccess::EntriesOpen() const
{
    return !m_entryPanel->isHidden();
}

QList<TMenuAccessGrid::Row> TMenuAccess::subAreaRows() const
{
    QList<TMenuAccessGrid::Row> rows;
    for (int index : m_subAreas) {
        const TfwModule *m = m_tree.Tree().Items(index);
        const bool separator = TMenuAccessTree::IsSeparator(*m);
        // The third value, restricted, is false for sub-areas. The check comes from the tree at
        // each call, so it follows changes made to the entries below.
        rows << TMenuAccessGrid::Row {m->Caption, separator, false, !separator && m_tree.SubAreaHasPermitted(index)};
    }
    return rows;
}

QList<TMenuAccessGrid::Row> TMenuAccess::entryRows() const
{
    QList<TMenuAccessGrid::Row> rows;
    for (int index : m_entries) {
        const TfwModule *m = m_tree.Tree().Items(index);
        const bool separator = TMenuAccessTree::IsSeparator(*m);
        // A separator is never marked restricted, whatever its module says, so that flag is left
        // to real entries.
        rows << TMenuAccessGrid::Row {m->Caption, separator, !separator && m->Restricted, m->Permitted};
    }
    return rows;
}

void TMenuAccess::SelectArea(int n)
{
    if (n < 0 || n >= m_areaIndexes.size())
        return;
    m_areas->SetColumn(n);
    // Must come before m_subAreas is replaced, because m_openSubArea is a position in the old
    // list.
    CloseEntries();
    m_subAreas = m_tree.SubAreas(m_areaIndexes.at(n));
    const QList<TMenuAccessGrid::Row> rows = subAreaRows();
    m_subAreaGrid->SetRows(rows);
    // The search starts at -1, before the first row, and steps down by 1, so a separator at the
    // top is passed over.
    m_subAreaGrid->SelectRow(NextMenuRow(accessSeparators(rows), -1, 1));
    const int gridHeight = m_subAreaGrid->TotalHeight();
    // The panel is the grid plus a margin of 6 on both sides and one pixel for the lower line: a
    // grid 100 high gives 100 + 12 + 1 = 113, and the grid is 182 - 12 = 170 wide.
    m_subAreaPanel->setGeometry(MenuSubAreaPanelLeft(m_areas->x(), n * TMenuAccessAreas::kTabWidth,
                                    TMenuAccessAreas::kTabWidth, n, m_areas->Count(), kAccessSubAreaWidth),
        0, kAccessSubAreaWidth, gridHeight + 2 * kAccessSubAreaMargin + 1);
    m_subAreaGrid->setGeometry(
        kAccessSubAreaMargin, kAccessSubAreaMargin, kAccessSubAreaWidth - 2 * kAccessSubAreaMargin, gridHeight);
    m_subAreaPanel->show();
    m_subAreaGrid->setFocus();
    growToFit();
}

void TMenuAccess::growToFit()
{
    // QRect::bottom is the last row inside the rectangle, hence the + 1. With the background at y
    // 31 and a panel 313 high from 0, the bottom is 31 + 312 + 1 = 344.
    const int bottom = m_background->y() + m_subAreaPanel->geometry().bottom() + 1;
    const int h = MenuGrownHeight(ClientArea()->height(), bottom);
    if (h != ClientArea()->height()) {
        // Adds the missing client height to the window's: with a window of 380, a client area of
        // 330 and a wanted 350, it becomes 400. The background is then resized by hand to the same
        // height less the strip.
        resize(width(), height() + h - ClientArea()->height());
        m_background->resize(m_background->width(), std::max(1, h - kAccessStripHeight));
    }
}

// Gives the grids fresh copies of the tree's state and puts their chosen rows back. The entry grid
// is left alone while its panel is closed, as showEntries fills it on opening.
void TMenuAccess::refreshRows()
{
    const int sub = m_subAreaGrid->CurrentRow();
    m_subAreaGrid->SetRows(subAreaRows());
    m_subAreaGrid->SelectRow(sub);
    if (EntriesOpen()) {
        const int entry = m_entryGrid->CurrentRow();
        m_entryGrid->SetRows(entryRows());
        m_entryGrid->SelectRow(entry);
    }
}

void TMenuAccess::SetSubAreaEntries(int row)
{
    if (row < 0 || row >= m_subAreas.size())
        return;
    // Changes the sub-area's entries together in the tree. The checks are then rebuilt, and the
    // entry list is opened on this sub-area so that the user sees the effect.
    m_tree.SetSubAreaEntries(m_subAreas.at(row));
    m_subAreaGrid->SetRows(subAreaRows());
    m_subAreaGrid->SelectRow(row);
    CloseEntries();
    showEntries(row);
}

void TMenuAccess::ToggleSubArea(int row)
{
    if (row < 0 || row >= m_subAreas.size())
        return;
    // The same row again closes its list, while another row replaces it: with row 2 open, row 2
    // closes it and row 3 shows the entries of row 3.
    if (EntriesOpen() && m_openSubArea == row) {
        CloseEntries();
        return;
    }
    showEntries(row);
}

// Expects a valid position in m_subAreas; both callers check it first.
void TMenuAccess::showEntries(int row)
{
    m_entries = m_tree.Entries(m_subAreas.at(row));
    const QList<TMenuAccessGrid::Row> rows = entryRows();
    m_entryGrid->SetRows(rows);
    m_entryGrid->SelectRow(NextMenuRow(accessSeparators(rows), -1, 1));
    const int gridHeight = m_entryGrid->TotalHeight();
    // Lines the entry panel up with its sub-area's row: a row starting at 40 in the grid gives 0 +
    // 6 + 40 = 46.
    const int top = m_subAreaPanel->y() + kAccessSubAreaMargin + m_subAreaGrid->RowTop(row);
    m_entryPanel->setGeometry(MenuEntryPanelLeft(m_subAreaPanel->geometry()), top, kAccessEntryWidth,
        gridHeight + 2 * kAccessEntryMargin + 2);
    // One pixel on each side is left for the frame and 5 for the margin, so the grid is 240 - 2 -
    // 10 = 228 wide.
    m_entryGrid->setGeometry(
        1 + kAccessEntryMargin, 1 + kAccessEntryMargin, kAccessEntryWidth - 2 - 2 * kAccessEntryMargin, gridHeight);
    m_entryPanel->show();
    // Keeps the list above the sub-area panel where the two overlap.
    m_entryPanel->raise();
    m_openSubArea = row;
    m_entryGrid->setFocus();
}

void TMenuAccess::ToggleEntry(int row)
{
    if (row < 0 || row >= m_entries.size())
        return;
    m_tree.ToggleEntry(m_entries.at(row));
    // Selects the row before refreshRows, which restores whatever row is current. The sub-area
    // grid is refreshed too, since its check depends on the entries.
    m_entryGrid->SelectRow(row);
    refreshRows();
}

void TMenuAccess::CloseEntries()
{
    m_entryPanel->hide();
    m_openSubArea = -1;
}

// Starts keyboard mode and sets the count of mouse moves back to zero, so the three moves that end
// it have to follow the latest key.
void TMenuAccess::KeyDown(int key)
{
    m_keyboardMode = true;
    m_mouseMoves = 0;
    if (key == Qt::Key_Up || key == Qt::Key_Down)
        m_lastKey = key;
}

void TMenuAccess::SubAreaMouseMove()
{
    // The first two moves after a key change nothing and the third returns to mouse mode, so a
    // slight touch of the mouse is not enough.
    if (++m_mouseMoves >= 3)
        m_keyboardMode = false;
}

void TMenuAccess::MoveInGrid(TMenuAccessGrid *grid, int step)
{
    grid->SelectRow(NextMenuRow(accessSeparators(grid->Rows()), grid->CurrentRow(), step));
}

void TMenuAccess::keyPressEvent(QKeyEvent *event)
{
    KeyDown(event->key());
    const int count = m_areas->Count();
    switch (event->key()) {
    case Qt::Key_Left:
        // Adding count before the remainder keeps the number from going negative: with 4 areas,
        // Left from 0 gives (0 + 4 - 1) % 4 = 3. The test of count avoids a remainder by zero.
        if (count > 0)
            SelectArea((CurrentArea() + count - 1) % count);
        return;
    case Qt::Key_Right:
        if (count > 0)
            SelectArea((CurrentArea() + 1) % count);
        return;
    case Qt::Key_Escape:
        CloseEntries();
        m_subAreaGrid->setFocus();
        return;
    default:
        TfwModuleForm::keyPressEvent(event);
    }
}

bool TMenuAccess::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_background && event->type() == QEvent::MouseButtonPress)
        CloseEntries();
    // The press is not consumed: it goes on to the base class after the entries are closed.
    return TfwModuleForm::eventFilter(watched, event);
}

QString TMenuAccess::RegistryKey()
{
    return QStringLiteral("\\Software\\TALVO\\TALVOSQL\\Modulos\\TMenuAccess");
}

void TMenuAccess::SaveUserData()
{
    const QWidget *frame = SubWindow() ? static_cast<QWidget *>(SubWindow()) : this;
    // A maximized or minimized frame is not stored, so the last normal position remains in the
    // registry.
    if (frame->isMaximized() || frame->isMinimized())
        return;
    TfwApplicationRegistry registry(RegistryKey());
    registry.SaveBounds(frame->geometry());
}

void TMenuAccess::PlaceWindow()
{
    QWidget *frame = SubWindow() ? static_cast<QWidget *>(SubWindow()) : this;
    const TfwApplicationRegistry registry(RegistryKey());
    QRect bounds = frame->geometry();
    // The current geometry goes in and is replaced by the stored one when there is any; otherwise
    // the frame keeps its size and is merely moved.
    if (registry.RestoreBounds(bounds)) {
        frame->setGeometry(bounds);
    } else if (QWidget *area = frame->parentWidget()) {
        // Inside the main window's client area, as the menu window.
        QPoint at = frame->pos();
        // At x 400 a frame 667 wide would end at 1067; in an area 1000 wide it is moved to x 6.
        // The height is tested separately in the same way.
        if (at.x() + frame->width() > area->width())
            at.setX(6);
        if (at.y() + frame->height() > area->height())
            at.setY(6);
        frame->move(at);
    }
}

// Builds the areas again now that the window is shown, so that strip and background take its
// present size. With no areas, SelectArea(0) does nothing.
void TMenuAccess::AfterShowModule()
{
    BuildAreas();
    SelectArea(0);
}

// Does not hold the window open: both paths return true. The answer just decides the modal result,
// where Yes turns it into OK so that the caller stores the rights, and any other answer drops the
// changes.
bool TMenuAccess::CanClose()
{
    if (ModalResult() == mrOk || !Changed())
        return true;
    if (ConfirmYes(QStringLiteral("¿Desea guardar los cambios efectuados?")))
        SetModalResult(mrOk);
    return true;
}

bool EditGroupModuleRights(QWidget *owner, TfwConnection *connection, const QString &group)
{
    // The group of administrators is refused before a window is created, and the result is false
    // as for a cancelled edit.
    if (IsAdminGroup(group)) {
        ShowWarning(AdminModuleRightsRefusal());
        return false;
    }
    auto *editor = new TMenuAccess(owner, false);
    editor->SetClassName(QStringLiteral("TMenuAccess"));
    try {
        editor->AfterConstruction();
    } catch (...) {
        // Never shown: nothing of it is left behind.
        delete editor;
        throw;
    }
    editor->SetModuleCaption(QStringLiteral("Permisos de Acceso para: ") + group);
    editor->LoadTree(ModuleCatalogue());
    // The codes are applied to the loaded catalogue, so LoadTree has to come first.
    editor->Tree().SetPermittedCodes(ReadGroupModuleRights(connection, group));
    editor->BuildAreas();
    bool stored = false;
    ShowModuleModalOwned(editor, {}, [&](int modalResult) {
        if (modalResult == mrOk) {
            SaveGroupModuleRights(connection, group, editor->Tree().PermittedCodes());
            // Set after the save, so an exception there cannot leave it true. The function thus
            // returns true only when the rights were written.
            stored = true;
        }
    });
    return stored;
}

} // namespace talvo
