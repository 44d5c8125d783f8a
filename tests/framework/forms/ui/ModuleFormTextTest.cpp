/*
 * Checks the window that edits a long text field: which controls open it, when it asks, what it
 * writes to the record and which keys close it. The first fixture opens it through the text button
 * of a grid cell, a sheet node and an edit; the second makes the window directly to choose how
 * Enter acts. Either way the window is modal, so the steps are queued beforehand and run inside
 * its loop, with message boxes answered from a script. Text reaches the dataset's edit buffer
 * first and the table only on Post(), so the two are checked separately.
 */
#include "framework/forms/ui/fwModuleFormText.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/util/fwServices.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/DataSheetTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/FixtureTables.h"
#include "tests/support/data/FixtureComponents.h"

using namespace talvo;
using dataset::DataSetState;
using talvo::test::pressKey;
using talvo::test::settle;
using talvo::test::typeText;

namespace {

// Runs `action` on the long-text window once it shows modally, however long
// that takes, unless the returned context is gone first; a window left open
// afterwards is closed, so that a failing case cannot hang the run.
[[nodiscard]] test::DeferredContext onTextWindow(std::function<void(TfwModuleFormText *)> action)
{
    // The context owns the timer, so the search stops when the caller's variable goes out of
    // scope. The caller has to keep the returned value for as long as the window may appear.
    test::DeferredContext context = test::NewDeferredContext();
    auto *timer = new QTimer(context.get());
    // Captures by value, since the lambda runs after this function has returned and its parameter
    // is gone.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *form = qobject_cast<TfwModuleFormText *>(w); form && form->Shown() && form->ModalLoop()) {
                // Stopped before the action runs: the action and settle() handle events, and
                // another tick would start the same action again on the same window.
                timer->stop();
                // The action usually closes the window, which may also free it, so `form` must not
                // be used afterwards without asking the guard.
                QPointer<TfwModuleFormText> guard(form);
                action(form);
                settle();
                if (guard && guard->Shown()) {
                    ADD_FAILURE() << "the text window stayed open";
                    // Clearing the flag first keeps CloseModule() from asking about unsaved text,
                    // a question for which no answer may be left in the script.
                    guard->Edit()->SetModified(false);
                    guard->CloseModule();
                }
                return;
            }
    });
    timer->start(10);
    return context;
}

// Types a text into a memo key by key, "\n" as Enter.
void typeLines(QWidget *memo, const QString &text)
{
    // Sends the line break as a real Enter key, so that the window's own handling of Enter is
    // tested along with the text.
    for (QChar c : text)
        if (c == u'\n')
            pressKey(memo, Qt::Key_Return);
        else
            typeText(memo, QString(c));
}

// Searches by object name, below the form at any depth, and returns null when there is no such
// action; callers assert on that before using it.
QAction *textWindowAction(TfwModuleForm *form, const QString &name)
{
    for (QAction *a : form->findChildren<QAction *>())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// A card of customers: the long name has the text-window button.
class ModuleFormTextTest : public test::DataConnectionTest<ModuleFormTextTest> {
protected:
    // The table is made once for the suite; SetUp() puts its rows back before each test, so a test
    // may change them freely.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("fwforms_longtext"));
        test::createCustomers(*s_db);
    }
    void SetUp() override
    {
        test::resetCustomers(*s_db,
            {{1, QStringLiteral("C01"), QStringLiteral("Uno")}, {1, QStringLiteral("C02"), QStringLiteral("Dos")}});
        DataConnectionTest::SetUp();
        // SessionConnection is global. The old value is kept and restored in TearDown(), because
        // the connection put here belongs to the fixture.
        m_previousSession = SessionConnection;
        SessionConnection = m_conn.get();
        m_main = test::ShowTestMainWindow(QSize(900, 600));
        // Has to be read before InstallModuleFormText() replaces the hook, or TearDown() would put
        // the test's own hook back.
        m_previousHook = Service(&TfwServices::zoomText);
        InstallModuleFormText();
        dc = create<TdcFxClientes>();
        // Sorted by code, so the record the tests start on is C01 with the name "Uno".
        ASSERT_TRUE(dc->SelectAll(QStringLiteral("Codigo")));
        // The label is what the text window shows as its caption and what its question box
        // carries; several tests compare with it.
        dc->Nombre->setDisplayLabel(QStringLiteral("Nombre del cliente"));
        FieldAnnexOf(dc->Nombre)->TextEditorButton = true;
        source.setDataSet(dc->DataSet());
    }
    // Undoes SetUp() roughly backwards. Pending events are handled first, while the data is still
    // there, and the source lets go of the dataset before the base class takes the connection
    // down.
    void TearDown() override
    {
        settle();
        ReplaceService(&TfwServices::zoomText, m_previousHook, "ZoomText");
        source.setDataSet(nullptr);
        test::CloseTestMainWindow(m_main);
        SessionConnection = m_previousSession;
        DataConnectionTest::TearDown();
    }
    QString storedName(const QString &code)
    {
        QSqlQuery q(s_db->connection());
        q.prepare(QStringLiteral("SELECT Nombre FROM fx_clientes WHERE Empresa = 1 AND Codigo = ?"));
        q.addBindValue(code);
        if (!q.exec() || !q.next())
            return QStringLiteral("<none>");
        return q.value(0).toString();
    }

    TdcFxClientes *dc = nullptr;
    dataset::DataSource source;
    TfwScriptedMessages messages;
    talvo::test::ScratchErrorLog m_log;
    TfwConnection *m_previousSession = nullptr;
    QMainWindow *m_main = nullptr;
    std::function<void(QObject *)> m_previousHook;
};

TEST_F(ModuleFormTextTest, TheButtonOfAGridCellASheetNodeAndAnEditOpensTheWindowAndStoresTheCleanedText)
{
    // One way to reach the window. `open` must end by clicking the button, and it returns after
    // the text window has closed, because that click runs the modal loop.
    struct Origin {
        const char *name;
        // Builds the control on `host` and clicks its text-window button.
        std::function<void(dataset::DataSource *source, QWidget &host)> open;
    };
    const Origin origins[] = {
        {"grid cell",
            [](dataset::DataSource *source, QWidget &host) {
                auto *panel = new TfwGridPanel(&host);
                host.layout()->addWidget(panel);
                panel->CreateGrid();
                panel->SetDataSource(source);
                ApplyDefaultColumns(QStringLiteral("Codigo;Nombre"), panel->Grid());
                host.show();
                settle();
                TfwDBGrid *g = panel->Grid();
                // Column 1 counts from zero, so with the columns "Codigo;Nombre" it is the name.
                // The cell has to be current before ShowEditor(), as the in-place editor is made
                // for the current cell.
                g->setCurrentIndex(g->model()->index(0, 1));
                g->ShowEditor();
                settle();
                auto *e = qobject_cast<TfwDBGridInplaceEdit *>(g->InplaceEditor());
                ASSERT_NE(e, nullptr);
                EXPECT_EQ(e->Buttons().action, TfwEllipsisAction::TextWindow);
                e->ButtonClick();
            }},
        {"sheet node",
            [](dataset::DataSource *source, QWidget &host) {
                auto *sheet = new TfwDataSheet(&host);
                host.layout()->addWidget(sheet);
                sheet->SetDataSource(source);
                // The node is added between BeginUpdate() and EndUpdate() and bound to its field
                // afterwards; it must be selected before the sheet's in-place editor is looked up,
                // since that editor carries the button.
                sheet->BeginUpdate();
                TfwDataSheetNode *node = sheet->AddNode(QStringLiteral("Nombre"), QStringLiteral("Nombre"), ntString);
                sheet->EndUpdate();
                sheet->BindFields();
                host.show();
                settle();
                sheet->SelectNode(node);
                auto *e = sheet->findChild<TfwDBGridInplaceEdit *>();
                ASSERT_NE(e, nullptr);
                EXPECT_EQ(e->Buttons().action, TfwEllipsisAction::TextWindow);
                e->ButtonClick();
            }},
        {"edit",
            [](dataset::DataSource *source, QWidget &host) {
                auto *e = new TfwDBEdit(&host);
                host.layout()->addWidget(e);
                e->SetDataSource(source);
                // Setting source and field is enough here: the edit finds out from the field that
                // it has a text window, which IsTextWindowField() confirms before the click.
                e->SetDataField(QStringLiteral("Nombre"));
                host.show();
                settle();
                EXPECT_TRUE(e->IsTextWindowField());
                e->ButtonClick();
            }},
    };
    for (const Origin &o : origins) {
        SCOPED_TRACE(o.name);
        // Puts the cursor back on the same record for each control, whatever the round before has
        // done to it.
        ASSERT_TRUE(dc->DataSet()->Locate(QStringLiteral("Codigo"), QStringLiteral("C01")));
        QWidget host;
        new QVBoxLayout(&host);
        host.resize(500, 300);
        QString caption, shownText;
        // Both flags start with the opposite of what is expected, so a window that never appears
        // fails the test instead of passing it.
        bool readOnly = true, keepEnter = false;
        int questions = 0;
        // The answer is laid down before the window opens; Esc will ask whether to save, and there
        // is no user to reply.
        messages.answer(TfwScriptedMessages::result(mrYes));
        const test::DeferredContext answering = onTextWindow([&](TfwModuleFormText *form) {
            caption = form->ModuleCaption();
            shownText = form->Edit()->toPlainText();
            readOnly = form->Edit()->isReadOnly();
            keepEnter = form->KeepEnter();
            form->Edit()->setFocus();
            // Everything is selected, so the typing replaces "Uno" instead of adding to it.
            form->Edit()->selectAll();
            // Two line breaks first, two blanks and a line break last.
            typeLines(form->Edit(), QStringLiteral("\n\nPrimera\nSegunda  \n"));
            // The text was changed, so Esc asks. The Yes from the script stores the text and
            // closes the window; the count is taken right after, to show that one question was
            // asked.
            pressKey(form->Edit(), Qt::Key_Escape);
            questions = int(messages.messages.size());
        });
        o.open(&source, host);
        settle();
        EXPECT_EQ(caption, QStringLiteral("Nombre del cliente"));
        EXPECT_EQ(shownText, QStringLiteral("Uno"));
        EXPECT_FALSE(readOnly);
        EXPECT_TRUE(keepEnter) << "Enter makes lines in the window the button opens";
        ASSERT_EQ(questions, 1);
        EXPECT_EQ(messages.texts().value(0), QStringLiteral("¿Desea guardar los cambios pendientes?"));
        messages.messages.clear();
        // Traces the cleaning: "\n\nPrimera\nSegunda  \n" loses its leading breaks, its trailing
        // blanks and its last break, and the break in the middle is stored as "\r\n".
        EXPECT_EQ(dc->Nombre->AsString(), QStringLiteral("Primera\r\nSegunda"));
        // The caller posts the record.
        ASSERT_EQ(dc->DataSet()->State(), DataSetState::Edit);
        // The window leaves the dataset in edit state, so the table changes with this Post() and
        // not before.
        dc->DataSet()->Post();
        EXPECT_EQ(storedName(QStringLiteral("C01")), QStringLiteral("Primera\r\nSegunda"));
        dc->DataSet()->Edit();
        // Puts the old name back, because the next control expects to find "Uno" in the window.
        dc->Nombre->setAsString(QStringLiteral("Uno"));
        dc->DataSet()->Post();
    }
    for (QWidget *w : QApplication::allWidgets())
        EXPECT_EQ(qobject_cast<TfwModuleFormText *>(w), nullptr) << "every window is freed";
}

TEST_F(ModuleFormTextTest, OverAReadOnlyDataSetTheEditIsReadOnlyAndTypingChangesNothing)
{
    // Set before the edit is bound, so that both the edit and the window it opens take the
    // read-only state from the dataset.
    dc->DataSet()->setReadOnly(true);
    TfwDBEdit edit;
    edit.SetDataSource(&source);
    edit.SetDataField(QStringLiteral("Nombre"));
    edit.show();
    settle();
    EXPECT_TRUE(edit.isReadOnly());
    bool readOnly = false;
    QString textAfter;
    const test::DeferredContext answering = onTextWindow([&](TfwModuleFormText *form) {
        readOnly = form->Edit()->isReadOnly();
        form->Edit()->setFocus();
        // The keys are really sent, so the test covers the refusal of typed text and not just the
        // flag. Since the text stays unmodified, Esc closes without a question.
        typeText(form->Edit(), QStringLiteral("xx"));
        textAfter = form->Edit()->toPlainText();
        pressKey(form->Edit(), Qt::Key_Escape);
    });
    edit.ButtonClick();
    settle();
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(textAfter, QStringLiteral("Uno"));
    EXPECT_TRUE(messages.messages.isEmpty()) << "nothing changed, nothing asked";
    EXPECT_EQ(dc->DataSet()->State(), DataSetState::Browse);
    dc->DataSet()->setReadOnly(false);
}

// The window made directly, as a caller that wants Enter to close it does.
class ModuleFormTextWindowTest : public ModuleFormTextTest {
protected:
    // Built with `new`, so AfterConstruction() has to be called by hand before the data is
    // attached. The caller owns the window and passes it to run(), which frees it.
    TfwModuleFormText *window(bool keepEnter)
    {
        auto *form = new TfwModuleFormText;
        form->AfterConstruction();
        form->SetDataSet(dc->DataSet());
        form->SetDataField(QStringLiteral("Nombre"));
        form->SetKeepEnter(keepEnter);
        return form;
    }
    // Shows the window modally, runs `act` in it and frees it; the result.
    int run(TfwModuleFormText *form, const std::function<void(TfwModuleFormText *)> &act)
    {
        // The window may be gone by the time a timer fires or the modal call returns, so every
        // later use goes through this pointer.
        QPointer<TfwModuleFormText> guard(form);
        // `act` may use the caller's locals: the steps go when this returns.
        QObject callScope;
        // Queued before the modal call, which blocks; focus is given first because `act` types
        // into the edit.
        QTimer::singleShot(0, &callScope, [guard, act] {
            if (guard) {
                guard->Edit()->setFocus();
                act(guard);
            }
        });
        // A case that fails to close must not hang the run.
        QTimer::singleShot(10000, &callScope, [guard] {
            if (guard && guard->Shown())
                guard->CloseModule();
        });
        const int result = form->ShowModuleModal();
        closedByItself = guard && !guard->Shown();
        // A modal window still exists after a normal close, so it is freed here, unless something
        // has already deleted it.
        if (guard)
            guard->Free();
        settle();
        return result;
    }
    bool closedByItself = false;
};

TEST_F(ModuleFormTextWindowTest, EnterAndTabCloseUnlessTheWindowKeepsEnter)
{
    struct Case {
        const char *name;
        int key;
        Qt::KeyboardModifiers mods;
        bool keepEnter;
        bool closes;
        const char *shown; // the edit's text after the key
    };
    // Without KeepEnter, plain Enter and Tab close the window and leave the text at "Unox". With
    // it, Enter adds a line and the edit reads "Unox\r\n". Ctrl+Enter does neither: the window
    // stays and no break is added.
    const Case cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, false, true, "Unox"},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, false, true, "Unox"},
        {"Enter kept", Qt::Key_Return, Qt::NoModifier, true, false, "Unox\r\n"},
        {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, false, false, "Unox"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool stillShown = false;
        QString shown;
        run(window(c.keepEnter), [&](TfwModuleFormText *f) {
            f->Edit()->moveCursor(QTextCursor::End);
            typeText(f->Edit(), QStringLiteral("x"));
            pressKey(f->Edit(), c.key, c.mods);
            settle();
            // Read inside the loop, since after run() the window is closed in every case and the
            // difference would be lost.
            stillShown = f->Shown();
            shown = f->Edit()->Text();
            // The cases in which the key did not close the window are closed here, so the check of
            // the stored text holds for all four: "Unox\r\n" reaches the record as "Unox".
            if (f->Shown())
                f->CloseModule();
        });
        EXPECT_EQ(stillShown, !c.closes);
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        // Closing keeps the typed text in the record, without the final break.
        EXPECT_EQ(dc->Nombre->AsString(), QStringLiteral("Unox"));
        EXPECT_EQ(dc->DataSet()->State(), DataSetState::Edit);
        // Throws the edit away, so that the next case starts from "Uno" again.
        dc->DataSet()->Cancel();
    }
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(ModuleFormTextWindowTest, EscapeAsksAboutAChangedTextAndTheAnswerDecides)
{
    struct Case {
        const char *name;
        int answer;
        bool closes;
        const char *inRecord;
    };
    // Yes stores "Uno más" and closes; No closes and leaves "Uno"; Cancel keeps the window open
    // with the record untouched.
    const Case cases[] = {
        {"Sí", mrYes, true, "Uno más"},
        {"No", mrNo, true, "Uno"},
        {"Cancelar", mrCancel, false, "Uno"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.answer(TfwScriptedMessages::result(c.answer));
        bool stillShown = false;
        run(window(false), [&](TfwModuleFormText *f) {
            f->Edit()->moveCursor(QTextCursor::End);
            typeText(f->Edit(), QStringLiteral(" más"));
            pressKey(f->Edit(), Qt::Key_Escape);
            settle();
            stillShown = f->Shown();
            if (f->Shown()) {
                // After Cancel the text still counts as changed. Without this line the closing
                // would ask again, and the check for exactly one question would fail.
                f->Edit()->SetModified(false);
                f->CloseModule();
            }
        });
        EXPECT_EQ(stillShown, !c.closes);
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages.first().caption, QStringLiteral("Nombre del cliente"));
        messages.messages.clear();
        EXPECT_EQ(dc->Nombre->AsString(), QString::fromUtf8(c.inRecord));
        dc->DataSet()->Cancel();
    }
    // Unchanged, Escape just closes.
    bool stillShown = true;
    run(window(false), [&](TfwModuleFormText *f) {
        pressKey(f->Edit(), Qt::Key_Escape);
        settle();
        stillShown = f->Shown();
    });
    EXPECT_FALSE(stillShown);
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(ModuleFormTextWindowTest, SaveCommandPostsAndTheCloseMenuItemClosesWithoutCleaningAnUnchangedText)
{
    // A stored text with outer breaks stays as it is while nobody changes it.
    dc->DataSet()->Edit();
    dc->Nombre->setAsString(QStringLiteral("\r\nUno  \r\n"));
    dc->DataSet()->Post();
    run(window(false), [&](TfwModuleFormText *f) {
        // The edit uses "\n" for its breaks and the record "\r\n"; the outer breaks and blanks are
        // shown as stored and not cleaned on loading.
        EXPECT_EQ(f->Edit()->toPlainText(), QStringLiteral("\nUno  \n"));
        QAction *close = textWindowAction(f, QStringLiteral("actClose"));
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->shortcut(), QKeySequence(QStringLiteral("F4")));
        close->trigger();
    });
    // Closing an unchanged text must not write it back: the breaks and blanks are still there, and
    // the dataset is still browsing, so it was not left in edit state.
    EXPECT_EQ(dc->Nombre->AsString(), QStringLiteral("\r\nUno  \r\n"));
    EXPECT_EQ(dc->DataSet()->State(), DataSetState::Browse);

    // Save posts what was typed and leaves the window open and unmodified.
    bool modifiedAfter = true;
    run(window(false), [&](TfwModuleFormText *f) {
        f->Edit()->selectAll();
        typeText(f->Edit(), QStringLiteral("Nuevo"));
        // Runs the save command while the window is open. It must post by itself, unlike closing,
        // which leaves the record in edit state for the caller.
        f->ExecuteCommand(1);
        modifiedAfter = f->Edit()->Modified();
        EXPECT_TRUE(f->Shown());
        f->CloseModule();
    });
    EXPECT_FALSE(modifiedAfter);
    EXPECT_EQ(dc->DataSet()->State(), DataSetState::Browse);
    // Read from the table, which shows that the command posted and did not merely fill the edit
    // buffer.
    EXPECT_EQ(storedName(QStringLiteral("C01")), QStringLiteral("Nuevo"));
}

} // namespace
