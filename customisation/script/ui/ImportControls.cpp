/*
 * Registers the script-side control classes with an Environment and backs them with Qt widgets,
 * from the TControl base down to buttons, lists and notebooks. Four import functions add class and
 * event types; the last three name as parents classes that ImportControls adds, and TBitBtn also
 * names TButton from ImportStandardControls. A property read or write arrives as a lambda on the
 * widget, while state that Qt has no place for sits in ScriptControl, reached through
 * ScriptControl::of, or in dynamic properties. List text lives in a ScriptStrings object whose
 * changed signal redraws the widget. Qt signals travel the other way and end in
 * ScriptControl::fire with the event's name.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QToolButton>

#include "customisation/host/ScriptObjects.h"
#include "customisation/script/ui/ScriptUiImportSupport.h"

namespace talvo::scriptui {

namespace {

using scripthost::ScriptStrings;

// The caption or text a control shows, whatever its Qt class.
QString textOf(QWidget *w)
{
    // The first match wins, and the window title is tried ahead of the class tests.
    // QAbstractButton covers push, check, radio and tool buttons in one go.
    if (w->isWindow())
        return w->windowTitle();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    // Qt separates lines with a single line feed, while scripts get CR LF pairs. The text "a\nb"
    // therefore reads as four characters, and setTextOf turns the pairs back on the way in.
    if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        return m->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *p = qobject_cast<ScriptPaintWidget *>(w))
        return p->caption;
    // A widget with no text of its own, such as a scroll bar, keeps its caption in a dynamic
    // property, so that what a script writes can be read back. Unset, it reads as an empty string.
    return w->property("talvoCaption").toString();
}

// Writes the text to the place where textOf reads it, so both functions must test the classes in
// the same order. Writing to an edit, memo or combo goes through Qt's normal setters, so a changed
// text emits the change signal and raises OnChange just as typing does.
void setTextOf(QWidget *w, const QString &text)
{
    if (w->isWindow())
        w->setWindowTitle(text);
    else if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(text);
    else if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->setText(text);
    else if (auto *g = qobject_cast<QGroupBox *>(w))
        g->setTitle(text);
    else if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(text);
    else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        m->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    else if (auto *c = qobject_cast<QComboBox *>(w)) {
        // An editable combo takes free text whether or not an item matches. A fixed list can only
        // select: an unknown text gives -1 here, which clears the selection.
        const int i = c->findText(text);
        if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(i);
    } else if (auto *p = qobject_cast<ScriptPaintWidget *>(w)) {
        // The caption is a plain field, so the repaint has to be requested by hand.
        p->caption = text;
        p->update();
    } else
        w->setProperty("talvoCaption", text);
}

// Called after a script moves or resizes a control. An aligned control shares its parent's area
// with its siblings, so the parent is laid out again; a control with alNone stays where the script
// put it.
void afterGeometry(QWidget *w)
{
    if (ScriptControl::of(w)->align != alNone && w->parentWidget())
        ScriptControl::realign(w->parentWidget());
}

// Rebuilds the focus chain for all script siblings of w, since Qt links widgets in pairs and a
// single new TabOrder can shift several links. Without a parent there are no siblings to chain,
// and the number simply stays in the state.
void applyTabOrder(QWidget *w)
{
    QWidget *parent = w->parentWidget();
    if (!parent)
        return;
    QList<QWidget *> ordered;
    // A sibling counts only when it has a ScriptControl as a direct child. The test searches
    // rather than calling ScriptControl::of, so it asks for state without requesting it for a
    // foreign widget.
    for (QWidget *c : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (c->findChild<ScriptControl *>(QString(), Qt::FindDirectChildrenOnly))
            ordered << c;
    }
    // A negative order means unset and sorts last. Orders 2, -1 and 0 come out as 0, 2, -1. The
    // sort is stable, so siblings with equal or unset orders keep the sequence of the parent's
    // child list.
    std::stable_sort(ordered.begin(), ordered.end(), [](QWidget *a, QWidget *b) {
        const int ta = ScriptControl::of(a)->tabOrder;
        const int tb = ScriptControl::of(b)->tabOrder;
        return (ta < 0 ? INT_MAX : ta) < (tb < 0 ? INT_MAX : tb);
    });
    for (int i = 1; i < ordered.size(); ++i)
        QWidget::setTabOrder(ordered[i - 1], ordered[i]);
}

// The TStrings of a list control, kept in step with what it shows.
ScriptStrings *itemsOf(QWidget *w, const std::function<void(const QStringList &)> &show)
{
    // Builds the strings object on first use and returns the same one afterwards. The show
    // callback of that first call is the one that stays connected; later calls for the same widget
    // have theirs ignored, so every caller must pass an equivalent callback.
    ScriptControl *state = ScriptControl::of(w);
    if (!state->items) {
        auto *strings = new ScriptStrings(state);
        state->items = strings;
        scripthost::track(strings);
        // With state as the context object, Qt drops the connection when the state goes away. The
        // lambda reads strings->lines when the signal arrives, so it shows the current content and
        // not a copy from connection time.
        QObject::connect(strings, &ScriptStrings::changed, state, [strings, show] { show(strings->lines); });
    }
    // The cast is unchecked, so nothing but a ScriptStrings may be stored in state->items.
    return static_cast<ScriptStrings *>(state->items);
}

// Chooses by Qt class how the strings reach the widget. Lists and combos are redrawn one way from
// the strings; a memo is wired in both directions because the user can edit it. Another kind of
// widget yields null.
ScriptStrings *listItems(QWidget *w)
{
    if (auto *list = qobject_cast<QListWidget *>(w)) {
        return itemsOf(w, [list](const QStringList &lines) {
            // Clearing and refilling would move the current row and raise OnClick through
            // currentRowChanged, so the list's signals are held back until the block ends. The old
            // selection is not restored.
            const QSignalBlocker block(list);
            list->clear();
            list->addItems(lines);
        });
    }
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        return itemsOf(w, [combo](const QStringList &lines) {
            // Clearing empties the edit field, and adding to an empty combo makes Qt select the
            // first item. The text is saved beforehand and put back for an editable combo; a fixed
            // list ends with nothing selected. OnChange stays quiet because the signals are
            // blocked.
            const QString text = combo->currentText();
            const QSignalBlocker block(combo);
            combo->clear();
            combo->addItems(lines);
            if (combo->isEditable())
                combo->setEditText(text);
            else
                combo->setCurrentIndex(-1);
        });
    }
    if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
        ScriptControl *state = ScriptControl::of(w);
        // Must be read before itemsOf, which fills state->items. Read afterwards it would be false
        // on the first call, and the memo would never be wired; without the test each call would
        // add another pair of connections.
        const bool fresh = !state->items;
        // The callback is empty because the display step below needs the syncing flag, which it
        // shares with the typing step.
        ScriptStrings *s = itemsOf(w, [](const QStringList &) {});
        if (fresh) {
            // setPlainText emits textChanged before it returns, which would write the memo's text
            // back over the lines being shown. Lines "a" and "" become "a\n", and reading that
            // back would drop the blank line. The shared flag suppresses this echo, and both
            // lambdas keep it alive.
            auto syncing = std::make_shared<bool>(false);
            QObject::connect(s, &ScriptStrings::changed, state, [memo, s, syncing] {
                *syncing = true;
                memo->setPlainText(s->lines.join(u'\n'));
                *syncing = false;
            });
            // What the user types is what the script reads.
            QObject::connect(memo, &QPlainTextEdit::textChanged, state, [memo, s, syncing] {
                if (*syncing)
                    return;
                // A final line break yields an extra empty entry, which is not a line of its own:
                // "a\nb\n" splits into three parts and becomes two lines. An empty memo splits
                // into one empty part and becomes no lines. Only one entry is removed, so "a\n\n"
                // keeps its blank second line.
                QStringList lines = memo->toPlainText().split(u'\n');
                if (!lines.isEmpty() && lines.last().isEmpty())
                    lines.removeLast();
                // Assigning the field directly does not emit changed, so the memo is not refilled
                // while the user is typing, which would throw the caret back to the start.
                s->lines = lines;
            });
            // Picks up text that was in the memo before its lines were first asked for, for
            // instance through the Text property. It follows the same rule for the final line
            // break as the typing handler.
            QStringList lines = memo->toPlainText().split(u'\n');
            if (!lines.isEmpty() && lines.last().isEmpty())
                lines.removeLast();
            s->lines = lines;
        }
        return s;
    }
    return nullptr;
}

// The radio group: its buttons come from its items.
void rebuildRadioGroup(QGroupBox *box, const QStringList &lines)
{
    // The box must carry the QGridLayout that the TRadioGroup constructor installs; the buttons
    // are placed through it.
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    // The chosen index lives on the box and not in the buttons, so it outlives them. An index of
    // -1, or one past the new last line, leaves the new buttons unchecked.
    const int checked = box->property("talvoItemIndex").toInt();
    // Direct deletion takes the old buttons out of the box's child list and layout at once.
    // Deferred deletion would leave them there for the ItemIndex setter to count alongside the new
    // ones.
    for (QRadioButton *b : box->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
        delete b;
    // An unset property converts to 0, which would divide by zero in the next step.
    const int columns = std::max(1, box->property("talvoColumns").toInt());
    // Rounds up so that a partly filled column still gets its rows: 5 lines in 2 columns give (5 +
    // 1) / 2 = 3 rows.
    const int rows = int((lines.size() + columns - 1) / columns);
    for (int i = 0; i < lines.size(); ++i) {
        auto *b = new QRadioButton(lines[i], box);
        b->setChecked(i == checked);
        // Fills column by column. With 5 lines and 3 rows, items 0 to 2 go down column 0, item 3
        // lands at row 0 of column 1 and item 4 at row 1 of it.
        grid->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
        // The index is stored before the event fires, so a handler that reads ItemIndex sees the
        // new choice. The clicked signal comes from clicks and not from setChecked, so a script
        // that sets ItemIndex does not raise OnClick.
        QObject::connect(b, &QRadioButton::clicked, box, [box, i] {
            box->setProperty("talvoItemIndex", i);
            ScriptControl::of(box)->fire(QStringLiteral("OnClick"));
        });
    }
}

// Ties the group's strings to a full rebuild: a changed signal from them replaces all the buttons.
ScriptStrings *radioItems(QGroupBox *box)
{
    return itemsOf(box, [box](const QStringList &lines) { rebuildRadioGroup(box, lines); });
}

// Common click path for TButton, TBitBtn and TSpeedButton. A modal result of 0 means the button
// leaves the form's result alone.
void buttonClicked(QAbstractButton *button)
{
    ScriptControl *state = ScriptControl::of(button);
    QPointer<QAbstractButton> guard(button);
    // The form takes the button's modal result before its handler runs.
    if (state->modalResult != 0) {
        // The result is passed on only if the top-level window is a ScriptForm; otherwise just the
        // event fires.
        if (auto *form = qobject_cast<ScriptForm *>(button->window()))
            form->setModalResult(state->modalResult);
    }
    // Firing comes last, so no later step here relies on the button or its state still existing
    // once the handler has run.
    state->fire(QStringLiteral("OnClick"));
}

// Creates the widget without a Qt parent; the owner plays no part here. ScriptControl::of is
// called for its effect, ahead of the signal handlers that look the state up. W needs a default
// constructor, so widgets that take arguments are built by hand in their own constructors.
template<class W> W *make(QObject *owner)
{
    Q_UNUSED(owner);
    auto *w = new W;
    ScriptControl::of(w);
    return w;
}

} // namespace

// Adds the two base classes whose members the concrete controls inherit. The accessors work on
// plain QWidget, so they must hold for every widget class used as a control.
void ImportControls(Environment &env)
{
    // The order sets the ordinals: alNone is 0 and alClient is 5. The Align setter clamps to that
    // range, so a new value needs both places changed.
    env.addType(QStringLiteral("TAlign = (alNone, alTop, alBottom, alLeft, alRight, alClient)"));
    env.addType(QStringLiteral("TKeyPressEvent = procedure(Sender: TObject; var Key: Char) of object"));

    ClassImport &control = env.addClass(QStringLiteral("TControl"), QStringLiteral("TComponent"));
    // One pair of accessors serves four properties, with which selecting x, y, width or height as
    // 0 to 3. The control reference is used only while registering; the stored lambdas capture
    // just the number.
    auto geometry = [&control](const char *name, int which) {
        readWrite<QWidget>(
            control, QStringLiteral("property %1: Integer").arg(QLatin1String(name)),
            [which](QWidget *w) {
                // For a window, move() positions the outer frame and pos() reports it, while
                // geometry() leaves the frame out. Using pos() makes a written Left read back
                // unchanged instead of shifted by the border.
                const QRect g = w->isWindow() ? QRect(w->pos(), w->size()) : w->geometry();
                return Value(which == 0 ? g.x() : which == 1 ? g.y() : which == 2 ? g.width() : g.height());
            },
            [which](QWidget *w, const Value &v) {
                // Sizes are held to 0 through 16384, so -5 becomes 0 and 20000 becomes 16384.
                // Positions are not limited, since a control may well sit at negative coordinates.
                const int n = toInt(v);
                if (which == 0)
                    w->move(n, w->y());
                else if (which == 1)
                    w->move(w->x(), n);
                else if (which == 2)
                    w->resize(std::clamp(n, 0, 16384), w->height());
                else
                    w->resize(w->width(), std::clamp(n, 0, 16384));
                afterGeometry(w);
            });
    };
    geometry("Left", 0);
    geometry("Top", 1);
    geometry("Width", 2);
    geometry("Height", 3);
    readWrite<QWidget>(
        control, QStringLiteral("property ClientWidth: Integer"),
        [](QWidget *w) { return Value(w->contentsRect().width()); },
        [](QWidget *w, const Value &v) { w->resize(std::clamp(toInt(v), 0, 16384), w->height()); });
    readWrite<QWidget>(
        control, QStringLiteral("property ClientHeight: Integer"),
        [](QWidget *w) { return Value(w->contentsRect().height()); },
        [](QWidget *w, const Value &v) { w->resize(w->width(), std::clamp(toInt(v), 0, 16384)); });
    // Applies the four values in a single setGeometry call, so the parent is laid out once and not
    // after each value. Sizes have the same limits as Width and Height.
    method<QWidget>(control, QStringLiteral("procedure SetBounds(ALeft, ATop, AWidth, AHeight: Integer)"),
        [](QWidget *w, CallContext &ctx) {
            w->setGeometry(toInt(ctx.arg(0)), toInt(ctx.arg(1)), std::clamp(toInt(ctx.arg(2)), 0, 16384),
                std::clamp(toInt(ctx.arg(3)), 0, 16384));
            afterGeometry(w);
        });
    readWrite<QWidget>(
        control, QStringLiteral("property Align: TAlign"),
        [](QWidget *w) { return Value(ScriptControl::of(w)->align); },
        [](QWidget *w, const Value &v) {
            // The parent is laid out whatever the new value is, unlike in afterGeometry: a control
            // that goes back to alNone gives up space that its aligned siblings may take.
            ScriptControl::of(w)->align = std::clamp(toInt(v), 0, 5);
            if (w->parentWidget())
                ScriptControl::realign(w->parentWidget());
        });
    // Both names go to the same pair of functions, so Caption and Text are interchangeable on
    // every control.
    for (const char *name : {"Caption", "Text"}) {
        readWrite<QWidget>(
            control, QStringLiteral("property %1: string").arg(QLatin1String(name)),
            [](QWidget *w) { return Value(textOf(w)); },
            [](QWidget *w, const Value &v) { setTextOf(w, v.toString()); });
    }
    readWrite<QWidget>(
        control, QStringLiteral("property Color: TColor"),
        [](QWidget *w) { return Value(ScriptControl::of(w)->color); },
        [](QWidget *w, const Value &v) {
            ScriptControl *state = ScriptControl::of(w);
            state->color = v.toInt();
            state->applyColor();
        });
    // Reading gives the control's own font object, so a script can change the font through it. The
    // class is looked up at each read through the captured reference, so env has to outlive the
    // registered property.
    readWrite<QWidget>(
        control, QStringLiteral("property Font: TFont"),
        [&env](QWidget *w) {
            return hostObject(ScriptControl::of(w)->fontObject(), env.findClass(QStringLiteral("TFont")));
        },
        [](QWidget *w, const Value &v) {
            auto *source = qobject_cast<ScriptFont *>(objectOf(v));
            ScriptFont *f = ScriptControl::of(w)->fontObject();
            // Assignment copies the values and keeps the control's own object, so two controls
            // never end up sharing one font. Nil, an object of another kind, or the same font
            // changes nothing and emits no signal.
            if (source && source != f) {
                f->font = source->font;
                f->color = source->color;
                emit f->changed();
            }
        });
    readWrite<QWidget>(
        control, QStringLiteral("property Enabled: Boolean"), [](QWidget *w) { return Value(w->isEnabled()); },
        [](QWidget *w, const Value &v) { w->setEnabled(v.toBool()); });
    readWrite<QWidget>(
        control, QStringLiteral("property Visible: Boolean"),
        [](QWidget *w) { return Value(w->isWindow() ? w->isVisible() : ScriptControl::of(w)->visible); },
        [](QWidget *w, const Value &v) {
            // The wish is stored first and applied only where it makes sense. Showing a control
            // that has no parent would open it as a window of its own, so that case is only
            // remembered, and the Parent setter shows it later. Hiding is applied at once, and a
            // form may be shown without a parent.
            ScriptControl::of(w)->visible = v.toBool();
            if (v.toBool() && qobject_cast<ScriptForm *>(w))
                w->show();
            else if (!v.toBool() || w->parentWidget())
                w->setVisible(v.toBool());
        });
    readWrite<QWidget>(
        control, QStringLiteral("property Hint: string"), [](QWidget *w) { return Value(w->toolTip()); },
        [](QWidget *w, const Value &v) { w->setToolTip(v.toString()); });
    readWrite<QWidget>(
        control, QStringLiteral("property ShowHint: Boolean"),
        [](QWidget *w) { return Value(w->property("talvoShowHint").toBool()); },
        [](QWidget *w, const Value &v) { w->setProperty("talvoShowHint", v.toBool()); });
    readWrite<QWidget>(
        control, QStringLiteral("property Parent: TWinControl"),
        [](QWidget *w) {
            // Children are placed in containerOf(target), which need not be the target itself, so
            // the direct Qt parent may be a helper widget without a script class. The walk goes up
            // to the first widget that has one. A window reports nil.
            for (QWidget *p = w->isWindow() ? nullptr : w->parentWidget(); p; p = p->parentWidget()) {
                if (classOf(p))
                    return scriptValue(p);
            }
            return Value::nil();
        },
        [](QWidget *w, const Value &v) {
            auto *target = qobject_cast<QWidget *>(objectOf(v));
            // Assigning a control to itself is ignored. The loop below then climbs from the target
            // and raises an error if it meets w, since that would close a circle: with B inside A,
            // setting A.Parent to B climbs from B to A and stops.
            if (target == w)
                return;
            for (QWidget *p = target; p; p = p->parentWidget()) {
                if (p == w)
                    throw ScriptException(
                        QStringLiteral("EInvalidOperation"), QStringLiteral("Un control no puede ser su propio padre"));
            }
            if (qobject_cast<ScriptForm *>(w) && target)
                throw ScriptException(QStringLiteral("EInvalidOperation"),
                    QStringLiteral("Una ventana no puede ponerse dentro de otro control"));
            // Reached for a form only when the new parent is nil, which leaves it as the window it
            // already is.
            if (qobject_cast<ScriptForm *>(w))
                return;
            const bool show = ScriptControl::of(w)->visible;
            // Qt leaves a widget hidden after setParent, so it is shown again if the script wants
            // it visible. With nil it stays hidden, as it would otherwise appear as a separate
            // window.
            w->setParent(target ? containerOf(target) : nullptr);
            if (target && show)
                w->show();
            // Laid out after the move, so that the new control's alignment is taken into account.
            if (target)
                ScriptControl::realign(containerOf(target));
        });
    // Held as a dynamic property, so a control whose Tag was never set reads 0.
    readWrite<QWidget>(
        control, QStringLiteral("property Tag: Longint"), [](QWidget *w) { return Value(w->property("Tag").toInt()); },
        [](QWidget *w, const Value &v) { w->setProperty("Tag", toInt(v)); });
    method<QWidget>(control, QStringLiteral("procedure Show"), [](QWidget *w, CallContext &) {
        ScriptControl::of(w)->visible = true;
        if (w->isWindow() || w->parentWidget())
            w->show();
    });
    method<QWidget>(control, QStringLiteral("procedure Hide"), [](QWidget *w, CallContext &) {
        ScriptControl::of(w)->visible = false;
        w->hide();
    });
    // All four names schedule a repaint through update(). Qt merges such requests and paints from
    // the event loop, so nothing has been redrawn yet when Repaint returns.
    for (const char *name : {"Repaint", "Refresh", "Invalidate", "Update"}) {
        method<QWidget>(control, QStringLiteral("procedure %1").arg(QLatin1String(name)),
            [](QWidget *w, CallContext &) { w->update(); });
    }
    // Both act among siblings of the same parent. Qt also moves the widget within the parent's
    // child list, so its index in Controls can change.
    method<QWidget>(control, QStringLiteral("procedure BringToFront"), [](QWidget *w, CallContext &) { w->raise(); });
    method<QWidget>(control, QStringLiteral("procedure SendToBack"), [](QWidget *w, CallContext &) { w->lower(); });
    // The names given here must match the strings passed to fire. Controls that raise only these
    // events, such as TCheckBox and TListBox, inherit them and declare none of their own.
    controlEvent(control, QStringLiteral("OnClick"), QStringLiteral("TNotifyEvent"));
    controlEvent(control, QStringLiteral("OnDblClick"), QStringLiteral("TNotifyEvent"));

    ClassImport &winControl = env.addClass(QStringLiteral("TWinControl"), QStringLiteral("TControl"));
    readWrite<QWidget>(
        winControl, QStringLiteral("property TabOrder: Integer"),
        [](QWidget *w) { return Value(ScriptControl::of(w)->tabOrder); },
        [](QWidget *w, const Value &v) {
            // Stored first, because applyTabOrder reads the order back from the state of each
            // sibling.
            ScriptControl::of(w)->tabOrder = toInt(v);
            applyTabOrder(w);
        });
    readWrite<QWidget>(
        winControl, QStringLiteral("property TabStop: Boolean"),
        [](QWidget *w) { return Value(w->focusPolicy() & Qt::TabFocus); },
        [](QWidget *w, const Value &v) { w->setFocusPolicy(v.toBool() ? Qt::StrongFocus : Qt::ClickFocus); });
    method<QWidget>(winControl, QStringLiteral("procedure SetFocus"), [](QWidget *w, CallContext &) { w->setFocus(); });
    method<QWidget>(winControl, QStringLiteral("function Focused: Boolean"),
        [](QWidget *w, CallContext &ctx) { ctx.setResult(Value(w->hasFocus())); });
    method<QWidget>(winControl, QStringLiteral("function CanFocus: Boolean"),
        [](QWidget *w, CallContext &ctx) { ctx.setResult(Value(w->isEnabled() && w->focusPolicy() != Qt::NoFocus)); });
    // Counts the direct children that have a script class and skips helper widgets. Controls
    // applies the same filter, so valid indexes run from 0 to ControlCount - 1; change the two
    // together.
    readOnly<QWidget>(winControl, QStringLiteral("property ControlCount: Integer"), [](QWidget *w) {
        int n = 0;
        for (QWidget *c : containerOf(w)->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            n += classOf(c) ? 1 : 0;
        return Value(n);
    });
    winControl.addProperty(QStringLiteral("property Controls[Index: Integer]: TControl"), guarded([](CallContext &ctx) {
        QWidget *w = selfOf<QWidget>(ctx);
        QList<QWidget *> list;
        for (QWidget *c : containerOf(w)->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (classOf(c))
                list << c;
        }
        // The list is rebuilt on each access, so an index is good only until children are added,
        // removed or restacked. With three controls, 0 to 2 are valid, and 3 or -1 raises
        // EListError.
        const int i = toInt(ctx.arg(0));
        if (i < 0 || i >= list.size())
            throw ScriptException(
                QStringLiteral("EListError"), QStringLiteral("Índice de lista fuera de límites (%1)").arg(i));
        ctx.setResult(scriptValue(list[i]));
    }));
    controlEvent(winControl, QStringLiteral("OnEnter"), QStringLiteral("TNotifyEvent"));
    controlEvent(winControl, QStringLiteral("OnExit"), QStringLiteral("TNotifyEvent"));
    controlEvent(winControl, QStringLiteral("OnKeyPress"), QStringLiteral("TKeyPressEvent"));

    // These classes get no members here. TGraphicControl and TCustomControl serve as parents: a
    // class under TGraphicControl has no TabOrder or SetFocus, because those belong to
    // TWinControl.
    env.addClass(QStringLiteral("TGraphicControl"), QStringLiteral("TControl"));
    env.addClass(QStringLiteral("TCustomControl"), QStringLiteral("TWinControl"));
    env.addClass(QStringLiteral("TDragObject"), QStringLiteral("TObject"));
    ClassImport &constraints = env.addClass(QStringLiteral("TSizeConstraints"), QStringLiteral("TPersistent"));
    (void)constraints;
}

void ImportStandardControls(Environment &env)
{
    // Looked up once and captured by the accessors below, so TStrings has to be registered before
    // this function runs, and the pointer must stay valid as long as the properties do.
    const ClassImport *stringsClass = env.findClass(QStringLiteral("TStrings"));
    // Defines a TStrings property over a function that finds the widget's strings. Reading hands
    // out the live object, so adding to it updates the control. Writing copies the lines and
    // leaves the control's own object in place; nil and self-assignment do nothing.
    auto itemsProperty
        = [stringsClass](ClassImport &cls, const QString &name, std::function<ScriptStrings *(QWidget *)> items) {
              readWrite<QWidget>(
                  cls, QStringLiteral("property %1: TStrings").arg(name),
                  [stringsClass, items](QWidget *w) { return hostObject(items(w), stringsClass); },
                  [items](QWidget *w, const Value &v) {
                      ScriptStrings *s = items(w);
                      if (auto *source = qobject_cast<ScriptStrings *>(objectOf(v)); source && source != s)
                          s->assign(source->lines);
                  });
          };

    ClassImport &label = env.addClass(QStringLiteral("TLabel"), QStringLiteral("TGraphicControl"));
    visualConstructor(label, [](QObject *owner) {
        auto *l = make<QLabel>(owner);
        l->resize(65, 13);
        return l;
    });
    readWrite<QLabel>(
        label, QStringLiteral("property WordWrap: Boolean"), [](QLabel *l) { return Value(l->wordWrap()); },
        [](QLabel *l, const Value &v) { l->setWordWrap(v.toBool()); });
    readWrite<QLabel>(
        label, QStringLiteral("property AutoSize: Boolean"),
        [](QLabel *l) { return Value(l->property("talvoAutoSize").toBool()); },
        [](QLabel *l, const Value &v) {
            // The flag is kept for reading back, and the label is fitted to its text at the moment
            // the flag is turned on.
            l->setProperty("talvoAutoSize", v.toBool());
            if (v.toBool())
                l->adjustSize();
        });

    ClassImport &edit = env.addClass(QStringLiteral("TEdit"), QStringLiteral("TWinControl"));
    visualConstructor(edit, [](QObject *owner) {
        auto *e = make<QLineEdit>(owner);
        e->resize(121, 21);
        // textChanged also reports changes made by a script, not just typing. A handler that
        // writes a different text is entered again; writing the same text emits nothing and ends
        // the chain.
        QObject::connect(
            e, &QLineEdit::textChanged, e, [e] { ScriptControl::of(e)->fire(QStringLiteral("OnChange")); });
        return e;
    });
    readWrite<QLineEdit>(
        edit, QStringLiteral("property ReadOnly: Boolean"), [](QLineEdit *e) { return Value(e->isReadOnly()); },
        [](QLineEdit *e, const Value &v) { e->setReadOnly(v.toBool()); });
    // 32767 is the default limit of QLineEdit and stands for no limit. Writing 0 or less sets it
    // and reads back as 0, while 10 is stored and read as 10.
    readWrite<QLineEdit>(
        edit, QStringLiteral("property MaxLength: Integer"),
        [](QLineEdit *e) { return Value(e->maxLength() == 32767 ? 0 : e->maxLength()); },
        [](QLineEdit *e, const Value &v) { e->setMaxLength(toInt(v) <= 0 ? 32767 : toInt(v)); });
    // Only the presence of a character matters: '#' turns on Qt's password echo and reads back as
    // '*'. The null character returns to normal display.
    readWrite<QLineEdit>(
        edit, QStringLiteral("property PasswordChar: Char"),
        [](QLineEdit *e) { return Value::character(e->echoMode() == QLineEdit::Password ? QChar(u'*') : QChar()); },
        [](QLineEdit *e, const Value &v) {
            e->setEchoMode(v.toChar().isNull() ? QLineEdit::Normal : QLineEdit::Password);
        });
    method<QLineEdit>(edit, QStringLiteral("procedure Clear"), [](QLineEdit *e, CallContext &) { e->clear(); });
    method<QLineEdit>(edit, QStringLiteral("procedure SelectAll"), [](QLineEdit *e, CallContext &) { e->selectAll(); });
    controlEvent(edit, QStringLiteral("OnChange"), QStringLiteral("TNotifyEvent"));

    ClassImport &memo = env.addClass(QStringLiteral("TMemo"), QStringLiteral("TWinControl"));
    visualConstructor(memo, [](QObject *owner) {
        auto *m = make<QPlainTextEdit>(owner);
        m->resize(185, 89);
        // Assigning Lines from a script raises OnChange too. The syncing flag in listItems stops
        // only the write-back to the strings, not this connection.
        QObject::connect(
            m, &QPlainTextEdit::textChanged, m, [m] { ScriptControl::of(m)->fire(QStringLiteral("OnChange")); });
        return m;
    });
    itemsProperty(memo, QStringLiteral("Lines"), listItems);
    readWrite<QPlainTextEdit>(
        memo, QStringLiteral("property ReadOnly: Boolean"), [](QPlainTextEdit *m) { return Value(m->isReadOnly()); },
        [](QPlainTextEdit *m, const Value &v) { m->setReadOnly(v.toBool()); });
    readWrite<QPlainTextEdit>(
        memo, QStringLiteral("property WordWrap: Boolean"),
        [](QPlainTextEdit *m) { return Value(m->lineWrapMode() != QPlainTextEdit::NoWrap); },
        [](QPlainTextEdit *m, const Value &v) {
            m->setLineWrapMode(v.toBool() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        });
    // Clears the widget directly. If Lines has been used, the memo's textChanged handler empties
    // the strings; if not, the first use reads the memo as it then stands.
    method<QPlainTextEdit>(
        memo, QStringLiteral("procedure Clear"), [](QPlainTextEdit *m, CallContext &) { m->clear(); });
    controlEvent(memo, QStringLiteral("OnChange"), QStringLiteral("TNotifyEvent"));

    ClassImport &button = env.addClass(QStringLiteral("TButton"), QStringLiteral("TWinControl"));
    visualConstructor(button, [](QObject *owner) {
        auto *b = make<QPushButton>(owner);
        // Qt makes push buttons in a dialog react to Enter once they have focus. That is switched
        // off here, since the script's Default setting is kept in ScriptControl.
        b->setAutoDefault(false);
        b->resize(75, 25);
        QObject::connect(b, &QPushButton::clicked, b, [b] { buttonClicked(b); });
        return b;
    });
    readWrite<QAbstractButton>(
        button, QStringLiteral("property ModalResult: Integer"),
        [](QAbstractButton *b) { return Value(ScriptControl::of(b)->modalResult); },
        [](QAbstractButton *b, const Value &v) { ScriptControl::of(b)->modalResult = toInt(v); });
    // Default and Cancel are only recorded in the state; writing them does not alter the Qt
    // button.
    readWrite<QAbstractButton>(
        button, QStringLiteral("property Default: Boolean"),
        [](QAbstractButton *b) { return Value(ScriptControl::of(b)->isDefault); },
        [](QAbstractButton *b, const Value &v) { ScriptControl::of(b)->isDefault = v.toBool(); });
    readWrite<QAbstractButton>(
        button, QStringLiteral("property Cancel: Boolean"),
        [](QAbstractButton *b) { return Value(ScriptControl::of(b)->isCancel); },
        [](QAbstractButton *b, const Value &v) { ScriptControl::of(b)->isCancel = v.toBool(); });
    // Goes through Qt's click(), so the modal result and OnClick follow as for a mouse click, and
    // a disabled button does nothing.
    method<QAbstractButton>(
        button, QStringLiteral("procedure Click"), [](QAbstractButton *b, CallContext &) { b->click(); });

    ClassImport &checkBox = env.addClass(QStringLiteral("TCheckBox"), QStringLiteral("TWinControl"));
    visualConstructor(checkBox, [](QObject *owner) {
        auto *c = make<QCheckBox>(owner);
        c->resize(97, 17);
        // Connected to clicked and not to toggled, so a script can set Checked without raising
        // OnClick.
        QObject::connect(c, &QCheckBox::clicked, c, [c] { ScriptControl::of(c)->fire(QStringLiteral("OnClick")); });
        return c;
    });
    readWrite<QAbstractButton>(
        checkBox, QStringLiteral("property Checked: Boolean"), [](QAbstractButton *b) { return Value(b->isChecked()); },
        [](QAbstractButton *b, const Value &v) { b->setChecked(v.toBool()); });

    // Qt keeps radio buttons under the same parent mutually exclusive, so placing them in separate
    // containers makes separate groups.
    ClassImport &radio = env.addClass(QStringLiteral("TRadioButton"), QStringLiteral("TWinControl"));
    visualConstructor(radio, [](QObject *owner) {
        auto *r = make<QRadioButton>(owner);
        r->resize(113, 17);
        QObject::connect(r, &QRadioButton::clicked, r, [r] { ScriptControl::of(r)->fire(QStringLiteral("OnClick")); });
        return r;
    });
    readWrite<QAbstractButton>(
        radio, QStringLiteral("property Checked: Boolean"), [](QAbstractButton *b) { return Value(b->isChecked()); },
        [](QAbstractButton *b, const Value &v) { b->setChecked(v.toBool()); });

    ClassImport &listBox = env.addClass(QStringLiteral("TListBox"), QStringLiteral("TWinControl"));
    visualConstructor(listBox, [](QObject *owner) {
        auto *l = make<QListWidget>(owner);
        l->resize(121, 97);
        // OnClick follows the current row and not the mouse. Arrow keys and a script that changes
        // ItemIndex raise it as well, while clicking the row that is already current does not.
        QObject::connect(
            l, &QListWidget::currentRowChanged, l, [l] { ScriptControl::of(l)->fire(QStringLiteral("OnClick")); });
        QObject::connect(
            l, &QListWidget::itemDoubleClicked, l, [l] { ScriptControl::of(l)->fire(QStringLiteral("OnDblClick")); });
        return l;
    });
    itemsProperty(listBox, QStringLiteral("Items"), listItems);
    readWrite<QListWidget>(
        listBox, QStringLiteral("property ItemIndex: Integer"), [](QListWidget *l) { return Value(l->currentRow()); },
        [](QListWidget *l, const Value &v) { l->setCurrentRow(toInt(v)); });
    readWrite<QListWidget>(
        listBox, QStringLiteral("property Sorted: Boolean"), [](QListWidget *l) { return Value(listItems(l)->sorted); },
        [](QListWidget *l, const Value &v) {
            ScriptStrings *s = listItems(l);
            // Turning it on sorts the existing lines at once. Turning it off keeps the order they
            // have.
            s->sorted = v.toBool();
            if (s->sorted)
                s->sort();
        });
    // Works through the strings, because clearing the widget itself would leave their lines in
    // place for the next read or redraw.
    method<QListWidget>(
        listBox, QStringLiteral("procedure Clear"), [](QListWidget *l, CallContext &) { listItems(l)->assign({}); });

    env.addType(QStringLiteral("TComboBoxStyle = (csDropDown, csSimple, csDropDownList)"));
    ClassImport &combo = env.addClass(QStringLiteral("TComboBox"), QStringLiteral("TWinControl"));
    visualConstructor(combo, [](QObject *owner) {
        auto *c = make<QComboBox>(owner);
        c->setEditable(true);
        c->resize(145, 21);
        // Fires for typed text as well as for a newly chosen item. Refilling the items stays
        // silent, because listItems blocks the signals meanwhile.
        QObject::connect(
            c, &QComboBox::currentTextChanged, c, [c] { ScriptControl::of(c)->fire(QStringLiteral("OnChange")); });
        return c;
    });
    itemsProperty(combo, QStringLiteral("Items"), listItems);
    readWrite<QComboBox>(
        combo, QStringLiteral("property ItemIndex: Integer"), [](QComboBox *c) { return Value(c->currentIndex()); },
        [](QComboBox *c, const Value &v) { c->setCurrentIndex(std::clamp(toInt(v), -1, c->count() - 1)); });
    // Only the difference between editable and fixed list is kept. csSimple, ordinal 1, makes the
    // combo editable and reads back as 0, csDropDown.
    readWrite<QComboBox>(
        combo, QStringLiteral("property Style: TComboBoxStyle"),
        [](QComboBox *c) { return Value(c->isEditable() ? 0 : 2); },
        [](QComboBox *c, const Value &v) { c->setEditable(toInt(v) != 2); });
    method<QComboBox>(
        combo, QStringLiteral("procedure Clear"), [](QComboBox *c, CallContext &) { listItems(c)->assign({}); });
    controlEvent(combo, QStringLiteral("OnChange"), QStringLiteral("TNotifyEvent"));

    ClassImport &groupBox = env.addClass(QStringLiteral("TGroupBox"), QStringLiteral("TWinControl"));
    visualConstructor(groupBox, [](QObject *owner) {
        auto *g = make<QGroupBox>(owner);
        g->resize(185, 105);
        return g;
    });

    env.addType(QStringLiteral("TScrollBarKind = (sbHorizontal, sbVertical)"));
    ClassImport &scrollBar = env.addClass(QStringLiteral("TScrollBar"), QStringLiteral("TWinControl"));
    visualConstructor(scrollBar, [](QObject *owner) {
        auto *s = make<QScrollBar>(owner);
        // Orientation and range are set before the signal is connected, so setting up the bar
        // cannot raise OnChange.
        s->setOrientation(Qt::Horizontal);
        s->setRange(0, 100);
        s->resize(121, 17);
        QObject::connect(
            s, &QScrollBar::valueChanged, s, [s] { ScriptControl::of(s)->fire(QStringLiteral("OnChange")); });
        return s;
    });
    readWrite<QScrollBar>(
        scrollBar, QStringLiteral("property Kind: TScrollBarKind"),
        [](QScrollBar *s) { return Value(s->orientation() == Qt::Horizontal ? 0 : 1); },
        [](QScrollBar *s, const Value &v) { s->setOrientation(toInt(v) == 0 ? Qt::Horizontal : Qt::Vertical); });
    // Qt keeps the range valid and the position inside it. On a new bar, Min := 150 also lifts Max
    // from 100 to 150 and moves the position from 0 to 150, which raises OnChange. Scripts that
    // set both limits should expect such steps in between.
    readWrite<QScrollBar>(
        scrollBar, QStringLiteral("property Min: Integer"), [](QScrollBar *s) { return Value(s->minimum()); },
        [](QScrollBar *s, const Value &v) { s->setMinimum(toInt(v)); });
    readWrite<QScrollBar>(
        scrollBar, QStringLiteral("property Max: Integer"), [](QScrollBar *s) { return Value(s->maximum()); },
        [](QScrollBar *s, const Value &v) { s->setMaximum(toInt(v)); });
    readWrite<QScrollBar>(
        scrollBar, QStringLiteral("property Position: Integer"), [](QScrollBar *s) { return Value(s->value()); },
        [](QScrollBar *s, const Value &v) { s->setValue(toInt(v)); });
    readWrite<QScrollBar>(
        scrollBar, QStringLiteral("property SmallChange: Integer"),
        [](QScrollBar *s) { return Value(s->singleStep()); },
        [](QScrollBar *s, const Value &v) { s->setSingleStep(toInt(v)); });
    readWrite<QScrollBar>(
        scrollBar, QStringLiteral("property LargeChange: Integer"), [](QScrollBar *s) { return Value(s->pageStep()); },
        [](QScrollBar *s, const Value &v) { s->setPageStep(toInt(v)); });
    controlEvent(scrollBar, QStringLiteral("OnChange"), QStringLiteral("TNotifyEvent"));
}

// Adds the painted controls, the radio group, the header and the notebook. The classes looked up
// along the way, such as TPen and TCanvas, are captured as pointers, so they have to be registered
// first.
void ImportExtendedControls(Environment &env)
{
    const ClassImport *stringsClass = env.findClass(QStringLiteral("TStrings"));

    ClassImport &panel = env.addClass(QStringLiteral("TPanel"), QStringLiteral("TCustomControl"));
    visualConstructor(panel, [](QObject *) {
        // ScriptPaintWidget needs its kind at construction, which make cannot pass, so the
        // constructors of the painted controls create the widget and call ScriptControl::of
        // themselves.
        auto *p = new ScriptPaintWidget(ScriptPaintWidget::Panel);
        ScriptControl::of(p);
        return p;
    });

    env.addType(
        QStringLiteral("TShapeType = (stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle)"));
    ClassImport &shape = env.addClass(QStringLiteral("TShape"), QStringLiteral("TGraphicControl"));
    visualConstructor(shape, [](QObject *) {
        auto *s = new ScriptPaintWidget(ScriptPaintWidget::Shape);
        ScriptControl::of(s);
        return s;
    });
    readWrite<ScriptPaintWidget>(
        shape, QStringLiteral("property Shape: TShapeType"), [](ScriptPaintWidget *s) { return Value(s->shape); },
        [](ScriptPaintWidget *s, const Value &v) {
            // The range matches the six names of TShapeType, so a stray number still selects a
            // defined shape. The value is a plain field, hence the explicit repaint.
            s->shape = std::clamp(toInt(v), 0, 5);
            s->update();
        });
    const ClassImport *penClass = env.findClass(QStringLiteral("TPen"));
    const ClassImport *brushClass = env.findClass(QStringLiteral("TBrush"));
    // Pen and Brush can be changed through the returned object but not replaced by another.
    readOnly<ScriptPaintWidget>(shape, QStringLiteral("property Pen: TPen"),
        [penClass](ScriptPaintWidget *s) { return hostObject(s->pen, penClass); });
    readOnly<ScriptPaintWidget>(shape, QStringLiteral("property Brush: TBrush"),
        [brushClass](ScriptPaintWidget *s) { return hostObject(s->brush, brushClass); });

    ClassImport &image = env.addClass(QStringLiteral("TImage"), QStringLiteral("TGraphicControl"));
    visualConstructor(image, [](QObject *) {
        auto *i = new ScriptPaintWidget(ScriptPaintWidget::Image);
        ScriptControl::of(i);
        return i;
    });
    const ClassImport *pictureClass = env.findClass(QStringLiteral("TPicture"));
    const ClassImport *canvasClass = env.findClass(QStringLiteral("TCanvas"));
    readOnly<ScriptPaintWidget>(image, QStringLiteral("property Picture: TPicture"),
        [pictureClass](ScriptPaintWidget *i) { return hostObject(i->picture, pictureClass); });
    readOnly<ScriptPaintWidget>(image, QStringLiteral("property Canvas: TCanvas"), [canvasClass](ScriptPaintWidget *i) {
        // Drawing on an image gives it a picture of its own size first.
        ScriptBitmap *b = i->picture->bitmap;
        // Only a null image is sized, to the control's size at that moment. Later reads of Canvas
        // find the image in place and keep what was drawn, even if the control has been resized
        // since.
        if (b->image.isNull())
            b->resize(i->width(), i->height());
        return hostObject(b->canvas, canvasClass);
    });
    readWrite<ScriptPaintWidget>(
        image, QStringLiteral("property Stretch: Boolean"), [](ScriptPaintWidget *i) { return Value(i->stretch); },
        [](ScriptPaintWidget *i, const Value &v) {
            i->stretch = v.toBool();
            i->update();
        });

    ClassImport &paintBox = env.addClass(QStringLiteral("TPaintBox"), QStringLiteral("TGraphicControl"));
    visualConstructor(paintBox, [](QObject *) {
        auto *p = new ScriptPaintWidget(ScriptPaintWidget::PaintBox);
        ScriptControl::of(p);
        return p;
    });
    // This canvas belongs to the widget itself, so unlike TImage no bitmap is prepared when it is
    // read.
    readOnly<ScriptPaintWidget>(paintBox, QStringLiteral("property Canvas: TCanvas"),
        [canvasClass](ScriptPaintWidget *p) { return hostObject(p->canvas, canvasClass); });
    controlEvent(paintBox, QStringLiteral("OnPaint"), QStringLiteral("TNotifyEvent"));

    env.addType(
        QStringLiteral("TBevelShape = (bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer)"));
    env.addType(QStringLiteral("TBevelStyle = (bsLowered, bsRaised)"));
    ClassImport &bevel = env.addClass(QStringLiteral("TBevel"), QStringLiteral("TGraphicControl"));
    visualConstructor(bevel, [](QObject *) {
        auto *b = new ScriptPaintWidget(ScriptPaintWidget::Bevel);
        ScriptControl::of(b);
        b->resize(50, 50);
        return b;
    });
    readWrite<ScriptPaintWidget>(
        bevel, QStringLiteral("property Shape: TBevelShape"), [](ScriptPaintWidget *b) { return Value(b->shape); },
        [](ScriptPaintWidget *b, const Value &v) {
            // TBevelShape has seven names, so the limit is 6 here and 5 for TShape, although both
            // properties write the same field.
            b->shape = std::clamp(toInt(v), 0, 6);
            b->update();
        });
    readWrite<ScriptPaintWidget>(
        bevel, QStringLiteral("property Style: TBevelStyle"), [](ScriptPaintWidget *b) { return Value(b->bevelStyle); },
        [](ScriptPaintWidget *b, const Value &v) {
            b->bevelStyle = std::clamp(toInt(v), 0, 1);
            b->update();
        });

    ClassImport &radioGroup = env.addClass(QStringLiteral("TRadioGroup"), QStringLiteral("TWinControl"));
    visualConstructor(radioGroup, [](QObject *owner) {
        auto *g = make<QGroupBox>(owner);
        // Must be set explicitly: an unset property converts to 0, and the first button would
        // appear checked.
        g->setProperty("talvoItemIndex", -1);
        g->setProperty("talvoColumns", 1);
        // Passing the box installs the grid as its layout. rebuildRadioGroup depends on finding it
        // there.
        new QGridLayout(g);
        g->resize(185, 105);
        return g;
    });
    readWrite<QGroupBox>(
        radioGroup, QStringLiteral("property Items: TStrings"),
        [stringsClass](QGroupBox *g) { return hostObject(radioItems(g), stringsClass); },
        [](QGroupBox *g, const Value &v) {
            if (auto *source = qobject_cast<ScriptStrings *>(objectOf(v)))
                radioItems(g)->assign(source->lines);
        });
    readWrite<QGroupBox>(
        radioGroup, QStringLiteral("property ItemIndex: Integer"),
        [](QGroupBox *g) { return Value(g->property("talvoItemIndex").toInt()); },
        [](QGroupBox *g, const Value &v) {
            // The buttons are created in item order, so their position in the child list is the
            // item index. With three items, 7 becomes 2. With no items the result is -1 whatever
            // is written, so Items has to be filled before ItemIndex.
            const QList<QRadioButton *> buttons = g->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
            const int i = std::clamp(toInt(v), -1, int(buttons.size()) - 1);
            // Stored by hand because setChecked does not emit clicked, the signal that otherwise
            // updates the index.
            g->setProperty("talvoItemIndex", i);
            for (int k = 0; k < buttons.size(); ++k)
                buttons[k]->setChecked(k == i);
        });
    readWrite<QGroupBox>(
        radioGroup, QStringLiteral("property Columns: Integer"),
        [](QGroupBox *g) { return Value(g->property("talvoColumns").toInt()); },
        [](QGroupBox *g, const Value &v) {
            // Stored before the rebuild, which reads it back to work out the grid. The checked
            // item carries over, since its index is kept on the box.
            g->setProperty("talvoColumns", std::clamp(toInt(v), 1, 16));
            rebuildRadioGroup(g, radioItems(g)->lines);
        });

    ClassImport &header = env.addClass(QStringLiteral("THeader"), QStringLiteral("TWinControl"));
    visualConstructor(header, [](QObject *owner) {
        Q_UNUSED(owner);
        auto *h = new QHeaderView(Qt::Horizontal);
        ScriptControl::of(h);
        // The header draws its sections from the columns of this model and frees it as its child.
        // The Sections accessors cast the model without a check, so it must stay a
        // QStandardItemModel.
        h->setModel(new QStandardItemModel(h));
        h->resize(185, 20);
        return h;
    });
    readWrite<QHeaderView>(
        header, QStringLiteral("property Sections: TStrings"),
        [stringsClass](QHeaderView *h) {
            return hostObject(itemsOf(h,
                                  [h](const QStringList &lines) {
                                      auto *m = static_cast<QStandardItemModel *>(h->model());
                                      // Setting the labels can add columns but does not remove
                                      // surplus ones, so the count is set first: going from three
                                      // labels to two drops the third section.
                                      m->setColumnCount(int(lines.size()));
                                      m->setHorizontalHeaderLabels(lines);
                                  }),
                stringsClass);
        },
        [](QHeaderView *h, const Value &v) {
            auto *source = qobject_cast<ScriptStrings *>(objectOf(v));
            auto *m = static_cast<QStandardItemModel *>(h->model());
            if (source) {
                m->setColumnCount(int(source->lines.size()));
                m->setHorizontalHeaderLabels(source->lines);
            }
        });
    // The index goes straight to Qt, which reports a width of 0 for a section that does not exist.
    // Written widths have the same limits as control sizes.
    header.addProperty(QStringLiteral("property SectionWidth[Index: Integer]: Integer"), guarded([](CallContext &ctx) {
        ctx.setResult(Value(selfOf<QHeaderView>(ctx)->sectionSize(toInt(ctx.arg(0)))));
    }),
        guarded([](CallContext &ctx) {
            selfOf<QHeaderView>(ctx)->resizeSection(toInt(ctx.arg(0)), std::clamp(toInt(ctx.arg(1)), 0, 16384));
        }));

    ClassImport &notebook = env.addClass(QStringLiteral("TNotebook"), QStringLiteral("TWinControl"));
    visualConstructor(notebook, [](QObject *owner) {
        auto *s = make<QStackedWidget>(owner);
        // A notebook has a page from the start, so the current index is 0 even before any names
        // are given.
        s->addWidget(new QWidget(s));
        s->resize(150, 150);
        return s;
    });
    // Fits the number of pages to the number of names, with a minimum of one. Pages are added and
    // removed at the end and matched by position, so those that stay keep their controls. Going
    // from three names to two deletes the third page; an empty list leaves one.
    auto pages = [](QStackedWidget *s) {
        return itemsOf(s, [s](const QStringList &lines) {
            while (s->count() < std::max<qsizetype>(lines.size(), 1))
                s->addWidget(new QWidget(s));
            while (s->count() > std::max<qsizetype>(lines.size(), 1)) {
                QWidget *last = s->widget(s->count() - 1);
                // removeWidget takes the page out of the stack but does not free it. The delete
                // that follows also destroys the controls placed on that page.
                s->removeWidget(last);
                delete last;
            }
        });
    };
    readWrite<QStackedWidget>(
        notebook, QStringLiteral("property Pages: TStrings"),
        [stringsClass, pages](QStackedWidget *s) { return hostObject(pages(s), stringsClass); },
        [pages](QStackedWidget *s, const Value &v) {
            if (auto *source = qobject_cast<ScriptStrings *>(objectOf(v)))
                pages(s)->assign(source->lines);
        });
    readWrite<QStackedWidget>(
        notebook, QStringLiteral("property PageIndex: Integer"),
        [](QStackedWidget *s) { return Value(s->currentIndex()); },
        [](QStackedWidget *s, const Value &v) { s->setCurrentIndex(std::clamp(toInt(v), 0, s->count() - 1)); });
    readWrite<QStackedWidget>(
        notebook, QStringLiteral("property ActivePage: string"),
        [pages](QStackedWidget *s) {
            // The first page exists even when there are no names, so the index can lie past the
            // list. In that case the result is an empty string.
            const QStringList &lines = pages(s)->lines;
            return Value(s->currentIndex() < lines.size() ? lines[s->currentIndex()] : QString());
        },
        [pages](QStackedWidget *s, const Value &v) {
            // An unknown name leaves the current page as it is. If a name occurs twice, the first
            // one is chosen.
            const int i = int(pages(s)->lines.indexOf(v.toString()));
            if (i >= 0)
                s->setCurrentIndex(i);
        });
}

void ImportButtons(Environment &env)
{
    ClassImport &speed = env.addClass(QStringLiteral("TSpeedButton"), QStringLiteral("TGraphicControl"));
    visualConstructor(speed, [](QObject *owner) {
        auto *b = make<QToolButton>(owner);
        b->resize(23, 22);
        QObject::connect(b, &QToolButton::clicked, b, [b] { buttonClicked(b); });
        return b;
    });
    readWrite<QToolButton>(
        speed, QStringLiteral("property Down: Boolean"), [](QToolButton *b) { return Value(b->isChecked()); },
        [](QToolButton *b, const Value &v) {
            // Qt ignores setChecked on a button that is not checkable, so writing Down makes it
            // checkable first.
            b->setCheckable(true);
            b->setChecked(v.toBool());
        });
    readWrite<QToolButton>(
        speed, QStringLiteral("property GroupIndex: Integer"),
        [](QToolButton *b) { return Value(b->property("talvoGroup").toInt()); },
        [](QToolButton *b, const Value &v) {
            b->setProperty("talvoGroup", toInt(v));
            // A non-zero index lets the button stay down and has Qt release the other
            // auto-exclusive buttons under the same parent. With 0 it becomes a plain push button
            // again, and Qt drops its checked state.
            b->setCheckable(toInt(v) != 0);
            b->setAutoExclusive(toInt(v) != 0);
        });
    readWrite<QToolButton>(
        speed, QStringLiteral("property Flat: Boolean"), [](QToolButton *b) { return Value(b->autoRaise()); },
        [](QToolButton *b, const Value &v) { b->setAutoRaise(v.toBool()); });
    method<QToolButton>(speed, QStringLiteral("procedure Click"), [](QToolButton *b, CallContext &) { b->click(); });

    // The properties come from TButton, whose accessors expect a QAbstractButton, so this
    // constructor has to create one too. It makes its own connection to buttonClicked, which gives
    // it the same modal result and OnClick handling.
    ClassImport &bitBtn = env.addClass(QStringLiteral("TBitBtn"), QStringLiteral("TButton"));
    visualConstructor(bitBtn, [](QObject *owner) {
        auto *b = make<QPushButton>(owner);
        b->setAutoDefault(false);
        b->resize(75, 25);
        QObject::connect(b, &QPushButton::clicked, b, [b] { buttonClicked(b); });
        return b;
    });
}

} // namespace talvo::scriptui
