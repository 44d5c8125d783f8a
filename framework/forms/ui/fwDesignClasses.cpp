/*
 * Places and paints the widgets of card layouts and designed forms, and registers the classes a
 * form text may create. While a TLayoutLoadGuard is alive, setters keep raw values.
 * AdoptLoadedWidgets then turns the loaded objects into real child widgets with their fonts
 * applied, and AlignTree, run once the guard is gone, places them from the root down. Later
 * resizes reach AlignControls through one shared event filter; it moves anchored children first
 * and then gives aligned ones their strips. SetControlBounds carries a changed size on to the
 * parent or to hidden children, and two per-thread variables stop these steps from running early
 * or into themselves.
 */
#include "framework/forms/ui/fwDesignClasses.h"

#include <QEvent>
#include <QHash>
#include <QMap>
#include <QPainter>
#include <QResizeEvent>
#include <QTabBar>
#include <algorithm>

#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwFormsWindowServices.h"
#include "platform/core/FormText.h"
#include "platform/dataset/core/Field.h"

namespace talvo::layout {

namespace {

// Counts live load guards on this thread rather than holding a flag, so that an inner guard ending
// does not switch alignment back on while an outer one still reads.
thread_local int t_loading = 0;
// Containers being aligned on this thread. Moving an aligned child calls AlignControls on the same
// parent again; the entry here ends that recursion.
thread_local QList<QWidget *> t_aligning;

// ILayoutControl is not a QObject, so qobject_cast cannot find it. The result is null for helper
// children such as a page control's tab bar.
ILayoutControl *layoutOf(QObject *o)
{
    return dynamic_cast<ILayoutControl *>(o);
}

// Room that aligned children share. Contents margins are already taken off, so a panel's bevel is
// not covered; a page control leaves out its tab strip instead.
QRect clientRect(QWidget *container)
{
    if (auto *pc = qobject_cast<TfwPageControl *>(container))
        return pc->PageArea();
    return container->contentsRect();
}

// Moves anchored children by what the container grew or shrank.
class TAnchorFilter : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Resize)
            return false;
        AlignControls(static_cast<QWidget *>(watched));
        return false;
    }
};

const char *const kLaidOutSize = "talvoLaidOutSize";

// Moves anchored children by what the container grew or shrank since its
// children were last placed.
void applyAnchors(QWidget *container)
{
    // A container never placed before has no such property and yields an invalid size. That first
    // call only records the starting size, since there is no change to apply yet.
    const QSize last = container->property(kLaidOutSize).toSize();
    container->setProperty(kLaidOutSize, container->size());
    if (!last.isValid() || last == container->size())
        return;
    const int dx = container->width() - last.width();
    const int dy = container->height() - last.height();
    for (QObject *child : container->children()) {
        auto *lc = layoutOf(child);
        auto *w = qobject_cast<QWidget *>(child);
        if (!lc || !w || lc->LayoutState.align != alNone)
            continue;
        // With the container going from 200 to 250 wide, dx is 50: a child at 10, 80 wide, becomes
        // 130 wide when held on both sides, or moves to 60 when held on the right alone. Without
        // akRight it stays put horizontally.
        const TAnchors a = lc->LayoutState.anchors;
        QRect g = w->geometry();
        if (a.testFlag(akRight)) {
            if (a.testFlag(akLeft))
                g.setWidth(std::max(0, g.width() + dx));
            else
                g.moveLeft(g.left() + dx);
        }
        if (a.testFlag(akBottom)) {
            if (a.testFlag(akTop))
                g.setHeight(std::max(0, g.height() + dy));
            else
                g.moveTop(g.top() + dy);
        }
        if (g != w->geometry())
            SetControlBounds(w, g.x(), g.y(), g.width(), g.height());
    }
}

TAnchorFilter *anchorFilter()
{
    static auto *filter = new TAnchorFilter;
    return filter;
}

QColor qcolor(TColor c)
{
    return GridQColor(c);
}

} // namespace

TLayoutLoadGuard::TLayoutLoadGuard()
{
    ++t_loading;
}

TLayoutLoadGuard::~TLayoutLoadGuard()
{
    --t_loading;
}

bool TLayoutLoadGuard::Loading()
{
    return t_loading > 0;
}

void AlignControls(QWidget *container)
{
    if (!container || TLayoutLoadGuard::Loading() || t_aligning.contains(container))
        return;
    t_aligning << container;
    applyAnchors(container);
    QRect r = clientRect(container);
    // In a 200 by 100 container, a top child 20 high and a left child 50 wide leave the client
    // child 150 by 80 at (50, 20). The fixed order of kinds means top and bottom children span the
    // full width whatever the creation order.
    for (const TAlign kind : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (QObject *child : container->children()) {
            auto *lc = layoutOf(child);
            auto *w = qobject_cast<QWidget *>(child);
            // The stored visible flag is tested rather than isVisible(), which is also false for
            // children of a container not shown yet; hidden children give up their room.
            if (!lc || !w || lc->LayoutState.align != kind || !lc->LayoutState.visible)
                continue;
            QRect g = w->geometry();
            switch (kind) {
            case alTop:
                g = QRect(r.left(), r.top(), r.width(), g.height());
                r.setTop(r.top() + g.height());
                break;
            case alBottom:
                // QRect::bottom() is the last row inside, hence the + 1. With rows 0 to 99 and a
                // child 20 high, the child starts at 80 and bottom becomes 79 for the next one.
                g = QRect(r.left(), r.bottom() + 1 - g.height(), r.width(), g.height());
                r.setBottom(r.bottom() - g.height());
                break;
            case alLeft:
                g = QRect(r.left(), r.top(), g.width(), r.height());
                r.setLeft(r.left() + g.width());
                break;
            case alRight:
                g = QRect(r.right() + 1 - g.width(), r.top(), g.width(), r.height());
                r.setRight(r.right() - g.width());
                break;
            default:
                // The client case does not reduce r, so several client children get the same
                // rectangle and lie on top of each other. Sizes are clamped because the earlier
                // kinds may have used more room than there was.
                g = QRect(r.left(), r.top(), std::max(0, r.width()), std::max(0, r.height()));
                break;
            }
            if (g != w->geometry())
                SetControlBounds(w, g.x(), g.y(), g.width(), g.height());
        }
    }
    t_aligning.removeOne(container);
}

void AlignTree(QWidget *root)
{
    if (!root)
        return;
    if (auto *pc = qobject_cast<TfwPageControl *>(root))
        pc->RefreshPages();
    AlignControls(root);
    // The recursion comes after this level because a child container's final size is known only
    // once its parent has placed it.
    for (QObject *child : root->children())
        if (auto *w = qobject_cast<QWidget *>(child))
            AlignTree(w);
}

void AdoptLoadedWidgets(QObject *root)
{
    // A copy, since reparenting below changes the live child list. Taking the children in turn
    // also re-adds them in the same order, which AlignControls and Pages() depend on.
    const QObjectList children = root->children();
    auto *parentWidget = qobject_cast<QWidget *>(root);
    // Anchored children keep their distances to the sides the text gave.
    if (parentWidget)
        parentWidget->setProperty(kLaidOutSize, parentWidget->size());
    for (QObject *child : children) {
        auto *w = qobject_cast<QWidget *>(child);
        if (auto *font = qobject_cast<TFont *>(child))
            font->ApplyPending();
        // A widget given its parent as a plain QObject still counts as a window. setParent ignores
        // a parent the widget already has, so it is detached first to make the second call take
        // effect.
        if (w && parentWidget && w->isWindow()) {
            const QRect g = w->geometry();
            w->setParent(nullptr);
            w->setParent(parentWidget);
            // Reparenting moves the widget to (0, 0) and hides it, so geometry and visibility are
            // put back from the saved values.
            w->setGeometry(g);
            if (auto *lc = layoutOf(w))
                w->setHidden(!lc->LayoutState.visible);
            else
                w->show();
        }
        // Descending first applies the label's font, which is one of its children, so that
        // AdjustBounds measures with the right font.
        AdoptLoadedWidgets(child);
        if (auto *label = qobject_cast<TLabel *>(child))
            label->AdjustBounds();
    }
}

void SetControlBounds(QWidget *control, int left, int top, int width, int height)
{
    const QSize before = control->size();
    control->setGeometry(left, top, std::max(0, width), std::max(0, height));
    auto *lc = layoutOf(control);
    // An aligned control does not choose its own place: realigning the parent puts it back in its
    // strip and lets the siblings take up the changed size.
    if (lc && lc->LayoutState.align != alNone && control->parentWidget())
        AlignControls(control->parentWidget());
    // A hidden widget gets no resize event: its children follow here.
    if (control->size() != before && !control->isVisible())
        AlignControls(control);
}

void InstallContainer(QWidget *container)
{
    container->installEventFilter(anchorFilter());
}

QWidget *FirstControlInTabOrder(QWidget *root)
{
    QWidget *best = nullptr;
    int bestOrder = 0;
    for (QObject *child : root->children()) {
        auto *lc = layoutOf(child);
        auto *w = qobject_cast<QWidget *>(child);
        if (!lc || !w)
            continue;
        // Pages have no tab order of their own: the first page comes first.
        const int order = qobject_cast<TTabSheet *>(w) ? 0 : lc->LayoutState.tabOrder;
        if (order < 0)
            continue;
        // The strict comparison keeps the earlier child on equal orders; with orders 2, 0, 0 the
        // second child wins.
        if (!best || order < bestOrder) {
            best = w;
            bestOrder = order;
        }
    }
    if (!best)
        return nullptr;
    if (QWidget *inner = FirstControlInTabOrder(best))
        return inner;
    return best;
}

// ---------------------------------------------------------------------------
// Registry

namespace {

template<class T> void registerLayout()
{
    FormClassRegistry::registerClass<T>();
}

} // namespace

void RegisterLayoutClasses()
{
    // RegisterPaletteClass is called inside this block, so it must not call RegisterLayoutClasses
    // itself: entering the same once_flag again from within may never return.
    static std::once_flag once;
    std::call_once(once, [] {
        registerLayout<TLabel>();
        registerLayout<TPanel>();
        registerLayout<TTabSheet>();
        registerLayout<TDataSource>();
        registerLayout<TDBEdit>();
        registerLayout<TShape>();
        registerLayout<TButton>();
        registerLayout<TfwButton>();
        registerLayout<TfwSpeedButton>();
        registerLayout<TAction>();
        registerLayout<TActionList>();
        const QList<QPair<const QMetaObject *, std::function<QObject *()>>> standard {
            {&TfwLabel::staticMetaObject, [] { return new TfwLabel; }},
            {&TfwDBEdit::staticMetaObject, [] { return new TfwDBEdit; }},
            {&TfwDBText::staticMetaObject, [] { return new TfwDBText; }},
            {&TfwPageControl::staticMetaObject, [] { return new TfwPageControl; }},
            {&TfwPanel::staticMetaObject, [] { return new TfwPanel; }},
            {&TfwDockPanel::staticMetaObject, [] { return new TfwDockPanel; }},
            {&TfwFrame::staticMetaObject, [] { return new TfwFrame; }},
            {&TfwShape::staticMetaObject, [] { return new TfwShape; }},
            {&TfwGridPanel::staticMetaObject, [] { return new TfwGridPanel; }},
            {&TfwSplitter::staticMetaObject, [] { return new TfwSplitter; }},
            {&TfwDBFieldLabel::staticMetaObject, [] { return new TfwDBFieldLabel; }},
        };
        for (const auto &entry : standard)
            RegisterPaletteClass(QStringLiteral("Standard"), entry.first, entry.second);
    });
}

bool IsLayoutClass(const QString &className)
{
    RegisterLayoutClasses();
    return FormClassRegistry::isRegistered(className);
}

void RegisterPaletteClass(const QString &page, const QMetaObject *meta, std::function<QObject *()> factory)
{
    FormClassRegistry::registerClass(meta, std::move(factory));
    TfwFormsWindowServices services = FormsWindowServices::Get();
    if (!services.palettePages.contains(page))
        FormsWindowServices::Replace(
            &TfwFormsWindowServices::palettePages, services.palettePages << page, "palettePages");
    const QString name = formClassName(meta);
    if (!services.paletteClasses[page].contains(name)) {
        services.paletteClasses[page] << name;
        FormsWindowServices::Replace(
            &TfwFormsWindowServices::paletteClasses, std::move(services.paletteClasses), "paletteClasses");
    }
}

QStringList PaletteClasses(const QString &page)
{
    RegisterLayoutClasses();
    return FormsWindowServices::Get(&TfwFormsWindowServices::paletteClasses).value(page);
}

QStringList PalettePages()
{
    RegisterLayoutClasses();
    return FormsWindowServices::Get(&TfwFormsWindowServices::palettePages);
}

// ---------------------------------------------------------------------------
// Look

TFont::TFont(QWidget *control)
    : QObject(control)
    , m_control(control)
{
}

void TFont::SetColor(TColor c)
{
    m_color = c;
    changed();
}

void TFont::SetHeight(int h)
{
    m_height = h;
    changed();
}

void TFont::SetName(const QString &n)
{
    m_name = n;
    changed();
}

void TFont::SetStyle(TFontStyles s)
{
    m_style = s;
    changed();
}

// While a text is read the font is applied once, when the widgets are adopted.
void TFont::changed()
{
    if (TLayoutLoadGuard::Loading())
        m_pending = true;
    else
        Apply();
}

void TFont::ApplyPending()
{
    if (m_pending)
        Apply();
}

// Starts from the control's present font, so an empty name keeps the family and a height of 0
// keeps the size; the default height of -11 gives 11 pixels. Setting the font raises a font
// change, on which an auto-sized label refits itself.
void TFont::Apply()
{
    m_pending = false;
    QFont f = m_control->font();
    if (!m_name.isEmpty())
        f.setFamily(m_name);
    if (m_height != 0)
        f.setPixelSize(std::abs(m_height));
    f.setBold(m_style.testFlag(fsBold));
    f.setItalic(m_style.testFlag(fsItalic));
    f.setUnderline(m_style.testFlag(fsUnderline));
    f.setStrikeOut(m_style.testFlag(fsStrikeOut));
    m_control->setFont(f);
    QPalette p = m_control->palette();
    p.setColor(QPalette::WindowText, qcolor(m_color));
    p.setColor(QPalette::Text, qcolor(m_color));
    m_control->setPalette(p);
}

void ApplyLook(QWidget *control, const TLook &look)
{
    if (look.parentColor) {
        control->setAutoFillBackground(false);
        return;
    }
    QPalette p = control->palette();
    p.setColor(QPalette::Window, qcolor(look.color));
    control->setPalette(p);
    control->setAutoFillBackground(true);
}

// ---------------------------------------------------------------------------
// Controls

TLabel::TLabel(QWidget *parent)
    : QLabel(parent)
{
    resize(65, 13);
}

void TLabel::SetCaption(const QString &caption)
{
    setText(caption);
    if (!TLayoutLoadGuard::Loading())
        AdjustBounds();
}

void TLabel::SetAutoSize(bool on)
{
    m_autoSize = on;
    if (!TLayoutLoadGuard::Loading())
        AdjustBounds();
}

void TLabel::AdjustBounds()
{
    if (!m_autoSize)
        return;
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
    // A label at 100, 65 wide, whose text takes 40 moves to 125, so its right edge stays at 165.
    // Centred labels keep their left edge like left-justified ones.
    const int left = m_alignment == taRightJustify ? x() + width() - text.width() : x();
    SetControlBounds(this, left, y(), text.width(), text.height());
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // Catches font changes from any source, TFont::Apply included. No loop arises, since
    // AdjustBounds alters only the geometry.
    if (event->type() == QEvent::FontChange && !TLayoutLoadGuard::Loading())
        AdjustBounds();
}

TfwLabel::TfwLabel(QWidget *parent)
    : TLabel(parent)
{
    resize(0, 13);
}

void TLabel::SetAlignment(TAlignment a)
{
    m_alignment = a;
    Qt::Alignment h = Qt::AlignLeft;
    if (a == taRightJustify)
        h = Qt::AlignRight;
    else if (a == taCenter)
        h = Qt::AlignHCenter;
    setAlignment(h | Qt::AlignTop);
}

TPanel::TPanel(QWidget *parent)
    : QFrame(parent)
{
    resize(185, 41);
    m_look.parentColor = false;
    ApplyLook(this, m_look);
    InstallContainer(this);
    setContentsMargins(1, 1, 1, 1);
}

void TPanel::SetCaption(const QString &c)
{
    m_caption = c;
    update();
}

void TPanel::SetBevelOuter(TBevelCut b)
{
    m_bevelOuter = b;
    const int m = b == bvNone ? 0 : 1;
    // The margins must be set before AlignControls, which reads the client area from them. bvSpace
    // keeps the one-pixel margin although paintEvent draws no line for it.
    setContentsMargins(m, m, m, m);
    AlignControls(this);
    update();
}

void TPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    if (m_bevelOuter == bvRaised || m_bevelOuter == bvLowered) {
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        const bool raised = m_bevelOuter == bvRaised;
        p.setPen(raised ? light : dark);
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(raised ? dark : light);
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
    }
    if (!m_caption.isEmpty())
        p.drawText(rect(), Qt::AlignCenter, m_caption);
}

TfwPanel::TfwPanel(QWidget *parent)
    : TPanel(parent)
{
}

TfwFrame::TfwFrame(QWidget *parent)
    : ::talvo::TfwFrame(parent)
{
    InstallContainer(this);
    SetInnerEdgeSet(m_inner);
    SetOuterEdgeSet(m_outer);
}

void TfwFrame::SetLayoutColor(TColor c)
{
    m_color = c;
    SetColor(qcolor(c));
}

void TfwFrame::SetInnerEdgeSet(TEdgeBorders e)
{
    m_inner = e;
    SetInnerEdges(int(e));
    AlignControls(this);
}

void TfwFrame::SetOuterEdgeSet(TEdgeBorders e)
{
    m_outer = e;
    SetOuterEdges(int(e));
    AlignControls(this);
}

TTabSheet::TTabSheet(QWidget *parent)
    : QWidget(parent)
{
    InstallContainer(this);
}

void TTabSheet::SetCaption(const QString &c)
{
    m_caption = c;
    if (auto *pc = qobject_cast<TfwPageControl *>(parentWidget()))
        pc->RefreshPages();
}

TfwPageControl::TfwPageControl(QWidget *parent)
    : QWidget(parent)
{
    m_tabs = new QTabBar(this);
    resize(289, 193);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        // RefreshPages itself changes the bar and so raises this signal; only changes from outside
        // it, such as a click, may choose a page.
        if (m_refreshing)
            return;
        const auto pages = Pages();
        if (index >= 0 && index < pages.size())
            SetActivePage(pages[index]);
    });
}

QList<TTabSheet *> TfwPageControl::Pages() const
{
    QList<TTabSheet *> pages;
    for (QObject *child : children())
        if (auto *page = qobject_cast<TTabSheet *>(child))
            pages << page;
    return pages;
}

TTabSheet *TfwPageControl::ActivePage() const
{
    const auto pages = Pages();
    // An unknown name, or one whose page has not been added yet, falls back to the first page.
    for (TTabSheet *page : pages)
        if (page->objectName().compare(m_activeName, Qt::CaseInsensitive) == 0)
            return page;
    return pages.isEmpty() ? nullptr : pages.first();
}

void TfwPageControl::SetActivePage(TTabSheet *page)
{
    m_activeName = page ? page->objectName() : QString();
    RefreshPages();
}

QString TfwPageControl::ActivePageName() const
{
    const TTabSheet *page = ActivePage();
    return page ? page->objectName() : m_activeName;
}

void TfwPageControl::SetActivePageName(const QString &name)
{
    m_activeName = name;
    RefreshPages();
}

void TfwPageControl::RefreshPages()
{
    if (m_refreshing || !m_tabs)
        return;
    m_refreshing = true;
    const auto pages = Pages();
    // Existing tabs are reused and renamed. Going from three pages to two drops the last tab,
    // whichever page went, and the loop below corrects the remaining captions.
    while (m_tabs->count() > pages.size())
        m_tabs->removeTab(m_tabs->count() - 1);
    for (int i = 0; i < pages.size(); ++i) {
        if (i < m_tabs->count())
            m_tabs->setTabText(i, pages[i]->Caption());
        else
            m_tabs->addTab(pages[i]->Caption());
    }
    TTabSheet *active = ActivePage();
    m_tabs->setCurrentIndex(int(pages.indexOf(active)));
    m_tabs->raise();
    m_refreshing = false;
    placePages();
}

QRect TfwPageControl::PageArea() const
{
    if (!m_tabs)
        return rect();
    const int tabHeight = m_tabs->sizeHint().height();
    // For a 289 by 193 control and a tab strip 20 high, the pages get 289 by 173 at (0, 20).
    return QRect(0, tabHeight, width(), std::max(0, height() - tabHeight));
}

void TfwPageControl::placePages()
{
    if (!m_tabs)
        return;
    m_tabs->setGeometry(0, 0, width(), m_tabs->sizeHint().height());
    const QRect area = PageArea();
    TTabSheet *active = ActivePage();
    for (TTabSheet *page : Pages()) {
        SetControlBounds(page, area.x(), area.y(), area.width(), area.height());
        // While a text is read visibility is left to AdoptLoadedWidgets, and the refresh from
        // AlignTree then shows just the active page.
        if (!TLayoutLoadGuard::Loading())
            page->setVisible(page == active);
    }
}

bool TfwPageControl::event(QEvent *event)
{
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) {
        // The base class handles the event first. Under a load guard the refresh is left to
        // AlignTree, which spares one rebuild per child.
        const bool r = QWidget::event(event);
        if (!TLayoutLoadGuard::Loading())
            RefreshPages();
        return r;
    }
    return QWidget::event(event);
}

void TfwPageControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePages();
}

TfwDBEdit::TfwDBEdit(QWidget *parent)
    : ::talvo::TfwDBEdit(parent)
{
    resize(121, 21);
}

TfwDBText::TfwDBText(QWidget *parent)
    : ::talvo::TfwDBText(parent)
{
    resize(65, 17);
}

QString TfwDBFieldLabel::FieldText(const dataset::Field &field) const
{
    return m_showColon ? field.DisplayLabel() + QLatin1Char(':') : field.DisplayLabel();
}

TfwShape::TfwShape(QWidget *parent)
    : QWidget(parent)
{
    resize(65, 65);
}

void TfwShape::SetShape(TShapeType s)
{
    m_shape = s;
    update();
}

void TfwShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // The one-pixel outline falls just outside the rectangle's right and bottom, so without the
    // reduction those edges would be cut off.
    QRect r = rect().adjusted(0, 0, -1, -1);
    if (m_shape == stSquare || m_shape == stRoundSquare || m_shape == stCircle) {
        // In a 101 by 41 widget r is 100 by 40; the side becomes 40 and the left edge (100 - 40) /
        // 2 = 30.
        const int side = std::min(r.width(), r.height());
        r = QRect(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
    }
    switch (m_shape) {
    case stRoundRect:
    case stRoundSquare:
        p.drawRoundedRect(r, 8, 8);
        break;
    case stEllipse:
    case stCircle:
        p.drawEllipse(r);
        break;
    default:
        p.drawRect(r);
        break;
    }
}

TfwSplitter::TfwSplitter(QWidget *parent)
    : QWidget(parent)
{
    resize(3, 100);
    // Written straight to the state, so no alignment runs during construction; the parent picks it
    // up at its next AlignControls.
    LayoutState.align = alLeft;
}

TfwGridPanel::TfwGridPanel(QWidget *parent)
    : ::talvo::TfwGridPanel(parent)
{
    InstallContainer(this);
}

TButton::TButton(QWidget *parent)
    : QPushButton(parent)
{
    resize(75, 25);
}

TfwSpeedButton::TfwSpeedButton(QWidget *parent)
    : ::talvo::TfwSpeedButton(parent)
{
    resize(23, 22);
}

TDataSource::TDataSource(QObject *parent)
    : QObject(parent)
{
}

} // namespace talvo::layout
