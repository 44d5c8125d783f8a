/*
 * Implements the native objects that scripts use as controls, forms, menus, timers and drawing
 * surfaces. Qt events arrive through the ScriptControl filter on a widget or through a form's own
 * event methods, become argument lists and go to fireHandler, which enters the script only while
 * the run that set the handler lasts. New objects pass through adoptVisual, which marks, tracks
 * and counts them; destroyVisual postpones their deletion while a handler is running. Handler
 * depth, modal forms and the class map are process-wide state that these paths share.
 */
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QThread>

#include "customisation/host/ScriptObjects.h"
#include "customisation/host/uScriptCompiler.h"
#include "customisation/script/ScriptEngine.h"
#include "customisation/script/ui/ScriptUi.h"
#include "customisation/script/ui/ScriptUiObjects.h"
#include "platform/core/Color.h"

namespace talvo::scriptui {

namespace {

// What the script windows of the process share; user-interface thread only.
struct ScriptUiState {
    int handlerDepth = 0; // handlers running, one inside another
    QList<QPointer<ScriptForm>> modalForms; // shown modally now
    QHash<const QObject *, const ClassImport *> classes; // each object's script class
    int liveWindows = 0; // windows and timers scripts made, not yet freed
};

ScriptUiState &uiState()
{
    static ScriptUiState state;
    return state;
}

constexpr char kStateName[] = "talvoScriptControl";

} // namespace

int LiveScriptWindows()
{
    return uiState().liveWindows;
}

QColor toQColor(std::int64_t color)
{
    // System colours are read from the palette at each call, so the result follows the current
    // palette; an index without a case gets the button colour.
    const TColor c(static_cast<std::int32_t>(color));
    if (c.isSystem()) {
        const QPalette p = QApplication::palette();
        switch (c.value & 0xFF) {
        case 5:
            return p.color(QPalette::Base);
        case 8:
            return p.color(QPalette::Text);
        case 13:
            return p.color(QPalette::Highlight);
        case 14:
            return p.color(QPalette::HighlightedText);
        case 24:
            return p.color(QPalette::ToolTipBase);
        default:
            return p.color(QPalette::Button);
        }
    }
    return QColor(c.red(), c.green(), c.blue());
}

// Alpha is dropped, and a system colour that went through toQColor comes back as plain RGB, no
// longer tied to its role.
std::int64_t fromQColor(const QColor &color)
{
    return TColor::fromRgb(color.red(), color.green(), color.blue()).value;
}

int handlerDepth()
{
    return uiState().handlerDepth;
}

// Returns false both when the handler was refused and when it failed, so callers cannot tell the
// two apart from the result.
bool fireHandler(const ScriptHandler &handler, std::vector<Value> &args)
{
    // A handler given in run 7 is refused while the host is in run 8, even if its control still
    // exists; a destroyed host reads as null here.
    TScriptCompiler *host = handler.host.data();
    // Only the run that gave the handler may run it, and only while it lasts.
    if (!host || host->RunSerial() != handler.runSerial)
        return false;
    script::Execution *ex = host->CurrentExecution();
    if (!ex || ex->isAborting() || !ex->isProcedure(handler.procedure))
        return false;
    ++uiState().handlerDepth;
    const bool ok = ex->callProcedureVar(handler.procedure, args);
    --uiState().handlerDepth;
    // When the run is already aborting, its first error is kept and the modal loops are left to
    // whoever started the abort.
    if (!ok && !ex->isAborting()) {
        // The error never reaches Qt's event loop: the run ends with it once
        // the native call that let the handler run returns.
        ex->abortRun(ex->errorMessage(), ex->errorLine());
        // A copy, because closing a form can change the shared list while this loop walks it.
        const QList<QPointer<ScriptForm>> forms = uiState().modalForms;
        for (const QPointer<ScriptForm> &f : forms) {
            if (f && f->host == host)
                f->abortModal();
        }
    }
    return ok;
}

const ClassImport *classOf(QObject *object)
{
    return uiState().classes.value(object, nullptr);
}

void setClassOf(QObject *object, const ClassImport *cls)
{
    QHash<const QObject *, const ClassImport *> &classes = uiState().classes;
    // Connected only on the first call for an object; later calls just replace the class. Without
    // the removal, a new object at the same address would be reported with the old one's class.
    if (!classes.contains(object))
        QObject::connect(object, &QObject::destroyed, [object] { uiState().classes.remove(object); });
    classes.insert(object, cls);
}

// Null and already freed objects become nil, so a script never receives a dangling instance. The
// ownership comes from the mark adoptVisual sets.
Value scriptValue(QObject *object)
{
    if (!object || !scripthost::isLive(object))
        return Value::nil();
    const bool created = object->property(scripthost::kScriptCreated).toBool();
    return Value::object(object, classOf(object), created ? script::Ownership::Script : script::Ownership::Host);
}

// The result can be null for a scroll area without an inner widget, which realign accepts. An
// empty stack serves as its own container.
QWidget *containerOf(QWidget *widget)
{
    if (auto *area = qobject_cast<QScrollArea *>(widget))
        return area->widget();
    if (auto *stack = qobject_cast<QStackedWidget *>(widget))
        return stack->currentWidget() ? stack->currentWidget() : widget;
    return widget;
}

void *adoptVisual(CallContext &ctx, QObject *object, QObject *owner)
{
    auto *host = static_cast<TScriptCompiler *>(ctx.hostData());
    object->setProperty(scripthost::kScriptCreated, true);
    object->setProperty(scripthost::kScriptOwner, QVariant::fromValue(owner));
    scripthost::track(object);
    // Windows and timers never outlive the run that made them.
    if (host)
        host->AdoptCreated(object, false);
    // Counts every widget, child controls included, and every timer; the destroyed signal takes
    // each one off again whichever way it is freed.
    if (object->isWidgetType() || qobject_cast<QTimer *>(object)) {
        ++uiState().liveWindows;
        QObject::connect(object, &QObject::destroyed, [] { --uiState().liveWindows; });
    }
    // An owner the script made frees what it owns.
    if (owner && owner != object && scripthost::isLive(owner) && owner->property(scripthost::kScriptCreated).toBool()) {
        // A QPointer, since the object may go before its owner, through its Qt parent or the
        // script; the delete is then a no-op.
        QPointer<QObject> owned(object);
        QObject::connect(owner, &QObject::destroyed, [owned] { delete owned.data(); });
    }
    return object;
}

void destroyVisual(void *instance)
{
    auto *object = static_cast<QObject *>(instance);
    // Makes a second free of the same object harmless.
    if (!scripthost::isLive(object))
        return;
    // Deletion may be put off below, and a timer still running would fire in the meantime.
    if (auto *timer = qobject_cast<QTimer *>(object))
        timer->stop();
    // `Sender.Free` in its own handler: the control goes once the handler returns.
    if (uiState().handlerDepth > 0) {
        if (object->isWidgetType())
            static_cast<QWidget *>(object)->hide();
        object->deleteLater();
        return;
    }
    delete object;
}

// ---- graphics

QPen ScriptPen::pen() const
{
    // Indexed by the script's style number, so the order is fixed. Out-of-range styles are
    // clamped: -1 draws solid and 9 draws nothing.
    static const Qt::PenStyle styles[]
        = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    QPen p(toQColor(color));
    // Qt treats width 0 as a cosmetic pen that ignores scaling, so the minimum is 1.
    p.setWidth(std::max(width, 1));
    p.setStyle(styles[std::clamp(style, 0, 5)]);
    return p;
}

QBrush ScriptBrush::brush() const
{
    static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush, Qt::HorPattern, Qt::VerPattern,
        Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return QBrush(toQColor(color), styles[std::clamp(style, 0, 7)]);
}

ScriptCanvas::ScriptCanvas(QObject *parent)
    : QObject(parent)
    , font(new ScriptFont(this))
    , pen(new ScriptPen(this))
    , brush(new ScriptBrush(this))
{
}

// Sets pen, brush and font afresh for each drawing, so a script's changes to them take effect at
// the next call. The font's colour is not applied here and is left to the draw function.
void ScriptCanvas::paint(const std::function<void(QPainter &)> &draw)
{
    auto prepare = [this](QPainter &p) {
        p.setPen(pen->pen());
        p.setBrush(brush->brush());
        QFont f = font->font;
        p.setFont(f);
    };
    if (active) {
        // Saved and restored so one drawing's settings do not leak into the rest of the widget's
        // paint.
        active->save();
        prepare(*active);
        draw(*active);
        active->restore();
        return;
    }
    // Outside a paint a widget's canvas has nothing to draw on.
    if (!image || image->isNull())
        return;
    {
        // The inner block ends the painter before changed() runs, because a listener may read or
        // replace the image and Qt does not allow that under an active painter.
        QPainter p(image);
        prepare(p);
        draw(p);
    }
    if (changed)
        changed();
}

ScriptBitmap::ScriptBitmap(QObject *parent)
    : QObject(parent)
    , canvas(new ScriptCanvas(this))
{
    // Points at the member itself. resize assigns to that member and never moves it, so the
    // pointer holds for the bitmap's whole life.
    canvas->image = &image;
    canvas->changed = [this] { emit changed(); };
}

void ScriptBitmap::resize(int width, int height)
{
    width = std::clamp(width, 0, 16384);
    height = std::clamp(height, 0, 16384);
    size = QSize(width, height);
    // With resize(0, 50) the image is null but size keeps 0x50, so a caller that later sets the
    // width to 100 still knows the height and can ask for 100x50.
    if (width == 0 || height == 0) {
        image = QImage();
        emit changed();
        return;
    }
    QImage next(width, height, QImage::Format_RGB32);
    next.fill(Qt::white);
    // The old picture is copied to the top left corner: growing leaves white at the right and
    // bottom, shrinking crops.
    if (!image.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, image);
    }
    image = next;
    emit changed();
}

ScriptPicture::ScriptPicture(QObject *parent)
    : QObject(parent)
    , bitmap(new ScriptBitmap(this))
{
}

// ---- controls

ScriptControl::ScriptControl(QWidget *widget)
    : QObject(widget)
{
    // The name is how of() finds this object again, so it must not be changed.
    setObjectName(QLatin1String(kStateName));
    widget->installEventFilter(this);
}

// Returns the widget's one state object and makes it on first request. It is a Qt child of the
// widget and is freed with it.
ScriptControl *ScriptControl::of(QWidget *widget)
{
    if (!widget)
        return nullptr;
    // Direct children only; a deeper search from a panel could return the state of a control
    // inside it.
    auto *state = widget->findChild<ScriptControl *>(QLatin1String(kStateName), Qt::FindDirectChildrenOnly);
    return state ? state : new ScriptControl(widget);
}

Value ScriptControl::selfValue() const
{
    return scriptValue(widget());
}

ScriptFont *ScriptControl::fontObject()
{
    if (!font) {
        font = new ScriptFont(this);
        // Seeded from the widget, so a script that sets only the size keeps the current family and
        // colour when applyFont writes everything back.
        font->font = widget()->font();
        font->color = fromQColor(widget()->palette().color(QPalette::WindowText));
        connect(font, &ScriptFont::changed, this, [this] { applyFont(); });
    }
    return font;
}

void ScriptControl::applyFont()
{
    if (!font)
        return;
    QWidget *w = widget();
    w->setFont(font->font);
    QPalette p = w->palette();
    // Widgets take their text colour from different roles: labels from WindowText, edits and lists
    // from Text, buttons from ButtonText.
    p.setColor(QPalette::WindowText, toQColor(font->color));
    p.setColor(QPalette::Text, toQColor(font->color));
    p.setColor(QPalette::ButtonText, toQColor(font->color));
    w->setPalette(p);
}

void ScriptControl::applyColor()
{
    QWidget *w = widget();
    if (color == colors::clDefault.value || color == colors::clNone.value) {
        w->setAutoFillBackground(false);
        return;
    }
    QPalette p = w->palette();
    const QColor c = toQColor(color);
    // Likewise for backgrounds: containers use Window, edits and lists Base, push buttons Button.
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

bool ScriptControl::fire(const QString &event)
{
    std::vector<Value> args;
    return fireWith(event, args);
}

// True means a handler is set for the event, not that it ran or succeeded. Changes it made to var
// arguments are left in args for the caller.
bool ScriptControl::fireWith(const QString &event, std::vector<Value> &args)
{
    auto it = handlers.constFind(event);
    if (it == handlers.constEnd())
        return false;
    // Copied because the script may reassign or clear this event while its handler runs, which
    // would invalidate the iterator.
    const ScriptHandler handler = *it;
    // The sender goes in front for the call and is taken out afterwards, so callers find their own
    // arguments at the same indexes, for example query[0] in closeEvent.
    args.insert(args.begin(), selfValue());
    fireHandler(handler, args);
    args.erase(args.begin());
    return true;
}

// Each aligned child takes a strip off the remaining rectangle. In a 320x240 form, a top child of
// height 30 leaves 320x210, a left child of width 100 then leaves 220x210 at (100, 30), and a
// client child fills that.
void ScriptControl::realign(QWidget *container)
{
    if (!container)
        return;
    QRect client = container->contentsRect();
    if (auto *form = qobject_cast<ScriptForm *>(container); form && form->menuBar) {
        const int h = form->menuBar->sizeHint().height();
        form->menuBar->setGeometry(client.left(), client.top(), client.width(), h);
        client.setTop(client.top() + h);
    }
    const QList<QWidget *> children = container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // The order of passes decides who gets the corners: top and bottom children span the full
    // width, left and right ones fit between them. Within a pass the children's order counts.
    for (int pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (QWidget *child : children) {
            // Looks the state up without creating one, so widgets that are not script controls,
            // such as the menu bar, are skipped and stay untouched.
            auto *state = child->findChild<ScriptControl *>(QLatin1String(kStateName), Qt::FindDirectChildrenOnly);
            if (!state || state->align != pass || child->isWindow())
                continue;
            switch (pass) {
            case alTop:
                child->setGeometry(client.left(), client.top(), client.width(), child->height());
                client.setTop(client.top() + child->height());
                break;
            case alBottom:
                // QRect's bottom() is top + height - 1, hence the + 1. With 240 rows bottom() is
                // 239, so a child of height 20 goes to y 220 and the remaining bottom becomes 219.
                child->setGeometry(
                    client.left(), client.bottom() + 1 - child->height(), client.width(), child->height());
                client.setBottom(client.bottom() - child->height());
                break;
            case alLeft:
                child->setGeometry(client.left(), client.top(), child->width(), client.height());
                client.setLeft(client.left() + child->width());
                break;
            case alRight:
                child->setGeometry(client.right() + 1 - child->width(), client.top(), child->width(), client.height());
                client.setRight(client.right() - child->width());
                break;
            default:
                child->setGeometry(client);
                break;
            }
        }
    }
}

bool ScriptControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != parent())
        return false;
    QWidget *w = widget();
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
        // Placing a child resizes it, which brings the child's own filter here, so nested
        // containers are laid out from the outside in.
        realign(containerOf(w));
        break;
    case QEvent::MouseButtonDblClick:
        fire(QStringLiteral("OnDblClick"));
        break;
    case QEvent::MouseButtonRelease:
        // For widgets other than buttons a click is a left release inside the widget; dragging out
        // before letting go fires nothing.
        if (!qobject_cast<QAbstractButton *>(w) && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
            && w->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
            fire(QStringLiteral("OnClick"));
        break;
    case QEvent::FocusIn:
        fire(QStringLiteral("OnEnter"));
        break;
    case QEvent::FocusOut:
        fire(QStringLiteral("OnExit"));
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // The flag stops the replacement event sent below from firing OnKeyPress a second time.
        // Keys without a single character of text, such as the arrows, go straight to the widget.
        if (inKeyPress || key->text().size() != 1 || !hasHandler(QStringLiteral("OnKeyPress")))
            break;
        std::vector<Value> args {Value::character(key->text().at(0))};
        QPointer<QWidget> guard(w);
        fireWith(QStringLiteral("OnKeyPress"), args);
        // The handler may have destroyed the widget; the event must then go no further.
        if (!guard)
            return true;
        // A value that is neither a character nor a string counts as #0 and swallows the key.
        const QChar now
            = args[0].kind() == Value::Kind::Char || args[0].kind() == Value::Kind::String ? args[0].toChar() : QChar();
        if (now.isNull())
            return true; // Key := #0 swallows the key
        if (now != key->text().at(0)) {
            // If the user types "a" and the handler sets "A", a new event with text "A" is sent
            // and the original is stopped. It has no key code, so the widget sees only text.
            QKeyEvent changed(QEvent::KeyPress, 0, key->modifiers(), QString(now));
            inKeyPress = true;
            QApplication::sendEvent(w, &changed);
            inKeyPress = false;
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

// ---- forms

ScriptForm::ScriptForm(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , canvas(new ScriptCanvas(this))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(320, 240);
}

ScriptForm::~ScriptForm()
{
    // The loop lives on showModal's stack. Ending it here lets exec return there, where the null
    // self pointer shows that the form is gone.
    if (m_loop)
        m_loop->exit(0);
    uiState().modalForms.removeAll(QPointer<ScriptForm>(this));
}

int ScriptForm::showModal()
{
    if (m_loop || isVisible())
        throw ScriptException(
            QStringLiteral("EInvalidOperation"), QStringLiteral("No se puede mostrar como modal una ventana visible"));
    modalResult = 0;
    // Above whatever modal window is up (the process run window), blocking it.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    m_loop = &loop;
    // After exec, self has to be tested before any member is used, since a handler may have freed
    // the form meanwhile.
    QPointer<ScriptForm> self(this);
    uiState().modalForms.append(self);
    loop.exec(QEventLoop::DialogExec);
    if (!self)
        return 2; // freed from a handler while shown: as Cancel
    uiState().modalForms.removeAll(self);
    m_loop = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    return modalResult;
}

// Outside a modal loop, or with 0, this only stores the value. Otherwise closing is queued so that
// the handler that set the result can finish first.
void ScriptForm::setModalResult(int result)
{
    modalResult = result;
    if (result == 0 || !m_loop)
        return;
    // As the modal loop would: looked at once the current event is handled.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked again because the script may have reset the result, or the loop may have
            // ended, before this queued call ran.
            if (m_loop && modalResult != 0) {
                const int wanted = modalResult;
                // close() runs closeEvent, where the script can refuse. The result is then
                // cleared, so the form stays open and a later result can close it.
                if (!close())
                    modalResult = 0;
                else
                    modalResult = wanted;
            }
        },
        Qt::QueuedConnection);
}

// Uses hide() and not close(), so no closeEvent is sent and the ending run is not asked through
// OnCloseQuery or OnClose.
void ScriptForm::abortModal()
{
    if (m_loop)
        m_loop->exit(0);
    hide();
}

void ScriptForm::closeForm()
{
    close();
}

// Asks OnCloseQuery first and OnClose second; either can keep the form open. With no handlers the
// defaults stand: a modal form closed with result 0 gets 2, and showModal returns it.
void ScriptForm::closeEvent(QCloseEvent *event)
{
    ScriptControl *state = ScriptControl::of(this);
    std::vector<Value> query {Value(true)};
    state->fireWith(QStringLiteral("OnCloseQuery"), query);
    if (!query[0].toBool()) {
        if (m_loop)
            modalResult = 0;
        event->ignore();
        return;
    }
    std::vector<Value> action {Value(1)}; // caHide
    state->fireWith(QStringLiteral("OnClose"), action);
    const std::int64_t a = action[0].toInt();
    if (a == 0) { // caNone
        if (m_loop)
            modalResult = 0;
        event->ignore();
        return;
    }
    if (m_loop) {
        if (modalResult == 0)
            modalResult = 2; // mrCancel
        m_loop->exit(0);
    }
    event->accept();
    // Values other than 0 and 2 only hide the form. Deletion is deferred because this method is
    // still running on the object.
    if (a == 2) // caFree
        deleteLater();
}

void ScriptForm::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the default button, Esc the cancel one.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool escape = event->key() == Qt::Key_Escape;
    if (enter || escape) {
        // The search is recursive, so buttons inside panels count, and the first match wins. A key
        // gets here only if the focused control did not accept it.
        for (QAbstractButton *b : findChildren<QAbstractButton *>()) {
            auto *state = b->findChild<ScriptControl *>(QLatin1String(kStateName), Qt::FindDirectChildrenOnly);
            if (state && b->isVisible() && b->isEnabled()
                && ((enter && state->isDefault) || (escape && state->isCancel))) {
                b->click();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void ScriptForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ScriptControl::of(this)->fire(QStringLiteral("OnShow"));
}

void ScriptForm::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    ScriptControl *state = ScriptControl::of(this);
    if (!state->hasHandler(QStringLiteral("OnPaint")))
        return;
    QPainter p(this);
    canvas->active = &p;
    state->fire(QStringLiteral("OnPaint"));
    // The painter dies with this call; leaving active set would make the next drawing use a
    // dangling pointer.
    canvas->active = nullptr;
}

// Creates only the helpers its kind needs, and the other pointers stay null, so code using pen,
// picture or canvas must look at kind first.
ScriptPaintWidget::ScriptPaintWidget(Kind k, QWidget *parent)
    : QWidget(parent)
    , kind(k)
{
    if (kind == PaintBox)
        canvas = new ScriptCanvas(this);
    if (kind == Shape) {
        pen = new ScriptPen(this);
        brush = new ScriptBrush(this);
    }
    if (kind == Image) {
        picture = new ScriptPicture(this);
        connect(picture->bitmap, &ScriptBitmap::changed, this, qOverload<>(&QWidget::update));
    }
    resize(kind == Panel ? 185 : 105, kind == Panel ? 41 : 105);
}

void ScriptPaintWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A one-pixel outline reaches one pixel past the rectangle's size, so without the reduction
    // its right and bottom edges would fall outside the widget.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    switch (kind) {
    case PaintBox: {
        ScriptControl *state = ScriptControl::of(this);
        canvas->active = &p;
        state->fire(QStringLiteral("OnPaint"));
        canvas->active = nullptr;
        break;
    }
    case Shape: {
        p.setPen(pen->pen());
        p.setBrush(brush->brush());
        QRect box = r;
        if (shape == 1 || shape == 3 || shape == 5) { // square and circle kinds
            const int side = std::min(r.width(), r.height());
            // Centres the largest square. A 105x61 widget gives r 104x60, so side is 60 and the
            // box starts at x 22, y 0.
            box = QRect(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
        }
        // Pairs of numbers share an outline: 0 and 1 a rectangle, 2 and 3 a rounded one, 4 and up
        // an ellipse.
        if (shape >= 4)
            p.drawEllipse(box);
        else if (shape >= 2)
            p.drawRoundedRect(box, 8, 8);
        else
            p.drawRect(box);
        break;
    }
    case Image: {
        const QImage &img = picture->bitmap->image;
        if (!img.isNull()) {
            if (stretch)
                p.drawImage(rect(), img);
            else
                p.drawImage(0, 0, img);
        }
        break;
    }
    case Bevel: {
        const QColor dark = palette().color(QPalette::Dark);
        const QColor light = palette().color(QPalette::Light);
        // Top and left edges use the first colour, bottom and right ones the second, so swapping
        // the two switches between a sunken and a raised look.
        const QColor first = bevelStyle == 0 ? dark : light;
        const QColor second = bevelStyle == 0 ? light : dark;
        switch (shape) {
        case 0: // bsBox
        case 1: // bsFrame
            p.setPen(first);
            p.drawRect(r);
            break;
        case 2:
            p.setPen(first);
            p.drawLine(r.topLeft(), r.topRight());
            break;
        case 3:
            p.setPen(second);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            break;
        case 4:
            p.setPen(first);
            p.drawLine(r.topLeft(), r.bottomLeft());
            break;
        case 5:
            p.setPen(second);
            p.drawLine(r.topRight(), r.bottomRight());
            break;
        default:
            break;
        }
        break;
    }
    case Panel:
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(r);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(rect(), Qt::AlignCenter, caption);
        break;
    }
}

ScriptTimer::ScriptTimer(QObject *parent)
    : QTimer(parent)
{
    setInterval(1000);
    connect(this, &QTimer::timeout, this, [this] {
        std::vector<Value> args {scriptValue(this)};
        fireHandler(onTimer, args);
    });
}

// Has to be called after a change to enabled, the interval or onTimer. On a running timer start()
// begins the interval anew, so each call delays the next tick.
void ScriptTimer::update()
{
    // As the platform's timer: it runs while enabled, with an interval and a handler.
    if (enabled && interval() > 0 && !onTimer.procedure.isUnassigned())
        start();
    else
        stop();
}

// ---- menus

ScriptMenuItem::ScriptMenuItem(QObject *parent)
    : QObject(parent)
    , action(new QAction(this))
{
    connect(action, &QAction::triggered, this, [this] {
        std::vector<Value> args {scriptValue(this)};
        fireHandler(onClick, args);
    });
}

void ScriptMenuItem::add(ScriptMenuItem *item, int index)
{
    if (!item || item == this)
        return;
    // An item sits in one menu at a time. It is removed before the index is checked, since that
    // may shorten this same list: moving A to 3 in A, B, C leaves two items, so 3 becomes 2 and A
    // ends last.
    if (item->parentItem)
        item->parentItem->removeItem(item);
    if (index < 0 || index > items.size())
        index = int(items.size());
    // A null action makes insertAction append, which also covers a neighbour that has been
    // destroyed.
    QAction *before = index < items.size() && items[index] ? items[index]->action : nullptr;
    items.insert(index, item);
    item->parentItem = this;
    if (rootWidget) {
        rootWidget->insertAction(before, item->action);
        return;
    }
    // Made with the first child, so an item without children stays a plain entry. The menu has no
    // Qt parent and is freed by the destroyed connection.
    if (!submenu) {
        submenu = new QMenu;
        connect(this, &QObject::destroyed, submenu, &QObject::deleteLater);
        action->setMenu(submenu);
    }
    submenu->insertAction(before, item->action);
}

// The item must not be null. It is only detached, not freed, and can be added elsewhere.
void ScriptMenuItem::removeItem(ScriptMenuItem *item)
{
    items.removeAll(QPointer<ScriptMenuItem>(item));
    if (rootWidget)
        rootWidget->removeAction(item->action);
    else if (submenu)
        submenu->removeAction(item->action);
    item->parentItem = nullptr;
}

ScriptMenu::ScriptMenu(bool isPopup, QObject *parent)
    : QObject(parent)
    , popup(isPopup)
    , root(new ScriptMenuItem(this))
{
    if (popup) {
        menu = new QMenu;
        root->rootWidget = menu;
    } else {
        bar = new QMenuBar;
        root->rootWidget = bar;
    }
}

ScriptMenu::~ScriptMenu()
{
    // Neither widget is given a parent at creation, so they are freed here; one that was already
    // deleted elsewhere reads as null.
    delete menu.data();
    delete bar.data();
}

} // namespace talvo::scriptui
