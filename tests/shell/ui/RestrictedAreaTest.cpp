// The restricted-area gates and their dialog against users in a database.
#include <QLineEdit>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "shell/core/PasswordHash.h"
#include "shell/core/PasswordScrambler.h"
#include "shell/core/RestrictedArea.h"
#include "shell/core/ShellServices.h"
#include "shell/ui/ShellWindowServices.h"
#include "shell/ui/TfrmAccessoAreaRestringida.h"
#include "tests/framework/data/DataTestSupport.h"

#include <gtest/gtest.h>

namespace {

using talvo::TfrmAccessoAreaRestringida;

// Runs the gates against four stored users, without a modal loop. A gate reaches the installed
// authoriser, whose dialog goes to the replaced runner and so to answer(), which types the pairs
// in m_typed and counts what happens. The services and the session connection are shared by the
// whole process, so whatever a test sets there is undone afterwards.
class RestrictedAreaTest : public talvo::test::DataConnectionTest<RestrictedAreaTest> {
protected:
    static void SetUpTestSuite()
    {
        // Replaced before the SQL is built, because HashPassword runs while the statement is being
        // put together.
        talvo::ShellServices::Replace(&talvo::TShellServices::passwordHashIterations, 1000, "PasswordHashIterations");
        // One user for each way a password can be stored: two hashed (with and without the right),
        // one plain, one scrambled. The scrambling key comes from the user's Id, so
        // UserPasswordKey(4) must match the Id in that row. The arguments go into a single arg()
        // call, which fills all places in one pass; a "%" inside a value is then not taken for a
        // placeholder.
        const QString sql
            = QStringLiteral("INSERT INTO Usuarios (Id, Nombre, Login, Password, Grupo, AccesoAreasRestingidas) VALUES "
                             "(1, 'Jefa', 'jefa', '%1', 'ADMIN', 1),"
                             "(2, 'Cajero', 'cajero', '%2', 'CAJA', 0),"
                             "(3, 'Plano', 'plano', 'Plano#3', 'CAJA', 1),"
                             "(4, 'Antiguo', 'antiguo', '%3', 'CAJA', 1)")
                  .arg(talvo::HashPassword(QStringLiteral("Jefa#1")), talvo::HashPassword(QStringLiteral("Caja#2")),
                      talvo::ScrambleText(QStringLiteral("Antiguo#4"), talvo::UserPasswordKey(4)));
        OpenDatabase(QStringLiteral("restrictedarea"), sql);
    }
    static void TearDownTestSuite()
    {
        talvo::ShellServices::Replace(&talvo::TShellServices::passwordHashIterations, 0, "PasswordHashIterations");
        DataConnectionTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        // Only borrowed from m_conn. TearDown sets it back to null before the base class does its
        // own cleaning up.
        talvo::SessionConnection = m_conn.get();
        // Reads m_holdsRight at the time of the call, so a test can grant the right halfway
        // through.
        talvo::ShellServices::Replace(
            &talvo::TShellServices::restrictedAreaRightReader, [this] { return m_holdsRight; },
            "restrictedAreaRightReader");
        // The earlier runner is kept so that TearDown can put it back.
        m_previousRunner = talvo::ShellWindowServices::Replace(
            &talvo::TShellWindowServices::restrictedAreaDialogRunner,
            [this](TfrmAccessoAreaRestringida &dialog) { return answer(dialog); }, "restrictedAreaDialogRunner");
        talvo::InstallRestrictedAreaDialog();
    }
    void TearDown() override
    {
        // The replaced functions capture this fixture, and each test gets a new fixture object.
        // Left in place, they would point to a destroyed one.
        talvo::ShellServices::Replace(&talvo::TShellServices::restrictedAreaAuthoriser, {}, "restrictedAreaAuthoriser");
        talvo::ShellWindowServices::Replace(
            &talvo::TShellWindowServices::restrictedAreaDialogRunner, m_previousRunner, "restrictedAreaDialogRunner");
        talvo::ShellServices::Replace(
            &talvo::TShellServices::restrictedAreaRightReader, {}, "restrictedAreaRightReader");
        talvo::SessionConnection = nullptr;
        DataConnectionTest::TearDown();
    }

    // Types each pair of credentials and presses OK; cancels when none closed it.
    int answer(TfrmAccessoAreaRestringida &dialog)
    {
        ++m_dialogs;
        // Noted before anything is typed, so the tests see what the gate itself proposed.
        m_userEnabled = dialog.UserEdit()->isEnabled();
        m_proposedUser = dialog.UserEdit()->text();
        for (const auto &[login, password] : m_typed) {
            // When the gate fixes the user, the field is disabled and the login of the pair is
            // ignored; only the password is typed.
            if (dialog.UserEdit()->isEnabled())
                dialog.UserEdit()->setText(login);
            dialog.PasswordEdit()->setText(password);
            // Clears the result of the previous round, so Accepted below can only come from this
            // accept().
            dialog.setResult(-1);
            dialog.accept();
            if (dialog.result() == QDialog::Accepted)
                return QDialog::Accepted;
            ++m_keptOpen;
        }
        // Reached when no pair was accepted, and at once when m_typed is empty, which is how a
        // test cancels.
        dialog.reject();
        return dialog.result();
    }

    bool m_holdsRight = false;
    // Login and password pairs, tried in this order until one is accepted.
    QList<std::pair<QString, QString>> m_typed;
    int m_dialogs = 0;
    // Number of OK presses that did not close the dialog as accepted.
    int m_keptOpen = 0;
    bool m_userEnabled = true;
    QString m_proposedUser;
    talvo::RestrictedAreaDialogRunner m_previousRunner;
    talvo::TfwScriptedMessages m_messages;
};

TEST_F(RestrictedAreaTest, Credentials)
{
    struct Case {
        const char *login, *password;
        bool ok;
    };
    // "plano" holds the right, so only the plain stored value can be what refuses it; "cajero" has
    // the right password, so only the missing right can. The login with a quote must be compared
    // as a value: pasted into the SQL text it would change the condition.
    const Case cases[] = {
        {"jefa", "Jefa#1", true},
        {"JEFA", "Jefa#1", true}, // the server compares logins without case
        {"jefa", "jefa#1", false},
        {"cajero", "Caja#2", false}, // right password, no right
        {"plano", "Plano#3", false}, // a plain stored value never passes
        {"antiguo", "Antiguo#4", true}, // scrambled before hashing
        {"antiguo", "Antiguo#5", false},
        {"nadie", "Jefa#1", false},
        {"' OR 1=1 --", "x", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.login);
        EXPECT_EQ(
            talvo::RestrictedAreaCredentialsOk(*m_conn, QString::fromUtf8(c.login), QString::fromUtf8(c.password)),
            c.ok);
    }
}

TEST_F(RestrictedAreaTest, RequireLetsHolderPassWithoutDialog)
{
    m_holdsRight = true;
    EXPECT_NO_THROW(talvo::RequireRestrictedAreaAccess());
    EXPECT_EQ(m_dialogs, 0);
}

// A cashier goes on with a supervisor's credentials; their own, wrong ones and
// an unknown user keep the dialog open without a message.
TEST_F(RestrictedAreaTest, RequireCashierWithSupervisor)
{
    // The first three pairs fail for different reasons: no right, wrong password, unknown login.
    // The fourth is accepted, hence one dialog kept open three times.
    m_typed = {{QStringLiteral("cajero"), QStringLiteral("Caja#2")}, {QStringLiteral("jefa"), QStringLiteral("mal")},
        {QStringLiteral("nadie"), QStringLiteral("x")}, {QStringLiteral("jefa"), QStringLiteral("Jefa#1")}};
    EXPECT_NO_THROW(talvo::RequireRestrictedAreaAccess());
    EXPECT_EQ(m_dialogs, 1);
    EXPECT_EQ(m_keptOpen, 3);
    EXPECT_TRUE(m_userEnabled);
    EXPECT_TRUE(m_proposedUser.isEmpty());
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

// Code below the windows reaches the gate too; with no dialog installed
// nobody can authorise, so it aborts without asking.
TEST_F(RestrictedAreaTest, RequireWithoutDialogAbortsSilently)
{
    talvo::ShellServices::Replace(&talvo::TShellServices::restrictedAreaAuthoriser, {}, "restrictedAreaAuthoriser");
    EXPECT_THROW(talvo::RequireRestrictedAreaAccess(), talvo::EAbort);
    EXPECT_EQ(m_dialogs, 0);
    // The session's own right is looked at before an authoriser is needed, so a holder still
    // passes with none installed.
    m_holdsRight = true;
    EXPECT_NO_THROW(talvo::RequireRestrictedAreaAccess());
}

TEST_F(RestrictedAreaTest, RequireCancelAbortsSilently)
{
    // The only pair is refused, as this user lacks the right; answer() then runs out of pairs and
    // cancels.
    m_typed = {{QStringLiteral("cajero"), QStringLiteral("Caja#2")}};
    EXPECT_THROW(talvo::RequireRestrictedAreaAccess(), talvo::EAbort);
    EXPECT_TRUE(m_messages.texts().isEmpty());
}

// Unlike the Require gate, this one opens the dialog even for a session that holds the right, and
// asks for the password of the user it was given.
TEST_F(RestrictedAreaTest, ConfirmAlwaysAsks)
{
    m_holdsRight = true;
    // The logins are empty because the user field is disabled and they are not typed. The first
    // password is wrong, the second right, so the dialog is kept open once.
    m_typed = {{QString(), QStringLiteral("Jefa#2")}, {QString(), QStringLiteral("Jefa#1")}};
    EXPECT_NO_THROW(talvo::ConfirmRestrictedAreaAccess(QStringLiteral("jefa")));
    EXPECT_EQ(m_dialogs, 1);
    EXPECT_EQ(m_keptOpen, 1);
    EXPECT_FALSE(m_userEnabled);
    EXPECT_EQ(m_proposedUser, QStringLiteral("jefa"));

    // With no pairs left the next dialog is cancelled, and cancelling stops even a holder of the
    // right.
    m_typed.clear();
    EXPECT_THROW(talvo::ConfirmRestrictedAreaAccess(QStringLiteral("jefa")), talvo::EAbort);
}

// A named user without the right is refused before any dialog opens, since no password could help.
// This is an EStop with a text, where a cancelled dialog gives a silent EAbort.
TEST_F(RestrictedAreaTest, ConfirmRefusesUserWithoutRight)
{
    try {
        talvo::ConfirmRestrictedAreaAccess(QStringLiteral("cajero"));
        // Reached only when nothing was thrown. The try block is used because the message has to
        // be compared as well as the type.
        FAIL() << "no stop";
    } catch (const talvo::EStop &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("El usuario cajero no tiene activado el permiso para acceder en areas restringidas"));
    }
    EXPECT_EQ(m_dialogs, 0);
}

} // namespace
