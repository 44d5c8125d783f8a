// The groups window and the company access dialog on a database: the
// administrators' group refused in any letter case, unticked companies stored
// as rows, and the company chooser of a member leaving them out.
#include <QApplication>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/admin/ui/AdminWindows.h"
#include "shell/admin/ui/TkvGN085.h"
#include "shell/core/dmUsuarios.h"
#include "shell/ui/TkvGN900.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;

// Returns the first shown form of type T, or null when there is none. The tests call it from a
// timer to reach a dialog opened inside a call that has not returned yet. T must be a QObject
// class known to qobject_cast and have a Shown() method.
template<class T> T *shownWindow()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *form = qobject_cast<T *>(w); form && form->Shown())
            return form;
    return nullptr;
}

// The companies and groups are loaded once for the suite, and the tests change only
// UsuariosGruposEmpresa, which SetUp empties. The storage file, SessionConnection and the current
// user are global, so TearDown resets them.
class GroupsWindowTest : public test::DataConnectionTest<GroupsWindowTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterAdministrationWindows();
        RegisterModuleClass<TkvGN900>(QStringLiteral("TkvGN900"), {TfwModuleAccess::Free, {}, {}});
        // Replaces whatever companies and groups the database came with by known ones. ID 12 after
        // 3 makes the order visible: sorted as text, 12 would come before 2.
        OpenDatabase(QStringLiteral("admin_groups"),
            QStringLiteral("DELETE FROM Empresa; INSERT INTO Empresa (ID, Nombre) VALUES (1, 'Alfa'), (2, 'Vacas'),"
                           " (3, 'Tractores'), (12, 'Placas');"
                           " DELETE FROM UsuariosGrupos; INSERT INTO UsuariosGrupos (Nombre, Descripcion) VALUES "
                           "('ADMIN', 'Todo'),"
                           " ('Ventas', 'Comerciales')"));
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Settings go to a file in the temporary directory, set before any window is created.
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        DataConnectionTest::SetUp();
        // The database outlives the single test, so rows left by the previous one would bar
        // companies here.
        s_db->exec(QStringLiteral("DELETE FROM UsuariosGruposEmpresa"));
        m_previousSession = SessionConnection;
        SessionConnection = m_conn.get();
        m_main = test::ShowTestMainWindow(QSize(1000, 700));
        // Lower case on purpose, while the table holds 'ADMIN': the user must count as an
        // administrator all the same.
        CurrentUserRights().groupName = QStringLiteral("admin");
        CurrentUserId = 1;
    }
    void TearDown() override
    {
        test::CloseTestMainWindow(m_main);
        SessionConnection = m_previousSession;
        CurrentUserRights() = TfwUserRights();
        CurrentUserId = 0;
        DataConnectionTest::TearDown();
        TfwApplicationRegistry::SetStorageFile(QString());
    }
    TkvGN085 *openGroups()
    {
        auto *w = static_cast<TkvGN085 *>(CreateModule(QStringLiteral("TkvGN085")));
        w->ShowModule();
        test::settle();
        return w;
    }
    // A failed ASSERT here ends this helper, not the test that called it; the test is still marked
    // as failed.
    static void goTo(TkvGN085 *w, const QString &group) { ASSERT_TRUE(w->Groups()->LocateByPK(group)); }
    // The table lists the companies a group may not enter, so no row means access. The list is
    // sorted by Empresa, and a failed query also gives an empty one.
    QStringList barred(const QString &group)
    {
        QSqlQuery q(s_db->connection());
        q.prepare(QStringLiteral("SELECT Empresa FROM UsuariosGruposEmpresa WHERE Grupo = ? ORDER BY Empresa"));
        q.addBindValue(group);
        q.exec();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    TfwScriptedMessages boxes;
    QTemporaryDir m_dir;
    TfwConnection *m_previousSession = nullptr;
    QMainWindow *m_main = nullptr;
};

TEST_F(GroupsWindowTest, AdminGroupRefusedByBothButtonsAndReadsTodos)
{
    TkvGN085 *w = openGroups();
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Grupos y Permisos de Usuarios"));
    goTo(w, QStringLiteral("ADMIN"));
    EXPECT_EQ(w->Groups()->CALPermisos->AsString(), QStringLiteral("Todos"));
    EXPECT_EQ(w->Groups()->CALPermisosEmpresas->AsString(), QStringLiteral("Todos"));
    // One answer for each of the two clicks below; both must be queued first, as each click waits
    // on its message.
    boxes.answer({TfwScriptedMessages::enter(), TfwScriptedMessages::enter()});
    // Calls the button handler of the field directly, with the field's annex as the sender, so no
    // cell of the grid has to be clicked.
    FieldAnnexOf(w->Groups()->CALPermisos)->OnButtonClick(*FieldAnnexOf(w->Groups()->CALPermisos));
    FieldAnnexOf(w->Groups()->CALPermisosEmpresas)->OnButtonClick(*FieldAnnexOf(w->Groups()->CALPermisosEmpresas));
    EXPECT_EQ(boxes.texts(),
        (QStringList {QStringLiteral("No es posible modificar los permisos del grupo \"admin\" ya que siempre tiene "
                                     "acceso a todas las areas de la aplicación."),
            QStringLiteral("No es posible modificar los permisos del grupo \"admin\" ya que siempre tiene acceso a "
                           "todas las Empresas")}));
    goTo(w, QStringLiteral("Ventas"));
    EXPECT_EQ(w->Groups()->CALPermisos->AsString(), QStringLiteral("Permisos"));
}

TEST_F(GroupsWindowTest, UntickedCompaniesBecomeRowsAndLeaveTheChooser)
{
    // Company 12 starts barred, so the dialog must show it unticked and ticking it must remove an
    // existing row.
    s_db->exec(QStringLiteral("INSERT INTO UsuariosGruposEmpresa VALUES ('Ventas', 12)"));
    TkvGN085 *w = openGroups();
    goTo(w, QStringLiteral("Ventas"));
    bool ran = false;
    // Context of the timer: if the test ends early, destroying it cancels the pending call, whose
    // lambda refers to local variables.
    QObject testScope;
    // Must be scheduled before EditCompanyAccess, which returns only once the dialog is closed;
    // the lambda runs in between, while the dialog is open.
    QTimer::singleShot(0, &testScope, [&] {
        auto *dialog = shownWindow<TkvGN086>();
        // A fatal failure leaves just the lambda, so ran stays false and the check after the call
        // reports it as well.
        ASSERT_NE(dialog, nullptr);
        ran = true;
        EXPECT_EQ(dialog->ModuleCaption(), QStringLiteral("Acceso a Empresas - Ventas"));
        TfwDataSheet *sheet = dialog->DataSheet();
        QStringList captions;
        // The sheet may hold other items, so only those named ID_ plus the company number are
        // read, as caption=tick.
        for (int i = 0; i < sheet->ItemCount(); ++i)
            if (sheet->GetItem(i)->Name().startsWith(QLatin1String("ID_")))
                captions << sheet->GetItem(i)->GetCaption() + QLatin1Char('=')
                        + (sheet->GetItem(i)->GetValue().toBool() ? QLatin1Char('1') : QLatin1Char('0'));
        EXPECT_EQ(captions,
            (QStringList {QStringLiteral("1 - Alfa=1"), QStringLiteral("2 - Vacas=1"),
                QStringLiteral("3 - Tractores=1"), QStringLiteral("12 - Placas=0")}));
        // The barred set goes from {12} to {2, 3}: two rows must be added and one removed by a
        // single OK.
        sheet->NodeByName(QStringLiteral("ID_2"))->SetValue(false);
        sheet->NodeByName(QStringLiteral("ID_3"))->SetValue(false);
        sheet->NodeByName(QStringLiteral("ID_12"))->SetValue(true);
        dialog->btnOk()->click();
    });
    // Blocks until the lambda above presses OK.
    w->EditCompanyAccess();
    EXPECT_TRUE(ran);
    EXPECT_EQ(barred(QStringLiteral("Ventas")), (QStringList {QStringLiteral("2"), QStringLiteral("3")}));

    // A member's chooser no longer lists them.
    CurrentUserRights().groupName = QStringLiteral("Ventas");
    auto *chooser = static_cast<TkvGN900 *>(CreateModule(QStringLiteral("TkvGN900")));
    chooser->ShowModule();
    test::settle();
    chooser->RunSearch(QString());
    QStringList listed;
    dataset::DataSet *rows = chooser->Maker()->QueryData();
    for (rows->First(); !rows->Eof(); rows->Next())
        listed << rows->FieldByName(QStringLiteral("ID"))->AsString();
    // Of the four companies 1, 2, 3 and 12, the barred 2 and 3 are gone, and 12 is back.
    EXPECT_EQ(listed, (QStringList {QStringLiteral("1"), QStringLiteral("12")}));
}

TEST_F(GroupsWindowTest, CancelStoresNothing)
{
    // With one row present beforehand, the final check tells "nothing stored" apart from "all rows
    // deleted".
    s_db->exec(QStringLiteral("INSERT INTO UsuariosGruposEmpresa VALUES ('Ventas', 12)"));
    TkvGN085 *w = openGroups();
    goTo(w, QStringLiteral("Ventas"));
    QObject testScope;
    QTimer::singleShot(0, &testScope, [&] {
        auto *dialog = shownWindow<TkvGN086>();
        ASSERT_NE(dialog, nullptr);
        // Had this been saved, company 1 would appear as a second barred row.
        dialog->DataSheet()->NodeByName(QStringLiteral("ID_1"))->SetValue(false);
        dialog->btnCancel()->click();
    });
    w->EditCompanyAccess();
    EXPECT_EQ(barred(QStringLiteral("Ventas")), QStringList {QStringLiteral("12")});
}

} // namespace
