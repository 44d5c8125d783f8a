// The rights editor offscreen on a database: the administrators' group is
// refused, ticks reach the group's rows only after the save question, and an
// untouched editor closes without asking.
#include <QApplication>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "shell/admin/ui/TMenuAccess.h"
#include "shell/core/MenuTree.h"
#include "shell/core/dmUsuarios.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;

// Returns the shown editor or null. It is used to reach the editor while EditGroupModuleRights is
// still running, and to prove that none was opened for the administrators.
TMenuAccess *openEditor()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *editor = qobject_cast<TMenuAccess *>(w); editor && editor->Shown())
            return editor;
    return nullptr;
}

// The tests go through EditGroupModuleRights as the application would and compare the rows of
// UsuariosGruposPermisos afterwards. The menu catalogue is global: SetUp builds it and TearDown
// clears it, so permissions loaded by one test do not reach the next.
class MenuAccessWindowTest : public test::DataConnectionTest<MenuAccessWindowTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("menuaccess")); }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        test::DataConnectionTest<MenuAccessWindowTest>::SetUp();
        // Rows from an earlier test would otherwise show up as ticks in the editor, since the
        // database serves the whole suite.
        s_db->exec(QStringLiteral("DELETE FROM UsuariosGruposPermisos"));
        // Must happen before an editor is opened, which takes its areas, sub-areas and entries
        // from this menu.
        BuildMenuTree(ModuleCatalogue(), TMenuSwitches());
        m_main = test::ShowTestMainWindow(QSize(1000, 700));
    }
    void TearDown() override
    {
        test::CloseTestMainWindow(m_main);
        ModuleCatalogue().Clear();
        test::DataConnectionTest<MenuAccessWindowTest>::TearDown();
        TfwApplicationRegistry::SetStorageFile(QString());
    }
    // The rows of the group as module=permission, sorted by module code, for example CA003=1. A
    // failed query gives an empty list.
    QStringList rows(const QString &group)
    {
        QSqlQuery q(s_db->connection());
        q.prepare(QStringLiteral("SELECT Modulo, Permiso FROM UsuariosGruposPermisos WHERE Grupo = ? ORDER BY Modulo"));
        q.addBindValue(group);
        q.exec();
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
        return out;
    }
    // Runs the editor for the group; `act` works on the shown editor.
    bool edit(const QString &group, std::function<void(TMenuAccess *)> act)
    {
        bool ran = false;
        // Cancels the pending call if this function ends first, because the lambda refers to its
        // local variables.
        QObject callScope;
        QTimer::singleShot(0, &callScope, [&] {
            TMenuAccess *editor = openEditor();
            // Leaves only the lambda; ran then stays false and is reported below.
            ASSERT_NE(editor, nullptr);
            ran = true;
            act(editor);
        });
        const bool stored = EditGroupModuleRights(m_main, m_conn.get(), group);
        EXPECT_TRUE(ran);
        return stored;
    }
    // Gives the position in Areas(), which is what SelectArea takes, and not the index of the item
    // in the tree, which is the value held at that position. -1 when no area has the caption.
    static int areaOf(TMenuAccess *editor, const QString &caption)
    {
        const QList<int> areas = editor->Tree().Areas();
        for (int n = 0; n < areas.size(); ++n)
            if (editor->Tree().Tree().Items(areas.at(n))->Caption == caption)
                return n;
        return -1;
    }
    // Row of the first entry with this caption, or -1. The result belongs to the rows the grid
    // shows now, so it must be looked up again after another area or sub-area is opened.
    static int rowOf(TMenuAccessGrid *grid, const QString &caption)
    {
        for (int r = 0; r < grid->RowCount(); ++r)
            if (grid->Rows().at(r).caption == caption)
                return r;
        return -1;
    }

    QTemporaryDir m_dir;
    QMainWindow *m_main = nullptr;
};

TEST_F(MenuAccessWindowTest, AdminGroupRefusedBeforeTheEditorOpens)
{
    TfwScriptedMessages boxes;
    boxes.answer(TfwScriptedMessages::enter());
    // Mixed case, so the refusal must not depend on how the group name is written.
    EXPECT_FALSE(EditGroupModuleRights(m_main, m_conn.get(), QStringLiteral("Admin")));
    // Fatal, because the lines below read the first message and there must be one.
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages.first().text,
        QStringLiteral("No es posible modificar los permisos del grupo \"admin\" ya que siempre tiene acceso a todas "
                       "las areas de la aplicación."));
    EXPECT_EQ(boxes.messages.first().type, mtWarning);
    EXPECT_EQ(openEditor(), nullptr);
}

TEST_F(MenuAccessWindowTest, TickedEntryStoredOnceAndPermittedEverywhereAtNextLogin)
{
    TfwScriptedMessages boxes;
    boxes.answer(TfwScriptedMessages::enter()); // Yes, the default, to the save question
    const bool stored = edit(QStringLiteral("Ventas"), [&](TMenuAccess *editor) {
        EXPECT_EQ(editor->ModuleCaption(), QStringLiteral("Permisos de Acceso para: Ventas"));
        editor->SelectArea(areaOf(editor, QStringLiteral("Contable")));
        const int banks = rowOf(editor->SubAreaGrid(), QStringLiteral("Bancos"));
        ASSERT_GE(banks, 0);
        // Opens the entries of the sub-area without ticking them: the ToggleEntry below turns
        // "Entrar" on, so it was off until then.
        editor->ToggleSubArea(banks);
        ASSERT_TRUE(editor->EntriesOpen());
        const int enter = rowOf(editor->EntryGrid(), QStringLiteral("Entrar"));
        editor->ToggleEntry(enter);
        EXPECT_TRUE(editor->EntryGrid()->Rows().at(enter).checked);
        EXPECT_TRUE(editor->SubAreaGrid()->Rows().at(banks).checked); // the sub-area check follows
        // A restricted entry shows no check and does not change.
        editor->ToggleSubArea(rowOf(editor->SubAreaGrid(), QStringLiteral("Utilidades")));
        // The entry grid now belongs to "Utilidades", so the row index found for "Bancos" no
        // longer applies to it.
        const int restricted = rowOf(editor->EntryGrid(), QStringLiteral("Exportar Empresa"));
        ASSERT_GE(restricted, 0);
        EXPECT_TRUE(editor->EntryGrid()->Rows().at(restricted).restricted);
        // Must do nothing: the entry stays unticked and no row is written for it.
        editor->ToggleEntry(restricted);
        EXPECT_FALSE(editor->EntryGrid()->Rows().at(restricted).checked);
        // Closing after a change raises the save question, answered by the reply queued at the
        // top.
        editor->CloseModule();
    });
    EXPECT_TRUE(stored);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("¿Desea guardar los cambios efectuados?")});
    // A single row although the entry stands in two areas of the menu: rights are stored by module
    // code, not by place.
    EXPECT_EQ(rows(QStringLiteral("Ventas")), QStringList {QStringLiteral("CA003=1")});
    // The running menu was not touched; the group's next login permits it in both places.
    for (int i = 0; i < ModuleCatalogue().Count(); ++i)
        EXPECT_FALSE(ModuleCatalogue().Items(i)->Permitted);
    // Does what a login of the group would do, marking the catalogue's entries from the stored
    // rows.
    LoadModulePermissions(m_conn.get(), QStringLiteral("Ventas"));
    QStringList areasWithIt;
    QString area;
    for (int i = 0; i < ModuleCatalogue().Count(); ++i) {
        const TfwModule *m = ModuleCatalogue().Items(i);
        // The catalogue is a flat list in menu order, where an entry of level 0 opens an area; the
        // last one seen is the area of the entries after it.
        if (m->Level == 0)
            area = m->Caption;
        if (m->Code == QLatin1String("CA003") && m->Permitted)
            areasWithIt << area;
    }
    EXPECT_TRUE(areasWithIt.contains(QStringLiteral("Contable")));
    EXPECT_TRUE(areasWithIt.contains(QStringLiteral("Cartera")));
}

TEST_F(MenuAccessWindowTest, SubAreaCheckNeverStoresRestrictedEntries)
{
    // Two rights from before the edit: GN081, which is restricted and has to disappear, and VE302,
    // which has to survive the save.
    s_db->exec(
        QStringLiteral("INSERT INTO UsuariosGruposPermisos VALUES ('Ventas', 'GN081', 1), ('Ventas', 'VE302', 1)"));
    TfwScriptedMessages boxes;
    boxes.answer(TfwScriptedMessages::enter());
    edit(QStringLiteral("Ventas"), [&](TMenuAccess *editor) {
        editor->SelectArea(areaOf(editor, QStringLiteral("Sistema")));
        const int users = rowOf(editor->SubAreaGrid(), QStringLiteral("Usuarios"));
        // Ticks the open entries of the sub-area in one step, as its check box does, instead of
        // one by one.
        editor->SetSubAreaEntries(users);
        EXPECT_TRUE(editor->Changed());
        editor->CloseModule();
    });
    // The sub-area's open entries are granted; the restricted ones (also the
    // one read from the old rows) are not written.
    EXPECT_EQ(rows(QStringLiteral("Ventas")),
        (QStringList {QStringLiteral("SI200=1"), QStringLiteral("SI201=1"), QStringLiteral("VE302=1")}));
}

TEST_F(MenuAccessWindowTest, UntouchedEditorOrNoKeepsTheRows)
{
    // A row that must come through both closings unchanged.
    s_db->exec(QStringLiteral("INSERT INTO UsuariosGruposPermisos VALUES ('Ventas', 'VE302', 1)"));
    {
        TfwScriptedMessages boxes;
        EXPECT_FALSE(edit(QStringLiteral("Ventas"), [](TMenuAccess *editor) {
            // Looking at another area is not a change, so closing must neither ask nor store.
            editor->SelectArea(1);
            editor->CloseModule();
        }));
        EXPECT_TRUE(boxes.messages.isEmpty());
    }
    {
        // A message script of its own for each half, so that the count below starts at zero.
        TfwScriptedMessages boxes;
        boxes.answer(TfwScriptedMessages::result(mrNo));
        EXPECT_FALSE(edit(QStringLiteral("Ventas"), [&](TMenuAccess *editor) {
            editor->SelectArea(areaOf(editor, QStringLiteral("Contable")));
            // A real change this time, so closing asks once, and the answer No must discard it.
            editor->SetSubAreaEntries(rowOf(editor->SubAreaGrid(), QStringLiteral("Bancos")));
            editor->CloseModule();
        }));
        EXPECT_EQ(boxes.messages.size(), 1);
    }
    EXPECT_EQ(rows(QStringLiteral("Ventas")), QStringList {QStringLiteral("VE302=1")});
}

TEST_F(MenuAccessWindowTest, MouseOnTheCheckColumnAndEntryRows)
{
    TfwScriptedMessages boxes;
    boxes.answer(TfwScriptedMessages::enter());
    // Sends the event straight to the widget. On a release the left button is still the cause, but
    // it is no longer among the buttons held down, hence NoButton.
    const auto click = [](QWidget *w, QEvent::Type type, QPoint pos) {
        QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    edit(QStringLiteral("Ventas"), [&](TMenuAccess *editor) {
        editor->SelectArea(areaOf(editor, QStringLiteral("Contable")));
        TMenuAccessGrid *subs = editor->SubAreaGrid();
        const int banks = rowOf(subs, QStringLiteral("Bancos"));
        // x = 8 lies in the check column and 5 below the row's top lies inside the row. This grid
        // reacts to the press, and one press both ticks the sub-area's entries and opens them.
        click(subs, QEvent::MouseButtonPress, QPoint(8, subs->RowTop(banks) + 5));
        EXPECT_TRUE(subs->Rows().at(banks).checked);
        EXPECT_EQ(editor->OpenSubArea(), banks);
        TMenuAccessGrid *entries = editor->EntryGrid();
        const int enter = rowOf(entries, QStringLiteral("Entrar"));
        EXPECT_TRUE(entries->Rows().at(enter).checked);
        // The entry grid reacts to the release, and at x = 40 the click lies outside the narrow
        // strip used above, so the row itself toggles the entry. "Entrar" was ticked through its
        // sub-area and goes off again.
        click(entries, QEvent::MouseButtonRelease, QPoint(40, entries->RowTop(enter) + 5));
        EXPECT_FALSE(entries->Rows().at(enter).checked);
        editor->CloseModule();
    });
    // Every other open entry of "Bancos" stays granted.
    EXPECT_EQ(rows(QStringLiteral("Ventas")), (QStringList {QStringLiteral("CA005=1"), QStringLiteral("LDG550=1")}));
}

TEST_F(MenuAccessWindowTest, PositionKeptUnderItsOwnKey)
{
    QRect moved;
    edit(QStringLiteral("Ventas"), [&](TMenuAccess *editor) {
        // Inside the main window the editor sits in a subwindow, and that frame is what moves;
        // without one the editor is its own window.
        QWidget *frame = editor->SubWindow() ? static_cast<QWidget *>(editor->SubWindow()) : editor;
        frame->move(frame->pos() + QPoint(13, 7));
        // Read back after the move and before closing, to compare with the place where the next
        // editor opens.
        moved = frame->geometry();
        editor->CloseModule();
    });
    // A second, new editor, so the position can only come from what the first one stored. No
    // change was made in either, so no save question needs an answer.
    edit(QStringLiteral("Ventas"), [&](TMenuAccess *editor) {
        const QWidget *frame = editor->SubWindow() ? static_cast<QWidget *>(editor->SubWindow()) : editor;
        // Compares the corner alone; the size is not part of this check.
        EXPECT_EQ(frame->geometry().topLeft(), moved.topLeft());
        editor->CloseModule();
    });
    // The storage file lies in the test's own temporary directory, so this value was written by
    // the editors above.
    EXPECT_TRUE(TfwApplicationRegistry(TMenuAccess::RegistryKey()).ValueExists(QStringLiteral("Position")));
}

} // namespace
