// The users windows on a database: new IDs, passwords stored as hashes and
// never read back, the administrator's weak password accepted, the group
// changed without touching the password date, and the own row's rights
// reloaded at once.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include "framework/data/fwAudit.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/sql/SqlSession.h"
#include "shell/admin/UsersAdmin.h"
#include "shell/admin/ui/AdminWindows.h"
#include "shell/admin/ui/TkvGN081.h"
#include "shell/core/PasswordHash.h"
#include "shell/core/SessionState.h"
#include "shell/core/ShellServices.h"
#include "shell/core/dmUsuarios.h"
#include "shell/ui/TfrmPassword.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;

// Works the user dialogs, the plain grid and the user list as a person would, then reads the
// Usuarios and _Audit tables directly to see what was stored. The dialogs opened from a button or
// menu block their caller, so a test queues a zero timer first; it fires inside the dialog's event
// loop, fills in the fields and closes it. The fixture seeds two users and makes user 2 the
// session's own, with auditing switched on. That global state has to be reset after the test, as
// the session and the audit component belong to the fixture.
TfrmPassword *openPasswordDialog()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *d = qobject_cast<TfrmPassword *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

class UsersWindowsTest : public test::DataConnectionTest<UsersWindowsTest> {
protected:
    static void SetUpTestSuite()
    {
        // The dialogs, the grid and the list are created by name, which needs their classes
        // registered beforehand.
        RegisterAdministrationWindows();
        OpenDatabase(QStringLiteral("admin_users"));
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        DataConnectionTest::SetUp();
        // The cost of a PBKDF2 hash grows with its iterations, and these tests hash and verify
        // repeatedly. TearDown puts 0 in its place again.
        ShellServices::Replace(&TShellServices::passwordHashIterations, 1000, "PasswordHashIterations");
        // The gap between 2 and 7 shows how a new ID is chosen, the old date on user 7 shows
        // whether a password change was recorded, and the two parameter lines of user 2 show
        // whether unrelated ones survive. The audit is emptied so that a test reads only its own
        // entries.
        s_db->exec(QStringLiteral("DELETE FROM Usuarios; DELETE FROM _Audit;"
                                  " INSERT INTO Usuarios (Id, Nombre, Login, Grupo, Centro, Password,"
                                  " AccesoAreasRestingidas, UltimoCambioPassword, Parametros) VALUES"
                                  " (2, 'Ana Ruiz', 'ana', 'Admin', 'Central', NULL, 1, NULL,"
                                  " 'Otra=x' || chr(13) || chr(10) || 'CRMClientes=1'),"
                                  " (7, 'Luis Gil', 'luis', 'Ventas', 'Central', NULL, 0, '2001-02-03', NULL)"));
        m_main = test::ShowTestMainWindow(QSize(1000, 700));
        CurrentUserRights().groupName = QStringLiteral("Admin");
        // Makes Ana's row the session user's own, the case where saved rights apply at once.
        CurrentUserId = 2;
        m_session = std::make_unique<sql::SqlSession>(s_db->connection());
        // The component gets its session before it is made global and auditing is switched on, so
        // the first audited change already has somewhere to go.
        m_audit.SetConnection(m_session.get());
        AuditComponent = &m_audit;
        AuditDataChanges = true;
    }
    void TearDown() override
    {
        test::CloseTestMainWindow(m_main);
        // Switched off and unhooked while the component still exists; it is a member and
        // disappears with the fixture.
        AuditDataChanges = false;
        AuditComponent = nullptr;
        ShellServices::Replace(&TShellServices::passwordHashIterations, 0, "PasswordHashIterations");
        CurrentUserRights() = TfwUserRights();
        // The state is shared by the whole process, so rights set by one test would otherwise
        // carry over into the next.
        State().SetUserRights(UserSessionRights());
        CurrentUserId = 0;
        DataConnectionTest::TearDown();
        TfwApplicationRegistry::SetStorageFile(QString());
    }
    TkvGN081A *dialog()
    {
        auto *d = static_cast<TkvGN081A *>(CreateModule(QStringLiteral("TkvGN081A")));
        m_dialogs << d;
        return d;
    }
    QVariant column(int id, const QString &name)
    {
        // Asks the table itself and not a window's dataset, so values not yet saved do not show. A
        // missing row gives an empty QVariant, whose isNull() is true just as for a NULL column.
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT %1 FROM Usuarios WHERE Id = %2").arg(name).arg(id));
        return q.next() ? q.value(0) : QVariant();
    }
    // Chooses `password` in the dialog's password row; whether the bar was red.
    bool choose(TkvGN081A *d, const QString &password)
    {
        bool red = false;
        bool ran = false;
        // The timer is tied to this object, so if the function returns without a dialog having
        // opened, the call is dropped and cannot write to locals that no longer exist.
        QObject callScope;
        // Has to be queued before the click, which does not return until the password dialog
        // closes.
        QTimer::singleShot(0, &callScope, [&] {
            TfrmPassword *p = openPasswordDialog();
            ASSERT_NE(p, nullptr);
            ran = true;
            EXPECT_EQ(
                p->windowTitle(), QStringLiteral("Introducir Contraseña - ") + Session().Values().ApplicationTitle);
            p->NewEdit()->setText(password);
            p->ConfirmEdit()->setText(password);
            // Read while the dialog is still open, after both edits are filled.
            red = p->StrengthBarRed();
            p->done(QDialog::Accepted);
        });
        d->Node(QStringLiteral("Password"))->OnButtonClick(d->Node(QStringLiteral("Password")));
        // Without this check a dialog that never opened would return false and look like a strong
        // password.
        EXPECT_TRUE(ran);
        return red;
    }
    QStringList auditComments()
    {
        QSqlQuery q(s_db->connection());
        // Ordered by ID, so the comments come in the order they were written.
        q.exec(QStringLiteral("SELECT Comment FROM _Audit WHERE TableName = 'Usuarios' ORDER BY ID"));
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    QTemporaryDir m_dir;
    QMainWindow *m_main = nullptr;
    QList<TfwModuleForm *> m_dialogs;
    std::unique_ptr<sql::SqlSession> m_session;
    TAuditComponent m_audit;
};

TEST_F(UsersWindowsTest, NewUserGetsHighestIdPlusOneAndAWeakPasswordAsHash)
{
    TkvGN081A *d = dialog();
    d->PrepareNew();
    // Highest ID plus one: the seeded users are 2 and 7, so the result is 8.
    EXPECT_EQ(d->Node(QStringLiteral("ID"))->AsInteger(), 8); // 1 and 3..6 stay free
    // The ID can be changed only while the user is new; for a loaded user the same row is
    // read-only.
    EXPECT_FALSE(d->Node(QStringLiteral("ID"))->ReadOnly);
    EXPECT_TRUE(d->Node(QStringLiteral("CaducaPassword"))->GetValue().toBool());
    EXPECT_EQ(d->Node(QStringLiteral("CRMClientes"))->Items(),
        (QStringList {QStringLiteral("Ver Todos "), QStringLiteral("Ver Solo los Suyos")}));
    d->Node(QStringLiteral("Login"))->SetValue(QStringLiteral("marta"));
    d->Node(QStringLiteral("Nombre"))->SetValue(QStringLiteral("Marta Sanz"));
    d->Node(QStringLiteral("Grupo"))->SetValue(QStringLiteral("Ventas"));
    EXPECT_TRUE(choose(d, QStringLiteral("marta"))); // weak: red, but accepted
    // Twelve asterisks for a password of five letters, so the mask does not give away its length.
    EXPECT_EQ(d->Node(QStringLiteral("Password"))->GetValue().toString(), QStringLiteral("************"));
    d->Execute();
    EXPECT_EQ(d->ModalResult(), mrOk);
    const QString stored = column(8, QStringLiteral("Password")).toString();
    EXPECT_TRUE(IsPasswordHash(stored));
    // Compared through the verifying function, because the stored text is a hash and never equals
    // what was typed.
    EXPECT_TRUE(VerifyPasswordHash(QStringLiteral("marta"), stored));
    EXPECT_FALSE(column(8, QStringLiteral("UltimoCambioPassword")).isNull());
    EXPECT_EQ(column(8, QStringLiteral("CaducaPassword")).toInt(), 1);
    // Neither the hash itself nor the name of its scheme may appear in the audit, whatever the
    // wording of the comment.
    for (const QString &comment : auditComments()) {
        EXPECT_FALSE(comment.contains(stored)) << comment.toStdString();
        EXPECT_FALSE(comment.contains(QStringLiteral("pbkdf2"))) << comment.toStdString();
    }
    // Guards the loop above, which would pass without checking anything if no audit entry had been
    // written.
    EXPECT_FALSE(auditComments().isEmpty());
}

// The login is typed no longer than its column holds, and a rename is an
// audited change naming the old login; a new user is an audited insert.
TEST_F(UsersWindowsTest, LoginKeptToItsColumnAndRenameAudited)
{
    // The module is shown here, unlike in most of the other dialog tests, because the sheet's line
    // editor is needed and not just its node values.
    TkvGN081A *d = dialog();
    d->ShowModule();
    d->LoadUser(7);
    struct Case {
        const char *node;
        int length;
    } const cases[] = {{"Login", 20}, {"Nombre", 60}, {"Grupo", 20}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.node);
        TfwDataSheetNode *node = d->Node(QString::fromLatin1(c.node));
        // The sheet has one editor for the selected row, so the row is selected and the editor
        // refreshed before its length limit is read.
        d->DataSheet()->SelectNode(node);
        d->DataSheet()->RefreshEditor();
        ASSERT_NE(d->DataSheet()->EditorLine(), nullptr);
        EXPECT_EQ(d->DataSheet()->EditorLine()->maxLength(), c.length);
    }
    d->DataSheet()->SelectNode(d->Node(QStringLiteral("Login")));
    d->DataSheet()->RefreshEditor();
    QLineEdit *line = d->DataSheet()->EditorLine();
    ASSERT_NE(line, nullptr);
    // Selecting all first makes the insertion replace "luis". Of the 33 characters offered the
    // edit keeps the first 20, the length of the column.
    line->selectAll();
    line->insert(QStringLiteral("luis_con_un_login_demasiado_largo"));
    EXPECT_EQ(line->text(), QStringLiteral("luis_con_un_login_de"));
    d->Node(QStringLiteral("Login"))->SetValue(QStringLiteral("luisgil"));
    d->Execute();
    EXPECT_EQ(column(7, QStringLiteral("Login")).toString(), QStringLiteral("luisgil"));
    QSqlQuery q(s_db->connection());
    q.exec(QStringLiteral("SELECT Action, KeyId, Comment FROM _Audit WHERE TableName = 'Usuarios' ORDER BY ID"));
    // The first audit row of this test must be the change itself, with the user's ID as its key
    // and the login from before the rename in its comment.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("7"));
    EXPECT_TRUE(q.value(2).toString().contains(QStringLiteral("Usuario (Login)='luis'")))
        << q.value(2).toString().toStdString();
}

TEST_F(UsersWindowsTest, OnlyTheGroupChangedKeepsPasswordAndItsDate)
{
    const QString hash = HashPassword(QStringLiteral("Luis#2001"));
    // Written straight to the table, so the seeded change date of 2001 stays beside the new hash.
    s_db->exec(QStringLiteral("UPDATE Usuarios SET Password = '%1' WHERE Id = 7").arg(hash));
    TkvGN081A *d = dialog();
    d->LoadUser(7);
    EXPECT_TRUE(d->Node(QStringLiteral("ID"))->ReadOnly);
    // Only whether it is set is shown; the hash is not in the sheet.
    EXPECT_EQ(d->Node(QStringLiteral("Password"))->GetValue().toString(), QStringLiteral("************"));
    // The password row is left alone, so saving must not take its asterisks for a newly typed
    // password.
    d->Node(QStringLiteral("Grupo"))->SetValue(QStringLiteral("Compras"));
    d->Execute();
    EXPECT_EQ(column(7, QStringLiteral("Grupo")).toString(), QStringLiteral("Compras"));
    // The very same hash text is expected, which a password hashed again from the mask could not
    // give.
    EXPECT_EQ(column(7, QStringLiteral("Password")).toString(), hash);
    // Still the seeded day; a save that treated the password as changed would have moved it to
    // today.
    EXPECT_EQ(column(7, QStringLiteral("UltimoCambioPassword")).toDateTime().date(), QDate(2001, 2, 3));
    for (const QString &comment : auditComments())
        EXPECT_FALSE(comment.contains(hash)) << comment.toStdString();
}

TEST_F(UsersWindowsTest, EmptyThenNewPasswordStoresTheNewOne)
{
    TkvGN081A *d = dialog();
    d->LoadUser(7);
    // Accepting the dialog with both edits empty clears the password row, so the mask disappears
    // as well.
    choose(d, QString());
    EXPECT_TRUE(d->Node(QStringLiteral("Password"))->GetValue().toString().isEmpty());
    // Nothing has been saved in between, so the later choice replaces the cleared one and a single
    // save stores it.
    choose(d, QStringLiteral("Otra#Clave9"));
    d->Execute();
    EXPECT_TRUE(VerifyPasswordHash(QStringLiteral("Otra#Clave9"), column(7, QStringLiteral("Password")).toString()));

    // A new dialog loads the password just saved; clearing it must remove both the hash and the
    // change date from the row.
    TkvGN081A *again = dialog();
    again->LoadUser(7);
    choose(again, QString());
    again->Execute();
    EXPECT_TRUE(column(7, QStringLiteral("Password")).toString().isEmpty());
    EXPECT_TRUE(column(7, QStringLiteral("UltimoCambioPassword")).isNull());
}

TEST_F(UsersWindowsTest, OwnRowRightsTakeEffectAtOnceAndOtherParametersSurvive)
{
    // The session starts with the right granted, as user 2 has it in the table, so a false
    // afterwards can only come from the save.
    UserSessionRights rights;
    rights.restrictedAreaAccess = true;
    State().SetUserRights(rights);
    TkvGN081A *d = dialog();
    d->LoadUser(2);
    // Read from the second line of the Parametros text, which has no column of its own.
    EXPECT_EQ(d->Node(QStringLiteral("CRMClientes"))->AsInteger(), 1);
    d->Node(QStringLiteral("AccesoAreasRestingidas"))->SetValue(false);
    // The desktop's mail program or Outlook: no Windows-only MAPI choice.
    EXPECT_EQ(d->Node(QStringLiteral("EmailGestorCorreo"))->Items(),
        QStringList({QStringLiteral("por Defecto del Sistema"), QStringLiteral("Microsoft Outlook")}));
    // The value is the position in the list above, so 1 is Microsoft Outlook and is stored as
    // "EmailGestorCorreo=1".
    d->Node(QStringLiteral("EmailGestorCorreo"))->SetValue(1);
    d->Execute();
    // No new login and no reload here: saving the row whose ID equals CurrentUserId updates the
    // session's rights itself.
    EXPECT_FALSE(State().UserRights().restrictedAreaAccess);
    EXPECT_EQ(column(2, QStringLiteral("AccesoAreasRestingidas")).toInt(), 0);
    const QString parameters = column(2, QStringLiteral("Parametros")).toString();
    // A parameter the dialog has no row for must come through the save, since all of them share
    // one text column.
    EXPECT_TRUE(parameters.contains(QStringLiteral("Otra=x")));
    EXPECT_TRUE(parameters.contains(QStringLiteral("CRMClientes=1")));
    EXPECT_TRUE(parameters.contains(QStringLiteral("EmailGestorCorreo=1")));
}

TEST_F(UsersWindowsTest, PlainGridHashesWhatIsTyped)
{
    auto *grid = static_cast<TkvGN080 *>(CreateModule(QStringLiteral("TkvGN080")));
    grid->ShowModule();
    test::settle();
    ASSERT_TRUE(grid->Users()->LocateByPK(7));
    grid->Users()->Edit();
    // Goes in through the field's text, as typing in a grid cell does; the mask already shows
    // before the row is posted.
    grid->Users()->Password->setText(QStringLiteral("Tecleada#1"));
    EXPECT_EQ(grid->Users()->Password->DisplayText(), QStringLiteral("************"));
    grid->Users()->Post();
    const QString stored = column(7, QStringLiteral("Password")).toString();
    // The hashing belongs to the dataset and not to the dialog, so a row posted from the grid is
    // protected in the same way.
    EXPECT_TRUE(VerifyPasswordHash(QStringLiteral("Tecleada#1"), stored));
}

TEST_F(UsersWindowsTest, ListMenuPasswordAssignmentAndRefindAfterModify)
{
    auto *list = static_cast<TkvGN081 *>(CreateModule(QStringLiteral("TkvGN081")));
    list->ShowModule();
    test::settle();
    EXPECT_EQ(list->ModuleCaption(), QStringLiteral("Usuarios"));
    QMenu *menu = list->findChild<QMenu *>(QStringLiteral("UsuarioItem"));
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction *a : menu->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items,
        (QStringList {QStringLiteral("Nuevo"), QStringLiteral("Modificar"), QStringLiteral("-"),
            QStringLiteral("Asignar Contraseña"), QStringLiteral("-"), QStringLiteral("Grupos y Permisos")}));

    // Assigning a weak password: the bar is red, the password is stored as a hash.
    ASSERT_TRUE(list->Users()->LocateByPK(7));
    bool red = false;
    // Serves as context for both timers of this test, so neither can fire after the locals they
    // write to have gone.
    QObject testScope;
    // Queued before AssignPassword, which blocks until this dialog is closed.
    QTimer::singleShot(0, &testScope, [&] {
        TfrmPassword *p = openPasswordDialog();
        ASSERT_NE(p, nullptr);
        p->NewEdit()->setText(QStringLiteral("luis"));
        p->ConfirmEdit()->setText(QStringLiteral("luis"));
        red = p->StrengthBarRed();
        p->done(QDialog::Accepted);
    });
    list->AssignPassword();
    EXPECT_TRUE(red);
    EXPECT_TRUE(VerifyPasswordHash(QStringLiteral("luis"), column(7, QStringLiteral("Password")).toString()));
    // The seeded 2001 date gives way to today's, since assigning a password counts as changing it.
    EXPECT_EQ(column(7, QStringLiteral("UltimoCambioPassword")).toDateTime().date(), QDate::currentDate());
    // Saving must leave the list on the same user, not on its first row.
    EXPECT_EQ(list->Users()->ID->AsInteger(), 7);

    // Modifying re-finds the row by its ID after the list is read again.
    bool ran = false;
    // The list creates this dialog itself and hands out no pointer, so it is searched for among
    // the application's widgets; Shown() skips dialogs that exist but are not open.
    QTimer::singleShot(0, &testScope, [&] {
        TkvGN081A *d = nullptr;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *candidate = qobject_cast<TkvGN081A *>(w); candidate && candidate->Shown())
                d = candidate;
        ASSERT_NE(d, nullptr);
        ran = true;
        EXPECT_EQ(d->Node(QStringLiteral("Login"))->GetValue().toString(), QStringLiteral("luis"));
        d->Node(QStringLiteral("Nombre"))->SetValue(QStringLiteral("Luis Gil Pardo"));
        // Goes through the button, so the dialog saves and closes as it does for a user, and
        // ModifyUser returns.
        d->btnOk()->click();
    });
    list->ModifyUser();
    EXPECT_TRUE(ran);
    EXPECT_EQ(list->Users()->ID->AsInteger(), 7);
    // The list shows the new name without a refresh from the test, so it has read the data again
    // and found the row afterwards.
    EXPECT_EQ(list->Users()->Nombre->AsString(), QStringLiteral("Luis Gil Pardo"));
}

TEST_F(UsersWindowsTest, RefusedRowKeepsTheDialogOpen)
{
    TfwScriptedMessages boxes;
    // Closes the box about the missing field, which would otherwise wait for a user.
    boxes.answer(TfwScriptedMessages::enter());
    TkvGN081A *d = dialog();
    d->PrepareNew();
    d->Node(QStringLiteral("Grupo"))->SetValue(QStringLiteral("Ventas"));
    d->btnOk()->click(); // no login
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_TRUE(boxes.messages.first().text.contains(QStringLiteral("No puede quedarse sin rellenar.")))
        << boxes.messages.first().text.toStdString();
    EXPECT_NE(d->ModalResult(), mrOk);
    // No row 8 exists yet, so a null here means that nothing of the refused user was written.
    EXPECT_TRUE(column(8, QStringLiteral("Login")).isNull());
    // Put right, the same dialog saves.
    d->Node(QStringLiteral("Login"))->SetValue(QStringLiteral("pepe"));
    // The group entered before the refusal is still in the sheet, and the ID prepared at the start
    // is still 8.
    d->btnOk()->click();
    EXPECT_EQ(d->ModalResult(), mrOk);
    EXPECT_EQ(column(8, QStringLiteral("Login")).toString(), QStringLiteral("pepe"));
}

TEST(UsersAdmin, ParameterLineKeepsTheOthers)
{
    // The name is matched in any case, but the line keeps its place and its own spelling:
    // "crmclientes" changes the value of "CRMClientes" from 0 to 1. The result ends with a line
    // break even though the input did not.
    EXPECT_EQ(SetParameterLine(
                  QStringLiteral("A=1\r\nCRMClientes=0\r\nB=2"), QStringLiteral("crmclientes"), QStringLiteral("1")),
        QStringLiteral("A=1\r\nCRMClientes=1\r\nB=2\r\n"));
    // A parameter that is not there yet is added as a line of its own.
    EXPECT_EQ(SetParameterLine(QString(), QStringLiteral("EmailGestorCorreo"), QStringLiteral("0")),
        QStringLiteral("EmailGestorCorreo=0\r\n"));
}

} // namespace
