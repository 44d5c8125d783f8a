// Windows reached from inside other windows, as a user of a group with only
// some rights: the change history takes the right of the change listing, the
// help reads for everyone and edits with the restricted-area right, F1 and
// the main window's help command open help on the active window, and the
// general tables open under their menu codes.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModuleDBForm.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "shell/admin/dmHelp.h"
#include "shell/admin/ui/TfwHelpForm.h"
#include "shell/core/PasswordHash.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/SessionState.h"
#include "shell/core/ShellServices.h"
#include "shell/core/dmUsuarios.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/shell/app/ScriptedMainForm.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace windowrightstest {

using namespace talvo;

// Shared ground for the tests below. One database serves the whole suite, while each test gets a
// fresh fixture whose SetUp rewrites users, company, rights and help rows, so no test depends on
// the order they run in. A test logs in with startAsAna, sets the group's rights with grant, and
// then looks for module windows in the main form's MDI area.
class WindowRightsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Lowered before SetUp makes its first hash, because SetUp hashes two passwords again for
        // every test.
        ShellServices::Replace(&TShellServices::passwordHashIterations, 1000, "PasswordHashIterations");
        s_db = new test::TestDatabase(QStringLiteral("shellwindowrights"));
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
        ShellServices::Replace(&TShellServices::passwordHashIterations, 0, "PasswordHashIterations");
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The storage file is named before the registry object exists, so the server name and user
        // written below land in this test's own temporary directory.
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        // The returned state is kept so that TearDown can put it back.
        m_keyring = SetKeyringEnabled(false);
        TfwApplicationRegistry registry(InstallationKey());
        registry.WriteString(QStringLiteral("ServerName"), test::testServer().host);
        registry.WriteString(QStringLiteral("DabaBaseUserID"), test::testServer().user);
        // The database outlives each test, so rows left by the one before are removed first. An
        // old HelpModulo row would otherwise be counted by helpRows.
        s_db->exec(QStringLiteral(
            "UPDATE _Properties SET PasswordRequired = 0, PasswordStrengthPercentage = 0, AuditDataChanges = 0;"
            "DELETE FROM Usuarios; DELETE FROM Empresa; DELETE FROM UsuariosGruposEmpresa;"
            "DELETE FROM UsuariosGruposPermisos; DELETE FROM HelpModulo;"
            "INSERT INTO Empresa (ID, Nombre) VALUES (1, 'UNO');"));
        // Ana belongs to "Ventas", not to the administrators' group, so what she may open depends
        // on the rows that grant writes. The text hashed for her has to stay equal to the one
        // startAsAna hands to the login.
        s_db->exec(QStringLiteral("INSERT INTO Usuarios (Id, Nombre, Login, Password, Grupo) VALUES "
                                  "(0, 'Administrador', 'Admin', '%1', 'Admin'), (1, 'Ana', 'ana', '%2', 'Ventas')")
                       .arg(HashPassword(QStringLiteral("Admin#2026x")), HashPassword(QStringLiteral("Ana#2026x"))));
        m_previousEditor = ShellServices::Replace(
            &TShellServices::helpTextEditor,
            [this](const QString &caption, const QString &) {
                edits << caption;
                return std::optional<QString>(QStringLiteral("texto de ayuda"));
            },
            "helpTextEditor");
    }
    void TearDown() override
    {
        ShellServices::Replace(&TShellServices::helpTextEditor, m_previousEditor, "helpTextEditor");
        SetKeyringEnabled(m_keyring);
        TfwApplicationRegistry::SetStorageFile(QString());
    }

    // Logs "ana" (group "Ventas") in; the form is shown and active.
    bool startAsAna(ScriptedMainForm &form)
    {
        form.FormCreate({s_db->name()});
        // The credentials are queued before StartUp, which is the step that logs in. When it
        // fails, the caller's assertion prints the scripted messages to show why.
        form.logins = {{QStringLiteral("ana"), QStringLiteral("Ana#2026x")}};
        if (!form.StartUp())
            return false;
        form.resize(1280, 800);
        form.show();
        form.activateWindow();
        test::settle();
        return true;
    }
    // The group's rights become exactly `codes`, as the next login would read them.
    static void grant(ScriptedMainForm &form, const QStringList &codes)
    {
        // Rows of every group go, not just those of "Ventas". An empty list of codes therefore
        // leaves no rights at all.
        s_db->exec(QStringLiteral("DELETE FROM UsuariosGruposPermisos"));
        for (const QString &code : codes)
            s_db->exec(QStringLiteral("INSERT INTO UsuariosGruposPermisos (Grupo, Modulo, Permiso) VALUES "
                                      "('Ventas', '%1', 1)")
                           .arg(code));
        // The login has already taken place when a test changes the rows, so the permissions are
        // loaded again here.
        LoadModulePermissions(form.Connection(), QStringLiteral("Ventas"));
    }
    static const TfwModule &entry(const QString &code)
    {
        // Pass only codes that the catalogue holds: the result is a reference and cannot stand for
        // "not found".
        const TfwModule *found = ModuleCatalogue().FindByCode(code);
        EXPECT_NE(found, nullptr) << code.toStdString();
        return *found;
    }
    // Sub-windows whose widget is not a T fail the cast and are left out. With the default type
    // the list holds the open module windows of every class.
    template<class T = TfwModuleForm> static QList<T *> windows(ScriptedMainForm &form)
    {
        QList<T *> out;
        for (QMdiSubWindow *sub : form.mdiArea()->subWindowList())
            if (auto *w = qobject_cast<T *>(sub->widget()))
                out << w;
        return out;
    }
    // Gives the first open window of that class, or null, so tests use it both to fetch a window
    // and to prove that none opened.
    static TfwModuleForm *window(ScriptedMainForm &form, const QString &className)
    {
        for (TfwModuleForm *w : windows(form))
            if (w->ClassName() == className)
                return w;
        return nullptr;
    }
    // The events are delivered directly to the given widget, and a key press it ignores travels on
    // to its parents. Settling afterwards lets queued work finish before the caller counts
    // windows.
    static void pressF1(QWidget *focus)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(focus, &release);
        test::settle();
    }
    int helpRows(const QString &module)
    {
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM HelpModulo WHERE Modulo = '%1' AND Texto = 'texto de ayuda'")
                   .arg(module));
        return q.next() ? q.value(0).toInt() : -1;
    }

    static inline test::TestDatabase *s_db = nullptr;
    QTemporaryDir m_dir;
    bool m_keyring = false;
    THelpTextEditor m_previousEditor;
    QStringList edits;
};

TEST_F(WindowRightsTest, AGroupOpensWhatItIsGrantedAndNothingElse)
{
    TfwScriptedMessages messages;
    ScriptedMainForm form;
    ASSERT_TRUE(startAsAna(form)) << messages.texts().join(u'\n').toStdString();
    const QString denied = QStringLiteral("Permiso Denegado para el Módulo: ");
    // Rights are matched by the whole code: GN110A does not open TkvGN111, whereas GN110 does. For
    // TkvGN016 and TkvGN046 even a right named after the window's own number is refused, since
    // they have no menu entry.
    const struct {
        const char *className;
        QStringList granted;
        QString refusal; // empty: it opens
    } cases[] = {
        // Another user's changes: the right of "Histórico Cambios en Tablas".
        {"TkvGN111", {}, denied + QStringLiteral("Histórico Cambios en Tablas (TkvGN111)")},
        {"TkvGN111", {QStringLiteral("GN110A")}, denied + QStringLiteral("Histórico Cambios en Tablas (TkvGN111)")},
        {"TkvGN111", {QStringLiteral("GN110")}, {}},
        // Reading help needs no right.
        {"TfwHelpForm", {}, {}},
        // A general table with a menu entry opens under its entry's right.
        {"TkvGN036", {}, denied + QStringLiteral("Actividades (TkvGN036)")},
        {"TkvGN036", {QStringLiteral("GN036")}, {}},
        // One without a menu entry stays with the administrators.
        {"TkvGN016", {QStringLiteral("GN016")}, denied + QStringLiteral("TkvGN016 (TkvGN016)")},
        {"TkvGN046", {QStringLiteral("GN046"), QStringLiteral("GN036")},
            denied + QStringLiteral("TkvGN046 (TkvGN046)")},
    };
    // All cases run in one session, so each must replace the rights and close its window before
    // the next begins.
    for (const auto &c : cases) {
        const QString className = QString::fromLatin1(c.className);
        SCOPED_TRACE(className.toStdString() + " granted " + c.granted.join(u',').toStdString());
        grant(form, c.granted);
        QString refusal;
        try {
            // The guarded pointer turns null if the window is destroyed while events are
            // processed, which is why it is tested again before Free.
            QPointer<TfwModuleForm> w = CreateModule(className);
            w->ShowModule();
            test::settle();
            EXPECT_EQ(window(form, className), w.data());
            if (w)
                w->Free();
            test::settle();
        } catch (const EStop &e) {
            // A refusal arrives as EStop from creating or showing the module. If neither throws,
            // the text stays empty.
            refusal = e.message();
        }
        // One comparison covers both outcomes: a window that should open but is refused, and one
        // that should be refused but opens.
        EXPECT_EQ(refusal, c.refusal);
    }
    form.Shutdown();
}

TEST_F(WindowRightsTest, TheChangeHistoryOfADataWindowIsRefusedWithoutTheAuditRight)
{
    TfwScriptedMessages messages;
    ScriptedMainForm form;
    ASSERT_TRUE(startAsAna(form)) << messages.texts().join(u'\n').toStdString();
    grant(form, {QStringLiteral("GN036")});
    // The general table opens from its menu entry.
    form.ExecuteMenuCommand(entry(QStringLiteral("GN036")));
    test::settle();
    QPointer<TfwModuleForm> table = window(form, QStringLiteral("TkvGN036"));
    ASSERT_TRUE(table);
    // The audit command acts on the active sub-window, so the table is put in front explicitly.
    form.mdiArea()->setActiveSubWindow(table->SubWindow());
    // Messages from the start-up may already be listed; only those added after this point are
    // compared.
    const qsizetype before = messages.texts().size();
    form.Action(QStringLiteral("actAuditoriaCambios"))->trigger();
    test::settle();
    // Run through the main window's action, the refusal reaches the user as a message instead of
    // an exception the test could catch.
    EXPECT_EQ(messages.texts().mid(before),
        QStringList {QStringLiteral("Permiso Denegado para el Módulo: Histórico Cambios en Tablas (TkvGN111)")});
    EXPECT_EQ(window(form, QStringLiteral("TkvGN111")), nullptr);
    form.CloseModuleWindows();
    test::settle();
    form.Shutdown();
}

TEST_F(WindowRightsTest, F1AndTheHelpCommandOpenHelpOnTheActiveWindow)
{
    TfwScriptedMessages messages;
    ScriptedMainForm form;
    ASSERT_TRUE(startAsAna(form)) << messages.texts().join(u'\n').toStdString();
    grant(form, {QStringLiteral("GN036")});
    form.ExecuteMenuCommand(entry(QStringLiteral("GN036")));
    test::settle();
    QPointer<TfwModuleForm> table = window(form, QStringLiteral("TkvGN036"));
    ASSERT_TRUE(table);
    form.mdiArea()->setActiveSubWindow(table->SubWindow());
    table->activateWindow();
    table->setFocus();
    test::settle();
    // Without a focused widget the key goes to the table window itself.
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : table.data();

    pressF1(focus);
    QList<TfwHelpForm *> helps = windows<TfwHelpForm>(form);
    // Stops the test here unless there is exactly one, because the first element is used next.
    ASSERT_EQ(helps.size(), 1);
    QPointer<TfwHelpForm> help = helps.first();
    EXPECT_EQ(help->ModuleName(), QStringLiteral("TkvGN036"));
    EXPECT_EQ(help->ModuleCaption(), QStringLiteral("Ayuda de Actividades"));
    // The cast relies on TkvGN036 being a TfwModuleDBForm, whose main data set supplies the
    // expected table name.
    EXPECT_EQ(help->TableName(), TfwHelpForm::TableNameOf(static_cast<TfwModuleDBForm *>(table.data())->MainDataSet()));
    EXPECT_EQ(form.mdiArea()->activeSubWindow(), help->SubWindow());

    // F1 over the help window itself opens no second one.
    pressF1(QApplication::focusWidget() ? QApplication::focusWidget() : help.data());
    EXPECT_EQ(windows<TfwHelpForm>(form).size(), 1);

    // Reading is everyone's; editing takes the restricted-area right.
    try {
        help->EditText(THelpText::Module);
        ADD_FAILURE() << "edited without the restricted-area right";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), HelpEditRightText());
    }
    // The refusal must come before the editor opens, not after the user has typed a text.
    EXPECT_TRUE(edits.isEmpty());
    // The rights are copied, changed in one place and set back whole, so her other rights stay as
    // the login left them.
    UserSessionRights rights = State().UserRights();
    rights.restrictedAreaAccess = true;
    State().SetUserRights(rights);
    help->EditText(THelpText::Module);
    EXPECT_EQ(edits, QStringList {QStringLiteral("TkvGN036")});
    EXPECT_EQ(helpRows(QStringLiteral("TkvGN036")), 1);
    // Closed so that the single help window counted further down can only be the one the command
    // opens.
    help->Free();
    test::settle();

    // The main window's help command does the same for the window in front.
    ASSERT_TRUE(table);
    form.mdiArea()->setActiveSubWindow(table->SubWindow());
    form.Action(QStringLiteral("actHelp"))->trigger();
    test::settle();
    helps = windows<TfwHelpForm>(form);
    ASSERT_EQ(helps.size(), 1);
    EXPECT_EQ(helps.first()->ModuleName(), QStringLiteral("TkvGN036"));
    // A newly opened help window shows the text stored by the earlier edit, so the save and the
    // reading are checked together.
    EXPECT_EQ(helps.first()->ShownText(THelpText::Module), QStringLiteral("texto de ayuda"));
    form.CloseModuleWindows();
    test::settle();
    form.Shutdown();
}

} // namespace windowrightstest
