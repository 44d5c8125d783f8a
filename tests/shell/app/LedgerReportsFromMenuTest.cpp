// The balance reports of a new installation at 1280x800: each opens from
// its menu entry and runs to the screen on the defaults it opens with,
// without an error box.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModuleDBForm.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "reports/ui/fwModLRep.h"
#include "shell/core/MenuTree.h"
#include "shell/ui/ShellWindowServices.h"
#include "shell/ui/TfrmAccessoAreaRestringida.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/shell/app/FreshInstallation.h"
#include "tests/support/LineReportScreen.h"

#include <gtest/gtest.h>

namespace ledgerreportsfrommenutest {

using namespace talvo;

// Searches the open MDI children and returns the first line-report window whose ClassName matches,
// ignoring case, or null when there is none. Callers look it up again after each menu command,
// because each round ends by closing the module windows.
reports::TfwModuleLinesReport *listingOfClass(const ScriptedMainForm &form, const QString &className)
{
    for (QMdiSubWindow *sub : form.mdiArea()->subWindowList())
        if (auto *w = qobject_cast<reports::TfwModuleLinesReport *>(sub->widget()))
            if (w->ClassName().compare(className, Qt::CaseInsensitive) == 0)
                return w;
    return nullptr;
}

TEST(LedgerReportsFromMenuTest, BalanceReportsOpenFromTheMenuAndRun)
{
    FreshInstallation home;
    ASSERT_TRUE(home.isValid());
    // Replace hands back the runner in force, which is kept for the guard below. The substitute
    // accepts the restricted-area dialog at once, so no modal window waits for a user who is not
    // there.
    const RestrictedAreaDialogRunner previousRunner = ShellWindowServices::Replace(
        &TShellWindowServices::restrictedAreaDialogRunner,
        [](TfrmAccessoAreaRestringida &) { return int(QDialog::Accepted); }, "restrictedAreaDialogRunner");
    // A destructor does the restoring because a failed ASSERT returns from the test early.
    // Declared before the form, the guard is destroyed after it, so the substitute serves for the
    // form's whole life.
    struct RestoreRunner {
        RestrictedAreaDialogRunner runner;
        ~RestoreRunner()
        {
            ShellWindowServices::Replace(
                &TShellWindowServices::restrictedAreaDialogRunner, runner, "restrictedAreaDialogRunner");
        }
    } restoreRunner {previousRunner};
    TfwScriptedMessages messages;
    messages.answer(TfwScriptedMessages::option(0)); // "&Crear Nueva Base de Datos"
    ScriptedMainForm form;
    form.FormCreate({});
    {
        // Has to exist before StartUp: the create-database dialog is modal, and only this object's
        // timer, running inside it, presses the button.
        const CreateDatabaseAnswer create;
        ASSERT_TRUE(form.StartUp()) << messages.texts().join(u'\n').toStdString();
    }
    form.resize(1280, 800);
    form.show();
    test::settle();

    const TfwModulesCollection &catalogue = ModuleCatalogue();
    for (const char *code : {"LDG536", "LDG541", "LDG543", "LDG544", "LDG584", "LDG586"}) {
        SCOPED_TRACE(code);
        const TfwModule *entry = catalogue.FindByCode(QLatin1String(code));
        ASSERT_NE(entry, nullptr);
        // One message list serves the whole test, so the count taken here marks where this
        // report's boxes begin. With 4 boxes already recorded, the check below starts at index 4.
        const qsizetype boxes = messages.messages.size();
        form.ExecuteMenuCommand(*entry);
        test::settle();
        reports::TfwModuleLinesReport *w = listingOfClass(form, ModuleClassOfCode(entry->Code));
        ASSERT_NE(w, nullptr);
        {
            // The viewer must be in place before StartReport, as it counts what reaches the
            // screen; exactly one report is expected.
            test::ScreenViewer viewer;
            w->StartReport(0);
            test::settle();
            EXPECT_EQ(viewer.shown, 1);
            if (reports::TLineReport *engine = w->Report()->LineReport())
                engine->SetViewing(false);
        }
        // Boxes of other types are allowed; only mtError fails, and its text is printed.
        for (qsizetype b = boxes; b < messages.messages.size(); ++b)
            EXPECT_NE(messages.messages.at(b).type, mtError) << messages.messages.at(b).text.toStdString();
        form.CloseModuleWindows();
        test::settle();
    }

    // "Entrar Presupuesto": a card whose list computes once a year is chosen.
    const TfwModule *budgets = catalogue.FindByCode(QStringLiteral("LDG585"));
    ASSERT_NE(budgets, nullptr);
    const qsizetype boxes = messages.messages.size();
    form.ExecuteMenuCommand(*budgets);
    test::settle();
    TfwModuleDBForm *card = nullptr;
    for (QMdiSubWindow *sub : form.mdiArea()->subWindowList())
        if (auto *w = qobject_cast<TfwModuleDBForm *>(sub->widget()))
            if (w->ClassName().compare(QStringLiteral("TkvLDG585"), Qt::CaseInsensitive) == 0)
                card = w;
    ASSERT_NE(card, nullptr);
    // The refresh is asked for explicitly, so that an error in computing the list shows up among
    // the boxes checked next.
    card->RefreshData();
    test::settle();
    for (qsizetype b = boxes; b < messages.messages.size(); ++b)
        EXPECT_NE(messages.messages.at(b).type, mtError) << messages.messages.at(b).text.toStdString();
    form.CloseModuleWindows();
    test::settle();
}

} // namespace ledgerreportsfrommenutest
