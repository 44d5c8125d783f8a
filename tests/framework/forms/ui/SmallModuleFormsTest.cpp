/*
 * Exercises a free-text window and a field list window as a user would meet them, inside a real
 * main window backed by a test database. The fixture registers both module classes once per suite,
 * opens a fresh main window for each test and closes it again afterwards. The modal test has to
 * queue its user action before it enters the modal call, because that call returns only when the
 * window has closed. The other two tests act on the windows directly and free them at the end.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModuleFieldList.h"
#include "framework/forms/ui/fwModuleFormEditText.h"
#include "platform/dataset/core/Field.h"
#include "framework/forms/ui/fwModules.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"

using namespace talvo;
using talvo::test::settle;

namespace {

class SmallModuleFormsTest : public test::FormsDatabaseTest<SmallModuleFormsTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TfwModuleFormEditText>(QStringLiteral("TfwModuleFormEditText"));
        RegisterModuleClass<TfwModuleFieldList>(QStringLiteral("TfwModuleFieldList"));
        OpenDatabase(QStringLiteral("fwforms_smallforms"));
    }
    void SetUp() override
    {
        OpenMainWindow(QSize(900, 600));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
    }
    void TearDown() override
    {
        settle();
        CloseMainWindow();
    }
    TfwModuleFormEditText *editText()
    {
        // The cast is unchecked, so the registered name and the type here must stay in step. The
        // caller ends the window's life with Free(), unless closing has already destroyed it.
        return static_cast<TfwModuleFormEditText *>(CreateModule(QStringLiteral("TfwModuleFormEditText")));
    }
};

// Searches the whole child tree, not just direct children, and returns the first match, or nullptr
// when no action has that object name.
QAction *actionNamed(TfwModuleForm *form, const QString &name)
{
    for (QAction *a : form->findChildren<QAction *>())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// sendEvent delivers synchronously, so the effect of the key can be checked as soon as this
// returns, and the events can live on the stack. They carry a key code but no text, which suits
// control keys such as Return and Escape but would not type a letter.
void press(QWidget *w, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
}

TEST_F(SmallModuleFormsTest, FreeTextWindowAcceptsFromCloseConformeAndSaveButNotFromEsc)
{
    // One way of leaving the window: act runs once the modal loop is turning, and expected is the
    // modal result that ShowModuleModal must then return.
    struct Case {
        const char *name;
        std::function<void(TfwModuleFormEditText *)> act;
        int expected;
    };
    const Case cases[] = {
        {"Cerrar", [](TfwModuleFormEditText *f) { actionNamed(f, QStringLiteral("actClose"))->trigger(); }, mrOk},
        {"Conforme",
            [](TfwModuleFormEditText *f) {
                QAction *ok = actionNamed(f, QStringLiteral("OkMenuItem"));
                EXPECT_EQ(ok ? ok->text().trimmed() : QString(), QStringLiteral("Conforme"));
                if (ok)
                    ok->trigger();
            },
            mrOk},
        {"Save command", [](TfwModuleFormEditText *f) { f->ExecuteCommand(1); }, mrOk},
        {"Esc", [](TfwModuleFormEditText *f) { press(f->Memo(), Qt::Key_Escape); }, mrNone},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Closing may destroy the window, so it is held through a QPointer, which turns null at
        // that moment instead of dangling.
        QPointer<TfwModuleFormEditText> form = editText();
        ASSERT_TRUE(form);
        EXPECT_FALSE(form->CloseOnEscape);
        EXPECT_FALSE(form->EnterAsTab);
        form->SetText(QStringLiteral("Primera línea"));
        // Carries the text out of the modal loop. If the deferred step never ran, the string would
        // stay empty and the comparison after the call would fail.
        auto seen = std::make_shared<QString>();
        // The deferred steps hold copies and go with the window.
        QTimer::singleShot(0, form.data(), [form, seen, act = c.act] {
            // The text is read before acting, since the action may close the window and take the
            // memo with it.
            if (form) {
                *seen = form->Text();
                act(form);
            }
        });
        // A case that fails to close must not hang the run.
        QTimer::singleShot(10000, form.data(), [form] {
            if (form && form->Shown())
                form->CloseModule();
        });
        // Blocks here; the zero-delay timer above fires from the event loop this call runs, so it
        // must already be queued.
        EXPECT_EQ(form->ShowModuleModal(), c.expected);
        EXPECT_EQ(*seen, QStringLiteral("Primera línea"));
        settle();
        // Both endings count as closed: a destroyed window or one merely hidden. Only the second
        // still needs Free().
        EXPECT_TRUE(!form || !form->Shown()) << "the window closes";
        if (form)
            form->Free();
    }
}

TEST_F(SmallModuleFormsTest, FreeTextWindowEnterMakesALineOnlyWithWantReturns)
{
    QPointer<TfwModuleFormEditText> form = editText();
    form->ShowModule();
    settle();
    form->SetText(QStringLiteral("a"));
    // Setting the text can leave the cursor at the start, where Return would give "\na" instead of
    // the expected "a\n".
    form->Memo()->moveCursor(QTextCursor::End);
    press(form->Memo(), Qt::Key_Return);
    EXPECT_EQ(form->Text(), QStringLiteral("a"));
    form->SetWantReturns(true);
    press(form->Memo(), Qt::Key_Return);
    EXPECT_EQ(form->Text(), QStringLiteral("a\n"));
    EXPECT_TRUE(form->Memo()->tabChangesFocus()) << "the memo does not take Tab";
    EXPECT_EQ(form->Memo()->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC4));
    form->Free();
}

TEST_F(SmallModuleFormsTest, FieldListShowsTheVisibleFieldsAndForgetsAGoneDataSet)
{
    QPointer<TfwModuleFieldList> form
        = static_cast<TfwModuleFieldList *>(CreateModule(QStringLiteral("TfwModuleFieldList")));
    ASSERT_TRUE(form);
    QObject owner;
    auto *table = new TfwMemoryDataSet;
    // The label is decoded as UTF-8 because "Código" has a non-ASCII letter that Latin-1 decoding
    // would split in two. The field joins the table last, once its name, size and visibility are
    // set, and all fields are attached before the table is opened.
    auto add = [&](const char *name, const char *label, bool visible) {
        auto *f = new dataset::StringField(&owner);
        f->setFieldName(QString::fromLatin1(name));
        f->setDisplayLabel(QString::fromUtf8(label));
        f->setSize(20);
        f->setVisible(visible);
        f->setDataSet(table);
    };
    add("Codigo", "Código", true);
    add("Interno", "Interno", false);
    add("Nombre", "Nombre", true);
    table->Open();
    table->Append();
    table->FieldByName(QStringLiteral("Nombre"))->setAsString(QStringLiteral("Ana"));
    table->Post();

    form->SetDataSet(table);
    TfwDataSheet *sheet = form->Sheet();
    ASSERT_EQ(sheet->ItemCount(), 3) << "the root and one node per visible field";
    // Index 0 is the root, so the visible fields start at 1, in the order they were added. The
    // hidden "Interno" leaves no gap: "Nombre" follows at 2.
    EXPECT_EQ(sheet->GetItem(1)->Name(), QStringLiteral("Codigo"));
    EXPECT_EQ(sheet->GetItem(1)->GetCaption(), QStringLiteral("Código"));
    EXPECT_EQ(sheet->GetItem(2)->Name(), QStringLiteral("Nombre"));
    EXPECT_EQ(sheet->FindNode(QStringLiteral("Interno")), nullptr);
    EXPECT_EQ(sheet->NodeByName(QStringLiteral("Nombre"))->Field(), table->FieldByName(QStringLiteral("Nombre")));
    EXPECT_FALSE(sheet->ReadOnly());

    // The data set goes first, while the window still shows it. The sheet must drop from three
    // items to none, root included, and the window must let go of its pointer.
    delete table;
    EXPECT_EQ(sheet->ItemCount(), 0);
    EXPECT_EQ(form->DataSet(), nullptr);
    form->Free();
}

} // namespace
