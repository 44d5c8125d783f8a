// The login of the real start-up on the test cluster: attempts, warnings,
// blocking, audit rows, the first administrator's password.
#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "shell/core/PasswordHash.h"
#include "shell/core/PasswordRules.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/RestrictedArea.h"
#include "shell/core/SessionState.h"
#include "shell/core/ShellServices.h"
#include "shell/ui/TfrmPassword.h"
#include "tests/shell/app/ScriptedMainForm.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using talvo::TfwScriptedMessages;
using Typed = ScriptedMainForm::Typed;

// Fixture for logins through the real start-up. One database serves the whole suite, while SetUp
// gives each test its own settings file and the same three users: Admin (0), ana (1) and luis (2).
// A test scripts what is typed, runs FormCreate, StartUp and Shutdown, then compares the message
// texts, the blocked users and the audit rows. Session, State and the _Properties row outlive a
// test, so one that changes more of them than SetUp and TearDown handle has to put it back itself.
class LoginTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Set before SetUp hashes the first password, so all the stored test passwords are made
        // with the same count of 1000.
        talvo::ShellServices::Replace(&talvo::TShellServices::passwordHashIterations, 1000, "PasswordHashIterations");
        s_db = new talvo::test::TestDatabase(QStringLiteral("shelllogin"));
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
        // Redirects the settings to the temporary folder. This has to come before the registry
        // writes below, or they would go to another storage file.
        talvo::TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        m_keyring = talvo::SetKeyringEnabled(false);
        talvo::TfwApplicationRegistry registry(talvo::InstallationKey());
        registry.WriteString(QStringLiteral("ServerName"), talvo::test::testServer().host);
        registry.WriteString(QStringLiteral("DabaBaseUserID"), talvo::test::testServer().user);
        // With the policy off, the plain test passwords force no change dialog; tests about the
        // policy turn it on themselves.
        s_db->exec(QStringLiteral("UPDATE _Properties SET PasswordRequired = 0, PasswordStrengthPercentage = 0"));
        // Deleting first lets the same ids be inserted each time. The ids are fixed because tests
        // compare them with CurrentUserId and with audit rows such as "Login:1:ANA". The three
        // hashes go in through one arg call, which replaces all markers in a single pass, so text
        // inside a hash is not taken for a marker.
        s_db->exec(QStringLiteral("DELETE FROM _Audit; DELETE FROM Usuarios;"
                                  "INSERT INTO Usuarios (Id, Nombre, Login, Password, Grupo) VALUES "
                                  "(0, 'Administrador', 'Admin', '%1', 'Admin'),"
                                  "(1, 'Ana', 'ana', '%2', 'Ventas'),"
                                  "(2, 'Luis', 'luis', '%3', 'Ventas')")
                       .arg(talvo::HashPassword(QStringLiteral("Admin#2026x")),
                           talvo::HashPassword(QStringLiteral("Ana#2026x")),
                           talvo::HashPassword(QStringLiteral("Luis#2026x"))));
        // Remembered because tests lower the limit in the session, which lives on after them;
        // TearDown writes it back.
        m_attempts = talvo::Session().Values().MaxNumberLoginAttempts;
    }
    void TearDown() override
    {
        talvo::Session().Set(&talvo::TfwSessionValues::MaxNumberLoginAttempts, m_attempts, "MaxNumberLoginAttempts");
        talvo::SetKeyringEnabled(m_keyring);
        talvo::TfwApplicationRegistry::SetStorageFile(QString());
    }

    // Any Estatus other than 0 counts as blocked. Sorting by login makes the list comparable
    // whatever order the rows are stored in.
    static QStringList blockedLogins()
    {
        QStringList out;
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT Login FROM Usuarios WHERE Estatus <> 0 ORDER BY Login"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // "TableName:UserCode:Comment" of every audit row, in order.
    static QStringList auditRows()
    {
        // A null user code becomes "-", which keeps a refused login ("Login Denegado:-:ana") apart
        // from a row with a user. A row with neither table name nor comment reads ":1:".
        QStringList out;
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT TableName, UserCode, Comment FROM _Audit ORDER BY ID"));
        while (q.next())
            out << q.value(0).toString() + u':' + (q.value(1).isNull() ? QStringLiteral("-") : q.value(1).toString())
                    + u':' + q.value(2).toString();
        return out;
    }

    static inline talvo::test::TestDatabase *s_db = nullptr;
    QTemporaryDir m_dir;
    bool m_keyring = false;
    qint16 m_attempts = 5;
};

TEST_F(LoginTest, AttemptsWarningsAndBlocking)
{
    const Typed wrongAna {QStringLiteral("ana"), QStringLiteral("mala")};
    const Typed wrongLuis {QStringLiteral("luis"), QStringLiteral("mala")};
    const Typed ghost {QStringLiteral("nadie"), QStringLiteral("x")};
    // Typed in capitals on purpose: the login must still find the stored "ana". The audit row
    // keeps what was typed, while the session state and the settings get the stored spelling.
    const Typed rightAna {QStringLiteral("ANA"), QStringLiteral("Ana#2026x")};
    // The third member set to true stands for leaving the login window without an attempt.
    const Typed cancel {QString(), QString(), true};
    const QString two = talvo::TwoAttemptsLeftText(), last = talvo::LastAttemptText(),
                  blocked = talvo::UserBlockedByAttemptsText(), wrong = talvo::WrongLoginText();
    // Texts and audit rows are compared whole and in order, so an extra message or row fails a
    // case as much as a missing one.
    struct Case {
        const char *name;
        qint16 maxAttempts;
        QList<Typed> typed;
        bool started;
        QStringList texts;
        QStringList blocked;
        QStringList audit;
    };
    // The warnings depend on the attempts left and come before the next attempt. With a limit of
    // 3, the first failure gives wrong and then two, the second wrong and then last, the third
    // only the blocked text. With a limit of 2, two already appears before the first attempt. With
    // 0, taken as 5, three failures pass before two appears. Only the login typed last is blocked:
    // after ana, ana, luis it is luis, although ana failed twice.
    const Case cases[] = {
        {"3: right at the third, stored login kept", 3, {wrongAna, wrongLuis, rightAna}, true,
            {wrong, two, wrong, last}, {},
            {"Login Denegado:-:ana", "Login Denegado:-:luis", "Login:1:ANA", ":1:", "Logout:1:"}},
        {"3: all wrong, only the last typed blocked", 3, {wrongAna, wrongAna, wrongLuis}, false,
            {wrong, two, wrong, last, blocked}, {"luis"},
            {"Login Denegado:-:ana", "Login Denegado:-:ana", "Login Denegado:-:luis"}},
        {"3: a login that does not exist blocks nobody", 3, {wrongAna, wrongLuis, ghost}, false,
            {wrong, two, wrong, last, blocked}, {},
            {"Login Denegado:-:ana", "Login Denegado:-:luis", "Login Denegado:-:nadie"}},
        {"3: cancel blocks nobody", 3, {wrongAna, cancel}, false, {wrong, two}, {}, {"Login Denegado:-:ana"}},
        {"2: both messages", 2, {wrongLuis, wrongLuis}, false, {two, wrong, last, blocked}, {"luis"},
            {"Login Denegado:-:luis", "Login Denegado:-:luis"}},
        {"0 counts as 5", 0, {wrongAna, wrongAna, wrongAna, wrongAna, wrongAna}, false,
            {wrong, wrong, wrong, two, wrong, last, blocked}, {"ana"},
            {"Login Denegado:-:ana", "Login Denegado:-:ana", "Login Denegado:-:ana", "Login Denegado:-:ana",
                "Login Denegado:-:ana"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one SetUp, so blocks and audit rows of the previous case are cleared
        // here.
        s_db->exec(QStringLiteral("UPDATE Usuarios SET Estatus = 0; DELETE FROM _Audit;"));
        // Attempts are counted against the session's value, so the limit goes there and not into
        // _Properties. It is set again for each case because a successful start loads the
        // database's own limit over it.
        talvo::Session().Set(&talvo::TfwSessionValues::MaxNumberLoginAttempts, c.maxAttempts, "MaxNumberLoginAttempts");
        {
            TfwScriptedMessages messages;
            ScriptedMainForm form;
            form.FormCreate({s_db->name()});
            form.logins = c.typed;
            EXPECT_EQ(form.StartUp(), c.started) << messages.texts().join(u'\n').toStdString();
            EXPECT_EQ(messages.texts(), c.texts);
            EXPECT_TRUE(form.passwordDialogs.isEmpty());
            if (c.started) {
                EXPECT_EQ(talvo::Session().Values().CurrentUserId, 1);
                EXPECT_EQ(talvo::State().LastLogin(), QStringLiteral("ana"));
                EXPECT_EQ(talvo::TfwApplicationRegistry(talvo::InstallationKey())
                              .ReadString(QStringLiteral("UsuarioActivo"), QString()),
                    QStringLiteral("ana"));
            }
            // Must run before the audit rows are read, since after a successful login it is what
            // writes the logout entry.
            form.Shutdown();
        }
        EXPECT_EQ(blockedLogins(), c.blocked);
        // The logout entry follows an audited login when the window closes.
        EXPECT_EQ(auditRows(), c.audit);
    }
}

// A blocked user is refused after the right password: one refused login in
// the audit log, no login, no company opened.
TEST_F(LoginTest, BlockedUserIsRefused)
{
    s_db->exec(QStringLiteral("UPDATE Usuarios SET Estatus = 1 WHERE Login = 'ana'"));
    {
        TfwScriptedMessages messages;
        ScriptedMainForm form;
        form.FormCreate({s_db->name()});
        form.logins = {{QStringLiteral("ana"), QStringLiteral("Ana#2026x")}};
        EXPECT_FALSE(form.StartUp());
        EXPECT_EQ(messages.texts(), QStringList {talvo::UserBlockedText(QStringLiteral("ana"))});
        // The refusal ends the start at once; the user is not asked for another login as after a
        // wrong password.
        EXPECT_EQ(form.loginsAsked, 1);
        EXPECT_EQ(form.choosersShown, 0);
        form.Shutdown();
    }
    // The audit row is the same as for a wrong password; only the message on screen tells the two
    // apart.
    EXPECT_EQ(auditRows(), QStringList {QStringLiteral("Login Denegado:-:ana")});
}

// The start reads the database's security policy into the session: the audit
// switches and the password rules every later step follows.
TEST_F(LoginTest, StartReadsTheSecurityPolicy)
{
    // The values differ from those written back at the end (90 against 60 days, 7 against 5
    // attempts), so a policy that was not read would be noticed.
    s_db->exec(QStringLiteral("UPDATE _Properties SET AuditDataChanges = 1, AuditAccessToModules = 1, "
                              "PolicyDaysofChangingPassword = 90, MaxNumberLoginAttempts = 7"));
    {
        TfwScriptedMessages messages;
        ScriptedMainForm form;
        form.FormCreate({s_db->name()});
        form.logins = {{QStringLiteral("luis"), QStringLiteral("Luis#2026x")}};
        EXPECT_TRUE(form.StartUp()) << messages.texts().join(u'\n').toStdString();
        const talvo::TfwSessionValues &v = talvo::Session().Values();
        EXPECT_TRUE(v.AuditDataChanges);
        EXPECT_TRUE(v.AuditAccessToModules);
        EXPECT_FALSE(v.PasswordRequired);
        EXPECT_EQ(v.PolicyDaysofChangingPassword, 90);
        EXPECT_EQ(v.PasswordStrengthPercentage, 0);
        EXPECT_EQ(v.MaxNumberLoginAttempts, 7);
        form.Shutdown();
    }
    // SetUp resets only the two password columns of _Properties, so the others are put back here
    // for the tests that share the database.
    s_db->exec(QStringLiteral("UPDATE _Properties SET AuditDataChanges = 0, AuditAccessToModules = 0, "
                              "PolicyDaysofChangingPassword = 60, MaxNumberLoginAttempts = 5"));
    // The start copied the audit switches into the session, and TearDown restores only the attempt
    // limit there. Left on, they would stay on for later tests.
    talvo::Session().Set(&talvo::TfwSessionValues::AuditDataChanges, false, "AuditDataChanges");
    talvo::Session().Set(&talvo::TfwSessionValues::AuditAccessToModules, false, "AuditAccessToModules");
}

// The logout entry is due only after an audited login, and written once.
TEST_F(LoginTest, LogoutAfterAuditedLogin)
{
    TfwScriptedMessages messages;
    ScriptedMainForm form;
    form.FormCreate({s_db->name()});
    form.logins = {{QStringLiteral("luis"), QStringLiteral("Luis#2026x")}};
    ASSERT_TRUE(form.StartUp()) << messages.texts().join(u'\n').toStdString();
    // Called twice and followed by Shutdown, which gives three occasions to write the entry; the
    // expected rows hold a single "Logout:2:".
    form.AuditLogout();
    form.AuditLogout();
    form.Shutdown();
    // The company opening between them is audited too (no table name, no comment).
    EXPECT_EQ(
        auditRows(), QStringList({QStringLiteral("Login:2:luis"), QStringLiteral(":2:"), QStringLiteral("Logout:2:")}));
}

// A password that expires without a last change, and a weak one under an
// enforced policy, each force a change; cancelling it ends the start.
TEST_F(LoginTest, ForcedChanges)
{
    // The setup statement creates the reason for the change, and the typed password is right in
    // every case. An empty new password stands for cancelling the dialog.
    struct Case {
        const char *name;
        const char *setup;
        QString typed;
        QStringList newPasswords;
        bool started;
        QStringList dialogs;
    };
    // In the third case nothing has expired: "Ana#2026x" falls short of the required 90 percent,
    // while "Nueva#2026y" reaches it and is accepted.
    const Case cases[] = {
        {"expired, changed", "UPDATE Usuarios SET CaducaPassword = 1 WHERE Login = 'ana'", QStringLiteral("Ana#2026x"),
            {QStringLiteral("Nueva#2026y")}, true, {"Cambiar"}},
        {"expired, cancelled", "UPDATE Usuarios SET CaducaPassword = 1 WHERE Login = 'ana'",
            QStringLiteral("Ana#2026x"), {QString()}, false, {"Cambiar"}},
        {"weak under the policy", "UPDATE _Properties SET PasswordRequired = 1, PasswordStrengthPercentage = 90",
            QStringLiteral("Ana#2026x"), {QStringLiteral("Nueva#2026y")}, true, {"Cambiar"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand because the round before may have changed ana's password or expiry flag;
        // the users are deleted and inserted afresh.
        SetUp();
        s_db->exec(QStringLiteral("UPDATE _Properties SET PasswordRequired = 0, PasswordStrengthPercentage = 0"));
        s_db->exec(QString::fromUtf8(c.setup));
        {
            TfwScriptedMessages messages;
            ScriptedMainForm form;
            form.FormCreate({s_db->name()});
            // The policy is read after the first login, as a change of user would find it.
            QSqlQuery q(s_db->connection());
            q.exec(QStringLiteral("SELECT PasswordRequired, PasswordStrengthPercentage FROM _Properties"));
            q.next();
            // Gives true and 90 in the third case, false and 0 in the other two, which also
            // replaces whatever the previous round left in the session. It has to precede StartUp,
            // where the typed password is measured against these values.
            talvo::Session().Set(
                &talvo::TfwSessionValues::PasswordRequired, q.value(0).toInt() == 1, "PasswordRequired");
            talvo::Session().Set(&talvo::TfwSessionValues::PasswordStrengthPercentage, qint16(q.value(1).toInt()),
                "PasswordStrengthPercentage");
            form.logins = {{QStringLiteral("ana"), c.typed}};
            form.newPasswords = c.newPasswords;
            EXPECT_EQ(form.StartUp(), c.started) << messages.texts().join(u'\n').toStdString();
            EXPECT_EQ(form.passwordDialogs, c.dialogs);
            EXPECT_TRUE(messages.texts().contains(talvo::ForcedPasswordChangeText()));
            form.Shutdown();
        }
        // A second start proves that the change was stored: the old password is refused and the
        // new one opens the program, hence two logins asked. In the third case the policy is still
        // on, so the new password has to satisfy it again.
        if (c.started) {
            TfwScriptedMessages messages;
            ScriptedMainForm form;
            form.FormCreate({s_db->name()});
            form.logins = {{QStringLiteral("ana"), c.typed}, {QStringLiteral("ana"), c.newPasswords[0]}};
            EXPECT_TRUE(form.StartUp());
            EXPECT_EQ(form.loginsAsked, 2);
            form.Shutdown();
        }
    }
    // The last case left this switch on in the session, and neither SetUp nor TearDown resets it
    // there.
    talvo::Session().Set(&talvo::TfwSessionValues::PasswordRequired, false, "PasswordRequired");
}

// The first administrator, with no password, may only set one: cancelling
// ends the start and leaves none; once set, the empty one is refused.
TEST_F(LoginTest, FirstAdministratorSetsPassword)
{
    // NULL means that no password was ever set; only in this state does the empty password lead on
    // to the "Asignar" dialog.
    s_db->exec(QStringLiteral("UPDATE Usuarios SET Password = NULL WHERE Login = 'Admin'"));
    {
        TfwScriptedMessages messages;
        ScriptedMainForm form;
        form.FormCreate({s_db->name()});
        form.logins = {{QStringLiteral("Admin"), QString()}};
        // An empty entry stands for cancelling, so the start must fail although the login itself
        // was accepted.
        form.newPasswords = {QString()};
        EXPECT_FALSE(form.StartUp());
        EXPECT_EQ(form.passwordDialogs, QStringList {QStringLiteral("Asignar")});
        form.Shutdown();
    }
    {
        // Read straight from the table, to show that the cancelled dialog stored nothing. The next
        // start can therefore begin from the same state.
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT Password FROM Usuarios WHERE Login = 'Admin'"));
        ASSERT_TRUE(q.next());
        EXPECT_TRUE(q.value(0).toString().isEmpty());
    }
    {
        TfwScriptedMessages messages;
        ScriptedMainForm form;
        form.FormCreate({s_db->name()});
        form.logins = {{QStringLiteral("Admin"), QString()}};
        form.newPasswords = {QStringLiteral("Primera#2026")};
        EXPECT_TRUE(form.StartUp()) << messages.texts().join(u'\n').toStdString();
        form.Shutdown();
    }
    {
        TfwScriptedMessages messages;
        ScriptedMainForm form;
        form.FormCreate({s_db->name()});
        // The empty password that worked before is tried first. It must now count as a wrong
        // login, so a second one is asked for and no password dialog appears.
        form.logins = {{QStringLiteral("Admin"), QString()}, {QStringLiteral("Admin"), QStringLiteral("Primera#2026")}};
        EXPECT_TRUE(form.StartUp());
        EXPECT_EQ(form.loginsAsked, 2);
        EXPECT_TRUE(form.passwordDialogs.isEmpty())
            << form.passwordDialogs.join(u',').toStdString() << messages.texts().join(u'\n').toStdString();
        form.Shutdown();
    }
}

// The first administrator's first password is no single letter: the real
// dialog refuses one shorter than the installation's minimum and keeps
// asking until the password is long enough.
TEST_F(LoginTest, FirstPasswordHasTheMinimumLength)
{
    s_db->exec(QStringLiteral("UPDATE Usuarios SET Password = NULL WHERE Login = 'Admin'"));
    TfwScriptedMessages messages;
    ScriptedMainForm form;
    form.FormCreate({s_db->name()});
    form.logins = {{QStringLiteral("Admin"), QString()}};
    // Lets the real TfrmPassword come up instead of a scripted answer, since the length check
    // under test belongs to that dialog.
    form.realPasswordDialog = true;
    // Lengths 1, 7 and 8. Two refusals followed by success put the minimum exactly at 8: seven
    // characters are still too few.
    QStringList typed = {QStringLiteral("x"), QStringLiteral("Abc#123"), QStringLiteral("Abc#1234")};
    QTimer typist;
    typist.setInterval(20);
    // StartUp does not return while the modal dialog is open, so the typing has to come from a
    // timer that fires inside the dialog's event loop. Each tick takes one password off the list
    // before accepting, so after a refusal the next tick tries the following one.
    QObject::connect(&typist, &QTimer::timeout, [&typed] {
        auto *dialog = qobject_cast<talvo::TfrmPassword *>(QApplication::activeModalWidget());
        // Ticks before the dialog appears, or after the list is used up, do nothing.
        if (!dialog || typed.isEmpty())
            return;
        const QString password = typed.takeFirst();
        dialog->NewEdit()->setText(password);
        dialog->ConfirmEdit()->setText(password);
        dialog->accept();
    });
    typist.start();
    EXPECT_TRUE(form.StartUp()) << messages.texts().join(u'\n').toStdString();
    // An empty list shows that all three passwords were needed; a short one accepted too early
    // would leave entries behind.
    EXPECT_TRUE(typed.isEmpty());
    const QString tooShort = talvo::PasswordTooShortText(talvo::MinimumPasswordLength());
    EXPECT_EQ(messages.texts(), QStringList({talvo::ForcedPasswordChangeText(), tooShort, tooShort}));
    form.Shutdown();
    QSqlQuery q(s_db->connection());
    q.exec(QStringLiteral("SELECT Password FROM Usuarios WHERE Login = 'Admin'"));
    ASSERT_TRUE(q.next());
    // The column holds a hash, so the password is checked through UserPasswordMatches and not by
    // comparing text.
    EXPECT_TRUE(talvo::UserPasswordMatches(QStringLiteral("Abc#1234"), q.value(0).toString(), 0));
}

// The only administrator, blocked by failed logins, is refused only for the
// set time (the message says until when) and let in once it is over; a user
// of another group stays blocked however long ago it was.
TEST_F(LoginTest, AnAdministratorIsBlockedForTheSetTimeOnly)
{
    const Typed wrongAdmin {QStringLiteral("Admin"), QStringLiteral("mala")};
    const Typed rightAdmin {QStringLiteral("Admin"), QStringLiteral("Admin#2026x")};
    // Three wrong logins are then exactly enough to cause the block.
    talvo::Session().Set(&talvo::TfwSessionValues::MaxNumberLoginAttempts, qint16(3), "MaxNumberLoginAttempts");
    // Runs one complete start with a form and message list of its own and copies the texts out
    // before both are destroyed, so each step below begins like a newly started program.
    const auto start = [](const QList<Typed> &typed, QStringList *texts) {
        TfwScriptedMessages messages;
        ScriptedMainForm form;
        form.FormCreate({s_db->name()});
        form.logins = typed;
        const bool started = form.StartUp();
        *texts = messages.texts();
        form.Shutdown();
        return started;
    };
    QStringList texts;
    EXPECT_FALSE(start({wrongAdmin, wrongAdmin, wrongAdmin}, &texts));
    EXPECT_EQ(texts.last(), talvo::UserBlockedByAttemptsText());
    EXPECT_EQ(blockedLogins(), QStringList {QStringLiteral("Admin")});
    QDateTime blockedAt;
    {
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT FechaBloqueo FROM Usuarios WHERE Login = 'Admin'"));
        ASSERT_TRUE(q.next());
        // The moment of the block is read back from the row because the expected message is
        // computed from it; the test's own clock could differ from the stored time.
        blockedAt = q.value(0).toDateTime();
    }
    ASSERT_TRUE(blockedAt.isValid());

    // Right away, the right password is refused until the time is over.
    EXPECT_FALSE(start({rightAdmin}, &texts));
    // The set time is in minutes and addSecs takes seconds: a setting of 30 would add 1800.
    const QDateTime until = blockedAt.addSecs(60 * talvo::AdministratorBlockMinutes());
    EXPECT_EQ(texts, QStringList {talvo::UserBlockedText(QStringLiteral("Admin"), until)});
    EXPECT_TRUE(texts.value(0).contains(QStringLiteral(" (hasta el "))) << texts.value(0).toStdString();

    // The block stamped longer ago than the set time: in. Ana's, a day old, stays.
    s_db->exec(QStringLiteral("UPDATE Usuarios SET FechaBloqueo = FechaBloqueo - make_interval(mins => %1) "
                              "WHERE Login = 'Admin';"
                              "UPDATE Usuarios SET Estatus = 1, FechaBloqueo = now() - interval '1 day' "
                              "WHERE Login = 'ana'")
                   .arg(talvo::AdministratorBlockMinutes() + 1));
    // The stamp was moved back by the set time plus one minute, so the block is over without
    // waiting. The successful login also clears Admin's Estatus, which is why only ana remains in
    // the list below.
    EXPECT_TRUE(start({rightAdmin}, &texts)) << texts.join(u'\n').toStdString();
    EXPECT_EQ(blockedLogins(), QStringList {QStringLiteral("ana")});
    EXPECT_FALSE(start({{QStringLiteral("ana"), QStringLiteral("Ana#2026x")}}, &texts));
    // The text for ana carries no end time, unlike the administrator's, because her block does not
    // run out.
    EXPECT_EQ(texts, QStringList {talvo::UserBlockedText(QStringLiteral("ana"))});
}

// An older schema without the newer user columns logs in with the basic rights.
TEST_F(LoginTest, OlderSchemaFallsBackToBasicRights)
{
    // Renaming one column is enough to make the database look older: reading the complete user row
    // no longer works, and the login has to manage with the basic columns.
    s_db->exec(QStringLiteral("UPDATE Usuarios SET AccesoAreasRestingidas = 1 WHERE Login = 'ana';"
                              "ALTER TABLE Usuarios RENAME COLUMN CaducaPassword TO CaducaPasswordAntes"));
    {
        TfwScriptedMessages messages;
        ScriptedMainForm form;
        form.FormCreate({s_db->name()});
        form.logins = {{QStringLiteral("ana"), QStringLiteral("Ana#2026x")}};
        EXPECT_TRUE(form.StartUp()) << messages.texts().join(u'\n').toStdString();
        EXPECT_TRUE(talvo::State().UserRights().restrictedAreaAccess);
        EXPECT_EQ(talvo::Session().Values().CurrentUserRights.groupName, QStringLiteral("Ventas"));
        form.Shutdown();
    }
    // The suite shares this database, so the column must get its name back. The checks above use
    // EXPECT, which carries on after a failure, so this line is still reached.
    s_db->exec(QStringLiteral("ALTER TABLE Usuarios RENAME COLUMN CaducaPasswordAntes TO CaducaPassword"));
}

// The price, centre-change and per-user rights reach the session with the
// complete row; the older schema's fallback still loads price and centre.
TEST_F(LoginTest, LoginLoadsTheUsersRights)
{
    // Each right is given a value other than the cleared state, so one that was not loaded shows
    // up as false, 0 or empty.
    s_db->exec(QStringLiteral("UPDATE Usuarios SET PermisoCambiarPrecios = 1, PermisoCambioCentro = 1, "
                              "PermisoClientes = 1, Centro = 'Norte' WHERE Login = 'ana'"));
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "older schema" : "complete row");
        if (older)
            s_db->exec(QStringLiteral("ALTER TABLE Usuarios RENAME COLUMN CaducaPassword TO CaducaPasswordAntes"));
        // Clears the rights kept from the previous round; otherwise the second round could pass on
        // values that the first had loaded.
        talvo::State().SetUserRights({});
        {
            TfwScriptedMessages messages;
            ScriptedMainForm form;
            form.FormCreate({s_db->name()});
            form.logins = {{QStringLiteral("ana"), QStringLiteral("Ana#2026x")}};
            EXPECT_TRUE(form.StartUp()) << messages.texts().join(u'\n').toStdString();
            const talvo::UserSessionRights r = talvo::State().UserRights();
            EXPECT_TRUE(r.mayChangePrices);
            EXPECT_TRUE(r.mayChangeCentre);
            // The customer permission comes only with the complete row. The fallback leaves it at
            // 0 although the table holds 1.
            EXPECT_EQ(r.customerPermission, older ? 0 : 1);
            EXPECT_EQ(talvo::State().UserCentre(), QStringLiteral("Norte"));
            form.Shutdown();
        }
        // Undone inside the loop, after the form has gone, so the table is complete again for the
        // next test.
        if (older)
            s_db->exec(QStringLiteral("ALTER TABLE Usuarios RENAME COLUMN CaducaPasswordAntes TO CaducaPassword"));
    }
}

// A change of user keeps the window when it succeeds and closes it when it
// fails; each login ends with its logout entry.
TEST_F(LoginTest, ChangeOfUser)
{
    TfwScriptedMessages messages;
    ScriptedMainForm form;
    form.FormCreate({s_db->name()});
    form.logins = {{QStringLiteral("ana"), QStringLiteral("Ana#2026x")}};
    ASSERT_TRUE(form.StartUp()) << messages.texts().join(u'\n').toStdString();
    form.show();
    // The script is replaced while the window is open; the change of user takes its login from
    // this new list.
    form.logins = {{QStringLiteral("luis"), QStringLiteral("Luis#2026x")}};
    form.actSetUserExecute();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(talvo::Session().Values().CurrentUserId, 2);
    // A cancelled change does not return to the previous user: the window closes. The audit rows
    // below show no refused login for it.
    form.logins = {{QString(), QString(), true}};
    form.actSetUserExecute();
    EXPECT_FALSE(form.isVisible());
    form.Shutdown();
    // The first user's logout is written before the second one's login. Luis has a single logout
    // row, although both the closing window and Shutdown follow his login.
    EXPECT_EQ(auditRows(),
        QStringList({QStringLiteral("Login:1:ana"), QStringLiteral(":1:"), QStringLiteral("Logout:1:"),
            QStringLiteral("Login:2:luis"), QStringLiteral(":2:"), QStringLiteral("Logout:2:")}));
}

// Service mode logs in as "Servicio" with the installation's secret setting,
// without a login window; a wrong password ends the start without a box.
TEST_F(LoginTest, ServiceMode)
{
    // This user exists only here; the next SetUp deletes all users.
    s_db->exec(QStringLiteral("INSERT INTO Usuarios (Id, Nombre, Login, Password, Grupo) VALUES "
                              "(9, 'Servicio', 'Servicio', '%1', 'Servicio')")
                   .arg(talvo::HashPassword(QStringLiteral("Serv#2026x"))));
    struct Case {
        const char *name;
        QString stored;
        bool started;
    };
    const Case cases[]
        = {{"right secret", QStringLiteral("Serv#2026x"), true}, {"wrong secret", QStringLiteral("otra"), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The secret has to be stored before StartUp, which reads it in place of a typed password.
        // It is filed under the installation's key and the operating system's user.
        talvo::StorePassword(
            talvo::InstallationKey() + QStringLiteral("/ServiceUserPassword"), talvo::OperatingSystemUser(), c.stored);
        TfwScriptedMessages messages;
        ScriptedMainForm form;
        // The "/S" argument after the database name is what turns on service mode.
        form.FormCreate({s_db->name(), QStringLiteral("/S")});
        EXPECT_EQ(form.StartUp(), c.started);
        EXPECT_EQ(form.loginsAsked, 0);
        // Checked for both cases: even the wrong secret must not raise a box, as nobody would be
        // there to close it.
        EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'\n').toStdString();
        if (c.started) {
            EXPECT_EQ(talvo::Session().Values().CurrentUserId, 9);
        }
        form.Shutdown();
    }
    // The switch lives in the shared State and would otherwise make later starts in this process
    // run as a service.
    talvo::State().SetServiceMode(false);
}

} // namespace
