// The company opened after login, the opening's refusals and captions, and
// the schema-version check, on the test cluster.
#include <QApplication>
#include <QMdiArea>
#include <QTemporaryDir>

#include <QAction>
#include <QSqlQuery>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwExecut.h"
#include "shell/core/CompanyOpening.h"
#include "shell/core/PasswordHash.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/RestrictedArea.h"
#include "shell/core/SessionState.h"
#include "shell/core/ShellServices.h"
#include "tests/shell/app/ScriptedMainForm.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace {

using talvo::TfwScriptedMessages;

// Drives the scripted main form through login, company opening, menu commands and window handling
// on a test database, and checks the messages, captions and session state that result. One
// database serves the whole suite, while SetUp gives each test fresh users, companies and bars and
// a settings file of its own. A test that logs in adjusts those rows or settings first, then calls
// FormCreate, fills in the logins and calls StartUp. Session and State are reached through global
// functions, so what one form leaves there can be seen by the next.
class CompanyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Set before the first SetUp hashes a password, so the count is in place for every hash
        // the suite stores or checks.
        talvo::ShellServices::Replace(&talvo::TShellServices::passwordHashIterations, 1000, "PasswordHashIterations");
        s_db = new talvo::test::TestDatabase(QStringLiteral("shellcompany"));
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
        talvo::ShellServices::Replace(&talvo::TShellServices::passwordHashIterations, 0, "PasswordHashIterations");
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The storage file has to be chosen before the registry object below writes, or the
        // settings would land outside this test's temporary directory.
        talvo::TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        // The call hands back the former setting, which TearDown puts back.
        m_keyring = talvo::SetKeyringEnabled(false);
        talvo::TfwApplicationRegistry registry(talvo::InstallationKey());
        registry.WriteString(QStringLiteral("ServerName"), talvo::test::testServer().host);
        registry.WriteString(QStringLiteral("DabaBaseUserID"), talvo::test::testServer().user);
        // Version 31 with Rev 0 is the pair that starts without a question; the version test
        // changes Rev alone to provoke one.
        s_db->exec(QStringLiteral(
            "UPDATE _Properties SET PasswordRequired = 0, PasswordStrengthPercentage = 0, Version = 31, Rev = 0;"
            "DELETE FROM Usuarios; DELETE FROM Empresa; DELETE FROM UsuariosGruposEmpresa;"
            "INSERT INTO Empresa (ID, Nombre) VALUES (1, 'UNO'), (2, 'DOS'), (3, 'TRES');"));
        // The ids and groups matter later: ana's Id 1 shows up in the audit row, and her group
        // Ventas is the one that bar() shuts out. Both hashes go in through one arg() call, so a
        // percent sign inside the first cannot be taken for a placeholder.
        s_db->exec(QStringLiteral("INSERT INTO Usuarios (Id, Nombre, Login, Password, Grupo) VALUES "
                                  "(0, 'Administrador', 'Admin', '%1', 'Admin'), (1, 'Ana', 'ana', '%2', 'Ventas')")
                       .arg(talvo::HashPassword(QStringLiteral("Admin#2026x")),
                           talvo::HashPassword(QStringLiteral("Ana#2026x"))));
    }
    void TearDown() override
    {
        talvo::SetKeyringEnabled(m_keyring);
        talvo::TfwApplicationRegistry::SetStorageFile(QString());
    }
    // A row in this table forbids the company to the group. With no rows, everything is permitted,
    // so tests list what to take away.
    static void bar(int company)
    {
        s_db->exec(QStringLiteral("INSERT INTO UsuariosGruposEmpresa VALUES ('Ventas', %1)").arg(company));
    }
    // Must run before StartUp, which picks the company to open from this setting.
    static void setLastCompany(int company)
    {
        talvo::TfwApplicationRegistry(talvo::InstallationKey()).WriteInteger(QStringLiteral("EmpresaActiva"), company);
    }
    static ScriptedMainForm::Typed ana() { return {QStringLiteral("ana"), QStringLiteral("Ana#2026x")}; }
    static ScriptedMainForm::Typed admin() { return {QStringLiteral("Admin"), QStringLiteral("Admin#2026x")}; }

    static inline talvo::test::TestDatabase *s_db = nullptr;
    QTemporaryDir m_dir;
    bool m_keyring = false;
};

TEST_F(CompanyTest, LoginOpensTheRememberedOrFirstPermittedCompany)
{
    struct Case {
        const char *name;
        int last;
        QList<int> barred;
        int opened;
    };
    // With companies 1, 2 and 3 stored, the second case remembers 1, finds it barred and opens 2,
    // the lowest left. In the third, Ventas loses 1 and 2 while only Compras loses 3, so ana still
    // gets 3.
    const Case cases[] = {
        {"remembered company permitted", 3, {1}, 3},
        {"remembered company barred: lowest permitted", 1, {1}, 2},
        {"other groups' bars do not count", 2, {2, 1}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test and not once per case, so the bars of the previous case are
        // removed here.
        s_db->exec(QStringLiteral("DELETE FROM UsuariosGruposEmpresa; INSERT INTO UsuariosGruposEmpresa VALUES "
                                  "('Compras', 3)"));
        for (int company : c.barred)
            bar(company);
        setLastCompany(c.last);
        TfwScriptedMessages messages;
        ScriptedMainForm form;
        form.FormCreate({s_db->name()});
        form.logins = {ana()};
        ASSERT_TRUE(form.StartUp()) << messages.texts().join(u'\n').toStdString();
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();
        EXPECT_EQ(talvo::Session().Values().CurrentCompany, c.opened);
        EXPECT_TRUE(talvo::State().CompanyOpen());
        // The remembered company stays what it was.
        EXPECT_EQ(talvo::State().LastCompany(), c.last);
        form.Shutdown();
    }
}

TEST_F(CompanyTest, NoPermittedCompanyEndsTheProgram)
{
    bar(1);
    bar(2);
    bar(3);
    TfwScriptedMessages messages;
    ScriptedMainForm form;
    form.FormCreate({s_db->name()});
    form.logins = {ana()};
    // The login is valid, so the single message shows that the start fails at the choice of
    // company and not at the password.
    EXPECT_FALSE(form.StartUp());
    EXPECT_EQ(messages.texts(), QStringList {talvo::NoCompanyAllowedText()});
    form.Shutdown();
}

TEST_F(CompanyTest, OpeningRefusalsCaptionsAndMissingRow)
{
    bar(1);
    setLastCompany(3);
    TfwScriptedMessages messages;
    ScriptedMainForm form;
    form.FormCreate({s_db->name()});
    form.logins = {ana()};
    ASSERT_TRUE(form.StartUp());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("TALVO sql  -  3   TRES"));
    EXPECT_EQ(talvo::Session().Values().CurrentCompanyName, QStringLiteral("TRES"));

    // Company 3 was open until now. A refused opening does not fall back to it: afterwards no
    // company is open.
    EXPECT_FALSE(form.OpenCompany(1));
    EXPECT_EQ(messages.texts(), QStringList {talvo::CompanyNotAllowedText()});
    EXPECT_FALSE(talvo::State().CompanyOpen());

    messages.messages.clear();
    // Code 0 is turned down without a message, unlike a barred company.
    EXPECT_FALSE(form.OpenCompany(0));
    // No row has ID 9, yet the call returns true and the caption takes the code with a blank name.
    // Callers must therefore ask CompanyOpen(), not the return value, whether a company is open.
    EXPECT_TRUE(form.OpenCompany(9));
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_FALSE(talvo::State().CompanyOpen());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("TALVO sql  -  9   "));

    // The failed attempts leave nothing behind that blocks a later valid opening.
    EXPECT_TRUE(form.OpenCompany(2));
    EXPECT_TRUE(talvo::State().CompanyOpen());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("TALVO sql  -  2   DOS"));
    form.Shutdown();
}

TEST_F(CompanyTest, VersionMismatchAsksAndOnlyAnAdministratorMayUpdate)
{
    s_db->exec(QStringLiteral("UPDATE _Properties SET Rev = 1"));
    const QString question = talvo::DBVersionQuestionText({31, 1});
    EXPECT_TRUE(question.contains(QStringLiteral("Versión BD: 31.1 ")));
    struct Case {
        const char *name;
        ScriptedMainForm::Typed login;
        int answer;
        QString stop;
    };
    // Both cases end in a failed start with two messages in this order: the version question, then
    // the reason for stopping. The reason depends on the answer in the first case and on the
    // user's rights in the second.
    const Case cases[] = {
        {"No stops the start", admin(), talvo::mrNo, talvo::DBVersionStopText()},
        {"Yes from a user who is no administrator", ana(), talvo::mrYes, talvo::DBUpdateNotAllowedText()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TfwScriptedMessages messages;
        // Queued before StartUp, because the question is asked and answered inside that call.
        messages.answer(TfwScriptedMessages::result(c.answer));
        ScriptedMainForm form;
        form.FormCreate({s_db->name()});
        form.logins = {c.login};
        EXPECT_FALSE(form.StartUp());
        EXPECT_EQ(messages.texts(), QStringList({question, c.stop}));
        form.Shutdown();
    }
}

TEST_F(CompanyTest, DesktopColourIsBlueGreenRed)
{
    ScriptedMainForm form;
    // The lowest byte is red: 0x00FF8040 splits into blue FF, green 80 and red 40, which QColor
    // takes in the opposite order as (0x40, 0x80, 0xFF).
    form.SetDesktopColour(0x00FF8040);
    EXPECT_EQ(form.mdiArea()->background().color(), QColor(0x40, 0x80, 0xFF));
    EXPECT_EQ(form.DesktopColour(), 0x00FF8040);
    form.SetDesktopColour(0);
    EXPECT_EQ(form.DesktopColour(), 0);
}

// Stands in for the desktop while it is in scope and records program starts instead of launching
// them. The constructor installs it and the destructor restores the previous one, so nested
// instances must end in reverse order, as stack objects do.
class RecordingDesktop final : public talvo::TfwDesktop {
public:
    RecordingDesktop() { m_previous = talvo::SetDesktop(this); }
    ~RecordingDesktop() override { talvo::SetDesktop(m_previous); }
    bool StartDetached(const QString &program, const QStringList &) override
    {
        // Arguments are not recorded; returning true tells the caller that the program started.
        programs << program;
        return true;
    }
    void ShowError(const QString &text) override { errors << text; }
    QStringList programs, errors;

private:
    talvo::TfwDesktop *m_previous = nullptr;
};

TEST_F(CompanyTest, MenuCommandsFollowRightsRestrictionsAndTheOpenCompany)
{
    s_db->exec(QStringLiteral("UPDATE _Properties SET AuditDataChanges = 0"));
    TfwScriptedMessages messages;
    ScriptedMainForm form;
    form.FormCreate({s_db->name()});
    form.logins = {ana()};
    ASSERT_TRUE(form.StartUp()) << messages.texts().join(u'\n').toStdString();
    talvo::TfwModulesCollection &catalogue = talvo::ModuleCatalogue();
    ASSERT_GT(catalogue.Count(), 800);
    // Clears rows left by the start or by earlier tests, so the comparison below sees only what
    // the menu commands write.
    s_db->exec(QStringLiteral("DELETE FROM _Audit"));
    // The five entries differ in code, caption and the first two flags: the first flag is true
    // only for the entry that stops ana, the second false only for the one that does nothing. The
    // returned pointers are used after later Add calls, so the catalogue must keep its modules at
    // fixed addresses.
    const talvo::TfwModule *restricted
        = catalogue.Add(2, QStringLiteral("VE998"), QStringLiteral("Restringido"), true, true, false, true);
    const talvo::TfwModule *barred
        = catalogue.Add(2, QStringLiteral("SI997"), QStringLiteral("Sin permiso"), false, false, false, true);
    const talvo::TfwModule *system
        = catalogue.Add(2, QStringLiteral("SI999"), QStringLiteral("Prueba"), false, true, false, true);
    const talvo::TfwModule *module
        = catalogue.Add(2, QStringLiteral("VE996"), QStringLiteral("Módulo"), false, true, false, true);
    const talvo::TfwModule *chooser
        = catalogue.Add(2, QStringLiteral("GN900"), QStringLiteral("Seleccionar"), false, true, false, true);

    try {
        form.ExecuteMenuCommand(*restricted);
        ADD_FAILURE() << "restricted entry opened";
    } catch (const talvo::EStop &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), talvo::NoRestrictedAreaRightText(QStringLiteral("ana")));
    }

    // An entry without permission returns quietly: no exception, no message and no audit row.
    form.ExecuteMenuCommand(*barred);
    form.ExecuteMenuCommand(*system);
    QSqlQuery q(s_db->connection());
    q.exec(QStringLiteral("SELECT Company, UserCode, Comment, TableName, Action FROM _Audit ORDER BY ID"));
    QStringList audit;
    while (q.next())
        audit << QStringLiteral("%1:%2:%3:%4:%5")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                         q.value(4).toString());
    // Only the permitted system command, although the audit switch is off.
    EXPECT_EQ(audit, QStringList {QStringLiteral("1:1:Prueba:SI999:2")});

    talvo::State().SetCompanyOpen(false);
    // The user has already been told by message here, so the command ends with EAbort, whereas the
    // restricted entry carries its text in EStop.
    EXPECT_THROW(form.ExecuteMenuCommand(*module), talvo::EAbort);
    EXPECT_EQ(messages.texts(), QStringList {talvo::NoOpenCompanyText()});

    // The chooser needs no open company.
    form.chosenCompanies = {2};
    form.ExecuteMenuCommand(*chooser);
    // One showing in total, so the start itself opened its company without asking.
    EXPECT_EQ(form.choosersShown, 1);
    EXPECT_TRUE(talvo::State().CompanyOpen());
    EXPECT_EQ(talvo::Session().Values().CurrentCompany, 2);

    EXPECT_THROW(form.OpenFormByName(QStringLiteral("TkvGN099")), talvo::EStop);
    form.Shutdown();
}

TEST_F(CompanyTest, WindowListDataButtonsAndQueryTool)
{
    // No login takes place: the window list, the data buttons and the query command work after
    // FormCreate alone.
    ScriptedMainForm form;
    form.FormCreate({s_db->name()});
    form.show();
    auto *menu = new talvo::TfwModuleForm;
    menu->setWindowTitle(QStringLiteral("Menú"));
    // Apart from its title, only this Tag distinguishes the menu from the window opened later. The
    // menu leaves the data buttons disabled, adds no closing entry to the list and survives
    // CloseModuleWindows.
    menu->setProperty("Tag", -1);
    menu->ShowModule();
    form.ShowWindowList();
    EXPECT_EQ(form.WindowListItems(), QStringList {QStringLiteral("Menú")});
    EXPECT_FALSE(form.Action(QStringLiteral("actDataSetInsert"))->isEnabled());
    EXPECT_FALSE(form.Action(QStringLiteral("actDataSetDelete"))->isEnabled());

    auto *module = new talvo::TfwModuleForm;
    module->setWindowTitle(QStringLiteral("Clientes"));
    module->ShowModule();
    EXPECT_TRUE(form.Action(QStringLiteral("actDataSetInsert"))->isEnabled());
    form.ShowWindowList();
    EXPECT_EQ(form.WindowListItems(),
        QStringList(
            {QStringLiteral("Menú"), QStringLiteral("Clientes"), QStringLiteral("-"), QStringLiteral("Cerrar Todas")}));
    form.CloseModuleWindows();
    // Lets events queued by the closing run before the list is built again.
    QApplication::processEvents();
    form.ShowWindowList();
    EXPECT_EQ(form.WindowListItems(), QStringList {QStringLiteral("Menú")});

    // Has to exist before the first trigger, which would otherwise go to the desktop installed
    // before it.
    RecordingDesktop desktop;
    form.Action(QStringLiteral("actShowQuery"))->trigger();
    // The first trigger found no Path and used the default name. The second uses the stored path
    // in the same form, so the setting is read at each trigger.
    talvo::TfwApplicationRegistry(talvo::InstallationKey() + QStringLiteral("\\QueryApp"))
        .WriteString(QStringLiteral("Path"), QStringLiteral("/opt/consultas/herramienta"));
    form.Action(QStringLiteral("actShowQuery"))->trigger();
    EXPECT_EQ(desktop.programs,
        QStringList({QStringLiteral("fwSQLQuery.exe"), QStringLiteral("/opt/consultas/herramienta")}));
    form.close();
}

} // namespace
