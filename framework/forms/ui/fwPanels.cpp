/*
 * Paints and drives the hand-drawn widgets of the forms: a caption strip with a drop-down arrow, a
 * frame with bands and edge lines, and a grip that resizes or moves by dragging. The strip keeps
 * one hot flag, set by hovering, clicking and the accelerator, which picks the arrow's colour and
 * decides whether the next activation opens the menu. The frame takes both its children's margins
 * and its painted centre from clientArea(), so the two agree. The grip records geometry and
 * pointer position on press, works from them while dragging, and reports on release.
 */
#include "framework/forms/ui/fwPanels.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyleOption>
#include <QTabBar>

namespace talvo {

namespace {

QColor buttonFace()
{
    return QApplication::palette().color(QPalette::Button);
}
QColor buttonHighlight()
{
    return QApplication::palette().color(QPalette::Light);
}
QColor buttonShadow()
{
    return QApplication::palette().color(QPalette::Dark);
}

// Draws `width` nested one-pixel rectangles and shrinks r past them, so the caller goes on inside
// the bevel. With r from (0,0) to (99,19) and width 1, r comes back as (1,1) to (98,18). With
// bvNone r is left as it was.
void drawBevel(QPainter &p, QRect &r, int kind, const QColor &hi, const QColor &sh, int width)
{
    if (kind == bvNone)
        return;
    const QColor top = kind == bvLowered ? sh : hi;
    const QColor bottom = kind == bvLowered ? hi : sh;
    for (int i = 0; i < width; ++i) {
        p.setPen(top);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottom);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
}

} // namespace

TfwViewBar::TfwViewBar(QWidget *parent)
    : QWidget(parent)
    , TextHighlight(buttonHighlight())
    , TextShadow(buttonShadow())
    , ColorArrowOut(buttonShadow())
    , BevelColorHighLight(buttonHighlight())
    , BevelColorShadow(buttonShadow())
    , Color(buttonFace())
{
    resize(185, 21);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

void TfwViewBar::SetCaption(const QString &caption)
{
    m_caption = caption;
    // The caption's accelerator opens the menu at once.
    const qsizetype amp = caption.indexOf(u'&');
    if (amp >= 0 && amp + 1 < caption.size()) {
        auto *sc = new QShortcut(QKeySequence(QStringLiteral("Alt+") + caption[amp + 1]), this);
        connect(sc, &QShortcut::activated, this, &TfwViewBar::AcceleratorPressed);
    }
    update();
}

void TfwViewBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::changeEvent(event);
}

void TfwViewBar::setHot(bool hot)
{
    if (m_hot == hot)
        return;
    m_hot = hot;
    if (AutoChangeColorArrow)
        update(arrowRect());
}

// At the initial size of 185 by 21 a left arrow starts at x = 5 and a right one at 184 + 1 - 13 =
// 172, which leaves 5 pixels free on either side. Centred it starts at y = 8, at the top at 2, at
// the bottom at 14.
QRect TfwViewBar::arrowRect() const
{
    const QRect inner = rect();
    // Relies on the three left alignments coming first in TfwArrowAlignment; paintEvent makes the
    // same comparison.
    const bool left = ArrowAlignment <= vbLeftBottom;
    const int x = left ? inner.left() + 5 : inner.right() + 1 - 13;
    int y = inner.top() + (inner.height() - 5) / 2;
    if (ArrowAlignment == vbLeftTop || ArrowAlignment == vbRightTop)
        y = inner.top() + 2;
    else if (ArrowAlignment == vbLeftBottom || ArrowAlignment == vbRightBottom)
        y = inner.bottom() + 1 - 2 - 5;
    return QRect(x, y, 8, 5);
}

QColor TfwViewBar::arrowColor() const
{
    return m_hot && AutoChangeColorArrow ? ColorArrowIn : ColorArrowOut;
}

void TfwViewBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QRect r = rect().adjusted(0, 0, -1, -1);
    drawBevel(p, r, BevelOuter, BevelColorHighLight, BevelColorShadow, BevelWidth);
    r.adjust(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
    drawBevel(p, r, BevelInner, BevelColorHighLight, BevelColorShadow, BevelWidth);
    if (!Transparent)
        p.fillRect(rect().adjusted(1, 1, -1, -1), Color);
    const bool arrowLeft = ArrowVisible && ArrowAlignment <= vbLeftBottom;
    QRect textRect = rect();
    textRect.setLeft(arrowLeft ? 8 + 9 : 9);
    const int flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextExpandTabs;
    auto drawAt = [&](const QPoint &offset, const QColor &c) {
        p.setPen(c);
        p.drawText(textRect.translated(offset), flags, m_caption);
    };
    // The relief is the same text drawn one pixel off; the plain text goes on top last, so just
    // the rims of the copies show.
    switch (TextBevel) {
    case tbLowered:
        drawAt({1, 1}, TextHighlight);
        drawAt({-1, -1}, TextShadow);
        break;
    case tbRaised:
        drawAt({1, 1}, TextShadow);
        drawAt({-1, -1}, TextHighlight);
        break;
    case tbShadowed:
        drawAt({1, 1}, TextShadow);
        break;
    default:
        break;
    }
    drawAt({0, 0}, palette().color(QPalette::WindowText));
    if (!ArrowVisible)
        return;
    const QRect a = arrowRect();
    const QColor c = arrowColor();
    for (int row = 0; row < 4; ++row) {
        const int w = 8 - 2 * row;
        // In 3D the top row must differ from the arrow's own colour: an arrow in the shadow colour
        // gets a black top, one in another colour, such as the hot yellow, gets a shadow top.
        const QColor rowColor = (Arrow3D && row == 0) ? (c == buttonShadow() ? QColor(Qt::black) : buttonShadow()) : c;
        p.setPen(rowColor);
        p.drawLine(a.left() + row, a.top() + row, a.left() + row + w - 1, a.top() + row);
        if (Arrow3D && row > 0) {
            p.setPen(buttonShadow());
            p.drawPoint(a.left() + row, a.top() + row);
            p.setPen(buttonHighlight());
            p.drawPoint(a.left() + row + w - 1, a.top() + row);
        }
    }
}

// Under the mouse enterEvent has already armed the bar, hence one click opens the menu. Opening
// clears the flag, so the next call only arms the bar again unless the mouse has entered it in
// between.
void TfwViewBar::DropDown()
{
    if (!m_hot) {
        setHot(true);
        return;
    }
    setHot(false);
    // Emitted before m_menu is read, so a slot may still fill or replace the menu. Without a menu
    // the signal is all that happens.
    emit OnDropDown();
    if (m_menu)
        m_menu->popup(mapToGlobal(rect().bottomLeft()));
}

void TfwViewBar::AcceleratorPressed()
{
    if (!isEnabled() || !parentWidget() || !parentWidget()->isEnabled())
        return;
    // Arms the bar first so that the key opens the menu on one press.
    setHot(true);
    DropDown();
}

void TfwViewBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isEnabled())
        DropDown();
}

void TfwViewBar::enterEvent(QEnterEvent *)
{
    if (isEnabled())
        setHot(true);
}

void TfwViewBar::leaveEvent(QEvent *)
{
    setHot(false);
}

TfwCustomFrame::TfwCustomFrame(QWidget *parent)
    : QWidget(parent)
    , BorderColor(buttonFace())
    , m_frameColor(QApplication::palette().color(QPalette::Base))
    , m_inner {buttonFace(), buttonFace(), buttonFace(), buttonFace()}
    , m_outer {buttonFace(), buttonFace(), buttonFace(), buttonFace()}
    , m_color(QApplication::palette().color(QPalette::Base))
{
    resize(200, 150);
    // Tells Qt not to clear the background first; paintEvent must therefore go on covering the
    // whole widget, which its first fillRect does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TfwCustomFrame::SetFrameSizes(const Sizes &sizes)
{
    m_sizes = sizes;
    relayout();
}

void TfwCustomFrame::SetFrameColor(const QColor &c)
{
    m_frameColor = c;
    update();
}

void TfwCustomFrame::SetInnerEdges(int edges)
{
    m_innerEdges = edges;
    relayout();
}

void TfwCustomFrame::SetOuterEdges(int edges)
{
    m_outerEdges = edges;
    relayout();
}

void TfwCustomFrame::SetInnerEdgesColors(const EdgeColors &c)
{
    m_inner = c;
    update();
}

void TfwCustomFrame::SetOuterEdgesColors(const EdgeColors &c)
{
    m_outer = c;
    update();
}

void TfwCustomFrame::SetColor(const QColor &c)
{
    m_color = c;
    update();
}

QRect TfwCustomFrame::clientArea() const
{
    // Each side gives up an outer line, the band and an inner line, a line counting 1 pixel if its
    // flag is set. A left band of 4 with both lines on takes 6.
    auto band
        = [&](int edge, int size) { return ((m_outerEdges & edge) ? 1 : 0) + size + ((m_innerEdges & edge) ? 1 : 0); };
    return rect().adjusted(
        band(Left, m_sizes.Left), band(Top, m_sizes.Top), -band(Right, m_sizes.Right), -band(Bottom, m_sizes.Bottom));
}

void TfwCustomFrame::relayout()
{
    const QRect c = clientArea();
    // The margins come out as the widths taken on each side: with 6 pixels taken on the right of a
    // frame 200 wide, c.right() is 193 and 200 - 193 - 1 = 6. They do not depend on the frame's
    // size, so a resize needs no new call.
    setContentsMargins(c.left(), c.top(), width() - c.right() - 1, height() - c.bottom() - 1);
    update();
}

void TfwCustomFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_frameColor);
    QRect r = rect();
    auto edges = [&](int set, const EdgeColors &colors) {
        if (set & Top) {
            p.setPen(colors.Top);
            p.drawLine(r.left(), r.top(), r.right(), r.top());
        }
        if (set & Right) {
            p.setPen(colors.Right);
            p.drawLine(r.right(), r.top(), r.right(), r.bottom());
        }
        if (set & Bottom) {
            p.setPen(colors.Bottom);
            p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        }
        if (set & Left) {
            p.setPen(colors.Left);
            p.drawLine(r.left(), r.top(), r.left(), r.bottom());
        }
    };
    edges(m_outerEdges, m_outer);
    // The lambda holds r by reference, so moving r here makes the second call draw the inner lines
    // one pixel outside clientArea().
    r.adjust(((m_outerEdges & Left) ? 1 : 0) + m_sizes.Left, ((m_outerEdges & Top) ? 1 : 0) + m_sizes.Top,
        -(((m_outerEdges & Right) ? 1 : 0) + m_sizes.Right), -(((m_outerEdges & Bottom) ? 1 : 0) + m_sizes.Bottom));
    edges(m_innerEdges, m_inner);
    p.fillRect(clientArea(), m_color);
}

TfwPanel::TfwPanel(QWidget *parent)
    : QFrame(parent)
{
    setAutoFillBackground(true);
}

// The layout must be the bar's own: isAligned() looks for the grip in its parent's layout, and
// dragging sizes the window only when it is found there. The bar owns the grip.
TSizeGripPanel *TSizeGripPanel::AddToBar(QWidget *bar, QLayout *layout)
{
    auto *grip = new TSizeGripPanel(bar);
    grip->setFixedWidth(15);
    layout->addWidget(grip);
    return grip;
}

TSizeGripPanel::TSizeGripPanel(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
}

bool TSizeGripPanel::isAligned() const
{
    return parentWidget() && parentWidget()->layout() && parentWidget()->layout()->indexOf(this) >= 0;
}

QRect TSizeGripPanel::gripRect() const
{
    return QRect(width() - 15, height() - 15, 15, 15);
}

void TSizeGripPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (!ShowGrip)
        return;
    QPainter p(this);
    const QRect g = gripRect();
    if (!ColoredGrip) {
        QStyleOptionSizeGrip opt;
        opt.initFrom(this);
        opt.rect = g;
        opt.corner = Qt::BottomRightCorner;
        style()->drawControl(QStyle::CE_SizeGrip, &opt, &p, this);
        return;
    }
    // A white line, then gray and white lines moving towards the corner.
    const QColor colours[] = {Qt::white, Qt::gray, Qt::white, Qt::gray, Qt::white, Qt::gray};
    // Each line runs from the bottom edge up to the right edge, 2 pixels nearer the corner than
    // the last: the first starts 11 pixels left of it, the sixth 1 pixel.
    for (int i = 0; i < 6; ++i) {
        p.setPen(colours[i]);
        const int d = 2 + i * 2;
        p.drawLine(g.right() - 13 + d, g.bottom(), g.right(), g.bottom() - 13 + d);
    }
}

void TSizeGripPanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QFrame::mousePressEvent(event);
    m_pressGlobal = event->globalPosition().toPoint();
    if (ShowGrip && gripRect().contains(event->position().toPoint())) {
        m_drag = Drag::Size;
        // In its parent's layout the grip sizes the window it belongs to.
        QWidget *target = this;
        if (isAligned()) {
            target = window();
            // Inside an MDI area window() is the main window, so the nearest enclosing subwindow
            // is sized instead.
            for (QWidget *w = parentWidget(); w; w = w->parentWidget())
                if (qobject_cast<QMdiSubWindow *>(w)) {
                    target = w;
                    break;
                }
        }
        m_sized = target;
        m_pressGeometry = target->geometry();
    } else if (!isAligned()) {
        // An aligned panel pressed beside the grip starts no drag, since its place belongs to the
        // layout.
        m_drag = Drag::Move;
        m_pressGeometry = geometry();
    }
}

void TSizeGripPanel::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint delta = event->globalPosition().toPoint() - m_pressGlobal;
    if (m_drag == Drag::Size && m_sized) {
        // Reckoned from the geometry at the press, not from the last move, so the lower limit
        // leaves no drift. A window 300 wide dragged by -290 stops at 15, not 10, and grows again
        // as the pointer returns.
        QRect g = m_pressGeometry;
        g.setWidth(std::max(g.width() + delta.x(), 15));
        g.setHeight(std::max(g.height() + delta.y(), 15));
        m_sized->setGeometry(g);
    } else if (m_drag == Drag::Move) {
        move(m_pressGeometry.topLeft() + delta);
    }
}

void TSizeGripPanel::mouseReleaseEvent(QMouseEvent *event)
{
    // The drag is reset before the signals go out, so it is already over when their slots run. A
    // press and release without movement is reported too.
    const Drag drag = m_drag;
    m_drag = Drag::None;
    if (drag == Drag::None)
        return QFrame::mouseReleaseEvent(event);
    if (FreezeTop)
        move(x(), FreezeTopAt);
    if (parentWidget() && parentWidget()->layout())
        parentWidget()->layout()->activate();
    if (drag == Drag::Move)
        emit OnMove();
    else
        emit OnSize();
}

TfwPageControl::TfwPageControl(QWidget *parent)
    : QTabWidget(parent)
{
    setDocumentMode(true);
}

} // namespace talvo
