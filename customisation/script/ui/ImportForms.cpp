/*
 * Gives scripts forms, scroll boxes, menus and timers, and extends the application and control
 * classes with what depends on windows. Accessors convert script values and pass them to the
 * widget or object behind the script's one, while message boxes are decoded here from their
 * numeric flags. One helper finds the main window for form placement, MainForm and Terminate, and
 * each of them copes with there being none. Parent classes are added before the classes that name
 * them; TApplication, TControl and TCanvas are fetched by name and have to be registered earlier.
 */
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>

#include "customisation/host/CustomisationServices.h"
#include "customisation/script/ui/ScriptUiImportSupport.h"
#include "framework/forms/core/fwMessages.h"

namespace talvo::scriptui {

namespace {

// A function supplied by the host decides alone: if it returns null, the search below is not
// tried. Without such a function the first visible QMainWindow among the top-level widgets is
// taken, and null means there is none.
QWidget *mainWindow()
{
    if (const auto main = CustomisationServices::Get(&TCustomisationServices::scriptMainWindow))
        return main();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow *>(w) && w->isVisible())
            return w;
    }
    return nullptr;
}

// The position is the ordinal of TPosition. 0 to 3 leave the form where it is, 4 and 5 centre it
// on its screen, 6 and 7 centre it over the main window, or on the screen if there is no main
// window.
void placeForm(ScriptForm *form, int position)
{
    // poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter
    if (position < 4)
        return;
    QWidget *over = position >= 6 ? mainWindow() : nullptr;
    // The fixed rectangle serves a form that has no screen. Its centre is (511, 383), so a form of
    // 200 by 100 would be moved to (411, 333).
    QRect area = over ? over->frameGeometry()
                      : (form->screen() ? form->screen()->availableGeometry() : QRect(0, 0, 1024, 768));
    form->move(area.center() - QPoint(form->width() / 2, form->height() / 2));
}

// Splits the flags into three fields: the lowest hex digit picks the buttons, the next one the
// icon, and 0x100 or 0x200 the default button. MB_YESNO + MB_ICONQUESTION + MB_DEFBUTTON2 is
// 0x124, which gives Yes and No, mtConfirmation and button 2.
int messageBox(const QString &text, const QString &caption, std::int64_t flags)
{
    static const TMsgDlgButtons sets[]
        = {MsgButtons({mbOK}), MsgButtons({mbOK, mbCancel}), MsgButtons({mbAbort, mbRetry, mbIgnore}),
            MsgButtons({mbYes, mbNo, mbCancel}), MsgButtons({mbYes, mbNo}), MsgButtons({mbRetry, mbCancel})};
    const int kind = int(flags & 0xF);
    // The table is in the order of the constants MB_OK (0) to MB_RETRYCANCEL (5) registered below.
    // A digit from 6 to 15 has no entry and falls back to a single OK button.
    const TMsgDlgButtons buttons = sets[kind <= 5 ? kind : 0];
    TMsgDlgType type = mtCustom;
    // The whole digit is compared, not single bits, because 0x30 (warning) contains the bits of
    // both 0x10 (error) and 0x20 (question). An unlisted value leaves the type at mtCustom.
    switch (flags & 0xF0) {
    case 0x10:
        type = mtError;
        break;
    case 0x20:
        type = mtConfirmation;
        break;
    case 0x30:
        type = mtWarning;
        break;
    case 0x40:
        type = mtInformation;
        break;
    default:
        break;
    }
    // Buttons are counted from 1. The higher flag is tested first, so 0x300 also gives 3.
    const int defaultButton = (flags & 0x200) ? 3 : (flags & 0x100) ? 2 : 1;
    return ShowMessageBox(text, caption, type, buttons, defaultButton, false, 0);
}

} // namespace

void ImportForms(Environment &env)
{
    env.addType(QStringLiteral("TModalResult = Longint"));
    // The numbers come from the C++ constants, so what a script compares or assigns as ModalResult
    // matches what the dialogs use.
    const std::pair<const char *, int> results[] = {{"mrNone", mrNone}, {"mrOk", mrOk}, {"mrCancel", mrCancel},
        {"mrAbort", mrAbort}, {"mrRetry", mrRetry}, {"mrIgnore", mrIgnore}, {"mrYes", mrYes}, {"mrNo", mrNo},
        {"mrAll", mrAll}, {"mrNoToAll", mrNoToAll}, {"mrYesToAll", mrYesToAll}};
    for (const auto &[name, value] : results)
        env.addConstant(QString::fromLatin1(name) + QStringLiteral(": TModalResult"), Value(value));
    // The MB_ values are the counterpart of the decoding in messageBox() and must change together
    // with it. Names that share a number, such as MB_ICONERROR, MB_ICONHAND and MB_ICONSTOP, are
    // synonyms.
    const std::pair<const char *, int> boxFlags[] = {{"MB_OK", 0}, {"MB_OKCANCEL", 1}, {"MB_ABORTRETRYIGNORE", 2},
        {"MB_YESNOCANCEL", 3}, {"MB_YESNO", 4}, {"MB_RETRYCANCEL", 5}, {"MB_ICONERROR", 0x10}, {"MB_ICONHAND", 0x10},
        {"MB_ICONSTOP", 0x10}, {"MB_ICONQUESTION", 0x20}, {"MB_ICONWARNING", 0x30}, {"MB_ICONEXCLAMATION", 0x30},
        {"MB_ICONINFORMATION", 0x40}, {"MB_ICONASTERISK", 0x40}, {"MB_DEFBUTTON1", 0}, {"MB_DEFBUTTON2", 0x100},
        {"MB_DEFBUTTON3", 0x200}, {"IDOK", 1}, {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4}, {"IDIGNORE", 5},
        {"IDYES", 6}, {"IDNO", 7}};
    for (const auto &[name, value] : boxFlags)
        env.addConstant(QString::fromLatin1(name) + QStringLiteral(": Longint"), Value(value));
    env.addType(QStringLiteral("TCloseAction = (caNone, caHide, caFree, caMinimize)"));
    // The var parameter lets the script's handler hand its decision back to the caller.
    env.addType(QStringLiteral("TCloseEvent = procedure(Sender: TObject; var Action: TCloseAction) of object"));
    env.addType(QStringLiteral("TCloseQueryEvent = procedure(Sender: TObject; var CanClose: Boolean) of object"));
    // placeForm() compares these ordinals with 4 and 6, so the order of the names must stay as it
    // is.
    env.addType(QStringLiteral("TPosition = (poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, "
                               "poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter)"));

    // Carries no members of its own here; it is the common parent that TForm and TScrollBox name.
    ClassImport &scrolling = env.addClass(QStringLiteral("TScrollingWinControl"), QStringLiteral("TWinControl"));
    (void)scrolling;
    env.addClass(QStringLiteral("TControlScrollBar"), QStringLiteral("TPersistent"));

    ClassImport &form = env.addClass(QStringLiteral("TForm"), QStringLiteral("TScrollingWinControl"));
    visualConstructor(form, [](QObject *) {
        auto *f = new ScriptForm;
        // Cleared at creation, so that a form starts out marked as not visible. CreateNew does the
        // same.
        ScriptControl::of(f)->visible = false;
        return f;
    });
    // The run a form belongs to: its modal loop ends when that run fails.
    form.addConstructor(
        QStringLiteral("constructor CreateNew(AOwner: TComponent)"), [&form](CallContext &ctx) -> void * {
            // Has to stay ahead of the new: Qt aborts the process when a QWidget is made without a
            // QApplication.
            requireWindows();
            auto *f = new ScriptForm;
            ScriptControl::of(f)->visible = false;
            f->host = static_cast<TScriptCompiler *>(ctx.hostData());
            setClassOf(f, &form);
            return adoptVisual(ctx, f, objectOf(ctx.arg(0)));
        });
    method<ScriptForm>(form, QStringLiteral("function ShowModal: Integer"), [](ScriptForm *f, CallContext &ctx) {
        // The factory given to visualConstructor sees just the owner and cannot set the host, so a
        // form made that way gets it here. It also replaces the host of a form that was created in
        // one run and is shown in another.
        f->host = static_cast<TScriptCompiler *>(ctx.hostData());
        // Placement waits until now because it depends on the form's size, which the script may
        // change up to this call. If Position was never set, the property is missing and reads as
        // 0, poDesigned, so the form is not moved.
        placeForm(f, f->property("talvoPosition").toInt());
        ctx.setResult(Value(f->showModal()));
    });
    method<ScriptForm>(form, QStringLiteral("procedure Close"), [](ScriptForm *f, CallContext &) { f->closeForm(); });
    method<ScriptForm>(form, QStringLiteral("procedure Release"), [](ScriptForm *f, CallContext &) {
        f->hide();
        // Deletion waits for the event loop, so a script may call Release from one of the form's
        // own event handlers; deleting at once would destroy the form while its code is still
        // running.
        f->deleteLater();
    });
    readWrite<ScriptForm>(
        form, QStringLiteral("property ModalResult: Integer"), [](ScriptForm *f) { return Value(f->modalResult); },
        [](ScriptForm *f, const Value &v) { f->setModalResult(toInt(v)); });
    // Kept as a dynamic property that ShowModal reads. Assigning it to a form already on screen
    // does not move it.
    readWrite<ScriptForm>(
        form, QStringLiteral("property Position: TPosition"),
        [](ScriptForm *f) { return Value(f->property("talvoPosition").toInt()); },
        [](ScriptForm *f, const Value &v) { f->setProperty("talvoPosition", toInt(v)); });
    const ClassImport *canvasClass = env.findClass(QStringLiteral("TCanvas"));
    readOnly<ScriptForm>(form, QStringLiteral("property Canvas: TCanvas"),
        [canvasClass](ScriptForm *f) { return hostObject(f->canvas, canvasClass); });
    readOnly<QWidget>(
        form, QStringLiteral("property Active: Boolean"), [](QWidget *w) { return Value(w->isActiveWindow()); });
    controlEvent(form, QStringLiteral("OnClose"), QStringLiteral("TCloseEvent"));
    controlEvent(form, QStringLiteral("OnCloseQuery"), QStringLiteral("TCloseQueryEvent"));
    controlEvent(form, QStringLiteral("OnShow"), QStringLiteral("TNotifyEvent"));
    controlEvent(form, QStringLiteral("OnPaint"), QStringLiteral("TNotifyEvent"));

    ClassImport &scrollBox = env.addClass(QStringLiteral("TScrollBox"), QStringLiteral("TScrollingWinControl"));
    visualConstructor(scrollBox, [](QObject *) {
        auto *area = new QScrollArea;
        ScriptControl::of(area);
        // The scrolled area has a fixed size of 1000 by 1000, larger than the box of 185 by 41, so
        // there is something to scroll from the start. setWidget() makes the scroll area the owner
        // of the inner widget.
        auto *inner = new QWidget;
        inner->resize(1000, 1000);
        area->setWidget(inner);
        area->resize(185, 41);
        return area;
    });

    // The application object gets what windows need of it.
    ClassImport *application = env.extendClass(QStringLiteral("TApplication"));
    // The lambdas keep the addresses of class entries and run long after this function has
    // returned, so an entry must stay at its address for as long as the environment is in use.
    const ClassImport *formClass = &form;
    application->addProperty(QStringLiteral("property ExeName: string"),
        [](CallContext &ctx) { ctx.setResult(Value(QCoreApplication::applicationFilePath())); });
    application->addProperty(QStringLiteral("property MainForm: TForm"), guarded([formClass](CallContext &ctx) {
        QWidget *main = mainWindow();
        // The main window may come from the application and not from a script, and then has no
        // script class yet. It is tagged as TForm on first access; a class it already has is kept.
        if (main && !classOf(main))
            setClassOf(main, formClass);
        ctx.setResult(hostObject(main, formClass));
    }));
    // Pending events are handled inside this call, so timers, clicks and other script handlers can
    // run before the calling script goes on to its next statement.
    application->addMethod(QStringLiteral("procedure ProcessMessages"),
        [](CallContext &) { QCoreApplication::processEvents(QEventLoop::AllEvents); });
    application->addMethod(QStringLiteral("function MessageBox(const Text, Caption: string; Flags: Longint): Integer"),
        guarded([](CallContext &ctx) {
            ctx.setResult(Value(messageBox(ctx.arg(0).toString(), ctx.arg(1).toString(), ctx.arg(2).toInt())));
        }));
    application->addMethod(QStringLiteral("procedure Terminate"), [](CallContext &) {
        // The main window closes through its own path, questions about
        // unsaved edits included, once the script has returned.
        QPointer<QWidget> main(mainWindow());
        if (main)
            QMetaObject::invokeMethod(
                main.data(),
                [main] {
                    // The window can be destroyed between the request and this queued call; the
                    // captured QPointer is then null and nothing is closed.
                    if (main)
                        main->close();
                },
                Qt::QueuedConnection);
        else
            QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
    });
}

// One C++ class, ScriptMenu, stands behind both kinds of menu: it is constructed with false for a
// main menu and true for a popup menu. TMenuItem is added ahead of its members because the Items
// property of TMenu names it.
void ImportMenus(Environment &env)
{
    ClassImport &menu = env.addClass(QStringLiteral("TMenu"), QStringLiteral("TComponent"));
    ClassImport &item = env.addClass(QStringLiteral("TMenuItem"), QStringLiteral("TComponent"));
    const ClassImport *itemClass = &item;

    readOnly<ScriptMenu>(menu, QStringLiteral("property Items: TMenuItem"), [itemClass](ScriptMenu *m) {
        // The root item is not created by a script constructor, so it may lack a script class. It
        // gets one when Items is first read.
        if (!classOf(m->root))
            setClassOf(m->root, itemClass);
        return hostObject(m->root, itemClass);
    });

    ClassImport &mainMenu = env.addClass(QStringLiteral("TMainMenu"), QStringLiteral("TMenu"));
    visualConstructor(mainMenu, [](QObject *owner) {
        auto *m = new ScriptMenu(false);
        // A main menu owned by a form is that form's menu bar.
        if (auto *form = qobject_cast<ScriptForm *>(owner)) {
            // The order matters: setParent() leaves a widget hidden, so show() has to follow it,
            // and realign() comes last, when the form already knows its menu bar. With an owner
            // that is not a ScriptForm the bar is left unattached.
            m->bar->setParent(form);
            form->menuBar = m->bar;
            m->bar->show();
            ScriptControl::realign(form);
        }
        return m;
    });

    ClassImport &popupMenu = env.addClass(QStringLiteral("TPopupMenu"), QStringLiteral("TMenu"));
    visualConstructor(popupMenu, [](QObject *) { return new ScriptMenu(true); });
    method<ScriptMenu>(
        popupMenu, QStringLiteral("procedure Popup(X, Y: Integer)"), [](ScriptMenu *m, CallContext &ctx) {
            // X and Y are screen coordinates, as QMenu::exec() expects, and the call returns when
            // the menu has closed.
            if (m->menu)
                m->menu->exec(QPoint(toInt(ctx.arg(0)), toInt(ctx.arg(1))));
        });

    visualConstructor(item, [](QObject *) { return new ScriptMenuItem; });
    readWrite<ScriptMenuItem>(
        item, QStringLiteral("property Caption: string"), [](ScriptMenuItem *i) { return Value(i->action->text()); },
        [](ScriptMenuItem *i, const Value &v) {
            i->action->setText(v.toString());
            // A caption of "-" turns the item into a separator, and a later different caption
            // turns it back into a normal item.
            i->action->setSeparator(v.toString() == u"-");
        });
    readWrite<ScriptMenuItem>(
        item, QStringLiteral("property Checked: Boolean"),
        [](ScriptMenuItem *i) { return Value(i->action->isChecked()); },
        [](ScriptMenuItem *i, const Value &v) {
            // Only a checkable action can show a check mark. Assigning False makes the item
            // checkable too, and from then on a click toggles the mark by itself.
            i->action->setCheckable(true);
            i->action->setChecked(v.toBool());
        });
    readWrite<ScriptMenuItem>(
        item, QStringLiteral("property Enabled: Boolean"),
        [](ScriptMenuItem *i) { return Value(i->action->isEnabled()); },
        [](ScriptMenuItem *i, const Value &v) { i->action->setEnabled(v.toBool()); });
    readWrite<ScriptMenuItem>(
        item, QStringLiteral("property Visible: Boolean"),
        [](ScriptMenuItem *i) { return Value(i->action->isVisible()); },
        [](ScriptMenuItem *i, const Value &v) { i->action->setVisible(v.toBool()); });
    readWrite<ScriptMenuItem>(
        item, QStringLiteral("property Hint: string"), [](ScriptMenuItem *i) { return Value(i->action->statusTip()); },
        [](ScriptMenuItem *i, const Value &v) { i->action->setStatusTip(v.toString()); });
    readOnly<ScriptMenuItem>(
        item, QStringLiteral("property Count: Integer"), [](ScriptMenuItem *i) { return Value(int(i->items.size())); });
    item.addProperty(
        QStringLiteral("property Items[Index: Integer]: TMenuItem; default"), guarded([itemClass](CallContext &ctx) {
            ScriptMenuItem *i = selfOf<ScriptMenuItem>(ctx);
            const int n = toInt(ctx.arg(0));
            // Indexes run from 0 to Count - 1: with three items, 2 is the last and 3 raises
            // EMenuError. A slot whose item is null raises the same error.
            if (n < 0 || n >= i->items.size() || !i->items[n])
                throw ScriptException(
                    QStringLiteral("EMenuError"), QStringLiteral("Índice de menú fuera de límites (%1)").arg(n));
            ctx.setResult(scriptValue(i->items[n]));
            (void)itemClass;
        }));
    readOnly<ScriptMenuItem>(item, QStringLiteral("property Parent: TMenuItem"),
        [](ScriptMenuItem *i) { return scriptValue(i->parentItem.data()); });
    method<ScriptMenuItem>(item, QStringLiteral("procedure Add(Item: TMenuItem)"),
        [](ScriptMenuItem *i, CallContext &ctx) { i->add(argObject<ScriptMenuItem>(ctx, 0)); });
    // The script gives the index first and the item second, while add() takes them the other way
    // round.
    method<ScriptMenuItem>(item, QStringLiteral("procedure Insert(Index: Integer; Item: TMenuItem)"),
        [](ScriptMenuItem *i, CallContext &ctx) { i->add(argObject<ScriptMenuItem>(ctx, 1), toInt(ctx.arg(0))); });
    method<ScriptMenuItem>(
        item, QStringLiteral("procedure Remove(Item: TMenuItem)"), [](ScriptMenuItem *i, CallContext &ctx) {
            // Nil, or an item that belongs to another parent, is ignored without an error.
            if (auto *child = argObject<ScriptMenuItem>(ctx, 0); child && child->parentItem == i)
                i->removeItem(child);
        });
    method<ScriptMenuItem>(
        item, QStringLiteral("procedure Click"), [](ScriptMenuItem *i, CallContext &) { i->action->trigger(); });
    item.addEvent(QStringLiteral("property OnClick: TNotifyEvent"),
        guarded([](CallContext &ctx) { selfOf<ScriptMenuItem>(ctx)->onClick = handlerFrom(ctx); }));

    const ClassImport *popupClass = &popupMenu;
    ClassImport *control = env.extendClass(QStringLiteral("TControl"));
    control->addProperty(QStringLiteral("property PopupMenu: TPopupMenu"), guarded([popupClass](CallContext &ctx) {
        QWidget *w = selfOf<QWidget>(ctx);
        ctx.setResult(scriptValue(w->property("talvoPopup").value<QObject *>()));
        (void)popupClass;
    }),
        guarded([](CallContext &ctx) {
            QWidget *w = selfOf<QWidget>(ctx);
            auto *m = argObject<ScriptMenu>(ctx, ctx.argCount() - 1);
            w->setProperty("talvoPopup", QVariant::fromValue<QObject *>(m));
            // Qt emits customContextMenuRequested under the custom policy alone, so assigning nil
            // puts the widget back to its default handling.
            w->setContextMenuPolicy(m ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
            // Without this a second assignment would leave the old menu connected and one right
            // click would open both. It removes every receiver of this signal on the widget, not
            // just those connected here.
            QObject::disconnect(w, &QWidget::customContextMenuRequested, nullptr, nullptr);
            if (m) {
                QPointer<ScriptMenu> menu(m);
                // The menu is the context object, so the connection ends when the menu is
                // destroyed. The widget can be captured as a plain pointer because it is the
                // sender. The position arrives in its coordinates and is mapped to the screen for
                // exec().
                QObject::connect(w, &QWidget::customContextMenuRequested, m, [w, menu](const QPoint &at) {
                    if (menu && menu->menu)
                        menu->menu->exec(w->mapToGlobal(at));
                });
            }
        }));

    ClassImport &timer = env.addClass(QStringLiteral("TTimer"), QStringLiteral("TComponent"));
    visualConstructor(timer, [](QObject *) { return new ScriptTimer; });
    readWrite<ScriptTimer>(
        timer, QStringLiteral("property Interval: Cardinal"), [](ScriptTimer *t) { return Value(t->interval()); },
        [](ScriptTimer *t, const Value &v) {
            // Milliseconds, as in QTimer: -5 becomes 0, and the upper bound of 1000000000 still
            // fits an int. Interval, Enabled and OnTimer each store their value first and then
            // call update(), so that the timer is adjusted from the new state.
            t->setInterval(std::clamp(toInt(v), 0, 1000000000));
            t->update();
        });
    readWrite<ScriptTimer>(
        timer, QStringLiteral("property Enabled: Boolean"), [](ScriptTimer *t) { return Value(t->enabled); },
        [](ScriptTimer *t, const Value &v) {
            t->enabled = v.toBool();
            t->update();
        });
    timer.addEvent(QStringLiteral("property OnTimer: TNotifyEvent"), guarded([](CallContext &ctx) {
        ScriptTimer *t = selfOf<ScriptTimer>(ctx);
        t->onTimer = handlerFrom(ctx);
        t->update();
    }));
}

} // namespace talvo::scriptui
