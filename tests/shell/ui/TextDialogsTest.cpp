// EditTextDialog through the free-text window, offscreen: caption, text and
// line mode reach the window; accepted and left windows give their results.
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModuleFormEditText.h"
#include "shell/core/Routines.h"
#include "shell/ui/TextDialogs.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;
using talvo::test::settle;

// Shares one database and one installation of the text dialogs across the suite, while each test
// gets its own main window.
class TextDialogsTest : public test::FormsDatabaseTest<TextDialogsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("shell_textdialogs"));
        InstallTextDialogs();
    }
    void SetUp() override
    {
        OpenMainWindow(QSize(900, 600));
        // An ordinary user: the text window is open to everybody.
        CurrentUserRights().groupName = QStringLiteral("VENTAS");
    }
    void TearDown() override
    {
        settle();
        CloseMainWindow();
    }
};

// Finds the text window that is open now, or null. The first pass looks inside the top-level
// windows; the second is needed because findChildren() does not return the widget it is called on.
// Hidden ones are skipped, so a closed window that still exists does not count.
TfwModuleFormEditText *openEditText()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        for (auto *f : w->findChildren<TfwModuleFormEditText *>())
            if (f->isVisible())
                return f;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<TfwModuleFormEditText *>(w); f && f->isVisible())
            return f;
    return nullptr;
}

TEST_F(TextDialogsTest, EditedTextComesBackOnlyWhenAccepted)
{
    struct Case {
        const char *name;
        const char *typed;
        bool accept;
        bool result;
        const char *newText;
    };
    // True needs both an accepted window and a real change. "TEXTO VIEJO" differs from the old
    // text only in case, so the result is false although the text is still handed back. Leaving
    // the window gives false and an empty text.
    const Case cases[] = {
        {"changed", "Texto nuevo", true, true, "Texto nuevo"},
        {"case only", "TEXTO VIEJO", true, false, "TEXTO VIEJO"},
        {"left", "Texto nuevo", false, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString caption;
        bool wantReturns = false;
        // Context of the timer below. It dies with this round, so a call that has not run by then
        // is dropped and cannot touch locals that are gone.
        QObject caseScope;
        // Queued first because EditTextDialog returns only after the window is closed; the call
        // finds the open window and answers it.
        QTimer::singleShot(0, &caseScope, [&] {
            TfwModuleFormEditText *form = openEditText();
            ASSERT_NE(form, nullptr);
            // Copied out here, as the window is closed by the time the checks below run.
            caption = form->ModuleCaption();
            wantReturns = form->WantReturns();
            EXPECT_EQ(form->Text(), QStringLiteral("Texto viejo"));
            form->SetText(QString::fromUtf8(c.typed));
            if (c.accept)
                form->ExecuteCommand(1);
            else
                form->CloseModule();
        });
        // A value that none of the cases expects, so each one proves that the output was written,
        // even when the window was left.
        QString out = QStringLiteral("previo");
        EXPECT_EQ(EditTextDialog(QStringLiteral("Observaciones"), QStringLiteral("Texto viejo"), out, true), c.result);
        EXPECT_EQ(out, QString::fromUtf8(c.newText));
        EXPECT_TRUE(caption.contains(QStringLiteral("Observaciones"))) << caption.toStdString();
        EXPECT_TRUE(wantReturns);
        // Without this a window from this round could still be open, and the next round's
        // openEditText() might pick it up.
        settle();
        EXPECT_EQ(openEditText(), nullptr);
    }
}

} // namespace
