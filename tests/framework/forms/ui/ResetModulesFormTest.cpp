/*
 * Opens the TkvGN101 module in a main window on a test database, triggers its reset action and
 * reads _ModulesUser to see which stored rows are left. The answers to the reset dialog are
 * scripted before each trigger. SetUp rewrites the rows for each test, and rows stored under
 * TkvGN101 itself are left out of both the cleanup and the readback.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSqlQuery>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/store/fwResetModules.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/kvGN101.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"

using namespace talvo;
using talvo::test::settle;

namespace {

class ResetModulesFormTest : public test::FormsDatabaseTest<ResetModulesFormTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TkvGN101>(QStringLiteral("TkvGN101"));
        OpenDatabase(QStringLiteral("fwforms_reset_modules"));
    }
    void SetUp() override
    {
        test::PointSessionAt(*s_db);
        // One ID is a prefix of the other, so a reset that matched by prefix would remove both
        // rows and fail the test.
        s_db->exec("DELETE FROM _ModulesUser WHERE ID <> 'TkvGN101';"
                   "INSERT INTO _ModulesUser (ID, Usr, VarName, V_String) VALUES"
                   " ('TkvLDG568L', 3, 'Grid', 'a'), ('TkvLDG568', 3, 'Grid', 'b')");
        OpenMainWindow(QSize(800, 600));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        // The cast is unchecked and relies on the class registered under this name in
        // SetUpTestSuite.
        form = static_cast<TkvGN101 *>(OpenModule(QStringLiteral("TkvGN101")));
        settle();
        ASSERT_NE(form, nullptr);
        form->Reset()->DesignFileName = QStringLiteral("/nonexistent/TalvoModules.xml");
    }
    void TearDown() override
    {
        // The pointer is null when the module did not open or is already destroyed.
        if (form)
            form->Free();
        settle();
        CloseMainWindow();
    }
    static QStringList storedIds()
    {
        QStringList out;
        QSqlQuery q(s_db->connection());
        q.exec("SELECT ID FROM _ModulesUser WHERE ID <> 'TkvGN101' ORDER BY ID");
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    test::SessionGuard m_guard;
    TfwScriptedMessages boxes;
    QPointer<TkvGN101> form;
};

} // namespace

TEST_F(ResetModulesFormTest, OffersTheResetUnderActions)
{
    EXPECT_EQ(form->ModuleCaption(), QStringLiteral("Utilidaddes"));
    QMenu *menu = nullptr;
    for (QAction *item : form->ModuleMenu()->actions())
        if (item->menu() && item->text().trimmed() == QStringLiteral("Acciones"))
            menu = item->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->actions().contains(form->ResetAction()));
    EXPECT_EQ(form->ResetAction()->text(), QStringLiteral("Resetear Modulo"));
}

TEST_F(ResetModulesFormTest, CancelledDialogResetsNothingAndTheAnswerIsReset)
{
    boxes.answer(TfwScriptedMessages::cancel());
    form->ResetAction()->trigger();
    EXPECT_EQ(storedIds(), (QStringList {"TkvLDG568", "TkvLDG568L"}));

    // Accepting the preset answer resets that class only.
    boxes.answer(TfwScriptedMessages::enter());
    form->ResetAction()->trigger();
    // TkvLDG568L is gone and TkvLDG568 stays, so the preset answer was the longer name and it was
    // matched exactly.
    EXPECT_EQ(storedIds(), QStringList {"TkvLDG568"});
    EXPECT_TRUE(boxes.messages.isEmpty()) << "the reset reports nothing";
}
