/*
 * Shows a window with a strip of area tabs, a list of sub-areas hanging under the chosen tab and a
 * list of entries beside it. Its source is one flat catalogue in which the Level of an item (0, 1,
 * 2) and its position give the nesting. The hand-drawn grids hold rows and a selection and report
 * input by signals or calls, and the form decides what opens. A change of tab runs SetColumn,
 * SelectArea and PlaceSubAreaPanel, because the last one measures what SelectArea has built. Sizes
 * and the last choice pass through the registry between sessions, and choosing an entry ends in a
 * signal.
 */
#include "shell/ui/TMainMenuForm.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwPanels.h"

namespace talvo {

namespace {

// The window's colours ($00BBGGRR in the platform's notation).
const QColor kMenuWhite(255, 255, 255);
const QColor kMenuSilver(192, 192, 192);
const QColor kMenuGrey(128, 128, 128);
const QColor kMenuBlack(0, 0, 0);
// QColor takes red first while the notation on the right has blue first, so the byte pairs appear
// in reverse order: $00EFDEDE is red DE, green DE, blue EF.
const QColor kMenuInterior(0xDE, 0xDE, 0xEF); // $00EFDEDE
const QColor kMenuBackground(0xE9, 0xE9, 0xF3); // $00F3E9E9
const QColor kChosenTop(0xC4, 0xC4, 0xE1); // $00E1C4C4
const QColor kChosenBottom(0x9B, 0x9B, 0xCE); // $00CE9B9B

constexpr int kMenuMinHeight = 470;
// Height of the window while another one is active. A frame at or below this height is also how
// the code recognises a shrunk window, so it must stay well under kMenuMinHeight.
constexpr int kShrunkHeight = 30;
constexpr int kSubAreaWidth = 180;
constexpr int kEntryWidth = 220;
constexpr int kSubAreaMargin = 6;
constexpr int kEntryMargin = 5;
constexpr int kStripHeight = 35;
constexpr int kStripLeft = 10; // the white panel before the first tab
constexpr int kScrollButtonWidth = 17;
constexpr int kShadowRoom = 4; // a panel's shadow and a pixel of air
constexpr int kMinimumWidth = 300;

// Keeps rounding or odd input from handing QColor a component outside 0 to 255, which would make
// the colour invalid.
int gradientComponent(int v)
{
    return std::clamp(v, 0, 255);
}

// Changing the palette alone would not show: a plain child widget lets its parent's background
// through until autoFillBackground is set.
void menuFlatColour(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The widget belongs to its parent and has no geometry yet. The constructor sets fixed lines at
// once, while shadows get theirs in placeShadows.
QWidget *menuLine(QWidget *parent, const QColor &colour)
{
    auto *w = new QWidget(parent);
    menuFlatColour(w, colour);
    return w;
}

// A panel framed by 1-px grey lines on the sides given.
class TFramedPanel final : public QFrame {
public:
    // The sub-area panel is built without a top line because it hangs directly from the tab strip
    // and should look joined to the chosen tab. The entry panel floats free and has all four
    // sides.
    TFramedPanel(QWidget *parent, bool top)
        : QFrame(parent)
        , m_top(top)
    {
        menuFlatColour(this, kMenuInterior);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(kMenuGrey);
        const QRect r = rect();
        p.drawLine(r.left(), r.top(), r.left(), r.bottom());
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        if (m_top)
            p.drawLine(r.left(), r.top(), r.right(), r.top());
    }

private:
    bool m_top;
};

} // namespace

// Computes a * b / c in 64 bits, rounded to the nearest integer with halves away from zero, and
// gives -1 when c is 0. Signs are taken off first because C++ division cuts towards zero:
// MulDiv(1, -5, 2) works out (5 + 1) / 2 = 3 and returns -3.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const qint64 n = static_cast<qint64>(a) * b;
    const qint64 an = n < 0 ? -n : n;
    const qint64 ac = c < 0 ? -static_cast<qint64>(c) : c;
    const qint64 q = (an + ac / 2) / ac;
    return static_cast<int>(((n < 0) != (c < 0)) ? -q : q);
}

// Paints bands of flat colour from a to b. Directions 0 and 1 run down the rectangle, other values
// run across it, and 1 and 3 swap the two colours. With fewer than two steps the whole rectangle
// takes colour a.
void GradientFill(QPainter &painter, const QRect &rect, QColor a, QColor b, int direction, int steps)
{
    if (rect.isEmpty())
        return;
    if (steps < 2) {
        painter.fillRect(rect, a);
        return;
    }
    const bool vertical = direction == 0 || direction == 1;
    const QColor from = (direction == 1 || direction == 3) ? b : a;
    const QColor to = (direction == 1 || direction == 3) ? a : b;
    const int extent = vertical ? rect.height() : rect.width();
    const int start = vertical ? rect.top() : rect.left();
    // At least two bands, so that bands - 1 below is not zero. An extent of 1 px then gives a band
    // size of 0, the loop is skipped and the remainder fill paints that pixel.
    const int bands = std::max(2, std::min(steps, extent));
    const int band = extent / bands;
    const auto fill = [&](int from0, int size, const QColor &colour) {
        if (size <= 0)
            return;
        const QRect r
            = vertical ? QRect(rect.left(), from0, rect.width(), size) : QRect(from0, rect.top(), size, rect.height());
        painter.fillRect(r, colour);
    };
    if (band >= 1) {
        for (int i = 0; i < bands; ++i) {
            const QColor c(gradientComponent(from.red() + MulDiv(i, to.red() - from.red(), bands - 1)),
                gradientComponent(from.green() + MulDiv(i, to.green() - from.green(), bands - 1)),
                gradientComponent(from.blue() + MulDiv(i, to.blue() - from.blue(), bands - 1)));
            fill(start + i * band, band, c);
        }
    }
    // The pixels that do not divide evenly go to the end in the final colour. With 24 px and 20
    // steps there are 20 bands of 1 px, and the last 4 px are filled with `to`.
    const int rest = extent % bands;
    fill(start + extent - rest, rest, to);
}

// Walks from `current` in the direction of `step`, wrapping at both ends, and returns the first
// row that is not a separator. A current of -1 with step 1 starts at row 0, which is how callers
// ask for the first row. If there are only separators, `current` comes back unchanged.
int NextMenuRow(const QList<bool> &separators, int current, int step)
{
    const int n = static_cast<int>(separators.size());
    if (n == 0 || step == 0)
        return current;
    int row = current;
    for (int i = 0; i < n; ++i) {
        // C++ keeps the sign in a remainder, hence the second modulo: going up from row 0 of 4
        // gives (-1 % 4 + 4) % 4 = 3.
        row = ((row + step) % n + n) % n;
        if (!separators.at(row))
            return row;
    }
    return current;
}

// ---------------------------------------------------------------------------

int MenuSubAreaPanelLeft(int gridLeft, int tabLeft, int tabWidth, int tab, int tabs, int panelWidth)
{
    // The panel of the last tab is aligned to the right so it does not stick out past the tabs.
    // The 3 px match the outline drawn 3 px inside the chosen tab: with grid at 10, tab at 500 and
    // 100 wide, a 180 px panel starts at 427 and both right borders fall on x = 606. A single tab
    // keeps the left alignment.
    if (tab == tabs - 1 && tab > 0)
        return gridLeft + tabLeft + tabWidth - panelWidth - 3;
    return gridLeft + tabLeft;
}

int MenuEntryPanelLeft(const QRect &subAreaPanel)
{
    // QRect::right() is the last pixel inside, so 1 is added before taking off the 20 px overlap.
    // A panel at 10 that is 180 wide gives 189 + 1 - 20 = 170.
    return subAreaPanel.right() + 1 - 20;
}

int MenuGrownHeight(int height, int panelBottom)
{
    // Growth leaves 60 px under the panel, so a height of 474 with a panel ending at 500 becomes
    // 560. A panel that ends exactly at the window's height causes no growth.
    return height < panelBottom ? panelBottom + 60 : height;
}

int MenuPanelLeftInside(int left, int width, int room)
{
    // In a room of 500 a 180 px panel wanted at 427 is moved to 500 - 180 - 4 = 316. If the room
    // is too small for the panel, the left edge wins and stays at 1, next to the background's grey
    // line at 0.
    return std::max(1, std::min(left, room - width - kShadowRoom));
}

int MenuEntryPanelLeftInside(const QRect &subAreaPanel, int width, int room)
{
    // The right side is tried first, then the left side with the same 20 px overlap, and last a
    // shifted position that covers the sub-areas. For a sub-area panel at 427 that is 180 wide,
    // 220 px entries and a room of 700, the right side would need 587 + 220 + 4 = 811, so the list
    // opens at 427 + 20 - 220 = 227.
    const int right = MenuEntryPanelLeft(subAreaPanel);
    if (right + width + kShadowRoom <= room)
        return right;
    const int left = subAreaPanel.left() + 20 - width;
    if (left >= 1)
        return left;
    return MenuPanelLeftInside(right, width, room);
}

int MenuWidthForTabs(int tabsWidth, int frameExtra, int defaultWidth)
{
    // Tabs of 760 px in a frame that takes 8 px need 10 + 760 + 10 + 8 = 788, which replaces a
    // default of 715. The result is not less than the default.
    return std::max(defaultWidth, kStripLeft + tabsWidth + kStripLeft + frameExtra);
}

TPanelMenu::TPanelMenu(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    menuFlatColour(this, kMenuWhite);
}

void TPanelMenu::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect r = contentsRect();
    // The same 15 px offset, colours and bottom line as an unselected tab, so the filler panels on
    // both sides look like a continuation of the strip.
    GradientFill(p, QRect(r.left(), r.top() + 15, r.width(), r.height() - 15), kMenuWhite, kMenuSilver, 0, 20);
    p.setPen(kMenuGrey);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
}

// ---------------------------------------------------------------------------

TMenuRowGrid::TMenuRowGrid(TMainMenuForm *form, QWidget *parent)
    : QWidget(parent)
    , m_form(form)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    menuFlatColour(this, kMenuInterior);
}

// Keeps the selected index when it still exists and drops it otherwise, without emitting
// rowChanged. The kept index may now mean another row or a separator, so callers that load
// different rows select one afterwards.
void TMenuRowGrid::SetRows(const QList<Row> &rows)
{
    m_rows = rows;
    if (m_row >= RowCount())
        m_row = -1;
    update();
}

// Returns whether the row can be selected, also when it already was. The signal goes out only on a
// real change and after m_row is set, so slots read the new row. Greyed rows can be selected;
// separators cannot.
bool TMenuRowGrid::SelectRow(int row)
{
    if (row < 0 || row >= RowCount() || m_rows.at(row).separator)
        return false;
    if (row != m_row) {
        m_row = row;
        update();
        emit rowChanged(row);
    }
    return true;
}

// Adds up the heights because they depend on the row. A row past the end yields the full height,
// which TotalHeight uses.
int TMenuRowGrid::RowTop(int row) const
{
    int y = 0;
    for (int i = 0; i < row && i < RowCount(); ++i)
        y += RowHeight(m_rows.at(i));
    return y;
}

int TMenuRowGrid::TotalHeight() const
{
    return RowTop(RowCount());
}

int TMenuRowGrid::RowAt(int y) const
{
    int top = 0;
    for (int i = 0; i < RowCount(); ++i) {
        const int h = RowHeight(m_rows.at(i));
        // The lower edge belongs to the next row, so neighbouring rows do not both match. A y
        // above the first row or below the last one gives -1.
        if (y >= top && y < top + h)
            return i;
        top += h;
    }
    return -1;
}

void TMenuRowGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    int top = 0;
    for (int i = 0; i < RowCount(); ++i) {
        const Row &row = m_rows.at(i);
        const int h = RowHeight(row);
        const QRect cell(0, top, width(), h);
        top += h;
        // Two lines, silver over white, give an engraved look. The branch ends here so that a
        // separator has neither text nor selection colours.
        if (row.separator) {
            p.fillRect(cell, kMenuInterior);
            const int mid = cell.top() + h / 2;
            p.setPen(kMenuSilver);
            p.drawLine(cell.left() + 9, mid, cell.right() - 9, mid);
            p.setPen(kMenuWhite);
            p.drawLine(cell.left() + 9, mid + 1, cell.right() - 9, mid + 1);
            continue;
        }
        QColor text = kMenuBlack;
        if (i == m_row) {
            GradientFill(p, cell, kChosenTop, kChosenBottom, 0, 20);
            text = kMenuWhite;
        } else {
            p.fillRect(cell, kMenuInterior);
        }
        // Comes after the selection test on purpose: a greyed row that is selected gets the
        // gradient but keeps its silver text.
        if (row.greyed)
            text = kMenuSilver;
        p.setPen(text);
        p.drawText(cell.adjusted(10, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, row.caption);
    }
}

void TMenuRowGrid::keyPressEvent(QKeyEvent *event)
{
    // Recorded before the key is handled, so the form knows that the keyboard is in use even for
    // keys this grid does not treat.
    m_form->KeyDown(event->key());
    switch (event->key()) {
    case Qt::Key_Down:
        m_form->MoveInGrid(this, 1);
        break;
    case Qt::Key_Up:
        m_form->MoveInGrid(this, -1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The row may be -1 when nothing is selected; ToggleSubArea and RunEntry both turn that
        // away.
        emit rowEntered(m_row);
        break;
    default:
        // An ignored key event travels up to the parent widgets. This is how Left, Right, Escape
        // and F5 reach the form's own keyPressEvent while a grid has the focus.
        event->ignore();
        return;
    }
    event->accept();
}

void TMenuRowGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus();
    const int row = RowAt(event->position().toPoint().y());
    m_pressedRow = -1;
    // SelectRow may emit rowChanged before rowClicked goes out. In the sub-area list this order
    // closes the entries of the previous row first and then opens those of the new one.
    if (SelectRow(row)) {
        m_pressedRow = row;
        emit rowClicked(row);
    }
}

void TMenuRowGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Only a click that began here counts: a button let go over a list that
    // appeared under the mouse (after a double click elsewhere) runs nothing.
    const int pressed = std::exchange(m_pressedRow, -1);
    const int row = RowAt(event->position().toPoint().y());
    // Pressing on row 2 and letting go on row 3 runs nothing. The selection is compared as well,
    // since a key can move it while the button is held down.
    if (row >= 0 && row == m_row && row == pressed)
        emit rowReleased(row);
}

void TMenuRowGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (this == m_form->SubAreaGrid())
        m_form->SubAreaMouseMove();
    QWidget::mouseMoveEvent(event);
}

// ---------------------------------------------------------------------------

TMenuAreaGrid::TMenuAreaGrid(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    menuFlatColour(this, kMenuWhite);
}

// Widths are measured with the widget's current font, so the font has to be set before this call.
// The chosen tab is drawn in bold within the same width, inside the 22 px of spare room.
void TMenuAreaGrid::SetAreas(const QStringList &captions)
{
    m_captions = captions;
    m_widths.clear();
    const QFontMetrics fm(font());
    int total = 0;
    for (const QString &c : captions) {
        m_widths << fm.horizontalAdvance(c) + 22;
        total += m_widths.constLast();
    }
    // The column survives a reload if it still exists. With no areas it becomes 0 rather than -1,
    // so users of Column() must also compare it with the number of areas.
    m_column = std::clamp(m_column, 0, std::max(0, Count() - 1));
    setFixedWidth(total);
    update();
}

// Moves the highlight and nothing else; no signal is emitted. Callers load and place the sub-areas
// themselves.
void TMenuAreaGrid::SetColumn(int column)
{
    if (column < 0 || column >= Count())
        return;
    m_column = column;
    update();
}

// Measured from the grid's own left edge. The form adds the grid's x(), which changes as the strip
// scrolls.
int TMenuAreaGrid::ColumnLeft(int column) const
{
    int x = 0;
    for (int i = 0; i < column && i < Count(); ++i)
        x += m_widths.at(i);
    return x;
}

int TMenuAreaGrid::ColumnAt(int x) const
{
    int left = 0;
    for (int i = 0; i < Count(); ++i) {
        if (x >= left && x < left + m_widths.at(i))
            return i;
        left += m_widths.at(i);
    }
    return -1;
}

void TMenuAreaGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (int i = 0; i < Count(); ++i) {
        const QRect cell(ColumnLeft(i), 0, m_widths.at(i), height());
        QFont f = font();
        // The chosen tab has no bottom line and uses the panels' interior colour, so it runs into
        // the sub-area panel below it. The other tabs are closed off by a grey line.
        if (i == m_column) {
            p.fillRect(cell, kMenuInterior);
            f.setBold(true);
            // Outline on the left, top and right (3 px in), and a shadow on the right.
            p.setPen(kMenuGrey);
            const int right = cell.right() - 3;
            p.drawLine(cell.left(), cell.bottom(), cell.left(), cell.top());
            p.drawLine(cell.left(), cell.top(), right, cell.top());
            p.drawLine(right, cell.top(), right, cell.bottom());
            p.fillRect(QRect(right + 1, cell.top() + 2, 2, cell.height() - 2), kMenuSilver);
        } else {
            p.fillRect(cell, kMenuWhite);
            GradientFill(p, QRect(cell.left(), cell.top() + 15, cell.width(), cell.height() - 15), kMenuWhite,
                kMenuSilver, 0, 20);
            p.setPen(kMenuGrey);
            p.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
        }
        p.setFont(f);
        p.setPen(kMenuBlack);
        p.drawText(cell.adjusted(0, 0, 0, -4), Qt::AlignCenter | Qt::TextSingleLine, m_captions.at(i));
    }
}

void TMenuAreaGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int column = ColumnAt(event->position().toPoint().x());
    // The highlight is not changed here; the form does that in its slot, together with loading the
    // sub-areas.
    if (column >= 0)
        emit columnClicked(column);
}

// ---------------------------------------------------------------------------

TMainMenuForm::TMainMenuForm(QWidget *owner)
    : TfwModuleForm(owner, false)
{
    SetModuleCaption(QStringLiteral("Menú"));
    // The row grids need Enter to open or run a row, and the form uses Escape to close the entry
    // list, so neither key is left to these settings of the base form.
    EnterAsTab = false;
    CloseOnEscape = false;
    setFont(QFont(QStringLiteral("Verdana"), 8));
    resize(715, 474);

    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_panParentAreas = new QWidget(ClientArea());
    m_panParentAreas->setObjectName(QStringLiteral("panParentAreas"));
    m_panParentAreas->setFixedHeight(kStripHeight);
    menuFlatColour(m_panParentAreas, kMenuWhite);
    // The line is far longer than the strip and gets clipped by it, which saves resizing it with
    // the window.
    menuLine(m_panParentAreas, kMenuGrey)->setGeometry(0, 0, 4000, 1);
    m_leftPanel = new TPanelMenu(m_panParentAreas);
    m_gridAreas = new TMenuAreaGrid(m_panParentAreas);
    m_gridAreas->setObjectName(QStringLiteral("gridAreas"));
    m_rightPanel = new TPanelMenu(m_panParentAreas);
    // Scroll buttons for a window too narrow for every tab: each selects the
    // next tab that way, which brings it into view.
    const auto scrollButton = [this](const char *name, Qt::ArrowType arrow, int step) {
        auto *b = new QToolButton(m_panParentAreas);
        b->setObjectName(QLatin1String(name));
        b->setArrowType(arrow);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
        connect(b, &QToolButton::clicked, this, [this, step] {
            // The buttons stop at the first and last tab, unlike the arrow keys, which wrap round.
            // At an end nothing is done, so an open entry list stays open.
            const int n = std::clamp(CurrentArea() + step, 0, std::max(0, AreaCount() - 1));
            if (n == CurrentArea())
                return;
            m_gridAreas->SetColumn(n);
            SelectArea(n);
            PlaceSubAreaPanel(n);
        });
        return b;
    };
    m_scrollLeft = scrollButton("btnAreasLeft", Qt::LeftArrow, -1);
    m_scrollRight = scrollButton("btnAreasRight", Qt::RightArrow, 1);
    layout->addWidget(m_panParentAreas);

    m_panelFondo = new QWidget(ClientArea());
    m_panelFondo->setObjectName(QStringLiteral("PanelFondo"));
    menuFlatColour(m_panelFondo, kMenuBackground);
    // The form follows its background through eventFilter: a resize lays the parts out again and a
    // click closes the entry list.
    m_panelFondo->installEventFilter(this);
    m_panParentAreas->installEventFilter(this);
    menuLine(m_panelFondo, kMenuGrey)->setGeometry(0, 0, 1, 4000);
    layout->addWidget(m_panelFondo, 1);

    QFont titleFont(QStringLiteral("Trebuchet MS"), 24);
    titleFont.setBold(true);
    // The shadow label is created first and therefore lies beneath the title, which resizeEvent
    // places one pixel up and to the left of it.
    m_titleShadow = new QLabel(m_panelFondo);
    m_title = new QLabel(m_panelFondo);
    for (QLabel *l : {m_titleShadow, m_title}) {
        l->setFont(titleFont);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, l == m_title ? kMenuGrey : kMenuSilver);
        l->setPalette(p);
    }
    auto *grip = new TSizeGripPanel(m_panelFondo);
    grip->setObjectName(QStringLiteral("SizeGripMenu"));
    grip->setFixedSize(15, 15);
    grip->setCursor(Qt::SizeFDiagCursor);
    // The grip sizes the menu window, not itself.
    grip->installEventFilter(this);
    m_grip = grip;

    // Four strips: 0 and 1 are the right and bottom shadow of the sub-area panel, 2 and 3 those of
    // the entry panel. placeShadows and CloseEntries rely on this order.
    for (QWidget *&s : m_shadows) {
        s = menuLine(m_panelFondo, kMenuSilver);
        s->hide();
    }

    m_panGridSubAreas = new TFramedPanel(m_panelFondo, false);
    m_panGridSubAreas->setObjectName(QStringLiteral("panGridSubAreas"));
    m_gridSubAreas = new TMenuRowGrid(this, m_panGridSubAreas);
    m_gridSubAreas->setObjectName(QStringLiteral("gridSubAreas"));
    // Without tracking, Qt sends moves only while a button is held, and SubAreaMouseMove would
    // miss the plain movements it counts.
    m_gridSubAreas->setMouseTracking(true);
    m_panGridSubAreas->hide();

    m_panModuls = new TFramedPanel(m_panelFondo, true);
    m_panModuls->setObjectName(QStringLiteral("panModuls"));
    m_gridModuls = new TMenuRowGrid(this, m_panModuls);
    m_gridModuls->setObjectName(QStringLiteral("gridModuls"));
    m_panModuls->hide();

    connect(m_gridAreas, &TMenuAreaGrid::columnClicked, this, [this](int column) {
        m_gridAreas->SetColumn(column);
        SelectArea(column);
        PlaceSubAreaPanel(column);
    });
    connect(m_gridSubAreas, &TMenuRowGrid::rowChanged, this, [this](int row) { subAreaRowChanged(row); });
    connect(m_gridSubAreas, &TMenuRowGrid::rowEntered, this, [this](int row) { ToggleSubArea(row); });
    // A real click always toggles: keyboard moves never arrive here.
    connect(m_gridSubAreas, &TMenuRowGrid::rowClicked, this, [this](int row) { ToggleSubArea(row); });
    connect(m_gridModuls, &TMenuRowGrid::rowEntered, this, [this](int row) { RunEntry(row); });
    // Entries run on release while sub-areas toggle on press. The press that opens an entry list
    // therefore cannot run an entry in it as well.
    connect(m_gridModuls, &TMenuRowGrid::rowReleased, this, [this](int row) { RunEntry(row); });
}

TMainMenuForm::~TMainMenuForm() = default;

QString TMainMenuForm::RegistryKey()
{
    return QStringLiteral("\\Software\\TALVO\\TALVOSQL\\Modulos\\TMainMenuForm");
}

// The widget whose geometry counts as the window: the MDI subwindow when there is one, else the
// form. Code that moves or sizes the menu must go through it, or it would alter just the inner
// form.
QWidget *TMainMenuForm::FrameWidget() const
{
    if (QMdiSubWindow *s = SubWindow())
        return s;
    return const_cast<TMainMenuForm *>(this);
}

// Only reads the values, which AfterShowModule later checks against the real areas and rows, so
// this has to run before it. Indexes start at 0, so the defaults mean the second tab and the
// second row.
void TMainMenuForm::LoadUserData()
{
    const TfwApplicationRegistry registry(RegistryKey());
    m_areaActual = registry.ReadInteger(QStringLiteral("AreaActual"), 1);
    m_subAreaActual = registry.ReadInteger(QStringLiteral("SubAreaActual"), 1);
    // Until the user leaves a list open, the menu opens with its lists closed.
    m_modulActual = registry.ReadInteger(QStringLiteral("ModulActual"), -1);
}

void TMainMenuForm::SaveUserData()
{
    TfwApplicationRegistry registry(RegistryKey());
    registry.WriteInteger(QStringLiteral("AreaActual"), CurrentArea());
    registry.WriteInteger(QStringLiteral("SubAreaActual"), CurrentSubArea());
    // Stores -1 for a closed list; AfterShowModule opens the entries again for a value of 0 or
    // more.
    registry.WriteInteger(QStringLiteral("ModulActual"), EntriesOpen() ? CurrentEntry() : -1);
    rememberNormalBounds();
    // A minimised menu (closed as the last window) keeps the bounds it had
    // before; a window shrunk while in the background keeps its full height.
    if (m_normalBounds.isValid())
        registry.SaveBounds(m_normalBounds);
}

// Notes the bounds worth saving. Minimised and maximised states are passed over, and a shrunk
// frame is recorded with its full height: 30 px on screen with m_restoreHeight at 474 is noted as
// 474. If no full height is known, the earlier bounds stay.
void TMainMenuForm::rememberNormalBounds()
{
    const QWidget *frame = FrameWidget();
    if (frame->isMaximized() || frame->isMinimized())
        return;
    QRect bounds = frame->geometry();
    if (frame->height() <= kShrunkHeight) {
        if (m_restoreHeight <= kShrunkHeight)
            return;
        bounds.setHeight(m_restoreHeight);
    }
    m_normalBounds = bounds;
}

void TMainMenuForm::PlaceWindow()
{
    QWidget *frame = FrameWidget();
    const TfwApplicationRegistry registry(RegistryKey());
    QRect bounds = frame->geometry();
    // Remembered until AfterShowModule, which widens the window to its tabs only when no stored
    // bounds were found, so a size the user chose is left alone.
    m_placedByDefault = !registry.RestoreBounds(bounds);
    if (!m_placedByDefault) {
        frame->setGeometry(bounds);
    } else if (QWidget *area = frame->parentWidget()) {
        // Inside the main window's client area.
        QPoint at = frame->pos();
        if (at.x() + frame->width() > area->width())
            at.setX(6);
        if (at.y() + frame->height() > area->height())
            at.setY(6);
        frame->move(at);
    }
    // Gives the first deactivation and the first saving of bounds a full height to work with.
    m_restoreHeight = frame->height();
}

void TMainMenuForm::AfterShowModule()
{
    if (QMdiSubWindow *s = SubWindow()) {
        // No minimise or maximise buttons on the menu.
        const Qt::WindowFlags flags = s->windowFlags();
        const Qt::WindowFlags wanted = flags & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
        if (flags != wanted) {
            s->setWindowFlags(wanted);
            // setWindowFlags hides a widget, so it must be shown again. Comparing the flags first
            // avoids that flicker when nothing changes.
            s->show();
        }
        // The window can be shown more than once; a second connection would call activeChanged
        // twice for one change.
        if (!m_watchingFrame) {
            m_watchingFrame = true;
            s->installEventFilter(this);
            connect(s, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates, Qt::WindowStates now) { activeChanged(now & Qt::WindowActive); });
        }
        m_active = (s->windowState() & Qt::WindowActive) != 0;
    } else {
        m_active = isActiveWindow();
    }
    try {
        QWidget *frame = FrameWidget();
        if (frame->height() < kMenuMinHeight)
            frame->resize(frame->width(), kMenuMinHeight);
        // exchange clears the flag, so the widening happens at the first showing and not at later
        // ones.
        if (std::exchange(m_placedByDefault, false))
            widenToTabs();
        if (m_areaActual < 0 || m_areaActual >= AreaCount())
            m_areaActual = 0;
        if (AreaCount() == 0)
            return;
        SelectArea(m_areaActual);
        PlaceSubAreaPanel(m_areaActual);
        // PlaceSubAreaPanel has already laid out the strip, but with the old column. layoutStrip
        // runs again after SetColumn because the scroll buttons are enabled according to the
        // current tab.
        m_gridAreas->SetColumn(m_areaActual);
        layoutStrip();
        // If the remembered row is gone or is a separator, SelectRow refuses it and the choice
        // made by SelectArea stands.
        m_gridSubAreas->SelectRow(m_subAreaActual);
        if (m_modulActual >= 0 && CurrentSubArea() >= 0) {
            ShowEntries(CurrentSubArea());
            m_openSubArea = CurrentSubArea();
        }
    } catch (...) {
        // The remembered place is a convenience only.
    }
}

// Collects the catalogue's Level 0 items. m_areas turns a tab number into a catalogue index, so it
// must be filled in step with the captions. The first ampersand is removed from the caption:
// "Fi&le" becomes "File".
void TMainMenuForm::BuildAreas()
{
    m_areas.clear();
    QStringList captions;
    if (m_catalogue) {
        for (int i = 0; i < m_catalogue->Count(); ++i) {
            const TfwModule *m = m_catalogue->Items(i);
            if (m->Level != 0)
                continue;
            QString caption = m->Caption;
            const qsizetype amp = caption.indexOf(u'&');
            if (amp >= 0)
                caption.remove(amp, 1);
            m_areas << i;
            captions << caption;
        }
    }
    m_gridAreas->setFont(font());
    m_gridAreas->SetAreas(captions);
    m_leftPanel->setGeometry(0, 1, kStripLeft, kStripHeight - 1);
    m_areaScroll = 0;
    m_gridAreas->setGeometry(kStripLeft, 1, m_gridAreas->width(), kStripHeight - 1);
    // A null event means "lay out again" in this class; the base class is not called for it.
    resizeEvent(nullptr);
}

void TMainMenuForm::widenToTabs()
{
    // A window placed by default is as wide as its tabs need, as far as the
    // main window's client area allows; the scroll buttons do the rest.
    QWidget *frame = FrameWidget();
    if (frame->isMinimized() || frame->isMaximized())
        return;
    // Worked out without the layout, which a window not yet on screen has
    // not done: the tab strip spans the window inside its frame.
    const int frameExtra
        = frame == this ? 0 : 2 * frame->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, frame);
    int width = MenuWidthForTabs(m_gridAreas->width(), frameExtra, frame->width());
    QPoint at = frame->pos();
    // The size of an area not yet on screen says nothing useful, so the limit applies once it is
    // visible. A window at 300 that grows to 800 in an area of 1000 moves to 200.
    if (QWidget *area = frame->parentWidget(); area && frame != this && area->isVisible()) {
        width = std::min(width, area->width());
        at.setX(std::clamp(at.x(), 0, std::max(0, area->width() - width)));
    }
    if (width != frame->width()) {
        frame->setGeometry(QRect(at, QSize(width, frame->height())));
        resizeEvent(nullptr);
    }
}

// Right limit for tabs, in strip coordinates. When the tabs do not fit, the two scroll buttons
// take their room: a strip of 700 with 760 px of tabs leaves 700 - 34 = 666.
int TMainMenuForm::AreaStripRight() const
{
    const int strip = m_panParentAreas->width();
    const bool overflow = kStripLeft + m_gridAreas->width() > strip;
    return overflow ? strip - 2 * kScrollButtonWidth : strip;
}

// Places everything in the strip from m_areaScroll, which it first brings into range, so callers
// may change the scroll freely and then call this. For 760 px of tabs and a limit of 666 the
// maximum is 10 + 760 - 666 = 104. After the window has been widened enough, the scroll falls back
// to 0.
void TMainMenuForm::layoutStrip()
{
    const int strip = m_panParentAreas->width();
    const int right = AreaStripRight();
    const bool overflow = right < strip;
    const int maxScroll = std::max(0, kStripLeft + m_gridAreas->width() - right);
    m_areaScroll = std::clamp(m_areaScroll, 0, maxScroll);
    m_gridAreas->move(kStripLeft - m_areaScroll, 1);
    const int gridRight = m_gridAreas->x() + m_gridAreas->width();
    m_rightPanel->setGeometry(gridRight, 1, std::max(0, strip - gridRight), kStripHeight - 1);
    // Scrolled tabs slide to the left under this panel and, at the other end, under the buttons,
    // so these have to lie on top.
    m_leftPanel->raise();
    m_scrollLeft->setVisible(overflow);
    m_scrollRight->setVisible(overflow);
    if (overflow) {
        m_scrollLeft->setGeometry(right, 1, kScrollButtonWidth, kStripHeight - 2);
        m_scrollRight->setGeometry(right + kScrollButtonWidth, 1, kScrollButtonWidth, kStripHeight - 2);
        m_scrollLeft->setEnabled(CurrentArea() > 0);
        m_scrollRight->setEnabled(CurrentArea() < AreaCount() - 1);
        m_scrollLeft->raise();
        m_scrollRight->raise();
    }
}

// Scrolls by just enough to show the tab. With a limit of 666, a tab from 610 to 710 adds 44 to
// the scroll. layoutStrip then applies it, and also runs when no scrolling was needed.
void TMainMenuForm::ensureAreaVisible(int n)
{
    if (n < 0 || n >= AreaCount())
        return;
    const int left = kStripLeft + m_gridAreas->ColumnLeft(n) - m_areaScroll;
    const int right = left + m_gridAreas->ColumnWidth(n);
    if (left < kStripLeft)
        m_areaScroll -= kStripLeft - left;
    else if (right > AreaStripRight())
        m_areaScroll += right - AreaStripRight();
    layoutStrip();
}

int TMainMenuForm::CurrentArea() const
{
    return m_gridAreas->Column();
}

int TMainMenuForm::CurrentSubArea() const
{
    return m_gridSubAreas->CurrentRow();
}

int TMainMenuForm::CurrentEntry() const
{
    return m_gridModuls->CurrentRow();
}

bool TMainMenuForm::EntriesOpen() const
{
    // isHidden looks at the panel's own state. isVisible would also be false while the window
    // itself is off screen, and SaveUserData would then record an open list as closed.
    return !m_panModuls->isHidden();
}

QString TMainMenuForm::TitleText() const
{
    return m_title->text();
}

void TMainMenuForm::SetTitle(const QString &text)
{
    m_title->setText(text);
    m_titleShadow->setText(text);
    // The labels must have their new size before the layout, which places them by their height
    // above the bottom edge.
    m_title->adjustSize();
    m_titleShadow->adjustSize();
    resizeEvent(nullptr);
}

// Loads the sub-areas of tab n into the list and selects the first usable row. It neither moves
// the tab highlight nor positions the panel; callers do both. Without a catalogue or with an
// unknown tab nothing changes.
void TMainMenuForm::SelectArea(int n)
{
    if (!m_catalogue || n < 0 || n >= AreaCount())
        return;
    m_panGridSubAreas->hide();
    m_areaIndex = m_areas.at(n);
    m_subAreas.clear();
    // An area reaches up to the next Level 0 item. With levels 0, 1, 2, 2, 1, 0 the first area
    // gets the sub-areas at indexes 1 and 4 and stops at 5.
    for (int i = m_areaIndex + 1; i < m_catalogue->Count() && m_catalogue->Items(i)->Level != 0; ++i) {
        if (m_catalogue->Items(i)->Level == 1)
            m_subAreas << i;
    }
    // Done before the rows are replaced, because m_openSubArea is a row number of the old area and
    // would point at an unrelated row of the new one.
    CloseEntries();
    m_subAreaIndex = -1;
    QList<TMenuRowGrid::Row> rows;
    for (int r = 0; r < m_subAreas.size(); ++r) {
        const TfwModule *m = m_catalogue->Items(m_subAreas.at(r));
        const bool separator = m->Caption == QLatin1String("-");
        rows << TMenuRowGrid::Row {m->Caption, separator, !separator && !SubAreaHasPermitted(r)};
    }
    m_gridSubAreas->SetRows(rows);
    // The first row that can be chosen.
    QList<bool> separators;
    for (const auto &r : rows)
        separators << r.separator;
    m_gridSubAreas->SelectRow(NextMenuRow(separators, -1, 1));
    const int gridHeight = m_gridSubAreas->TotalHeight();
    m_panGridSubAreas->resize(kSubAreaWidth, gridHeight + 2 * kSubAreaMargin + 4);
    m_gridSubAreas->setGeometry(1 + kSubAreaMargin, kSubAreaMargin, kSubAreaWidth - 2 - 2 * kSubAreaMargin, gridHeight);
    m_panGridSubAreas->show();
    m_panGridSubAreas->raise();
    m_gridSubAreas->setFocus();
}

void TMainMenuForm::PlaceSubAreaPanel(int n)
{
    if (n < 0 || n >= AreaCount())
        return;
    CloseEntries();
    // May scroll the strip and so change the grid's x(), which the position below is worked out
    // from.
    ensureAreaVisible(n);
    // In background coordinates: the strip and the background share their left
    // edge. The panel stays inside the window however narrow it is.
    const int room = m_panelFondo->width();
    const int left = MenuSubAreaPanelLeft(
        m_gridAreas->x(), m_gridAreas->ColumnLeft(n), m_gridAreas->ColumnWidth(n), n, AreaCount(), kSubAreaWidth);
    m_panGridSubAreas->move(MenuPanelLeftInside(left, kSubAreaWidth, room), 0);
    // Uses the geometry the sub-area panel has just been given, so it has to follow that move.
    m_panModuls->move(MenuEntryPanelLeftInside(m_panGridSubAreas->geometry(), kEntryWidth, room), m_panModuls->y());
    placeShadows();
    growToFit();
}

// Makes the window tall enough for the sub-area panel. A minimised window, or one shrunk because
// it is inactive, is left as it is; otherwise a change of tab would unfold it in the background.
void TMainMenuForm::growToFit()
{
    QWidget *frame = FrameWidget();
    if (frame->isMinimized() || (!m_active && frame->height() <= kShrunkHeight))
        return;
    // The panel's bottom is converted to frame coordinates, which include the title bar and the
    // tab strip above the background.
    const int bottom = m_panGridSubAreas->mapTo(frame, QPoint(0, m_panGridSubAreas->height())).y();
    const int height = std::max(MenuGrownHeight(frame->height(), bottom), kMenuMinHeight);
    if (height != frame->height())
        resizeFrameHeight(height);
}

void TMainMenuForm::resizeFrameHeight(int height)
{
    // Inside the main window the menu never grows past its client area: it
    // moves up first and is cut to the area's height at most.
    QWidget *frame = FrameWidget();
    QRect bounds = frame->geometry();
    if (QWidget *area = frame->parentWidget(); area && frame != this && area->isVisible()) {
        height = std::min(height, area->height());
        // In an area 600 high, a window at top 200 that is to be 560 high would end at 760, so it
        // moves up to 40. Shrinking does not move the window.
        if (height > bounds.height() && bounds.top() + height > area->height())
            bounds.moveTop(std::max(0, area->height() - height));
    }
    bounds.setHeight(height);
    frame->setGeometry(bounds);
}

// Repeats the positioning of PlaceSubAreaPanel without closing the entries, so that an open list
// survives a resize.
void TMainMenuForm::keepPanelsInside()
{
    // Panels placed before the window was laid out (or before it was made
    // narrower) go back under their tab and inside the window.
    const int n = CurrentArea();
    if (m_panGridSubAreas->isHidden() || n < 0 || n >= AreaCount())
        return;
    const int room = m_panelFondo->width();
    const int left = MenuSubAreaPanelLeft(
        m_gridAreas->x(), m_gridAreas->ColumnLeft(n), m_gridAreas->ColumnWidth(n), n, AreaCount(), kSubAreaWidth);
    m_panGridSubAreas->move(MenuPanelLeftInside(left, kSubAreaWidth, room), m_panGridSubAreas->y());
    m_panModuls->move(MenuEntryPanelLeftInside(m_panGridSubAreas->geometry(), kEntryWidth, room), m_panModuls->y());
    placeShadows();
}

// Expects the entry panel to have its geometry already. A panel at 300 that is 250 high needs 554
// px; on a background of 474 the window is asked to grow by 80. If the background reaches just
// 500, the panel moves up to 500 - 250 - 4 = 246.
void TMainMenuForm::growToFitEntries()
{
    QWidget *frame = FrameWidget();
    const int needed = m_panModuls->y() + m_panModuls->height() + kShadowRoom;
    const int missing = needed - m_panelFondo->height();
    if (missing > 0 && !frame->isMinimized() && !frame->isMaximized())
        resizeFrameHeight(frame->height() + missing);
    // What still does not fit moves up, so that the last entries show.
    const int room = m_panelFondo->height();
    if (m_panModuls->y() + m_panModuls->height() + kShadowRoom > room)
        m_panModuls->move(m_panModuls->x(), std::max(0, room - m_panModuls->height() - kShadowRoom));
}

void TMainMenuForm::placeShadows()
{
    const auto place = [](QWidget *right, QWidget *bottom, const QWidget *panel) {
        const QRect g = panel->geometry();
        right->setGeometry(g.right() + 1, g.top() + 6, 3, g.height() - 6 + 3);
        bottom->setGeometry(g.left() + 6, g.bottom() + 1, g.width() - 6, 3);
        // isVisible is read from the panel, so a panel has to be shown before this runs, or its
        // shadows stay hidden.
        right->setVisible(panel->isVisible());
        bottom->setVisible(panel->isVisible());
        right->raise();
        bottom->raise();
    };
    place(m_shadows[0], m_shadows[1], m_panGridSubAreas);
    place(m_shadows[2], m_shadows[3], m_panModuls);
    // The panels go above the shadows, and the entry panel goes last because it overlaps the
    // sub-area panel by 20 px.
    m_panGridSubAreas->raise();
    m_panModuls->raise();
}

// Turns a row of the sub-area list into a catalogue index, or -1 when there is no such row.
int TMainMenuForm::subAreaCatalogueIndex(int row) const
{
    return row >= 0 && row < m_subAreas.size() ? m_subAreas.at(row) : -1;
}

// True when the sub-area holds at least one entry that is permitted and built. It decides both the
// grey text of the row and whether ToggleSubArea opens it. The scan ends at the first item whose
// Level is not 2.
bool TMainMenuForm::SubAreaHasPermitted(int row) const
{
    const int index = subAreaCatalogueIndex(row);
    if (!m_catalogue || index < 0)
        return false;
    for (int i = index + 1; i < m_catalogue->Count() && m_catalogue->Items(i)->Level == 2; ++i) {
        if (m_catalogue->Items(i)->Permitted && IsEntryBuilt(*m_catalogue->Items(i)))
            return true;
    }
    return false;
}

bool TMainMenuForm::IsEntryBuilt(const TfwModule &entry) const
{
    // Counts an entry as built when it has no code or when no m_isBuilt check has been set. The
    // check is tested before it is called.
    return entry.Code.isEmpty() || !m_isBuilt || m_isBuilt(entry.Code);
}

void TMainMenuForm::ToggleSubArea(int row)
{
    if (!SubAreaHasPermitted(row))
        return;
    if (EntriesOpen() && m_openSubArea == row) {
        CloseEntries();
        return;
    }
    ShowEntries(row);
    // Set here because ShowEntries does not do it. Other callers of ShowEntries must set it too,
    // or the next click would open the list again instead of closing it.
    m_openSubArea = row;
}

// Makes the grid rows for m_entries, one for one. Grey marks an entry that is not permitted, not
// built, or restricted when the user is not an administrator; separators are not greyed.
QList<TMenuRowGrid::Row> TMainMenuForm::entryRows() const
{
    const bool admin = CurrentUserRights().isAdmin();
    QList<TMenuRowGrid::Row> rows;
    for (const TfwModule &m : m_entries) {
        const bool separator = m.Caption == QLatin1String("-");
        rows << TMenuRowGrid::Row {
            m.Caption, separator, !separator && ((m.Restricted && !admin) || !m.Permitted || !IsEntryBuilt(m))};
    }
    return rows;
}

void TMainMenuForm::ShowEntries(int n)
{
    const int index = subAreaCatalogueIndex(n);
    if (!m_catalogue || index < 0)
        return;
    m_subAreaIndex = index;
    m_entries.clear();
    for (int i = index + 1; i < m_catalogue->Count() && m_catalogue->Items(i)->Level == 2; ++i) {
        const TfwModule *m = m_catalogue->Items(i);
        // Invisible entries are left out of m_entries too, so a row number in the grid is also an
        // index into m_entries. RunEntry depends on that.
        if (!m->Visible)
            continue;
        // The list holds its own copies with just these fields filled. Anything else a receiver of
        // entryChosen should read has to be copied here.
        TfwModule copy;
        copy.Caption = m->Caption;
        copy.Code = m->Code;
        copy.Level = m->Level;
        copy.Restricted = m->Restricted;
        copy.Permitted = m->Permitted;
        m_entries << copy;
    }
    const QList<TMenuRowGrid::Row> rows = entryRows();
    m_gridModuls->SetRows(rows);
    QList<bool> separators;
    for (const auto &r : rows)
        separators << r.separator;
    m_gridModuls->SelectRow(NextMenuRow(separators, -1, 1));
    const int gridHeight = m_gridModuls->TotalHeight();
    // The list opens 10 px below the top of its sub-area's row. With the panel at 0 and a row
    // starting at 40 that is 6 + 10 + 40 = 56.
    const int top = m_panGridSubAreas->y() + kSubAreaMargin + 10 + m_gridSubAreas->RowTop(n);
    m_panModuls->setGeometry(
        MenuEntryPanelLeftInside(m_panGridSubAreas->geometry(), kEntryWidth, m_panelFondo->width()), top, kEntryWidth,
        gridHeight + 2 * kEntryMargin + 4);
    m_gridModuls->setGeometry(1 + kEntryMargin, 1 + kEntryMargin, kEntryWidth - 2 - 2 * kEntryMargin, gridHeight);
    growToFitEntries();
    m_panModuls->show();
    placeShadows();
    m_gridModuls->setFocus();
}

// Leaves the focus alone, so callers that close the list by a key or a click give it back to the
// sub-areas. m_entries also stays filled.
void TMainMenuForm::CloseEntries()
{
    m_panModuls->hide();
    m_shadows[2]->hide();
    m_shadows[3]->hide();
    m_openSubArea = -1;
}

void TMainMenuForm::RunEntry(int row)
{
    if (row < 0 || row >= m_entries.size())
        return;
    // A copy, because a receiver may cause RefreshEntries to run, which rebuilds m_entries and
    // would leave a reference dangling. Separators without a code end at the check below.
    const TfwModule entry = m_entries.at(row);
    if (entry.Code.isEmpty() || !IsEntryBuilt(entry))
        return;
    emit entryChosen(entry);
}

void TMainMenuForm::RefreshEntries()
{
    if (!m_catalogue)
        return;
    // Rights may have changed with the user.
    QList<TMenuRowGrid::Row> rows = m_gridSubAreas->Rows();
    for (int r = 0; r < rows.size(); ++r)
        rows[r].greyed = !rows[r].separator && !SubAreaHasPermitted(r);
    m_gridSubAreas->SetRows(rows);
    if (!EntriesOpen())
        return;
    const int open = m_openSubArea >= 0 ? m_openSubArea : CurrentSubArea();
    // Read before ShowEntries, which moves the selection to the first usable row.
    const int row = CurrentEntry();
    ShowEntries(open);
    m_openSubArea = open;
    // The first refresh with an open list selects the entry remembered from the last session;
    // later ones keep the row the user is on. A row that no longer exists is refused by SelectRow
    // or by the range check.
    if (!m_modulActualUsed) {
        m_modulActualUsed = true;
        if (m_modulActual > 0 && m_modulActual < m_gridModuls->RowCount())
            m_gridModuls->SelectRow(m_modulActual);
    } else {
        m_gridModuls->SelectRow(row);
    }
}

void TMainMenuForm::RestoreHeight()
{
    QWidget *frame = FrameWidget();
    frame->resize(frame->width(), std::max(m_restoreHeight, kMenuMinHeight));
}

void TMainMenuForm::activeChanged(bool active)
{
    // Repeated notices are dropped. A second deactivation would otherwise store the shrunk 30 px
    // as the height to restore.
    if (active == m_active)
        return;
    m_active = active;
    QWidget *frame = FrameWidget();
    if (m_ending || frame->isMinimized())
        return;
    if (!active) {
        // Must be stored before the resize: that resize can reach rememberNormalBounds through the
        // event filter, which replaces the shrunk height with m_restoreHeight.
        m_restoreHeight = frame->height();
        frame->resize(frame->width(), kShrunkHeight);
    } else {
        RestoreHeight();
    }
}

void TMainMenuForm::KeyDown(int)
{
    m_keyboardMode = true;
    m_mouseMoves = 0;
}

void TMainMenuForm::SubAreaMouseMove()
{
    // It takes three moves since the last key press to leave keyboard mode, so one or two stray
    // movements do not count as using the mouse.
    if (++m_mouseMoves == 3)
        m_keyboardMode = false;
}

// Skips separators and wraps at the ends, but stops on greyed rows. In the sub-area list the
// resulting rowChanged closes the entries of the row that was left.
void TMainMenuForm::MoveInGrid(TMenuRowGrid *grid, int step)
{
    QList<bool> separators;
    for (const auto &r : grid->Rows())
        separators << r.separator;
    grid->SelectRow(NextMenuRow(separators, grid->CurrentRow(), step));
}

void TMainMenuForm::subAreaRowChanged(int row)
{
    if (EntriesOpen() && row != m_openSubArea)
        CloseEntries();
}

// Refuses the first close requests. With two or more visible subwindows, the menu included, the
// next one is activated instead. As the last window it is minimised and asks for the program's
// end; m_ending then lets the following close request through.
bool TMainMenuForm::CanClose()
{
    if (m_ending)
        return true;
    QMdiArea *area = MainMdiArea();
    QMdiSubWindow *sub = SubWindow();
    if (area && sub) {
        int children = 0;
        for (QMdiSubWindow *s : area->subWindowList())
            children += s->isVisible() ? 1 : 0;
        if (children >= 2) {
            area->activateNextSubWindow();
            return false;
        }
        sub->showMinimized();
    } else {
        showMinimized();
    }
    m_ending = true;
    // After the close request has finished with this window.
    QMetaObject::invokeMethod(
        this, [this] { emit programEndRequested(); }, Qt::QueuedConnection);
    return false;
}

void TMainMenuForm::keyPressEvent(QKeyEvent *event)
{
    KeyDown(event->key());
    const int count = AreaCount();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (count > 0) {
            const int step = event->key() == Qt::Key_Right ? 1 : -1;
            // Wraps at both ends: with 5 areas, Left on area 0 gives (-1 % 5 + 5) % 5 = 4.
            const int n = ((CurrentArea() + step) % count + count) % count;
            m_gridAreas->SetColumn(n);
            SelectArea(n);
            PlaceSubAreaPanel(n);
        }
        break;
    case Qt::Key_Escape:
        CloseEntries();
        m_gridSubAreas->setFocus();
        break;
    case Qt::Key_F5:
        emit openCompanyRequested();
        break;
    default:
        TfwModuleForm::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TMainMenuForm::changeEvent(QEvent *event)
{
    TfwModuleForm::changeEvent(event);
    // Applies to a menu that stands alone as a window. Inside an MDI area the subwindow's
    // windowStateChanged signal does this work.
    if (event->type() == QEvent::ActivationChange && !SubWindow() && isWindow())
        activeChanged(isActiveWindow());
}

void TMainMenuForm::resizeEvent(QResizeEvent *event)
{
    if (event)
        TfwModuleForm::resizeEvent(event);
    layoutStrip();
    const int h = m_panelFondo->height();
    const int w = m_panelFondo->width();
    m_title->move(20, h - m_title->height() - 15);
    m_titleShadow->move(21, h - m_title->height() - 14);
    if (m_grip) {
        m_grip->move(w - 15, h - 15);
        m_grip->raise();
    }
}

// Returns true for the mouse events it takes, even if it ignores them, so that the grip does not
// act on them itself. Painting and other events return false and go on as usual.
bool TMainMenuForm::gripEvent(QEvent *event)
{
    QWidget *frame = FrameWidget();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton || frame->isMinimized() || frame->isMaximized())
            return true;
        m_gripDrag = true;
        // Global coordinates, because the grip moves along with the corner during the drag and
        // local positions would shift with it.
        m_gripPress = e->globalPosition().toPoint();
        m_gripSize = frame->size();
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_gripDrag)
            return true;
        const QPoint moved = static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_gripPress;
        QSize size(std::max(kMinimumWidth, m_gripSize.width() + moved.x()),
            std::max(kMenuMinHeight, m_gripSize.height() + moved.y()));
        // The window may not pass the area's right or bottom edge: at x = 100 in an area 900 wide,
        // a drag from 715 to 915 stops at 800. The minimum is applied last and therefore wins if
        // there is less room than that.
        if (QWidget *area = frame->parentWidget(); area && frame != this)
            size = size.boundedTo(QSize(area->width() - frame->x(), area->height() - frame->y()))
                       .expandedTo(QSize(kMinimumWidth, kShrunkHeight));
        frame->resize(size);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (std::exchange(m_gripDrag, false)) {
            // Updated before saving, so that the new height is also the one restored after a
            // deactivation. A release without a drag saves nothing.
            m_restoreHeight = frame->height();
            // The size the user chose is kept at once.
            SaveUserData();
        }
        return true;
    default:
        return false;
    }
}

bool TMainMenuForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grip && gripEvent(event))
        return true;
    if (watched == FrameWidget() && watched != this
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        rememberNormalBounds();
    if ((watched == m_title || watched == m_titleShadow) && event->type() == QEvent::MouseButtonRelease) {
        emit aboutRequested();
        return true;
    }
    if (watched == m_panParentAreas && event->type() == QEvent::Resize)
        layoutStrip();
    if (watched == m_panelFondo) {
        if (event->type() == QEvent::MouseButtonPress) {
            CloseEntries();
            m_gridSubAreas->setFocus();
        } else if (event->type() == QEvent::Resize) {
            // The strip is laid out first, since keepPanelsInside reads the position of the tab
            // grid from it.
            resizeEvent(nullptr);
            keepPanelsInside();
        }
    }
    return TfwModuleForm::eventFilter(watched, event);
}

} // namespace talvo
