// The process editor offscreen: the new script's template and what a save
// stores, the caret on a compile error, find and replace, the parameters tab
// and closing with unsaved changes.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>

#include "customisation/modules/kvCustomerProcess.h"
#include "customisation/ui/CustomisationArea.h"
#include "customisation/ui/kvModuleEditScriptText.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/CustomerModuleBuilders.h"
#include "tests/support/DeferredSteps.h"

namespace talvo {
namespace {

// Opens the process editor on the module P0001, drives it through its own methods, and checks the
// widgets, the recorded message boxes and the text read back from the database. One database
// serves the whole suite, so SetUp empties the customer modules and writes P0001 again, titled but
// with no object text, before each test. Answers to questions are queued in boxes before the call
// that will ask them. Saving clears Modified(), so a test that wants to know which action sets the
// flag saves first.
class ScriptEditorTest : public test::AreaWindowTest<ScriptEditorTest, customisation::RegisterArea> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customisation_editor_ui")); }
    void SetUp() override
    {
        AreaWindowTest::SetUp();
        CurrentUserRights().mayDesign = true;
        test::clearCustomerModules(*s_db);
        test::writeCustomerModule(*s_db, QStringLiteral("P0001"), 1, QStringLiteral("Cierre"));
    }
    // The name is set before ShowModule so that the window comes up on the P0001 row written by
    // SetUp. The result is a plain pointer, to be used only while the window exists.
    TkvMCProcessEditScriptText *openEditor()
    {
        QPointer<TkvMCProcessEditScriptText> w;
        CreateModuleOfClass<TkvMCProcessEditScriptText>(QStringLiteral("TkvMCProcessEditScriptText"), w);
        w->SetModuleName(QStringLiteral("P0001"));
        w->ShowModule();
        test::settle();
        return w;
    }
    // The anchor goes to from and the caret to to, so the caret ends at the second position; equal
    // positions give a bare caret. textCursor() returns a copy, hence the setTextCursor at the
    // end.
    static void select(TkvModuleEditScriptText *w, int from, int to)
    {
        QTextCursor c = w->Editor()->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        w->Editor()->setTextCursor(c);
    }
    // Reads the row and parses it anew on each call, so what it returns is what was saved and not
    // what the open editor holds.
    std::unique_ptr<TkvCustomerProcess> stored()
    {
        auto process = std::make_unique<TkvCustomerProcess>();
        process->FromText(test::readCustomerModuleObject(*s_db, QStringLiteral("P0001")));
        return process;
    }
};

TEST_F(ScriptEditorTest, ANewProcessStartsFromTheTemplateAndSavesItTrimmed)
{
    TkvMCProcessEditScriptText *w = openEditor();
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Cierre"));
    // The template is five lines, two of them blank, and filling it in does not count as a change.
    EXPECT_EQ(w->Editor()->toPlainText(), QStringLiteral("program ScriptTALVO;\nbegin\n\n\nend."));
    EXPECT_FALSE(w->Modified());
    // Command 1 writes the source even though Modified() is false, so an untouched template can be
    // stored.
    w->ExecuteCommand(1);
    EXPECT_EQ(stored()->SourceCode,
        (QStringList {QStringLiteral("program ScriptTALVO;"), QStringLiteral("begin"), QString(), QString(),
            QStringLiteral("end.")}));

    // The text is trimmed as a whole, not line by line: the leading line break, the two spaces
    // before begin and the trailing breaks go, while the two spaces before end. stay.
    w->Editor()->setPlainText(QStringLiteral("\n  begin\n  end.\n\n\n"));
    EXPECT_TRUE(w->Modified());
    w->Save();
    EXPECT_FALSE(w->Modified());
    EXPECT_EQ(stored()->SourceCode, (QStringList {QStringLiteral("begin"), QStringLiteral("  end.")}));
}

TEST_F(ScriptEditorTest, ACompileErrorPutsTheCaretAtTheError)
{
    TkvMCProcessEditScriptText *w = openEditor();
    // x is assigned without being declared. The WriteLn line above it is valid, so the error
    // belongs to the third line.
    w->Editor()->setPlainText(QStringLiteral("begin\n  WriteLn('a');\n  x := 1;\nend."));
    EXPECT_FALSE(w->Compile());
    EXPECT_TRUE(w->CompilePane()->toPlainText().contains(QStringLiteral("[Error]")))
        << w->CompilePane()->toPlainText().toStdString();
    const QTextCursor caret = w->Editor()->textCursor();
    // Block numbers count from 0, so the third line is block 2.
    EXPECT_EQ(caret.blockNumber(), 2) << "the line of x";
    w->Editor()->setPlainText(QStringLiteral("begin\nend."));
    EXPECT_TRUE(w->Compile());
    // Compared whole, not with contains, so the error text of the first compile must be gone from
    // the pane.
    EXPECT_EQ(w->CompilePane()->toPlainText(), QStringLiteral("Compile Ok"));
}

TEST_F(ScriptEditorTest, AbsentTextLeavesTheCaretAtTheEndOfTheSelection)
{
    TkvMCProcessEditScriptText *w = openEditor();
    w->Editor()->setPlainText(QStringLiteral("begin\n  WriteLn('hola');\nend."));
    // Positions 2 to 9 run from the g of begin to just after the W of WriteLn, so the two ends can
    // be told apart when the caret lands on one of them.
    select(w, 2, 9);
    w->Search({.text = QStringLiteral("adios")});
    EXPECT_EQ(w->CompilePane()->toPlainText(), QStringLiteral("Texto No Encontrado"));
    EXPECT_FALSE(w->Editor()->textCursor().hasSelection());
    EXPECT_EQ(w->Editor()->textCursor().position(), 9);
    // The failed search also makes a sound, which boxes records instead of playing.
    EXPECT_FALSE(boxes.sounds.isEmpty());

    // Backwards, to the start of the selection; a hit is selected.
    select(w, 2, 9);
    w->Search({.text = QStringLiteral("adios"), .backward = true});
    EXPECT_EQ(w->Editor()->textCursor().position(), 2);
    // The caret is at 2 after the backward search, so this forward one meets hola at 17 to 21. The
    // hit also empties the pane of the earlier not-found text.
    w->Search({.text = QStringLiteral("hola")});
    EXPECT_EQ(w->Editor()->textCursor().selectedText(), QStringLiteral("hola"));
    EXPECT_TRUE(w->CompilePane()->toPlainText().isEmpty());
}

TEST_F(ScriptEditorTest, ReplaceAllAsksBeforeEachUntilYesToAll)
{
    TkvMCProcessEditScriptText *w = openEditor();
    w->Editor()->setPlainText(QStringLiteral("uno uno\nuno uno"));
    // Puts the caret at the start, so that the first uno is the first one asked about.
    select(w, 0, 0);
    // The answers are used up in order: the first uno is replaced, the second kept, the third
    // replaced, and the fourth replaced with no question. That gives "dos uno" over "dos dos" from
    // three messages.
    boxes.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrNo),
        TfwScriptedMessages::result(mrYesToAll)});
    w->Search(
        {.text = QStringLiteral("uno"), .replacement = QStringLiteral("dos"), .replace = true, .replaceAll = true});
    EXPECT_EQ(w->Editor()->toPlainText(), QStringLiteral("dos uno\ndos dos"));
    ASSERT_EQ(boxes.messages.size(), 3) << "none asked after Yes to all";
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("¿Confirma Reemplazo?"));
}

// The find and replace dialog hands its search to the editor and shows the
// last one when it opens again.
TEST_F(ScriptEditorTest, TheFindDialogRunsItsSearchAndKeepsItForNextTime)
{
    TkvMCProcessEditScriptText *w = openEditor();
    w->Editor()->setPlainText(QStringLiteral("Uno uno\nUNO"));
    select(w, 0, 0);
    // Queued now because the replace-all started from inside the dialog asks for confirmation too.
    boxes.answer(TfwScriptedMessages::result(mrYesToAll));
    // ShowFindDialog blocks in the dialog's own event loop, so the step has to be scheduled
    // beforehand; the zero timer fires once that loop runs. The timer is tied to the returned
    // context, and destroying the context drops a step that has not run yet, so the caller must
    // hold it until the dialog closes. The step is captured by copy because it runs after this
    // lambda has returned.
    const auto onDialog = [](std::function<void(QDialog *)> step) {
        test::DeferredContext context = test::NewDeferredContext();
        QTimer::singleShot(0, context.get(), [step] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                step(d);
        });
        return context;
    };
    const auto button = [](QDialog *d, const QString &text) {
        for (QPushButton *b : d->findChildren<QPushButton *>())
            if (b->text() == text)
                return b;
        // The cast gives both returns the same type, which a lambda with a deduced return type
        // requires.
        return static_cast<QPushButton *>(nullptr);
    };
    {
        // Not used by name, but it must stay in scope until ShowFindDialog returns.
        const test::DeferredContext replacing = onDialog([button](QDialog *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Reemplazar"));
            const QList<QLineEdit *> edits = d->findChildren<QLineEdit *>();
            // A failed ASSERT leaves only this lambda, not the test around it.
            ASSERT_EQ(edits.size(), 2);
            edits[0]->setText(QStringLiteral("uno"));
            edits[1]->setText(QStringLiteral("dos"));
            for (QCheckBox *c : d->findChildren<QCheckBox *>())
                if (c->text() == QStringLiteral("Mayúsculas/minúsculas"))
                    c->setChecked(true);
            ASSERT_NE(button(d, QStringLiteral("Reemplazar Todo")), nullptr);
            button(d, QStringLiteral("Reemplazar Todo"))->click();
        });
        w->ShowFindDialog(true);
    }
    // With the case box ticked, uno matches only the second word; Uno and UNO stay as they were.
    EXPECT_EQ(w->Editor()->toPlainText(), QStringLiteral("Uno dos\nUNO"));

    // Set from inside the step. Without it the checks in the lambda would pass unnoticed if the
    // dialog never came up.
    const auto shown = std::make_shared<bool>(false);
    {
        const test::DeferredContext finding = onDialog([shown](QDialog *d) {
            *shown = true;
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Buscar"));
            const QList<QLineEdit *> edits = d->findChildren<QLineEdit *>();
            ASSERT_EQ(edits.size(), 1);
            // The text and the case box were entered in the replace dialog, yet the find dialog,
            // with its single edit, shows them too.
            EXPECT_EQ(edits[0]->text(), QStringLiteral("uno"));
            for (QCheckBox *c : d->findChildren<QCheckBox *>()) {
                if (c->text() == QStringLiteral("Mayúsculas/minúsculas")) {
                    EXPECT_TRUE(c->isChecked());
                }
            }
            d->reject();
        });
        w->ShowFindDialog(false);
    }
    EXPECT_TRUE(*shown);
    EXPECT_EQ(w->Editor()->toPlainText(), QStringLiteral("Uno dos\nUNO"));
}

TEST_F(ScriptEditorTest, TypingTheFirstNameMakesTheFirstParameter)
{
    TkvMCProcessEditScriptText *w = openEditor();
    ASSERT_EQ(w->Definition()->Params()->Count(), 0);
    // There is no parameter to edit yet, so typing the name has to create one, put it in the list
    // and set the flag.
    w->SheetRow(QStringLiteral("Nombre"))->SetText(QStringLiteral("Cliente"));
    ASSERT_EQ(w->Definition()->Params()->Count(), 1);
    EXPECT_EQ(w->Definition()->Params()->Items(0)->DisplayLabel, QStringLiteral("Cliente"));
    EXPECT_EQ(w->ParamList()->item(0)->text(), QStringLiteral("Cliente"));
    EXPECT_TRUE(w->Modified());

    // "Añadir" leaves the flag alone; "Subir" on the first and "Bajar" on
    // the last do nothing.
    w->Save();
    w->AddParam();
    EXPECT_EQ(w->Definition()->Params()->Items(1)->DisplayLabel, QStringLiteral("Parametro2"));
    EXPECT_FALSE(w->Modified());
    // The added parameter is the current one and also the last, so moving it down changes nothing.
    // Moving it up then swaps it with Cliente, and the selection follows it to row 0.
    w->MoveParam(1);
    EXPECT_FALSE(w->Modified());
    w->MoveParam(-1);
    EXPECT_TRUE(w->Modified());
    EXPECT_EQ(w->Definition()->Params()->Items(0)->DisplayLabel, QStringLiteral("Parametro2"));
    EXPECT_EQ(w->ParamList()->currentRow(), 0);
    w->Save();
    // Saved just before, so a flag set here could only come from this move of the first parameter.
    w->MoveParam(-1);
    EXPECT_FALSE(w->Modified());
    w->Save();
    ASSERT_EQ(stored()->Params()->Count(), 2);
    // The typed text was stored as the parameter's Name as well as its label, and the new order
    // was saved with it.
    EXPECT_EQ(stored()->Params()->Items(1)->Name, QStringLiteral("Cliente"));
}

TEST_F(ScriptEditorTest, ClosingWithChangesAsksToSave)
{
    TkvMCProcessEditScriptText *w = openEditor();
    w->Editor()->setPlainText(QStringLiteral("begin\n  WriteLn('x');\nend."));
    boxes.answer(TfwScriptedMessages::result(mrCancel));
    // Cancel keeps the window open, so w is still valid for the second attempt, where No closes it
    // without storing the script.
    EXPECT_FALSE(w->CloseModule());
    ASSERT_FALSE(boxes.messages.isEmpty());
    EXPECT_EQ(boxes.messages.last().text, QStringLiteral("Script no guardado, ¿Guardar Ahora?"));
    boxes.answer(TfwScriptedMessages::result(mrNo));
    EXPECT_TRUE(w->CloseModule());
    test::settle();
    EXPECT_TRUE(test::readCustomerModuleObject(*s_db, QStringLiteral("P0001")).isEmpty()) << "nothing saved";
}

} // namespace
} // namespace talvo
