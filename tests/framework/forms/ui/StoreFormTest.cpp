/*
 * Checks what a window remembers for each user in _ModulesUser: its placement, named values and
 * component states. Most tests open a window, change something, close it and then look at the
 * table or at a newly opened window. Others drive the user store directly to count writes or
 * provoke a failed one. The current user id decides whose values are read and written, so tests
 * switch it only while no window is open. Besides ordinary users, id -1 holds values common to the
 * installation and id 0 the model values for new users.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlQuery>
#include <memory>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwModuleStoreForm.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/sql/SqlSession.h"
#include "tests/support/TestDatabase.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

using namespace talvo;
using talvo::test::settle;

namespace {

class TkvStoreTest : public TfwModuleStoreForm {
public:
    using TfwModuleStoreForm::TfwModuleStoreForm;
    void mfOnCreate() override
    {
        SetModuleCaption(QStringLiteral("Tarifas"));
        resize(400, 300);
    }
};

class StoreFormTest : public test::FormsDatabaseTest<StoreFormTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TkvStoreTest>(QStringLiteral("TkvStoreTest"));
        OpenDatabase(QStringLiteral("fwforms_store"));
    }
    void SetUp() override
    {
        // Rows left by an earlier test would change the placement and defeat the checks that
        // nothing was stored.
        s_db->exec(QStringLiteral("DELETE FROM _ModulesUser"));
        OpenMainWindow(QSize(1000, 700));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        CurrentUserId = 5;
        settle();
    }
    void TearDown() override
    {
        // Windows still open are closed while the user they were opened for is current; only then
        // is the global id reset.
        CloseMainWindow();
        CurrentUserId = 0;
    }
    TkvStoreTest *open()
    {
        auto *w = static_cast<TkvStoreTest *>(OpenModule(QStringLiteral("TkvStoreTest")));
        settle();
        return w;
    }
    // ASSERT_TRUE leaves only this helper, not the calling test. Callers do not touch w
    // afterwards, as closing may destroy it.
    void closeWindow(TfwModuleForm *w)
    {
        ASSERT_TRUE(w->CloseModule());
        settle();
    }
    static QString stored(int user, const QString &name)
    {
        QSqlQuery q(s_db->connection());
        q.prepare(QStringLiteral("SELECT v_string FROM _modulesuser WHERE id = 'TkvStoreTest' AND usr = ? AND "
                                 "varname = ?"));
        q.addBindValue(user);
        q.addBindValue(name);
        if (!q.exec() || !q.next())
            return QStringLiteral("<none>");
        return q.value(0).toString();
    }

    TfwScriptedMessages boxes;
};

} // namespace

TEST_F(StoreFormTest, PlacementIsSavedAndRestoredPerUser)
{
    TkvStoreTest *w = open();
    const QSize client = m_area->viewport()->size();
    const QRect first = w->SubWindow()->geometry();
    // The default place leaves a quarter of the free space before the window: with 600 pixels to
    // spare across, its left edge is at 150.
    EXPECT_EQ(first.topLeft(), QPoint((client.width() - first.width()) / 4, (client.height() - first.height()) / 4));
    EXPECT_EQ(w->ShownBounds(), first);
    closeWindow(w);
    EXPECT_EQ(stored(5, QStringLiteral("Position")), QStringLiteral("<none>")); // not moved: nothing stored

    w = open();
    w->SubWindow()->setGeometry(50, 60, 420, 310);
    closeWindow(w);
    // The stored text is left, top, width and height, separated by spaces.
    EXPECT_EQ(stored(5, QStringLiteral("Position")), QStringLiteral("50 60 420 310"));

    w = open();
    EXPECT_EQ(w->SubWindow()->geometry(), QRect(50, 60, 420, 310));
    closeWindow(w);

    CurrentUserId = 6;
    w = open();
    // User 6 has no stored place and must get the default one, not the place user 5 saved.
    EXPECT_EQ(w->SubWindow()->geometry(), first);
}

TEST_F(StoreFormTest, SecondInstanceCascadesAndNeverSavesItsPlace)
{
    TkvStoreTest *a = open();
    a->SubWindow()->move(30, 40);
    TkvStoreTest *b = open();
    EXPECT_TRUE(b->Cascaded());
    // The second window opens 20 pixels right of and below where the first stands now: 30, 40
    // gives 50, 60.
    EXPECT_EQ(b->SubWindow()->pos(), QPoint(50, 60));
    b->SubWindow()->move(200, 200);
    closeWindow(b);
    EXPECT_EQ(stored(5, QStringLiteral("Position")), QStringLiteral("<none>"));
    closeWindow(a);
    // The first instance still saves its own place, even though the cascaded one was moved and
    // closed before it. Only the position is compared, since the test does not set the size.
    EXPECT_TRUE(stored(5, QStringLiteral("Position")).startsWith(QStringLiteral("30 40 ")));
}

TEST_F(StoreFormTest, MaximisedWindowsAreNotSaved)
{
    TkvStoreTest *w = open();
    // The move gives the window a new place that would otherwise be saved; once it is maximised,
    // neither that place nor the maximised one may be stored.
    w->SubWindow()->move(80, 90);
    w->SubWindow()->showMaximized();
    settle();
    closeWindow(w);
    EXPECT_EQ(stored(5, QStringLiteral("Position")), QStringLiteral("<none>"));
}

TEST_F(StoreFormTest, StoredHeightOfFortyOpensSixtyHigh)
{
    s_db->exec(QStringLiteral("INSERT INTO _ModulesUser (ID, Usr, VarName, V_String) VALUES "
                              "('TkvStoreTest', 5, 'Position', '10 20 300 40')"));
    TkvStoreTest *w = open();
    // Only the height is raised, from 40 to 60; the position and the width of 300 are used as
    // stored.
    EXPECT_EQ(w->SubWindow()->geometry(), QRect(10, 20, 300, 60));
}

TEST_F(StoreFormTest, InstallationValuesLiveUnderUserMinusOne)
{
    TkvStoreTest *w = open();
    w->WriteCommonString(QStringLiteral("Carpeta"), QStringLiteral("/srv/tarifas"));
    w->WriteString(QStringLiteral("Carpeta"), QStringLiteral("/home/ana"));
    EXPECT_EQ(stored(-1, QStringLiteral("Carpeta")), QStringLiteral("/srv/tarifas"));
    EXPECT_EQ(stored(5, QStringLiteral("Carpeta")), QStringLiteral("/home/ana"));
    closeWindow(w);

    CurrentUserId = 7;
    w = open();
    // The lower-case name finds the value written as "Carpeta", so lookup ignores case.
    EXPECT_EQ(w->ReadCommonString(QStringLiteral("carpeta"), QString()), QStringLiteral("/srv/tarifas"));
    // User 7 has no value of their own, and the read returns the caller's default instead of
    // falling back to the common value.
    EXPECT_EQ(w->ReadString(QStringLiteral("Carpeta"), QStringLiteral("ninguna")), QStringLiteral("ninguna"));
}

TEST_F(StoreFormTest, NewUserGetsTheModelUsersValues)
{
    s_db->exec(QStringLiteral("INSERT INTO _ModulesUser (ID, Usr, VarName, V_Integer) VALUES "
                              "('TkvStoreTest', 0, 'Copias', 3)"));
    CurrentUserId = 9;
    TkvStoreTest *w = open();
    // The default passed is 1, so a 3 can only come from the model row. The count below shows that
    // it was copied to user 9 and not merely read from user 0.
    EXPECT_EQ(w->ReadInteger(QStringLiteral("Copias"), 1), 3);
    QSqlQuery q(s_db->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM _modulesuser WHERE usr = 9")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

TEST_F(StoreFormTest, UnchangedTextIsNotWrittenAgainButIntegersAlwaysAre)
{
    TfwModuleUserStore store(s_session, QStringLiteral("TkvStoreTest"), 5);
    store.Load();
    store.WriteString(QStringLiteral("Vista"), QStringLiteral("Estandard"));
    store.WriteString(QStringLiteral("vista"), QStringLiteral("Estandard"));
    // The second write differs only in the case of the name and carries the same text, so it is
    // skipped. Each integer write below counts even when the value repeats: 1 + 2 = 3.
    EXPECT_EQ(store.writeCount(), 1);
    store.WriteInteger(QStringLiteral("Filas"), 4);
    store.WriteInteger(QStringLiteral("Filas"), 4);
    EXPECT_EQ(store.writeCount(), 3);
    store.WriteBool(QStringLiteral("Ver"), true);
    EXPECT_TRUE(store.ReadBool(QStringLiteral("VER"), false));

    // A second store has to load from the database, so these reads prove that the values were
    // saved and not just kept in memory.
    TfwModuleUserStore reread(s_session, QStringLiteral("TkvStoreTest"), 5);
    reread.Load();
    EXPECT_EQ(reread.ReadString(QStringLiteral("VISTA"), QString()), QStringLiteral("Estandard"));
    EXPECT_EQ(reread.ReadInteger(QStringLiteral("Filas"), 0), 4);
    EXPECT_EQ(reread.ReadInteger(QStringLiteral("Falta"), 11), 11);
}

TEST_F(StoreFormTest, DesignRightIsChecked)
{
    TkvStoreTest *w = open();
    // The group is still ADMIN here, so belonging to it does not replace the design right. The
    // window is already open, so the right must be looked up at the time of the check.
    CurrentUserRights().mayDesign = false;
    try {
        w->CheckDesignRight();
        FAIL();
    } catch (const EfwException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("No tiene permisos para realizar esta acción."));
    }
    CurrentUserRights().mayDesign = true;
    EXPECT_NO_THROW(w->CheckDesignRight());
}

TEST_F(StoreFormTest, FailedWriteKeepsTheValueAndLeavesALogLine)
{
    QTemporaryDir dir;
    SetErrorLogPath(dir.filePath(QStringLiteral("TALVOsql.LOG")));
    TfwModuleUserStore store(s_session, QStringLiteral("TkvStoreTest"), 5);
    store.Load();
    store.WriteString(QStringLiteral("Vista"), QStringLiteral("Antes"));
    // Makes the database itself refuse the next write: "Antes" has 5 characters and satisfies the
    // constraint, "Demasiado largo" has 15 and does not.
    s_db->exec(QStringLiteral("ALTER TABLE _ModulesUser ADD CONSTRAINT corto CHECK (length(V_String) < 6)"));
    store.WriteString(QStringLiteral("Vista"), QStringLiteral("Demasiado largo"));
    // The constraint and the log path are undone before the first check, because a failed ASSERT
    // ends the test and would leave them in force for later ones.
    s_db->exec(QStringLiteral("ALTER TABLE _ModulesUser DROP CONSTRAINT corto"));
    SetErrorLogPath(QString());
    // Read from the same store object: its copy in memory must not run ahead of what the database
    // accepted.
    EXPECT_EQ(store.ReadString(QStringLiteral("Vista"), QString()), QStringLiteral("Antes"));
    QFile log(dir.filePath(QStringLiteral("TALVOsql.LOG")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("No se pudo guardar el valor Vista")));
}

TEST_F(StoreFormTest, ComponentStateIsStoredPerUserAndABadTextChangesNothing)
{
    TkvStoreTest *w = open();
    TColumn column;
    column.setFieldName(QStringLiteral("Nombre"));
    column.setWidth(80);
    w->WriteComponent(QStringLiteral("Columna"), &column);
    w->WriteComponent(QStringLiteral("Columna"), &column); // unchanged: not written again
    EXPECT_EQ(w->UserStore()->writeCount(), 1);

    TColumn read;
    w->ReadComponent(QStringLiteral("Columna"), &read);
    EXPECT_EQ(read.FieldName(), QStringLiteral("Nombre"));
    EXPECT_EQ(read.Width(), 80);

    TColumn untouched;
    untouched.setWidth(40);
    // A name with no stored value leaves the component alone, so the width stays at 40 instead of
    // returning to a default.
    w->ReadComponent(QStringLiteral("Falta"), &untouched);
    EXPECT_EQ(untouched.Width(), 40);

    // A text that fails after its first property leaves the component as it was.
    w->WriteObjectText(
        QStringLiteral("Rota"), QStringLiteral("object TColumn\r\n  Width = 99\r\n  Desconocida = 1\r\nend\r\n"));
    // Width = 99 is valid and comes before the unknown property. Applying properties one by one
    // would leave 99 behind; the expected 40 shows that a text is taken whole or not at all.
    w->ReadComponent(QStringLiteral("Rota"), &untouched);
    EXPECT_EQ(untouched.Width(), 40);
    EXPECT_EQ(untouched.FieldName(), QString());
}
