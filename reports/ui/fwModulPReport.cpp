/*
 * Previews prepared pages one at a time in a scroll area, with a toolbar, keys and mouse for
 * moving, zooming and printing. SetQRPrinter attaches the pages and listens to OnPagesChanged, so
 * pages can go on arriving while the window is open. Changes of page, zoom or viewport size end in
 * applyZoom, where TPreparedPageView computes the page's rectangle; its paintEvent later draws
 * into that rectangle. On closing, the window unhooks its callback and then tells the pages
 * through PreviewClosed.
 */
#include "reports/ui/fwModulPReport.h"

#include <QActionGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/pagedevice/PageDevice.h"
#include "reports/PreparedPages.h"

namespace talvo::reports {

namespace {
const QString kZoomState = QStringLiteral("ZoomSate");
} // namespace

// The page being shown, painted by the pages themselves at the zoom's scale.
class TPreparedPageView final : public QWidget {
public:
    // Created without a parent; QScrollArea::setWidget takes ownership in the preview's
    // constructor.
    explicit TPreparedPageView(TfwModulePReportPreview *preview)
        : QWidget(nullptr)
        , m_preview(preview)
    {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::gray);
        setPalette(pal);
    }
    // Computes the widget's size and the page's rectangle. Fit width uses the horizontal scale
    // alone, so a tall page scrolls; fit page takes the smaller of the two. A 200 x 300 page in a
    // 420 x 320 viewport has sx = 400 / 200 = 2 and sy = 300 / 300 = 1: fit width shows it at 400
    // x 600, fit page at 200 x 300.
    void layoutFor(QSize viewport, bool fitWidth)
    {
        TfwPreparedPages *pages = m_preview->Pages();
        // With no pages, or the current one not there yet, the rectangle stays empty and
        // paintEvent stops after the grey background.
        if (!pages || pages->PageCount() < m_preview->CurrentPage() || m_preview->CurrentPage() < 1) {
            m_page = QRect();
            resize(viewport);
            update();
            return;
        }
        const QSizeF size = pages->PageSize(m_preview->CurrentPage());
        const int margin = 10;
        // The lower bound of 1.0 avoids a division by zero for a page without a size.
        const double sx = (viewport.width() - 2 * margin) / std::max(1.0, size.width());
        const double sy = (viewport.height() - 2 * margin) / std::max(1.0, size.height());
        // A viewport narrower than both margins gives a negative scale, 15 - 20 = -5 before the
        // division; the floor of 0.05 keeps it positive.
        const double scale = std::max(0.05, fitWidth ? sx : std::min(sx, sy));
        const QSize shown(int(size.width() * scale), int(size.height() * scale));
        resize(std::max(viewport.width(), shown.width() + 2 * margin),
            std::max(viewport.height(), shown.height() + 2 * margin));
        // Has to follow the resize, because width() is the widget's new width. The 200 wide page
        // in the 420 viewport starts at (420 - 200) / 2 = 110.
        m_page = QRect(QPoint((width() - shown.width()) / 2, margin), shown);
        update();
    }
    QRect pageRect() const { return m_page; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        TfwPreparedPages *pages = m_preview->Pages();
        if (!pages || m_page.isEmpty())
            return;
        painter.fillRect(m_page, Qt::white);
        painter.setPen(Qt::black);
        // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, so it
        // is shrunk by one to keep the frame on the page.
        painter.drawRect(m_page.adjusted(0, 0, -1, -1));
        painter.save();
        pages->PaintPage(m_preview->CurrentPage(), painter, QRectF(m_page));
        painter.restore();
    }

private:
    TfwModulePReportPreview *m_preview;
    QRect m_page;
};

TfwModulePReportPreview::TfwModulePReportPreview(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
{
    SetModuleCaption(QStringLiteral("Vista Preliminar"));
    BottomBar()->hide();
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QToolBar(ClientArea());
    bar->setObjectName(QStringLiteral("PreviewToolBar"));
    const auto button = [&](const QString &name, const QString &hint, const QString &text) {
        auto *b = new QToolButton(bar);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setText(text);
        // Leaves the keyboard focus with the scroll area, whose keys eventFilter handles.
        b->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(b);
        return b;
    };
    connect(button(QStringLiteral("btnFirst"), QStringLiteral("Primer Página"), QStringLiteral("|<")),
        &QToolButton::clicked, this, [this] { FirstPage(); });
    connect(button(QStringLiteral("btnPrior"), QStringLiteral("Página Anterior"), QStringLiteral("<")),
        &QToolButton::clicked, this, [this] { PriorPage(); });
    m_status = new QLabel(bar);
    m_status->setObjectName(QStringLiteral("StatusPanel"));
    m_status->setMinimumWidth(120);
    m_status->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_status);
    connect(button(QStringLiteral("btnNext"), QStringLiteral("Página Siguiente"), QStringLiteral(">")),
        &QToolButton::clicked, this, [this] { NextPage(); });
    connect(button(QStringLiteral("btnLast"), QStringLiteral("Última Página"), QStringLiteral(">|")),
        &QToolButton::clicked, this, [this] { LastPage(); });
    bar->addSeparator();
    m_btnFitPage = button(QStringLiteral("btnFitPage"), QStringLiteral("Ajustar Pagina"), QStringLiteral("[ ]"));
    m_btnFitWidth = button(QStringLiteral("btnFitWidth"), QStringLiteral("Ajustar Ancho"), QStringLiteral("<->"));
    // Auto-exclusive buttons with the same parent uncheck each other. Their checked state is the
    // zoom setting itself: Zoom reads it from m_btnFitWidth.
    for (QToolButton *b : {m_btnFitPage, m_btnFitWidth}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
    }
    m_btnFitPage->setChecked(true);
    connect(m_btnFitPage, &QToolButton::clicked, this, [this] { SetZoom(zPage); });
    connect(m_btnFitWidth, &QToolButton::clicked, this, [this] { SetZoom(zWidth); });
    bar->addSeparator();
    connect(button(QStringLiteral("btnPrint"), QStringLiteral("Imprimir"), QStringLiteral("Imprimir")),
        &QToolButton::clicked, this, [this] { PrintPages(); });
    layout->addWidget(bar);

    m_area = new QScrollArea(ClientArea());
    m_area->setObjectName(QStringLiteral("Preview"));
    m_area->setFocusPolicy(Qt::StrongFocus);
    m_view = new TPreparedPageView(this);
    m_area->setWidget(m_view);
    // The page widget keeps the size layoutFor gives it, and scroll bars appear when that exceeds
    // the viewport.
    m_area->setWidgetResizable(false);
    // Each object is watched for something different: the area for keys, its viewport for wheel
    // and resize, the page for mouse clicks.
    m_area->installEventFilter(this);
    m_area->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
    layout->addWidget(m_area, 1);
    updateStatus();
}

TfwModulePReportPreview::~TfwModulePReportPreview()
{
    // The callback captures this, so it must not outlive the window, even when BeforeDestroy has
    // not run.
    if (m_pages && m_pages->OnPagesChanged)
        m_pages->OnPagesChanged = nullptr;
}

void TfwModulePReportPreview::SetQRPrinter(TfwPreparedPages *pages)
{
    m_pages = pages;
    m_page = 1;
    // Zero makes pagesChanged treat the first page of the new set as just arrived and lay it out.
    m_knownPages = 0;
    if (pages) {
        SetModuleCaption(pages->Title());
        pages->OnPagesChanged = [this] { pagesChanged(); };
    }
    // Called once directly, because pages may have been prepared before the callback was attached.
    pagesChanged();
}

void TfwModulePReportPreview::pagesChanged()
{
    const int count = m_pages ? m_pages->PageCount() : 0;
    // The first page arrived: the chosen zoom applies to it.
    if (m_knownPages == 0 && count > 0)
        applyZoom();
    // While the count stays above zero, further pages only change the total in the status and do
    // not lay the page out again.
    m_knownPages = count;
    updateStatus();
}

QString TfwModulePReportPreview::StatusText() const
{
    // At least 1, so an empty set reads "Página 1 de 1" and not "1 de 0".
    const int count = m_pages ? std::max(1, m_pages->PageCount()) : 1;
    return QStringLiteral("Página %1 de %2").arg(m_page).arg(count);
}

void TfwModulePReportPreview::updateStatus()
{
    m_status->setText(StatusText());
}

void TfwModulePReportPreview::GoToPage(int page)
{
    if (!m_pages)
        return;
    const int count = m_pages->PageCount();
    // Lets PriorPage and NextPage step past the ends: with 5 pages, 0 becomes 1 and 6 becomes 5.
    // The inner max keeps the bounds in order for std::clamp when there are no pages yet.
    page = std::clamp(page, 1, std::max(1, count));
    if (page != m_page) {
        // Set before applyZoom, because layoutFor asks the preview for the current page and
        // measures that one; pages can differ in size.
        m_page = page;
        applyZoom();
        m_area->verticalScrollBar()->setValue(0);
    }
    updateStatus();
}

void TfwModulePReportPreview::FirstPage()
{
    GoToPage(1);
}

void TfwModulePReportPreview::PriorPage()
{
    GoToPage(m_page - 1);
}

void TfwModulePReportPreview::NextPage()
{
    GoToPage(m_page + 1);
}

void TfwModulePReportPreview::LastPage()
{
    // Before the count is known there is no last page to go to.
    if (!m_pages || !m_pages->PageCountKnown())
        return;
    GoToPage(m_pages->PageCount());
}

TfwModulePReportPreview::TZoom TfwModulePReportPreview::Zoom() const
{
    return m_btnFitWidth->isChecked() ? zWidth : zPage;
}

void TfwModulePReportPreview::SetZoom(TZoom zoom)
{
    (zoom == zWidth ? m_btnFitWidth : m_btnFitPage)->setChecked(true);
    applyZoom();
}

void TfwModulePReportPreview::ToggleZoom()
{
    SetZoom(Zoom() == zWidth ? zPage : zWidth);
}

// Must run after a change of page, zoom or viewport size, since the rectangle kept by the view is
// computed from all three.
void TfwModulePReportPreview::applyZoom()
{
    m_view->layoutFor(m_area->viewport()->size(), Zoom() == zWidth);
}

void TfwModulePReportPreview::PrintPages()
{
    if (!m_pages)
        return;
    TPrinterRequest request;
    request.ask = true;
    request.parent = this;
    request.copies = 1;
    request.printerName = m_pages->PrinterName();
    std::unique_ptr<TPageDevice> device = CreatePrinterDevice(request);
    if (!device)
        return;
    // Name and copies are taken out first, as the device no longer exists after the reset.
    const QString printer = device->targetName();
    const int copies = device->copies();
    // The pages print on their own device: free this one (and its job) first.
    device.reset();
    m_pages->Print(printer, copies);
}

void TfwModulePReportPreview::scrollBy(int dx, int dy)
{
    try {
        // Qt's scroll bars limit setValue to their range, so a step past the edge stops at the
        // edge.
        if (dx)
            m_area->horizontalScrollBar()->setValue(m_area->horizontalScrollBar()->value() + dx);
        if (dy)
            m_area->verticalScrollBar()->setValue(m_area->verticalScrollBar()->value() + dy);
    } catch (...) { // scrolling only moves the view
    }
}

void TfwModulePReportPreview::keyPressEvent(QKeyEvent *event)
{
    // The mask drops flags such as the keypad one, so Ctrl with PageUp on the keypad still counts
    // as Ctrl alone.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrlOnly = mods == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_PageUp:
        ctrlOnly ? FirstPage() : PriorPage();
        return;
    case Qt::Key_PageDown:
        ctrlOnly ? LastPage() : NextPage();
        return;
    case Qt::Key_Home:
        FirstPage();
        return;
    case Qt::Key_End:
        LastPage();
        return;
    case Qt::Key_Up:
        scrollBy(0, -60);
        return;
    case Qt::Key_Down:
        scrollBy(0, 60);
        return;
    case Qt::Key_Left:
        scrollBy(-20, 0);
        return;
    case Qt::Key_Right:
        scrollBy(20, 0);
        return;
    default:
        break;
    }
    TfwModuleStoreForm::keyPressEvent(event);
}

bool TfwModulePReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    // The area has the focus and would scroll on these keys itself. They are sent to keyPressEvent
    // instead, and returning true keeps the area from handling them a second time.
    if (watched == m_area && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        switch (ke->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            keyPressEvent(ke);
            return true;
        default:
            break;
        }
    }
    if (watched == m_area->viewport() && event->type() == QEvent::Wheel) {
        const auto *we = static_cast<QWheelEvent *>(event);
        // A wheel event moves the same 60 pixels as the Up and Down keys, however large its delta;
        // a negative delta goes down.
        scrollBy(0, we->angleDelta().y() < 0 ? 60 : -60);
        return true;
    }
    // Falls through without returning true, because the viewport still has to receive its resize
    // event.
    if (watched == m_area->viewport() && event->type() == QEvent::Resize)
        applyZoom();
    // Releasing any mouse button over the page switches between fit page and fit width.
    if (watched == m_view && event->type() == QEvent::MouseButtonRelease) {
        ToggleZoom();
        return true;
    }
    return TfwModuleStoreForm::eventFilter(watched, event);
}

void TfwModulePReportPreview::LoadUserData()
{
    TfwModuleStoreForm::LoadUserData();
    // A stored value other than zWidth is read as zPage, so an unknown number cannot reach
    // SetZoom.
    SetZoom(ReadInteger(kZoomState, zPage) == zWidth ? zWidth : zPage);
}

void TfwModulePReportPreview::SaveUserData()
{
    TfwModuleStoreForm::SaveUserData();
    WriteInteger(kZoomState, Zoom() == zWidth ? zWidth : zPage);
}

void TfwModulePReportPreview::ModuleShown()
{
    TfwModuleStoreForm::ModuleShown();
    updateStatus();
    try {
        m_area->setFocus();
    } catch (...) { // the focus is a convenience
    }
}

void TfwModulePReportPreview::BeforeDestroy()
{
    // The flag limits PreviewClosed to one call. The callback is removed first, so a page change
    // during the closing does not reach a window that is going away.
    if (m_pages && !m_closedNotified) {
        m_closedNotified = true;
        m_pages->OnPagesChanged = nullptr;
        m_pages->PreviewClosed();
    }
    UnblockCaller();
    TfwModuleStoreForm::BeforeDestroy();
}

void TfwModulePReportPreview::AfterShowModule()
{
    TfwModuleStoreForm::AfterShowModule();
    // The caller stays blocked until UnblockCaller in BeforeDestroy.
    BlockCaller();
}

} // namespace talvo::reports
