/*
 * Lets the user edit a form's layout on screen: a surface laid over the form catches mouse and
 * keys and hands them to the designer, which selects, moves, sizes, creates, copies and deletes
 * controls. The palette leaves a class name that the next press on the surface turns into a
 * control. The inspector shows the properties of a single selected control as text and writes a
 * change back by reading a small piece of form text. Undo works on text of the whole form, so a
 * snapshot has to precede the change it is to take back. After controls are added or reloaded the
 * surface is raised again, or they would cover it and take the mouse themselves.
 */
#include "framework/forms/designer/fwDesigner.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QHash>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "framework/forms/ui/fwDesignClasses.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "framework/forms/ui/fwDesignReport.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwServices.h"
#include "platform/core/Color.h"
#include "platform/core/FormText.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// Lower case makes registration and lookup of dialogs ignore the case of both names.
QString dialogKey(const QString &className, const QString &property)
{
    return (className + QLatin1Char('.') + property).toLower();
}

bool isLayoutControl(QObject *o)
{
    return dynamic_cast<layout::ILayoutControl *>(o) != nullptr;
}

// The surface over the form: takes every mouse and key event and paints the
// grab handles of the selection.
class TfwDesignSurface final : public QWidget {
public:
    TfwDesignSurface(TfwDesigner *designer, QWidget *form)
        : QWidget(form)
        , m_designer(designer)
    {
        setObjectName(QStringLiteral("DesignSurface"));
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(false);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(form->rect());
        form->installEventFilter(this);
        raise();
        show();
        setFocus();
    }

protected:
    // Keeps the surface as large as the form and above children added later. Returning false lets
    // the form still handle its own events.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        if (watched == parent() && event->type() == QEvent::ChildAdded)
            raise();
        return false;
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        setFocus();
        m_designer->MousePress(e->position().toPoint(), e->modifiers());
        update();
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        m_designer->MouseMove(e->position().toPoint());
        update();
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        m_designer->MouseRelease(e->position().toPoint());
        update();
    }
    // Left empty on purpose of effect: QWidget's own handler would pass the double click on as
    // another press.
    void mouseDoubleClickEvent(QMouseEvent *) override { }
    void keyPressEvent(QKeyEvent *e) override
    {
        m_designer->KeyPress(e->key(), e->modifiers());
        update();
    }
    // Black handles mark a single selection, gray ones a multiple selection, whose handles cannot
    // be dragged: MousePress looks for a handle only when one control is selected.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const auto selection = m_designer->Selection();
        for (QWidget *w : selection) {
            const QColor colour = selection.size() == 1 ? Qt::black : Qt::gray;
            for (const QRect &h : m_designer->Handles(w))
                p.fillRect(h, colour);
        }
    }

private:
    TfwDesigner *m_designer;
};

// Tells properties declared by Qt's own classes by the class name: it starts with Q and has no
// namespace. The inspector hides these and shows what the layout classes declare themselves.
bool isQtOwn(const QMetaProperty &prop)
{
    const QMetaObject *owner = prop.enclosingMetaObject();
    const char *name = owner ? owner->className() : "";
    return name[0] == 'Q' && !std::strchr(name, ':');
}

// A class lists the properties that hold another object's name in its class info, separated by
// commas. Class info of base classes is counted too, so inherited entries are found.
QStringList referenceNames(const QMetaObject *meta)
{
    QStringList names;
    for (int i = 0; i < meta->classInfoCount(); ++i)
        if (qstrcmp(meta->classInfo(i).name(), "FormTextReferences") == 0)
            for (const QString &n : QString::fromLatin1(meta->classInfo(i).value()).split(QLatin1Char(',')))
                names << n.trimmed();
    return names;
}

// An enum's variant holds as many bytes as its underlying type, so the read has to match: taking
// four bytes from a one-byte enum would read past the value.
int enumValue(const QVariant &v)
{
    switch (v.metaType().sizeOf()) {
    case 1:
        return *static_cast<const qint8 *>(v.constData());
    case 2:
        return *static_cast<const qint16 *>(v.constData());
    default:
        return *static_cast<const qint32 *>(v.constData());
    }
}

// A property's value as the inspector shows it (texts unquoted).
QString valueText(const QMetaProperty &prop, const QVariant &v)
{
    // Only keys with a single bit are listed; k & (k - 1) is 0 just for these. With keys worth 1,
    // 2, 3 and 4, the value 5 shows the keys of 1 and 4, and the value 3 shows those of 1 and 2,
    // not the combined key.
    if (prop.isFlagType()) {
        const QMetaEnum e = prop.enumerator();
        QStringList keys;
        const int value = enumValue(v);
        for (int i = 0; i < e.keyCount(); ++i) {
            const int k = e.value(i);
            if (k != 0 && (k & (k - 1)) == 0 && (value & k) == k)
                keys << QString::fromLatin1(e.key(i));
        }
        return QLatin1Char('[') + keys.join(QLatin1String(", ")) + QLatin1Char(']');
    }
    if (prop.isEnumType()) {
        const char *key = prop.enumerator().valueToKey(enumValue(v));
        return key ? QString::fromLatin1(key) : QString::number(enumValue(v));
    }
    // A colour with an identifier shows that name, any other its number.
    if (prop.metaType() == QMetaType::fromType<TColor>()) {
        QString ident;
        const TColor c = v.value<TColor>();
        return ColorToIdent(c, &ident) ? ident : QString::number(c.value);
    }
    if (prop.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (prop.metaType().id() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char('\n'));
    // Binary data is not text: its size stands for it.
    if (prop.metaType().id() == QMetaType::QByteArray)
        return v.toByteArray().isEmpty() ? QString() : QStringLiteral("(%1 bytes)").arg(v.toByteArray().size());
    return v.toString();
}

// Puts a text in single quotes and doubles those inside, so d'or becomes 'd''or' and the quote
// does not end the text early.
QString quoted(const QString &s)
{
    QString t = s;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// The property a dotted name reaches, with the object holding it.
std::optional<QPair<QObject *, QMetaProperty>> findProperty(QObject *component, const QString &name)
{
    // For "Font.Size" the first step reads Font from the component and the second finds Size on
    // the object it holds. The result pairs the property with that inner object, because it must
    // be read there and not on the component. An unknown name or a null object on the way gives no
    // result.
    QObject *target = component;
    const QStringList path = name.split(QLatin1Char('.'));
    for (int p = 0; p < path.size(); ++p) {
        const QMetaObject *meta = target->metaObject();
        const int index = meta->indexOfProperty(path[p].toLatin1().constData());
        if (index < 0)
            return std::nullopt;
        const QMetaProperty prop = meta->property(index);
        if (p + 1 == path.size())
            return qMakePair(target, prop);
        target = prop.read(target).value<QObject *>();
        if (!target)
            return std::nullopt;
    }
    return std::nullopt;
}

QStringList fieldNames(const dataset::DataSet *ds)
{
    QStringList names;
    if (ds)
        for (const dataset::Field *f : ds->Fields())
            names << f->FieldName();
    return names;
}

// Top-level "object ... end" blocks of a text holding several components.
QStringList topLevelBlocks(const QString &text)
{
    QStringList blocks;
    QString current;
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        // Only "object " at the very start of a line opens a new block, so an indented child stays
        // in its parent's block. Empty lines are dropped.
        if (line.startsWith(QLatin1String("object ")) && !current.isEmpty()) {
            blocks << current;
            current.clear();
        }
        if (!line.isEmpty())
            current += line + QStringLiteral("\r\n");
    }
    if (!current.isEmpty())
        blocks << current;
    return blocks;
}

} // namespace

// May be empty; callers test it before they offer or open the builder.
TfwExpressionBuilder ExpressionBuilder()
{
    return Service(&TfwServices::expressionBuilder);
}

// Changes a copy of the registered dialogs and then replaces the whole set. An empty dialog
// removes the entry.
void SetPropertyDialog(const QString &className, const QString &property, TfwPropertyDialog dialog)
{
    auto dialogs = Service(&TfwServices::propertyDialogs);
    if (dialog)
        dialogs.insert(dialogKey(className, property), std::move(dialog));
    else
        dialogs.remove(dialogKey(className, property));
    ReplaceService(&TfwServices::propertyDialogs, std::move(dialogs), "PropertyDialogs");
}

TfwPropertyDialog PropertyDialog(const QString &className, const QString &property)
{
    return Service(&TfwServices::propertyDialogs).value(dialogKey(className, property));
}

// ---------------------------------------------------------------------------
// Designer

TfwDesigner::TfwDesigner(TfwDesignForm *form)
    : QObject(form)
    , m_form(form)
{
    m_surface = new TfwDesignSurface(this, form);
    m_palette = new TfwPalette(this);
    m_inspector = new TfwInspector(this);
    // The inspector follows a selection of exactly one control; with none or several it is
    // emptied.
    connect(this, &TfwDesigner::SelectionChanged, m_inspector, [this] {
        const auto sel = Selection();
        m_inspector->SetComponent(sel.size() == 1 ? sel.first() : nullptr);
    });
    // A report's designer keeps its tool windows above the report.
    if (qobject_cast<TfwDesignReport *>(form)) {
        m_palette->setWindowFlag(Qt::WindowStaysOnTopHint);
        m_inspector->setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    m_palette->show();
    m_inspector->show();
}

// The palette and inspector are windows without a parent, so Qt does not free them along with the
// form.
TfwDesigner::~TfwDesigner()
{
    delete m_palette;
    delete m_inspector;
    delete m_surface;
}

// Leaves out null entries, so callers can use each widget without a test.
QList<QWidget *> TfwDesigner::Selection() const
{
    QList<QWidget *> out;
    for (const auto &w : m_selection)
        if (w)
            out << w;
    return out;
}

// With `add`, a control already selected is taken out again, which makes a second Shift click undo
// the first. Without it the control replaces the selection, and null just clears it. The signal
// goes out in each case.
void TfwDesigner::Select(QWidget *control, bool add)
{
    if (!add)
        m_selection.clear();
    if (control) {
        const int at = int(m_selection.indexOf(control));
        if (add && at >= 0)
            m_selection.removeAt(at);
        else
            m_selection << control;
    }
    m_surface->update();
    emit SelectionChanged();
}

void TfwDesigner::ClearSelection()
{
    Select(nullptr);
}

// A widget's own position is relative to its parent, while mouse positions and handles are in form
// coordinates. A control at (10, 10) in a panel at (50, 20) on the form gives (60, 30).
QRect TfwDesigner::formRect(QWidget *w) const
{
    return QRect(w->mapTo(m_form, QPoint(0, 0)), w->size());
}

// Goes down from the form one level at a time and returns the deepest layout control under the
// point, or null over the bare form. Children are tried last to first because later ones lie on
// top. The surface has to be skipped, and so are controls hidden within the form.
QWidget *TfwDesigner::ControlAt(const QPoint &formPos) const
{
    QWidget *found = nullptr;
    QWidget *level = m_form;
    for (;;) {
        QWidget *next = nullptr;
        const QObjectList children = level->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto *w = qobject_cast<QWidget *>(*it);
            if (!w || w == m_surface || !w->isVisibleTo(m_form) || !isLayoutControl(w))
                continue;
            if (formRect(w).contains(formPos)) {
                next = w;
                break;
            }
        }
        if (!next)
            return found;
        found = next;
        level = next;
    }
}

// Climbs from `from` to the first design container that takes the class. If there is none, the
// answer depends on whether a container had a say: one that refused on the way, or a design root
// that is itself such a container, gives null, meaning the class has no place here. Otherwise the
// form is returned and callers apply their usual rule.
QWidget *TfwDesigner::acceptingContainer(QWidget *from, const QString &className) const
{
    bool restricted = dynamic_cast<IfwDesignContainer *>(m_form->DesignRoot()) != nullptr;
    for (QWidget *w = from; w && w != m_form; w = w->parentWidget()) {
        if (auto *c = dynamic_cast<IfwDesignContainer *>(w)) {
            if (c->AcceptsClass(className))
                return w;
            restricted = true;
        }
    }
    return restricted ? nullptr : m_form.data();
}

QWidget *TfwDesigner::containerAt(const QPoint &formPos, const QString &className) const
{
    QWidget *w = ControlAt(formPos);
    if (!className.isEmpty()) {
        QWidget *accepting = acceptingContainer(w, className);
        // Null is passed on as well and makes AddControl give up. Only the form as answer leads to
        // the general search below.
        if (accepting != m_form)
            return accepting;
    }
    // The nearest panel, frame, tab sheet or page control becomes the parent; a control of another
    // kind under the point is passed over in favour of what holds it.
    while (w && w != m_form) {
        if (qobject_cast<layout::TPanel *>(w) || qobject_cast<layout::TfwFrame *>(w)
            || qobject_cast<layout::TTabSheet *>(w) || qobject_cast<layout::TfwPageControl *>(w))
            return w;
        w = w->parentWidget();
    }
    return m_form;
}

// The order is a contract with MouseMove, which switches on the index: 0 is the top left corner
// and the rest follow clockwise, so 2 is top right, 4 bottom right, 6 bottom left and 7 the left
// side. Half of each handle sticks out beyond the control.
QList<QRect> TfwDesigner::Handles(QWidget *control) const
{
    const QRect r = formRect(control);
    const int s = HandleSize;
    const int cx = r.center().x() - s / 2;
    const int cy = r.center().y() - s / 2;
    const int l = r.left() - s / 2, t = r.top() - s / 2, rr = r.right() - s / 2, b = r.bottom() - s / 2;
    return {QRect(l, t, s, s), QRect(cx, t, s, s), QRect(rr, t, s, s), QRect(rr, cy, s, s), QRect(rr, b, s, s),
        QRect(cx, b, s, s), QRect(l, b, s, s), QRect(l, cy, s, s)};
}

// The form and its design root are the frame of the design. Besides deleting, this test also keeps
// them from being moved, sized or copied.
bool TfwDesigner::mayDelete(QWidget *w) const
{
    return w && w != m_form && w != m_form->DesignRoot();
}

// Stores the state before a change, so it has to be called first. A gesture that should be undone
// in one go takes one snapshot only.
void TfwDesigner::snapshot()
{
    m_undo << ComponentToText(m_form);
}

void TfwDesigner::changed()
{
    m_surface->update();
    // Setting the same component again makes the inspector read its values anew.
    m_inspector->SetComponent(m_inspector->Component());
    emit Changed();
}

void TfwDesigner::reload(const QString &text)
{
    // Loading may replace the widgets, so the selection is remembered by name and looked up
    // afterwards. A control that the restored text does not have drops out.
    QStringList names;
    for (QWidget *w : Selection())
        names << w->objectName();
    // The text to restore is set just for the LoadDesign call; the form's own layout text is put
    // back after it.
    const QString saved = m_form->LayoutText();
    m_form->SetLayoutText(text);
    m_form->LoadDesign();
    m_form->SetLayoutText(saved);
    if (auto *db = qobject_cast<TfwDesignDBForm *>(m_form))
        db->BindDataSources();
    m_surface->raise();
    m_selection.clear();
    for (const QString &n : names)
        if (auto *w = m_form->findChild<QWidget *>(n))
            m_selection << w;
    emit SelectionChanged();
    changed();
}

// Takes no snapshot: MouseMove and KeyPress do so beforehand, which lets a drag of many small
// steps count as one undo.
void TfwDesigner::MoveSelection(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    for (QWidget *w : Selection()) {
        auto *lc = dynamic_cast<layout::ILayoutControl *>(w);
        // Aligned controls are placed by their container.
        if (!lc || lc->LayoutState.align != layout::alNone || !mayDelete(w))
            continue;
        layout::SetControlBounds(w, w->x() + dx, w->y() + dy, w->width(), w->height());
    }
    changed();
}

void TfwDesigner::SizeSelection(int dw, int dh)
{
    for (QWidget *w : Selection()) {
        auto *lc = dynamic_cast<layout::ILayoutControl *>(w);
        if (!lc || !mayDelete(w))
            continue;
        // Alignment decides which dimension is free. A control aligned to the top has its width
        // set by the container, so only `dh` applies; one aligned to the left takes only `dw`. An
        // alignment not named here takes neither.
        const layout::TAlign a = lc->LayoutState.align;
        const bool width = a == layout::alNone || a == layout::alLeft || a == layout::alRight;
        const bool height = a == layout::alNone || a == layout::alTop || a == layout::alBottom;
        layout::SetControlBounds(w, w->x(), w->y(), w->width() + (width ? dw : 0), w->height() + (height ? dh : 0));
    }
    changed();
}

// Skips parents that are not layout controls. When only the form is left above, the selection
// stays as it is.
void TfwDesigner::SelectParent()
{
    const auto sel = Selection();
    if (sel.size() != 1)
        return;
    QWidget *p = sel.first()->parentWidget();
    while (p && p != m_form && !isLayoutControl(p))
        p = p->parentWidget();
    if (p && p != m_form)
        Select(p);
}

void TfwDesigner::DeleteSelection()
{
    QList<QWidget *> doomed;
    for (QWidget *w : Selection())
        if (mayDelete(w))
            doomed << w;
    // Leaves before the snapshot, so an attempt that deletes nothing adds no undo step.
    if (doomed.isEmpty())
        return;
    snapshot();
    m_selection.clear();
    for (QWidget *w : doomed) {
        // The parent is fetched while the control still exists, since its remaining children are
        // aligned again after the delete.
        QWidget *parent = w->parentWidget();
        delete w;
        layout::AlignControls(parent);
    }
    emit SelectionChanged();
    changed();
}

// Keeps the text both in the designer and on the system clipboard; Paste reads the designer's
// copy. With nothing to copy, that copy is emptied and the system clipboard is left alone.
void TfwDesigner::CopySelection()
{
    m_clipboard.clear();
    for (QWidget *w : Selection())
        if (mayDelete(w))
            m_clipboard += ComponentToText(w);
    if (!m_clipboard.isEmpty())
        QApplication::clipboard()->setText(m_clipboard);
}

void TfwDesigner::CutSelection()
{
    // Copying has to come first, as the text is made from the live controls.
    CopySelection();
    DeleteSelection();
}

// Expects the pasted control to be in the form already. Unnamed objects and those of unregistered
// classes are left alone. The form's objects are listed anew for each one, so a name given a
// moment ago counts as taken. If the form has a Panel1, a pasted TPanel of that name becomes
// Panel2 when that is free.
void TfwDesigner::renameClashes(QObject *root)
{
    QList<QObject *> objects {root};
    objects << root->findChildren<QObject *>();
    for (QObject *o : objects) {
        if (o->objectName().isEmpty() || !FormClassRegistry::isRegistered(formClassName(o->metaObject())))
            continue;
        const auto same = m_form->LayoutObjects();
        const bool clash = std::any_of(same.begin(), same.end(), [&](QObject *other) {
            return other != o && other->objectName().compare(o->objectName(), Qt::CaseInsensitive) == 0;
        });
        if (clash)
            o->setObjectName(FreeName(formClassName(o->metaObject())));
    }
}

void TfwDesigner::Paste()
{
    if (m_clipboard.isEmpty())
        return;
    const auto sel = Selection();
    QWidget *container = m_form->GetDesignArea() ? static_cast<QWidget *>(m_form->GetDesignArea()) : m_form.data();
    // A single selected control sets the place: the container found at its centre receives the
    // blocks. If that is the control itself and it is a page control, its parent is used instead.
    if (sel.size() == 1) {
        QWidget *s = sel.first();
        container = containerAt(formRect(s).center());
        if (container == s && !qobject_cast<layout::TPanel *>(s) && !qobject_cast<layout::TfwFrame *>(s)
            && !qobject_cast<layout::TTabSheet *>(s))
            container = s->parentWidget();
    }
    // One snapshot covers all blocks, so a single Undo takes back the whole paste.
    snapshot();
    QList<QWidget *> pasted;
    for (const QString &block : topLevelBlocks(m_clipboard)) {
        // The name is optional: both "object Panel1: TPanel" and "object TPanel" yield TPanel as
        // the class.
        static const QRegularExpression header(QStringLiteral("^object\\s+(?:\\w+\\s*:\\s*)?(\\w+)"));
        const auto m = header.match(block);
        // A container that takes only some classes decides where a block goes.
        QWidget *target
            = m.hasMatch() ? acceptingContainer(sel.size() == 1 ? sel.first() : container, m.captured(1)) : nullptr;
        if (target == m_form)
            target = container;
        // Only registered classes are created, whatever the text names.
        QObject *obj = m.hasMatch() && target ? FormClassRegistry::create(m.captured(1)) : nullptr;
        auto *w = qobject_cast<QWidget *>(obj);
        if (!w) {
            // Reached when no container takes the class, the class is not registered or the object
            // is not a widget; the block is skipped and the rest go on.
            delete obj;
            continue;
        }
        try {
            layout::TLayoutLoadGuard loading;
            readFormText(block, w);
            layout::AdoptLoadedWidgets(w);
        } catch (const std::exception &) {
            // The control has no parent yet, so it must be freed here before the error goes on to
            // the caller.
            delete w;
            throw;
        }
        // setParent moves a widget to (0, 0) and hides it, so the position read from the text is
        // saved and set again, and the control is shown.
        const QRect g = w->geometry();
        w->setParent(target);
        w->setGeometry(g);
        w->show();
        renameClashes(w);
        layout::AlignTree(w);
        layout::AlignControls(target);
        pasted << w;
    }
    m_surface->raise();
    m_selection.clear();
    for (QWidget *w : pasted)
        m_selection << w;
    emit SelectionChanged();
    changed();
}

// The stored text is used up and the present state is not kept, so an undo cannot itself be
// reversed.
void TfwDesigner::Undo()
{
    if (m_undo.isEmpty())
        return;
    reload(m_undo.takeLast());
}

// Drops a leading T and takes the lowest free number: the first TPanel is Panel1, the next Panel2.
// Names are compared without regard to case, and the form's own name counts as taken.
QString TfwDesigner::FreeName(const QString &className) const
{
    const QString base = className.startsWith(QLatin1Char('T')) ? className.mid(1) : className;
    const auto objects = m_form->LayoutObjects();
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        const bool used = std::any_of(objects.begin(), objects.end(),
            [&](QObject *o) { return o->objectName().compare(name, Qt::CaseInsensitive) == 0; });
        if (!used && name.compare(m_form->objectName(), Qt::CaseInsensitive) != 0)
            return name;
    }
}

// Returns null and leaves the form unchanged when the class is unknown to the layout, no container
// takes it or it cannot be created.
QWidget *TfwDesigner::AddControl(const QString &className, const QPoint &formPos)
{
    if (!layout::IsLayoutClass(className))
        return nullptr;
    QWidget *container = containerAt(formPos, className);
    if (!container)
        return nullptr;
    snapshot();
    QString createClass = className;
    // A page control holds only pages, so whatever class was chosen, a new tab sheet is added
    // there and becomes the active page.
    auto *pageControl = qobject_cast<layout::TfwPageControl *>(container);
    if (pageControl)
        createClass = QStringLiteral("TTabSheet");
    auto *w = qobject_cast<QWidget *>(FormClassRegistry::create(createClass));
    if (!w) {
        // Nothing was changed, so the snapshot just taken is dropped; otherwise the next Undo
        // would have no visible effect.
        m_undo.removeLast();
        return nullptr;
    }
    w->setObjectName(FreeName(createClass));
    w->setParent(container);
    if (pageControl) {
        static_cast<layout::TTabSheet *>(w)->SetCaption(w->objectName());
        pageControl->SetActivePage(static_cast<layout::TTabSheet *>(w));
    } else {
        // The press is in form coordinates and the bounds are relative to the container. The
        // pressed point becomes the top left corner, and the size stays as the class set it.
        const QPoint at = container->mapFrom(m_form, formPos);
        layout::SetControlBounds(w, at.x(), at.y(), w->width(), w->height());
    }
    w->show();
    layout::AlignControls(container);
    m_surface->raise();
    Select(w);
    changed();
    return w;
}

void TfwDesigner::RequestClose()
{
    if (m_form)
        m_form->DesignerClosing();
}

// Tries the meanings of a press in a fixed order: place the chosen palette class, grab a handle,
// switch a page, then select and get ready to move.
void TfwDesigner::MousePress(const QPoint &pos, Qt::KeyboardModifiers modifiers)
{
    m_drag = Drag::None;
    m_dragSnapshotTaken = false;
    if (!m_paletteClass.isEmpty()) {
        // The choice is cleared before use, so one click in the palette places one control.
        const QString cls = m_paletteClass;
        m_paletteClass.clear();
        AddControl(cls, pos);
        return;
    }
    const auto sel = Selection();
    // Handles go before the control search because they stick out over the edge, where ControlAt
    // would find a neighbour or the form. Each one is a pixel larger on every side for the mouse
    // than it looks.
    if (sel.size() == 1) {
        const auto handles = Handles(sel.first());
        for (int i = 0; i < handles.size(); ++i) {
            if (handles[i].adjusted(-1, -1, 1, 1).contains(pos)) {
                m_drag = Drag::Size;
                m_handle = i;
                m_dragStart = m_dragLast = pos;
                return;
            }
        }
    }
    QWidget *hit = ControlAt(pos);
    // The surface covers the tab bar, which therefore never sees the click; the tab is worked out
    // here. tabAt gives -1 beside the tabs.
    if (auto *pc = qobject_cast<layout::TfwPageControl *>(hit)) {
        const QPoint at = pc->TabBar()->mapFrom(m_form, pos);
        const int tab = pc->TabBar()->tabAt(at);
        if (tab >= 0 && tab < pc->Pages().size())
            pc->SetActivePage(pc->Pages()[tab]);
    }
    if (!hit) {
        ClearSelection();
        return;
    }
    // A Shift click only changes the selection and starts no drag.
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        Select(hit, true);
        return;
    }
    // A press on a control that is already selected keeps the selection, so several controls can
    // be dragged together.
    if (!Selection().contains(hit))
        Select(hit);
    m_drag = Drag::Move;
    m_dragStart = m_dragLast = pos;
}

void TfwDesigner::MouseMove(const QPoint &pos)
{
    if (m_drag == Drag::None || pos == m_dragLast)
        return;
    // The snapshot waits for the first real movement, so a plain click leaves no undo step, and
    // the flag limits a drag to one.
    if (!m_dragSnapshotTaken) {
        snapshot();
        m_dragSnapshotTaken = true;
    }
    // Each step counts from the previous position, not from the start: x going from 100 to 104 and
    // then 109 gives 4 and then 5.
    const int dx = pos.x() - m_dragLast.x();
    const int dy = pos.y() - m_dragLast.y();
    m_dragLast = pos;
    if (m_drag == Drag::Move) {
        MoveSelection(dx, dy);
        return;
    }
    const auto sel = Selection();
    if (sel.isEmpty())
        return;
    QWidget *w = sel.first();
    auto *lc = dynamic_cast<layout::ILayoutControl *>(w);
    if (!lc || !mayDelete(w))
        return;
    // A control aligned to the right, say, has only its left side free: handles 0, 6 and 7 change
    // its width, and 1 to 5 do nothing.
    const layout::TAlign a = lc->LayoutState.align;
    // Sides the alignment places stay fixed.
    const bool left = a == layout::alNone || a == layout::alRight;
    const bool right = a == layout::alNone || a == layout::alLeft;
    const bool top = a == layout::alNone || a == layout::alBottom;
    const bool bottom = a == layout::alNone || a == layout::alTop;
    QRect g = w->geometry();
    // QRect's side setters leave the opposite side in place, so dragging the left side by 5 makes
    // the control 5 narrower and does not shift it as a whole.
    switch (m_handle) {
    case 0:
        if (left)
            g.setLeft(g.left() + dx);
        if (top)
            g.setTop(g.top() + dy);
        break;
    case 1:
        if (top)
            g.setTop(g.top() + dy);
        break;
    case 2:
        if (right)
            g.setRight(g.right() + dx);
        if (top)
            g.setTop(g.top() + dy);
        break;
    case 3:
        if (right)
            g.setRight(g.right() + dx);
        break;
    case 4:
        if (right)
            g.setRight(g.right() + dx);
        if (bottom)
            g.setBottom(g.bottom() + dy);
        break;
    case 5:
        if (bottom)
            g.setBottom(g.bottom() + dy);
        break;
    case 6:
        if (left)
            g.setLeft(g.left() + dx);
        if (bottom)
            g.setBottom(g.bottom() + dy);
        break;
    default:
        if (left)
            g.setLeft(g.left() + dx);
        break;
    }
    // A side dragged past the opposite one would give a negative size, which is held at 0.
    layout::SetControlBounds(w, g.x(), g.y(), std::max(0, g.width()), std::max(0, g.height()));
    changed();
}

void TfwDesigner::MouseRelease(const QPoint &pos)
{
    // Takes in the last stretch of the drag, and has to run before the reset because MouseMove
    // ignores a drag of None.
    MouseMove(pos);
    m_drag = Drag::None;
}

// Letters act only with Ctrl. The arrows move the selection by one pixel, or with Shift size it:
// Shift and Right make it one pixel wider, Shift and Up one pixel lower in height.
void TfwDesigner::KeyPress(int key, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    int dx = 0, dy = 0;
    switch (key) {
    case Qt::Key_Escape:
        SelectParent();
        return;
    case Qt::Key_Delete:
        DeleteSelection();
        return;
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    case Qt::Key_C:
        if (ctrl)
            CopySelection();
        return;
    case Qt::Key_X:
        if (ctrl)
            CutSelection();
        return;
    case Qt::Key_V:
        if (ctrl)
            Paste();
        return;
    case Qt::Key_Z:
        if (ctrl)
            Undo();
        return;
    default:
        return;
    }
    if (Selection().isEmpty())
        return;
    // Each arrow press is an undo step of its own, unlike a drag.
    snapshot();
    if (shift)
        SizeSelection(dx, dy);
    else
        MoveSelection(dx, dy);
}

// ---------------------------------------------------------------------------
// Palette

TfwPalette::TfwPalette(TfwDesigner *designer)
    : QWidget(nullptr, Qt::Tool)
    , m_designer(designer)
{
    setWindowTitle(QStringLiteral("Paleta"));
    auto *box = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    // One tab per palette page. `m_order` keeps the sequence in which the pages came, and the map
    // finds a page's list by name.
    for (const QString &page : layout::PalettePages()) {
        auto *list = new QListWidget(tabs);
        list->addItems(layout::PaletteClasses(page));
        connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { Choose(item->text()); });
        tabs->addTab(list, page);
        m_pages.insert(page, list);
        m_order << page;
    }
    box->addWidget(tabs);
    auto *close = new QPushButton(QStringLiteral("Cerrar"), this);
    // The palette does not close itself; the request goes through the designer to the form.
    connect(close, &QPushButton::clicked, this, [this] { m_designer->RequestClose(); });
    box->addWidget(close);
}

QStringList TfwPalette::Pages() const
{
    return m_order;
}

// Null for a page that does not exist.
QListWidget *TfwPalette::PageList(const QString &page) const
{
    return m_pages.value(page);
}

// Creates nothing yet: the class waits in the designer until the next press on the form.
void TfwPalette::Choose(const QString &className)
{
    m_designer->SetPaletteClass(className);
}

// ---------------------------------------------------------------------------
// Inspector

TfwInspector::TfwInspector(TfwDesigner *designer)
    : QWidget(nullptr, Qt::Tool)
    , m_designer(designer)
    , m_table(new QTableWidget(0, 2, this))
{
    setWindowTitle(QStringLiteral("Inspector"));
    auto *box = new QVBoxLayout(this);
    box->addWidget(m_table);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    // refresh fills the cells itself and would set off this handler for each one, hence the
    // `m_filling` test. When a value is refused, the rows are built again so that the cell shows
    // the stored value and not the rejected text.
    connect(m_table, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (m_filling || column != 1 || row >= m_rows.size())
            return;
        if (!SetValue(m_rows[row].first, m_table->item(row, 1)->text()))
            refresh();
    });
}

void TfwInspector::SetComponent(QObject *component)
{
    // Null is allowed and leaves the table without rows.
    m_component = component;
    refresh();
}

QStringList TfwInspector::PropertyNames() const
{
    QStringList names;
    for (const auto &row : m_rows)
        names << row.first;
    return names;
}

// Gives the text as of the last refresh, not a fresh reading, and an empty text for a name without
// a row.
QString TfwInspector::Value(const QString &name) const
{
    for (const auto &row : m_rows)
        if (row.first == name)
            return row.second;
    return QString();
}

// Collects the rows first and builds the cells from them afterwards. SetValue ends with a call to
// this, so cells and their widgets do not outlast an applied change.
void TfwInspector::refresh()
{
    m_rows.clear();
    if (m_component) {
        m_rows << qMakePair(QStringLiteral("Name"), m_component->objectName());
        std::function<void(QObject *, const QString &)> collect = [&](QObject *o, const QString &prefix) {
            const QMetaObject *meta = o->metaObject();
            // Index 0 is QObject's objectName, already shown as Name, so the loop starts at 1.
            for (int i = 1; i < meta->propertyCount(); ++i) {
                const QMetaProperty prop = meta->property(i);
                if (!prop.isReadable() || !prop.isStored() || isQtOwn(prop))
                    continue;
                const QString name = prefix + QString::fromLatin1(prop.name());
                // An object held by a property is not a row itself; its properties are listed
                // under a dotted name such as "Font.Size", which findProperty can follow back.
                // Null objects and collections are left out.
                if (prop.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
                    if (QObject *sub = prop.read(o).value<QObject *>(); sub && !qobject_cast<FormCollection *>(sub))
                        collect(sub, name + QLatin1Char('.'));
                    continue;
                }
                if (prop.isWritable())
                    m_rows << qMakePair(name, valueText(prop, prop.read(o)));
            }
        };
        collect(m_component, QString());
        std::sort(m_rows.begin(), m_rows.end(),
            [](const auto &a, const auto &b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    }
    // Stays set while cells are written, so that cellChanged does not take them for the user's
    // input.
    m_filling = true;
    m_table->setRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        auto *name = new QTableWidgetItem(m_rows[i].first);
        name->setFlags(Qt::ItemIsEnabled);
        m_table->setItem(i, 0, name);
        m_table->setItem(i, 1, new QTableWidgetItem(m_rows[i].second));
        const QStringList choices = Choices(m_rows[i].first);
        // An expression goes before a dialog when a property has both. Without a registered
        // builder it is treated like other properties.
        const bool expression = ExpressionBuilder() && IsExpression(m_rows[i].first);
        if (expression || HasDialog(m_rows[i].first)) {
            // The text, and a button that opens the builder or the dialog on it.
            const QString prop = m_rows[i].first;
            auto *cell = new QWidget;
            auto *row = new QHBoxLayout(cell);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            auto *edit = new QLineEdit(m_rows[i].second, cell);
            auto *button = new QToolButton(cell);
            button->setObjectName(expression ? QStringLiteral("ExpressionButton") : QStringLiteral("PropertyButton"));
            button->setText(QStringLiteral("..."));
            row->addWidget(edit);
            row->addWidget(button);
            if (expression) {
                // editingFinished also comes when the field merely loses the focus, so only a text
                // that differs is applied.
                connect(edit, &QLineEdit::editingFinished, this, [this, prop, edit] {
                    if (edit->text() != Value(prop))
                        SetValue(prop, edit->text());
                });
            } else {
                // Such a value can be changed only through its dialog; the text is just for
                // reading.
                edit->setReadOnly(true);
            }
            // Queued: applying the result rebuilds the rows and this cell.
            connect(
                button, &QToolButton::clicked, this,
                [this, prop, expression] {
                    if (expression)
                        EditExpression(prop);
                    else
                        EditWithDialog(prop);
                },
                Qt::QueuedConnection);
            m_table->setCellWidget(i, 1, cell);
        } else if (!choices.isEmpty()) {
            auto *combo = new QComboBox;
            combo->setEditable(true);
            combo->addItems(choices);
            combo->setCurrentText(m_rows[i].second);
            const QString prop = m_rows[i].first;
            connect(
                combo, &QComboBox::textActivated, this, [this, prop](const QString &text) { SetValue(prop, text); });
            m_table->setCellWidget(i, 1, combo);
        }
    }
    m_filling = false;
}

// A report element hands over its data set directly. A form control knows only the name of its
// data source, which is looked up among the form's objects without regard to case. No match means
// no choices.
QStringList TfwInspector::dataFieldChoices(const QString &name) const
{
    if (name != QLatin1String("DataField"))
        return {};
    if (auto *element = dynamic_cast<IfwReportDataElement *>(m_component.data()))
        return fieldNames(element->ElementDataSet());
    auto *control = dynamic_cast<layout::ILayoutDataControl *>(m_component.data());
    if (!control)
        return {};
    for (QObject *o : m_designer->Form()->LayoutObjects()) {
        auto *ds = qobject_cast<layout::TDataSource *>(o);
        if (ds && ds->objectName().compare(control->DataSourceName(), Qt::CaseInsensitive) == 0)
            return fieldNames(ds->Source()->dataSet());
    }
    return {};
}

// An empty list tells refresh to leave the cell as plain text, or to give it a button if it has a
// builder or dialog.
QStringList TfwInspector::Choices(const QString &name) const
{
    if (!m_component || name == QLatin1String("Name"))
        return {};
    if (name == QLatin1String("DataField"))
        return dataFieldChoices(name);
    const auto found = findProperty(m_component, name);
    if (!found)
        return {};
    const QMetaProperty prop = found->second;
    // Flags are left out because a value may combine several keys, which a list of single keys
    // cannot express.
    if (prop.isEnumType() && !prop.isFlagType()) {
        QStringList keys;
        for (int i = 0; i < prop.enumerator().keyCount(); ++i)
            keys << QString::fromLatin1(prop.enumerator().key(i));
        return keys;
    }
    if (prop.metaType().id() == QMetaType::Bool)
        return {QStringLiteral("False"), QStringLiteral("True")};
    auto *report = qobject_cast<TfwDesignReport *>(m_designer->Form());
    // A report's parts name their data set as text: the caller's data sets.
    if (report && name == QLatin1String("DataSet") && prop.metaType().id() == QMetaType::QString) {
        QStringList names;
        for (dataset::DataSet *ds : report->RealDataSets())
            names << ds->Name();
        return names;
    }
    // What a reference may name depends on the form: a report offers its data sets, other forms
    // the tab sheets directly inside the component for ActivePage and the data sources for any
    // other reference.
    if (referenceNames(found->first->metaObject()).contains(QString::fromLatin1(prop.name()), Qt::CaseInsensitive)) {
        QStringList names;
        if (report) {
            for (dataset::DataSet *ds : report->RealDataSets())
                names << ds->Name();
            return names;
        }
        const bool pages = QString::fromLatin1(prop.name()) == QLatin1String("ActivePage");
        for (QObject *o : m_designer->Form()->LayoutObjects())
            if ((pages && qobject_cast<layout::TTabSheet *>(o) && o->parent() == m_component)
                || (!pages && qobject_cast<layout::TDataSource *>(o)))
                names << o->objectName();
        return names;
    }
    return {};
}

// Expression counts on any class, but Lines only on TfwQRExprMemo, as on other classes it is
// ordinary text.
bool TfwInspector::IsExpression(const QString &name) const
{
    if (!m_component)
        return false;
    const QString cls = formClassName(m_component->metaObject());
    return name == QLatin1String("Expression")
        || (name == QLatin1String("Lines") && cls == QLatin1String("TfwQRExprMemo"));
}

// No result from the builder means nothing is changed and gives false, while an empty text is a
// result and is applied. False also comes back when SetValue refuses the text.
bool TfwInspector::EditExpression(const QString &name)
{
    const TfwExpressionBuilder builder = ExpressionBuilder();
    if (!m_component || !builder || !IsExpression(name))
        return false;
    const std::optional<QString> result = builder(m_component, Value(name));
    return result && SetValue(name, *result);
}

bool TfwInspector::HasDialog(const QString &name) const
{
    return m_component && PropertyDialog(formClassName(m_component->metaObject()), name);
}

bool TfwInspector::EditWithDialog(const QString &name)
{
    if (!m_component)
        return false;
    const TfwPropertyDialog dialog = PropertyDialog(formClassName(m_component->metaObject()), name);
    if (!dialog)
        return false;
    // As with expressions, only a missing result leaves the property alone.
    const std::optional<QString> result = dialog(m_component, name);
    return result && SetValue(name, *result);
}

// Name is checked and set directly. Any other property is written as a line of form text and read
// back by the layout reader, so typed values follow the same rules as stored layouts. False means
// the value was not accepted.
bool TfwInspector::SetValue(const QString &name, const QString &value)
{
    if (!m_component)
        return false;
    if (name == QLatin1String("Name")) {
        // Names must be plain identifiers, because they are written unquoted into the form text:
        // "Panel1" passes, "1Panel" and an empty text do not.
        static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (!ident.match(value).hasMatch())
            return false;
        for (QObject *o : m_designer->Form()->LayoutObjects())
            if (o != m_component && o->objectName().compare(value, Qt::CaseInsensitive) == 0)
                return false;
        m_component->setObjectName(value);
        refresh();
        return true;
    }
    const auto found = findProperty(m_component, name);
    if (!found)
        return false;
    const QMetaProperty prop = found->second;
    QString text = value;
    // A reference is the bare name of another object and must stay unquoted, while an ordinary
    // string needs quotes.
    const bool reference
        = referenceNames(found->first->metaObject()).contains(QString::fromLatin1(prop.name()), Qt::CaseInsensitive);
    if (prop.metaType().id() == QMetaType::QString && !reference)
        text = quoted(value);
    else if (prop.metaType().id() == QMetaType::QStringList) {
        // Each line is quoted by itself: a Lines property with the lines a and b is written as
        // Lines.Strings = ('a' 'b').
        QStringList lines;
        for (const QString &l : value.split(QLatin1Char('\n')))
            lines << quoted(l);
        text = QLatin1Char('(') + lines.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    QString propName = name;
    if (prop.metaType().id() == QMetaType::QStringList)
        propName += QStringLiteral(".Strings");
    const QString className = formClassName(m_component->metaObject());
    // All four texts go in with one arg call, so a "%1" typed as part of the value is not taken
    // for a placeholder.
    const QString snippet = QStringLiteral("object %1: %2\r\n  %3 = %4\r\nend\r\n")
                                .arg(m_component->objectName(), className, propName, text);
    // The value goes through the layout reader on a fresh instance first,
    // so a refused value leaves the component untouched.
    std::unique_ptr<QObject> probe(FormClassRegistry::create(className));
    try {
        // There is no probe for a class that cannot be created; the text is then read straight
        // into the component.
        if (probe) {
            layout::TLayoutLoadGuard loading;
            readFormText(snippet, probe.get());
        }
        // Comes after the trial, so a value refused there leaves no undo step behind.
        m_designer->snapshot();
        readFormText(snippet, m_component);
    } catch (const std::exception &) {
        return false;
    }
    // The new value may affect size or alignment, so both the siblings and the control's own
    // children are laid out again.
    if (auto *w = qobject_cast<QWidget *>(m_component.data())) {
        if (w->parentWidget())
            layout::AlignControls(w->parentWidget());
        layout::AlignControls(w);
        w->update();
    }
    // The change may concern a data source or field name, so the bindings are made anew.
    if (auto *db = qobject_cast<TfwDesignDBForm *>(m_designer->Form()))
        db->BindDataSources();
    refresh();
    m_designer->Surface()->update();
    return true;
}

// Null without a form, and also when the form's designer object is missing or of another class.
TfwDesigner *FormDesigner(const TfwDesignForm *form)
{
    return form ? qobject_cast<TfwDesigner *>(form->DesignerObject()) : nullptr;
}

// Registers the factory that makes a designer for a form. The designer is created as a child of
// that form, which therefore owns it.
void InstallLayoutDesigner()
{
    ReplaceService(
        &TfwServices::designerFactory, [](TfwDesignForm *form) -> QObject * { return new TfwDesigner(form); },
        "designerFactory");
}

} // namespace talvo
