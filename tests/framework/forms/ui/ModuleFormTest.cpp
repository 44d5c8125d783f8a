/*
 * Drives module windows inside a real main window with an MDI area and checks how they open,
 * block, close, clean up after errors and treat the cursor. TkvTestWindow stands for a module; the
 * fixture registers it under two names, opens it through OpenModule() and collects message boxes
 * and beeps in `boxes`, so no test waits for a user. Modal cases queue a zero timer first, because
 * ShowModuleModal() blocks and the checks have to run inside its loop. Rights, auditor, catalogue
 * lookup, status bar and log path outlive a test, so whatever changes them must put them back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwModules.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

using namespace talvo;
using talvo::test::settle;

namespace {

// A module with two edits and a button, as module windows lay themselves out.
class TkvTestWindow : public TfwModuleForm {
public:
    using TfwModuleForm::TfwModuleForm;
    // The creation order matters: Qt chains focus in the order the widgets are made, so Enter in
    // `first` is expected to land in `second`.
    void mfOnCreate() override
    {
        SetModuleCaption(QStringLiteral("Ventana de prueba"));
        auto *l = new QVBoxLayout(ClientArea());
        first = new QLineEdit(ClientArea());
        second = new QLineEdit(ClientArea());
        button = new QPushButton(QStringLiteral("Aceptar"), ClientArea());
        l->addWidget(first);
        l->addWidget(second);
        l->addWidget(button);
    }
    // Runs as part of showing, so the exception leaves through ShowModule() or ShowModuleModal().
    // That lets a test fail a window that was created without trouble.
    void AfterShowModule() override
    {
        if (failOnShow)
            throw std::runtime_error("fallo al mostrar");
    }
    void BeforeDestroy() override { ++destroyedCount; }
    // The three widgets are null until mfOnCreate() has run. They are children of the client area,
    // which deletes them, so a test must not use them after the window is gone.
    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;
    QPushButton *button = nullptr;
    // Has to be set between creating the window and showing it, since AfterShowModule() reads it
    // once per showing.
    bool failOnShow = false;
    static inline int destroyedCount = 0;
};

// An editor that keeps Esc for itself (as an open drop-down does).
class EscEatingEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // An accepted key press stops at this widget, whereas Qt passes an ignored one on to the
    // parent. Accepting Esc therefore keeps it from the module window around the editor.
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Escape)
            e->accept();
        else
            QLineEdit::keyPressEvent(e);
    }
};

// Delivers a bare key press straight to the widget, with no release and no need for focus.
// sendEvent() returns after the event was handled, so the event can live on the stack; an ignored
// press climbs to the parents, which is how the module window gets to see it.
void key(QWidget *w, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// GoogleTest builds a new fixture object for each test, so `boxes` starts empty every time, while
// the class registrations are made once for the suite.
class ModuleFormTest : public ::testing::Test {
protected:
    // One class under two names lets a test open a plain window and a modal one with the same
    // content. It is also why both windows carry the same caption in the message about a blocked
    // caller.
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TkvTestWindow>(QStringLiteral("TkvTestWindow"));
        RegisterModuleClass<TkvTestWindow>(QStringLiteral("TkvTestModal"));
    }
    // The tests run as group ADMIN; the permission test switches to another group to be refused.
    // The main window must be up before a module opens, since modules become subwindows of its MDI
    // area.
    void SetUp() override
    {
        m_main = test::ShowTestMainWindow(QSize(1000, 700));
        m_area = test::TestMdiArea(m_main);
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        settle();
    }
    // The auditor goes first because it may hold references to locals of a test body that has
    // already ended; a window opened later would write through them.
    void TearDown() override
    {
        SetModuleOpenAuditor(nullptr);
        test::CloseTestMainWindow(m_main);
        CurrentUserRights() = TfwUserRights();
        // Qt keeps override cursors on a stack and each restore takes off one entry. The loop
        // empties it, so that a test that failed under an hourglass does not pass it on to the
        // next.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    // The cast is unchecked, so `cls` has to be a name registered for TkvTestWindow. The result is
    // a plain pointer; tests that expect the window to disappear keep it in a QPointer instead.
    TkvTestWindow *open(const QString &cls = QStringLiteral("TkvTestWindow"))
    {
        auto *w = static_cast<TkvTestWindow *>(OpenModule(cls));
        settle();
        return w;
    }
    QMainWindow *m_main = nullptr;
    QMdiArea *m_area = nullptr;
    TfwScriptedMessages boxes;
};

} // namespace

TEST_F(ModuleFormTest, ModalChildBlocksOnlyItsCallerUntilItCloses)
{
    // Opening `other` second would leave it as the active window, so the caller is activated
    // again. CreateModule() takes the active module window as the caller, which the assertion on
    // Caller() below confirms.
    TkvTestWindow *caller = open();
    TkvTestWindow *other = open();
    m_area->setActiveSubWindow(caller->SubWindow());
    // The focus goes to the second edit, not the first, so that finding it there after the modal
    // window has closed shows it was given back and not merely set to the first widget.
    caller->second->setFocus();
    settle();
    ASSERT_EQ(ActiveModuleForm(), caller);

    auto *modal = static_cast<TkvTestWindow *>(CreateModule(QStringLiteral("TkvTestModal")));
    ASSERT_EQ(modal->Caller(), caller);
    bool checked = false;
    // The timer's context. It is declared after `checked`, so it is destroyed first, and a shot
    // still pending when the test returns early is dropped before the captured locals go away.
    QObject testScope;
    // Queued before ShowModuleModal() is called, as that call blocks; the lambda then runs within
    // the modal loop, the one time when the blocking can be observed.
    QTimer::singleShot(0, &testScope, [&] {
        settle();
        EXPECT_TRUE(modal->ModalLoop());
        EXPECT_EQ(caller->BlockingWindow(), modal);
        EXPECT_FALSE(caller->ClientArea()->isEnabled());
        // Other windows keep working.
        EXPECT_TRUE(other->ClientArea()->isEnabled());
        // The caller refuses to close, and says why.
        EXPECT_FALSE(caller->CloseModule());
        ASSERT_FALSE(boxes.messages.isEmpty());
        EXPECT_EQ(boxes.messages.last().text,
            QStringLiteral("No se puede cerrar la ventana \"Ventana de prueba\" porque está bloqueada por la "
                           "ventana \"Ventana de prueba\".\r\n\r\nPor favor, cierre primero \"Ventana de "
                           "prueba\" para poder cerrar."));
        EXPECT_EQ(boxes.messages.last().type, mtInformation);
        // Activating the caller hands the activation back to the modal window, with a beep.
        const int soundsBefore = int(boxes.sounds.size());
        // The activation is asked for on the caller but must end on the modal window, so the
        // current subwindow is read after settle() and not at once.
        m_area->setActiveSubWindow(caller->SubWindow());
        settle();
        EXPECT_EQ(m_area->currentSubWindow(), modal->SubWindow());
        EXPECT_GT(boxes.sounds.size(), soundsBefore);
        checked = true;
        // Ends the modal loop; the value passed here is what ShowModuleModal() returns below.
        modal->CloseWithResult(mrOk);
    });
    const int result = modal->ShowModuleModal();
    EXPECT_TRUE(checked);
    EXPECT_EQ(result, mrOk);
    // After a normal close the modal window is hidden but still exists, which is why this test has
    // to free it itself further down.
    EXPECT_FALSE(modal->Shown());
    EXPECT_EQ(caller->BlockingWindow(), nullptr);
    EXPECT_TRUE(caller->ClientArea()->isEnabled());
    EXPECT_EQ(caller->focusWidget(), caller->second);
    modal->Free();
    EXPECT_TRUE(caller->CloseModule());
}

// The owned modal window is freed on every exit: after it closes, and when
// preparing, showing or reading it throws.
TEST_F(ModuleFormTest, OwnedModalWindowIsFreedOnEveryExit)
{
    // The points in the order they are reached: the prepare callback, then showing, then the
    // callback that reads the closed window. Nowhere is the run without an error.
    enum class Fails { Nowhere, Prepare, Show, Closed };
    for (const Fails fails : {Fails::Nowhere, Fails::Prepare, Fails::Show, Fails::Closed}) {
        SCOPED_TRACE(int(fails));
        TkvTestWindow *caller = open();
        m_area->setActiveSubWindow(caller->SubWindow());
        settle();
        // The QPointer turns null when the window is deleted, which is how the test sees that it
        // was freed without touching it.
        QPointer<TkvTestWindow> modal = static_cast<TkvTestWindow *>(CreateModule(QStringLiteral("TkvTestModal")));
        modal->failOnShow = fails == Fails::Show;
        TkvTestWindow *window = modal;
        // The window itself is the timer's context, so when preparing or showing fails and the
        // window is deleted, the pending close goes with it and never reaches a dead pointer.
        QTimer::singleShot(0, window, [window] { window->CloseWithResult(mrOk); });
        // -1 means that the closing callback has not run; it stays so when the failure comes
        // before the window closes.
        int seen = -1;
        bool aliveWhenClosed = false;
        const auto run = [&] {
            return ShowModuleModalOwned(
                modal,
                [&] {
                    if (fails == Fails::Prepare)
                        throw std::runtime_error("fallo al preparar");
                },
                [&](int result) {
                    seen = result;
                    // The callback may still read the window's fields: at this point it is closed
                    // but not yet freed.
                    aliveWhenClosed = !modal.isNull() && !modal->Shown();
                    if (fails == Fails::Closed)
                        throw std::runtime_error("fallo al leer");
                });
        };
        if (fails == Fails::Nowhere)
            EXPECT_EQ(run(), mrOk);
        else
            EXPECT_THROW(run(), std::runtime_error);
        settle();
        EXPECT_TRUE(modal.isNull());
        // For Nowhere and Closed the callback ran, so `seen` is mrOk and the window was alive; for
        // Prepare and Show it was never reached, so `seen` is still -1. In all four cases the
        // caller must be unblocked and able to close.
        const bool closedRan = fails == Fails::Nowhere || fails == Fails::Closed;
        EXPECT_EQ(seen, closedRan ? mrOk : -1);
        EXPECT_EQ(aliveWhenClosed, closedRan);
        EXPECT_EQ(caller->BlockingWindow(), nullptr);
        EXPECT_TRUE(caller->CloseModule());
    }
}

// Here ShowModuleModal() is called without the owning helper. When showing throws, the window is
// released without a Free() from the caller, unlike after a normal close, and the caller gets its
// client area and the cursor back.
TEST_F(ModuleFormTest, CallerComesBackEvenWhenTheModalWindowFailsWhileShowing)
{
    TkvTestWindow *caller = open();
    m_area->setActiveSubWindow(caller->SubWindow());
    settle();
    QPointer<TkvTestWindow> modal = static_cast<TkvTestWindow *>(CreateModule(QStringLiteral("TkvTestModal")));
    modal->failOnShow = true;
    EXPECT_THROW(modal->ShowModuleModal(), std::runtime_error);
    settle();
    EXPECT_TRUE(modal.isNull()); // released
    EXPECT_EQ(caller->BlockingWindow(), nullptr);
    EXPECT_TRUE(caller->ClientArea()->isEnabled());
    EXPECT_TRUE(caller->CloseModule());
    EXPECT_TRUE(IsDefaultCursor());
}

TEST_F(ModuleFormTest, EscClosesUnlessAnEditorTakesIt)
{
    // A QPointer, since closing by Esc also deletes the window and the test goes on to ask whether
    // it is still there.
    QPointer<TkvTestWindow> w = open();
    auto *eater = new EscEatingEdit(w->ClientArea());
    w->ClientArea()->layout()->addWidget(eater);
    // The eater comes first, while the window is still open: its Esc must change nothing. The same
    // key in a plain edit then closes the window, which shows that the key does work here.
    key(eater, Qt::Key_Escape);
    settle();
    ASSERT_FALSE(w.isNull());
    key(w->first, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(w.isNull());
}

TEST_F(ModuleFormTest, EscDoesNotCloseWhenSwitchedOffOrEmbedded)
{
    QPointer<TkvTestWindow> w = open();
    w->CloseOnEscape = false;
    key(w->first, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(w.isNull());

    QWidget host;
    // The second case leaves CloseOnEscape alone, so that being embedded in a host is by itself
    // enough to keep Esc from closing the window. An embedded window has no size grip either.
    QPointer<TfwModuleForm> embedded
        = CreateModule(QStringLiteral("TkvTestWindow"), nullptr, true, TfwOpenOrigin::Program, &host);
    embedded->ShowEmbedded(&host);
    key(static_cast<TkvTestWindow *>(embedded.data())->first, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(embedded.isNull());
    EXPECT_TRUE(embedded->Embedded());
    EXPECT_EQ(embedded->SizeGrip(), nullptr);
}

TEST_F(ModuleFormTest, EnterMovesTheFocusExceptOnButtons)
{
    TkvTestWindow *w = open();
    w->first->setFocus();
    settle();
    key(w->first, Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), w->second);

    // With EnterAsTab off the same key in the same edit must leave the focus where it is. It is
    // switched on again below, so that the button's case depends on the button alone.
    w->EnterAsTab = false;
    w->first->setFocus();
    key(w->first, Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), w->first);

    w->EnterAsTab = true;
    int clicks = 0;
    QObject::connect(w->button, &QPushButton::clicked, [&] { ++clicks; });
    w->button->setFocus();
    key(w->button, Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), w->button);
}

TEST_F(ModuleFormTest, ToolBarIsBuiltFromTheVisibleMenuItems)
{
    TkvTestWindow *w = open();
    EXPECT_TRUE(w->ToolBar()->isHidden()); // no menu, no tool bar
    EXPECT_TRUE(w->BottomBar()->isHidden());

    // Made with its constructor instead of CreateModule(), because the menus must be in place
    // before AfterConstruction() builds the bars from them. The test then has to free the window
    // itself.
    auto *fresh = new TkvTestWindow(nullptr, false, nullptr);
    QMenu *mod = fresh->AddMenu(QStringLiteral("&Módulo"), QStringLiteral("mnuModulo"));
    QAction *named = fresh->AddMenuItem(
        QStringLiteral("&Calcular"), mod, 7, -1, QStringLiteral("mnuCalcular"), QStringLiteral("Ctrl+K"));
    fresh->AddMenuSeparator(mod);
    int runs = 0;
    QAction *act = fresh->AddAction(
        QStringLiteral("Imprimir"), mod, 0, -1, QStringLiteral("actImprimir"), QString(), [&](QAction *) { ++runs; });
    QMenu *hidden = fresh->AddMenu(QStringLiteral("Oculto"));
    hidden->menuAction()->setVisible(false);
    fresh->AfterConstruction();

    // The tool tip is the caption without its "&". The item is renamed to "mnuCalcular_OLD" and a
    // copy takes over the plain name, so code that looks up "mnuCalcular" finds the copy;
    // triggering the copy must reach handlers connected to the original.
    EXPECT_EQ(named->toolTip(), QStringLiteral("Calcular"));
    EXPECT_EQ(named->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
    EXPECT_EQ(named->objectName(), QStringLiteral("mnuCalcular_OLD"));
    auto *copy = fresh->findChild<QAction *>(QStringLiteral("mnuCalcular"));
    ASSERT_NE(copy, nullptr);
    int clicked = 0;
    QObject::connect(named, &QAction::triggered, [&] { ++clicked; });
    copy->trigger();
    EXPECT_EQ(clicked, 1);
    act->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(fresh->Actions().contains(act));

    const QList<QToolButton *> buttons = fresh->ToolBar()->findChildren<QToolButton *>();
    QStringList captions;
    // Buttons without a text are skipped. A menu's button shows its caption with a blank on each
    // side and the "&" kept, as in " &Módulo ".
    for (QToolButton *b : buttons)
        if (!b->text().isEmpty())
            captions << b->text();
    EXPECT_TRUE(captions.contains(QStringLiteral(" &Módulo ")));
    EXPECT_FALSE(captions.contains(QStringLiteral(" Oculto ")));
    // isHidden() tells whether a widget was hidden explicitly, so it also answers for this window,
    // which is never shown; isVisible() would be false here whatever the bars do.
    EXPECT_FALSE(fresh->ToolBar()->isHidden());
    EXPECT_FALSE(fresh->BottomBar()->isHidden());
    fresh->Free();
}

// A menu without items acts by itself: a click on its bar button runs it
// once and drops no empty list, which would wait for a pick that cannot be.
TEST_F(ModuleFormTest, AMenuWithoutItemsRunsWhenItsButtonIsClicked)
{
    auto *fresh = new TkvTestWindow(nullptr, false, nullptr);
    QMenu *own = fresh->AddMenu(QStringLiteral("Palets"), QStringLiteral("mnuPalets"));
    int runs = 0;
    QObject::connect(own->menuAction(), &QAction::triggered, [&runs] { ++runs; });
    fresh->AfterConstruction();
    // This window is really shown, since the case is about a click on its bar button and not about
    // the bar's content.
    fresh->show();
    test::settle();
    QToolButton *button = nullptr;
    for (QToolButton *b : fresh->ToolBar()->findChildren<QToolButton *>())
        if (b->text() == QStringLiteral(" Palets "))
            button = b;
    ASSERT_NE(button, nullptr);
    // Without a menu attached, click() emits the button's own signal instead of dropping a list,
    // and the count of one below shows that it reaches the menu's action a single time.
    EXPECT_EQ(button->menu(), nullptr);
    button->click();
    test::settle();
    EXPECT_EQ(runs, 1);
    fresh->Free();
}

TEST_F(ModuleFormTest, ClosingTheCallerClosesTheWindowsTiedToIt)
{
    QPointer<TkvTestWindow> caller = open();
    m_area->setActiveSubWindow(caller->SubWindow());
    settle();
    QObject master;
    // Passing a master object ties the new window to its caller, the window active at this moment;
    // closing that caller then closes and deletes both.
    QPointer<TfwModuleForm> tied = CreateModule(QStringLiteral("TkvTestWindow"), &master);
    EXPECT_TRUE(tied->CloseWithCaller());
    tied->ShowModule();
    settle();
    caller->CloseModule();
    settle();
    EXPECT_TRUE(caller.isNull());
    EXPECT_TRUE(tied.isNull());
}

TEST_F(ModuleFormTest, ShowingTwiceDoesNothingAndOpeningIsAuditedOnce)
{
    QStringList audited;
    // Set before the window opens, as opening is what gets recorded. The lambda writes to a local
    // list, so TearDown() removes it.
    SetModuleOpenAuditor(
        [&](int, int, const QString &caption, const QString &cls) { audited << caption + u'|' + cls; });
    TkvTestWindow *w = open();
    w->ShowModule();
    settle();
    EXPECT_EQ(m_area->subWindowList().size(), 1);
    EXPECT_EQ(audited, QStringList {QStringLiteral("Ventana de prueba|TkvTestWindow")});

    // A window with a master (a detail of another) is not audited.
    QObject master;
    TfwModuleForm *detail = CreateModule(QStringLiteral("TkvTestWindow"), &master);
    detail->ShowModule();
    settle();
    EXPECT_EQ(audited.size(), 1);
}

TEST_F(ModuleFormTest, MessageBarShowsItsTextWithBlanksAndHidesWhenEmpty)
{
    TkvTestWindow *w = open();
    // The bar pads its text with two blanks on each side, and GetMessageBarText() returns the
    // padded form, so a comparison with the original text must allow for them.
    w->ShowMessageBar(QStringLiteral("Documento bloqueado"));
    EXPECT_EQ(w->GetMessageBarText(), QStringLiteral("  Documento bloqueado  "));
    EXPECT_FALSE(w->MessageBar()->isHidden());
    w->ShowMessageBar(QString());
    EXPECT_TRUE(w->MessageBar()->isHidden());
    w->ShowProperties();
    EXPECT_EQ(boxes.messages.last().text, QStringLiteral("Módulo: \tTkvTestWindow"));
}

TEST_F(ModuleFormTest, LinkUpperCasesItsKinds)
{
    // The setters convert, not the getters' callers: "lookup" is read back as "LOOKUP", so code
    // that tests a kind compares with the upper-case spelling.
    TfwModuleLink link;
    link.SetMode(QStringLiteral("lookup"));
    link.SetKeyKind(QStringLiteral("pk"));
    link.SetResultKind(QStringLiteral("tarbase"));
    EXPECT_EQ(link.Mode(), QStringLiteral("LOOKUP"));
    EXPECT_EQ(link.KeyKind(), QStringLiteral("PK"));
    EXPECT_EQ(link.ResultKind(), QStringLiteral("TARBASE"));
}

TEST_F(ModuleFormTest, OpenerChecksPermissionBeforeCreatingAnything)
{
    CurrentUserRights().groupName = QStringLiteral("VENTAS");
    // The lookup receives a code derived from the class name: "TkvTestWindow" is asked for as
    // "TESTWINDOW", without its first three letters and in upper case. The name in the entry,
    // "Prueba", then appears in the refusal.
    SetModuleCatalogueLookup([](const QString &code) -> std::optional<TfwCatalogueEntry> {
        if (code == QLatin1String("TESTWINDOW"))
            return TfwCatalogueEntry {code, QStringLiteral("Prueba"), false};
        return std::nullopt;
    });
    const int before = int(m_area->subWindowList().size());
    // Caught by hand because the text of the exception is checked too; FAIL() covers the case in
    // which the window opens after all.
    try {
        OpenModule(QStringLiteral("TkvTestWindow"));
        FAIL();
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Permiso Denegado para el Módulo: Prueba (TkvTestWindow)"));
    }
    EXPECT_EQ(m_area->subWindowList().size(), before);
    CurrentUserRights().groupName = QStringLiteral("ADMIN");
    EXPECT_THROW(CreateModule(QStringLiteral("TkvNoRegistrada")), EClassNotFound);
    EXPECT_TRUE(IsDefaultCursor());
    // TearDown() does not reset the lookup, so it is removed here, or later tests would go through
    // it.
    SetModuleCatalogueLookup(nullptr);
}

TEST_F(ModuleFormTest, ConstructionFailureLeavesNothingBehind)
{
    struct TkvBroken : TfwModuleForm {
        using TfwModuleForm::TfwModuleForm;
        void mfOnCreate() override { RaiseStop(QStringLiteral("No se puede abrir")); }
    };
    RegisterModuleClass<TkvBroken>(QStringLiteral("TkvBroken"));
    QStatusBar *bar = m_main->statusBar();
    // A status bar is attached so that a text left over from the failed opening would be found. It
    // belongs to the main window and is detached at the end, before TearDown() closes that window.
    TfwModuleStatusBar::Instance().SetStatusBar(bar);
    EXPECT_THROW(CreateModule(QStringLiteral("TkvBroken")), EStop);
    EXPECT_TRUE(TfwModuleStatusBar::Instance().GetStatusText().isEmpty());
    EXPECT_TRUE(IsDefaultCursor());
    TfwModuleStatusBar::Instance().SetStatusBar(nullptr);
}

TEST_F(ModuleFormTest, ClassKnownToTheCodeIsCreatedIntoItsVariable)
{
    QPointer<TkvTestWindow> window;
    // The class comes from the type of the QPointer and the name is passed along, to be read back
    // from ClassName(). The variable is filled on success and stays null when creation throws, as
    // the second half shows with a class that this test does not register.
    TkvTestWindow *w = CreateModuleOfClass(QStringLiteral("TkvTestWindow"), window);
    EXPECT_EQ(window, w);
    EXPECT_EQ(w->ClassName(), QStringLiteral("TkvTestWindow"));
    EXPECT_FALSE(w->Constructing());
    w->Free();

    struct TkvBrokenKnown : TfwModuleForm {
        using TfwModuleForm::TfwModuleForm;
        void mfOnCreate() override { RaiseStop(QStringLiteral("No se puede abrir")); }
    };
    QPointer<TkvBrokenKnown> broken;
    EXPECT_THROW(CreateModuleOfClass(QStringLiteral("TkvBrokenKnown"), broken), EStop);
    EXPECT_TRUE(broken.isNull());
    EXPECT_TRUE(IsDefaultCursor());
}

TEST_F(ModuleFormTest, MessageBoxShowsTheArrowDuringAnHourglass)
{
    // Starts as true, the wrong answer, so that the test also fails if the handler is never
    // called.
    bool hourglassWhileAsking = true;
    boxes.onMessage = [&](const TfwMessageRequest &) { hourglassWhileAsking = IsHourglassCursor(); };
    {
        TfwHourglass hourglass;
        ShowWarning(QStringLiteral("Atención"));
        EXPECT_TRUE(IsHourglassCursor());
    }
    EXPECT_FALSE(hourglassWhileAsking);
    EXPECT_TRUE(IsDefaultCursor());
}

// Sessions working on threads of their own at once leave the cursor to the
// user-interface thread, whose hourglass stays as it is.
TEST_F(ModuleFormTest, HourglassesOfOtherThreadsLeaveTheCursorAlone)
{
    TfwHourglass hourglass;
    std::vector<std::thread> sessions;
    // Atomic because eight threads may count at the same time, each making 200 rounds. The value
    // is compared after the joins, when no thread can still add to it.
    std::atomic<int> hourglassSeen {0};
    for (int s = 0; s < 8; ++s)
        sessions.emplace_back([&hourglassSeen] {
            for (int i = 0; i < 200; ++i) {
                TfwHourglass own;
                TfwNormalCursorWhileAsking asking;
                // The main thread holds an hourglass all the while, yet a session thread must see
                // the default cursor, even with a TfwHourglass of its own alive.
                if (IsHourglassCursor() || !IsDefaultCursor())
                    ++hourglassSeen;
            }
        });
    for (std::thread &t : sessions)
        t.join();
    EXPECT_EQ(hourglassSeen, 0);
    EXPECT_TRUE(IsHourglassCursor());
    // Restores before the destructor runs, so that the default cursor can be checked while
    // `hourglass` is still in scope.
    hourglass.restore();
    EXPECT_TRUE(IsDefaultCursor());
}

TEST_F(ModuleFormTest, ErrorLogNamesTheActiveChildWindow)
{
    TkvTestWindow *w = open();
    m_area->setActiveSubWindow(w->SubWindow());
    settle();
    InstallModuleFormServices();
    SetMessageService(&boxes); // keep answering without a screen
    QTemporaryDir dir;
    SetErrorLogPath(dir.filePath(QStringLiteral("prog.LOG")));
    try {
        throw std::runtime_error("fallo raro");
    } catch (...) {
        // Called inside the catch block because the handler takes no argument and has to find the
        // exception that is being handled; outside the block there would be none.
        HandleApplicationException();
    }
    QFile log(dir.filePath(QStringLiteral("prog.LOG")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Compares just the end of the log, as the entry starts with other text. The tail holds the
    // error's message, then the class name and caption of the active child window.
    EXPECT_TRUE(QString::fromUtf8(log.readAll())
                    .endsWith(QStringLiteral(" fallo raro - Modulo: TkvTestWindow (Ventana de prueba)\r\n")));
    // Neither setting is undone by TearDown(), and the folder of the log disappears together with
    // `dir`.
    SetErrorLogPath(QString());
    SetModuleTextProvider(nullptr);
}
