// The server dialog and the splash window, offscreen.
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/SessionState.h"
#include "shell/ui/TSplashForm.h"
#include "shell/ui/TfrmServerConnect.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Sends the registry's settings to an INI file in a temporary folder, new for each test, so the
// tests neither read nor change the settings of the installation.
class ServerConnectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its own storage file.
        ASSERT_TRUE(m_dir.isValid());
        talvo::TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
    }
    // Runs before the members are destroyed, so the file is given up before QTemporaryDir deletes
    // its folder.
    void TearDown() override { talvo::TfwApplicationRegistry::SetStorageFile(QString()); }
    QTemporaryDir m_dir;
};

// What the dialog proposes on show: the security that matches what it was
// given; with a login, "sa" and the installation's default password.
TEST_F(ServerConnectTest, ProposalsOnShow)
{
    // Stored before the three dialogs are made, yet only the last one shows it: the first uses
    // integrated security and the second was given a password of its own.
    talvo::TfwApplicationRegistry(talvo::InstallationKey())
        .WriteString(QStringLiteral("DefaultDBPassword"), QStringLiteral("propuesta"));
    {
        talvo::TfrmServerConnect dialog;
        dialog.SetServerName(QStringLiteral("db.example.com"));
        dialog.PrepareShow();
        EXPECT_TRUE(dialog.IntegratedSecurity());
    }
    {
        talvo::TfrmServerConnect dialog;
        dialog.SetServerName(QStringLiteral("db.example.com"));
        // A password without a user is enough to choose the server login. The missing user becomes
        // "sa", and the given password wins over the stored default.
        dialog.SetPassword(QStringLiteral("x"));
        dialog.PrepareShow();
        EXPECT_FALSE(dialog.IntegratedSecurity());
        EXPECT_EQ(dialog.UserId(), QStringLiteral("sa"));
        EXPECT_EQ(dialog.Password(), QStringLiteral("x"));
    }
    {
        talvo::TfrmServerConnect dialog;
        dialog.SetServerName(QStringLiteral("db.example.com"));
        dialog.PrepareShow();
        const QList<QRadioButton *> radios = dialog.findChildren<QRadioButton *>();
        // Guards the index below. The second button is the one for the server login.
        ASSERT_EQ(radios.size(), 2);
        // click() acts as the user would. Changing over by hand fills in the login and the default
        // password, which PrepareShow had no reason to propose.
        radios[1]->click();
        EXPECT_FALSE(dialog.IntegratedSecurity());
        EXPECT_EQ(dialog.UserId(), QStringLiteral("sa"));
        EXPECT_EQ(dialog.Password(), QStringLiteral("propuesta"));
    }
}

// "Aceptar" tests the connection: a refusal keeps the dialog open with the
// reason shown, an answer closes it with OK; integrated security clears the
// login and password.
TEST_F(ServerConnectTest, AcceptTestsTheConnection)
{
    const talvo::sql::ServerAddress server = talvo::test::testServer();
    {
        talvo::TfwScriptedMessages messages;
        talvo::TfrmServerConnect dialog;
        dialog.SetServerName(server.host);
        dialog.SetUserId(QStringLiteral("talvo_nadie"));
        dialog.SetPassword(QStringLiteral("otra-clave-secreta"));
        dialog.PrepareShow();
        // The refusal leaves AcceptClick as an exception, before the dialog is given an accepted
        // result.
        EXPECT_THROW(dialog.AcceptClick(), std::exception);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    {
        talvo::TfrmServerConnect dialog;
        dialog.SetServerName(server.host);
        dialog.SetUserId(server.user);
        // Makes PrepareShow choose the server login, which the ASSERT below confirms. Integrated
        // security would clear the user that the connection needs.
        dialog.SetPassword(QStringLiteral("-"));
        dialog.PrepareShow();
        ASSERT_FALSE(dialog.IntegratedSecurity());
        // Changed after PrepareShow has chosen, so the mode stays as it was and AcceptClick
        // connects with this password.
        dialog.SetPassword(QString());
        dialog.AcceptClick();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.ServerName(), server.host);
        EXPECT_EQ(dialog.UserId(), server.user);
    }
}

// The dialog says so when the installation's settings weaken the check of a
// server over the network, and follows the name as it is typed: the
// embedded server and socket folders use no TLS.
TEST_F(ServerConnectTest, UnverifiedConnectionIsShown)
{
    using talvo::sql::TlsMode;
    struct Case {
        const char *server;
        TlsMode mode;
        // The exact text expected; empty means that no warning may appear.
        const char *shown;
    };
    // For a server name or address on the network, each mode below VerifyFull has its own wording,
    // and a port after a comma makes no difference. The last three names do not go over the
    // network, so even Disable gives no warning for them.
    const Case cases[] = {
        {"db.example.com", TlsMode::VerifyFull, ""},
        {"db.example.com", TlsMode::VerifyCa,
            "Conexión no verificada: no se comprueba que el certificado del servidor esté hecho para este nombre "
            "(ServerSSLMode=verify-ca)."},
        {"db.example.com,5433", TlsMode::Require,
            "Conexión no verificada: va cifrada, pero no se comprueba el certificado del servidor "
            "(ServerSSLMode=require)."},
        {"10.0.0.5", TlsMode::Prefer,
            "Conexión no verificada: no se comprueba el certificado del servidor y puede ir sin cifrar "
            "(ServerSSLMode=prefer)."},
        {"db.example.com", TlsMode::Disable,
            "Conexión no verificada: va sin cifrar y no se comprueba el servidor (ServerSSLMode=disable)."},
        {"(local)", TlsMode::Disable, ""},
        {"", TlsMode::Disable, ""},
        {"/var/run/postgresql", TlsMode::Disable, ""},
    };
    talvo::SessionState &state = talvo::State();
    // A copy, not a reference, since the loop below changes the shared state. The checks are
    // EXPECTs, which go on after a failure, so a failed case still reaches the line that restores
    // it.
    const talvo::sql::TlsSettings before = state.ServerTls();
    for (const Case &c : cases) {
        state.SetServerTls({c.mode, QString()});
        talvo::TfrmServerConnect dialog;
        dialog.SetServerName(QString::fromUtf8(c.server));
        EXPECT_EQ(dialog.UnverifiedText(), QString::fromUtf8(c.shown)) << c.server;
    }
    {
        state.SetServerTls({TlsMode::Require, QString()});
        talvo::TfrmServerConnect dialog;
        dialog.SetServerName(QStringLiteral("db.example.com"));
        EXPECT_FALSE(dialog.UnverifiedText().isEmpty());
        // The same dialog gets a new name with the mode unchanged, so the warning has to be worked
        // out again for each name and not just once at the start.
        dialog.SetServerName(QStringLiteral("/var/run/postgresql"));
        EXPECT_TRUE(dialog.UnverifiedText().isEmpty());
    }
    state.SetServerTls(before);
}

TEST_F(ServerConnectTest, SplashStatusAndVersion)
{
    talvo::TSplashForm splash;
    // No version given to this program.
    EXPECT_EQ(splash.VersionText(), QStringLiteral("Error al buscar la Versión"));
    EXPECT_EQ(splash.StatusText(), QStringLiteral("Cargando..."));
    splash.ShowStatus(QStringLiteral("Conectando con SQL Server (local)"));
    const QList<QLabel *> labels = splash.findChildren<QLabel *>();
    QLabel *status = nullptr;
    // The status label is found by the text it shows, so this must come before the blank status
    // below; the pointer is then kept to see the label being hidden.
    for (QLabel *l : labels)
        if (l->text() == QStringLiteral("Conectando con SQL Server (local)"))
            status = l;
    ASSERT_NE(status, nullptr);
    // isHidden() looks at the label's own state. isVisible() would be false in any case here,
    // because the splash window is not shown.
    EXPECT_FALSE(status->isHidden());
    // Blanks count as no status: the label is hidden, not shown empty.
    splash.ShowStatus(QStringLiteral("   "));
    EXPECT_TRUE(status->isHidden());
    EXPECT_EQ(splash.WebAddress(), QStringLiteral("https://www.talvo.es"));
}

// The login window types where the user has to: the password when a login
// is proposed, else the login.
TEST_F(ServerConnectTest, LoginFocusIsWhereTheUserTypes)
{
    // With "Admin" proposed the focus must be on the password, and with no login proposed on the
    // user field.
    for (const QString &proposed : {QStringLiteral("Admin"), QString()}) {
        SCOPED_TRACE(proposed.toStdString());
        talvo::TSplashForm splash;
        QWidget *focused = nullptr;
        // AskLogin blocks in its own loop, so the focus is read from a queued call while the
        // window is open. The reject() then ends the loop; without it AskLogin would not return.
        QTimer::singleShot(0, &splash, [&] {
            focused = splash.focusWidget();
            splash.reject();
        });
        QString login = proposed, password;
        EXPECT_FALSE(splash.AskLogin(login, password));
        EXPECT_EQ(focused, proposed.isEmpty() ? splash.UserEdit() : splash.PasswordEdit());
    }
}

} // namespace
