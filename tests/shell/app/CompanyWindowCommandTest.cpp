// The main window's company-data commands with the company window answered
// from a script: editing reloads the open company, creation proposes the
// first company when the database has none and the next code otherwise.
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "shell/core/CompanyCreation.h"
#include "shell/core/PasswordHash.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/SessionState.h"
#include "shell/core/ShellServices.h"
#include "shell/ui/TGN901B.h"
#include "tests/shell/app/ScriptedMainForm.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using talvo::TfwScriptedMessages;
using talvo::TGN901B;

// Gives the tests public access to the commands that edit and create company data, which they run
// with a scripted company window. Each test starts the program as administrator with company 1
// open, installs a modal runner that fills in the window and clicks its buttons, and then calls
// the command. The command comes back once the runner has returned, so database rows, messages,
// caption and session values can be checked straight away.
class CompanyCommandsForm : public ScriptedMainForm {
public:
    using TkvMainForm::EditCompanyData;
    using TkvMainForm::NewCompanyData;
};

// The database is shared by the suite, but SetUp rebuilds its users and companies, so a test may
// delete or rename company 1 freely.
class CompanyWindowCommandTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        talvo::ShellServices::Replace(&talvo::TShellServices::passwordHashIterations, 1000, "PasswordHashIterations");
        s_db = new talvo::test::TestDatabase(QStringLiteral("shellcompanywindow"));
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
        talvo::TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        m_keyring = talvo::SetKeyringEnabled(false);
        talvo::TfwApplicationRegistry registry(talvo::InstallationKey());
        registry.WriteString(QStringLiteral("ServerName"), talvo::test::testServer().host);
        registry.WriteString(QStringLiteral("DabaBaseUserID"), talvo::test::testServer().user);
        // Matches the only company stored below, so the start opens UNO and both tests begin with
        // company 1 open.
        registry.WriteInteger(QStringLiteral("EmpresaActiva"), 1);
        s_db->exec(QStringLiteral(
            "UPDATE _Properties SET PasswordRequired = 0, PasswordStrengthPercentage = 0, Version = 31, Rev = 0;"
            "DELETE FROM Usuarios; DELETE FROM Empresa; DELETE FROM UsuariosGruposEmpresa;"
            "INSERT INTO Empresa (ID, Nombre, Parametros) VALUES (1, 'UNO', 'Propia=1');"));
        s_db->exec(QStringLiteral("INSERT INTO Usuarios (Id, Nombre, Login, Password, Grupo) VALUES "
                                  "(0, 'Administrador', 'Admin', '%1', 'Admin')")
                       .arg(talvo::HashPassword(QStringLiteral("Admin#2026x"))));
    }
    void TearDown() override
    {
        // The runners capture local variables of a test by reference. One left installed would
        // write to dead variables if a later test opened the window.
        TGN901B::SetDefaultModalRunner({});
        talvo::SetKeyringEnabled(m_keyring);
        talvo::TfwApplicationRegistry::SetStorageFile(QString());
    }
    void startUp(CompanyCommandsForm &form, TfwScriptedMessages &messages)
    {
        form.FormCreate({s_db->name()});
        form.logins = {{QStringLiteral("Admin"), QStringLiteral("Admin#2026x")}};
        ASSERT_TRUE(form.StartUp()) << messages.texts().join(u'\n').toStdString();
        // Drops whatever the start reported, so the tests compare only messages caused by their
        // own command.
        messages.messages.clear();
    }

    static inline talvo::test::TestDatabase *s_db = nullptr;
    QTemporaryDir m_dir;
    bool m_keyring = false;
};

TEST_F(CompanyWindowCommandTest, EditingSavesAndReloadsTheOpenCompany)
{
    TfwScriptedMessages messages;
    CompanyCommandsForm form;
    startUp(form, messages);
    ASSERT_EQ(form.windowTitle(), QStringLiteral("TALVO sql  -  1   UNO"));
    bool edited = false;
    TGN901B::SetDefaultModalRunner([&edited](TGN901B &w) {
        // Read before anything is changed, to show that the window came up for editing company 1
        // and not for creating one.
        edited = !w.Creating() && w.Company == 1;
        w.Node(QStringLiteral("Nombre"))->SetText(QStringLiteral("UNO S.L."));
        w.Node(QStringLiteral("ColorEscritorio"))->SetValue(0x00FF8040);
        // The click does its work before it returns, so the result handed back on the next line
        // already reflects it.
        w.OkButton()->click();
        return w.result();
    });
    form.EditCompanyData();
    EXPECT_TRUE(edited);
    // Nothing is reopened by the test: the new name, caption and desktop colour are there only
    // because the command reloads the company after saving.
    EXPECT_EQ(talvo::Session().Values().CurrentCompanyName, QStringLiteral("UNO S.L."));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("TALVO sql  -  1   UNO S.L."));
    EXPECT_EQ(form.DesktopColour(), 0x00FF8040);
    form.Shutdown();
}

TEST_F(CompanyWindowCommandTest, CreationIsTheFirstCompanyOnlyWhenThereIsNone)
{
    TfwScriptedMessages messages;
    CompanyCommandsForm form;
    startUp(form, messages);

    // With companies in the database: a free creation that may be cancelled,
    // proposed with the code after the highest; a code already taken is
    // refused in words, nothing is written and the window stays open.
    s_db->exec(QStringLiteral("INSERT INTO Empresa (ID, Nombre, Parametros) VALUES (7, 'SIETE', 'Propia=1')"));
    // Stays at -1 if the runner is never called, which the comparison with 8 would catch.
    int proposed = -1;
    bool stayedOpen = false;
    TGN901B::SetDefaultModalRunner([&proposed, &stayedOpen](TGN901B &w) {
        proposed = w.Node(QStringLiteral("ID"))->AsInteger();
        // Replaces the proposed 8 (highest code 7, plus one) with a code that is already taken.
        w.Node(QStringLiteral("ID"))->SetValue(7);
        w.Node(QStringLiteral("Nombre"))->SetText(QStringLiteral("OTRA"));
        w.OkButton()->click();
        // Taken between the two clicks, since Cancel ends the window and its result alone could
        // not show that OK was refused.
        stayedOpen = w.result() != QDialog::Accepted;
        w.CancelButton()->click();
        return w.result();
    });
    // Both calls in this test pass false; what turns the second into a first-company creation is
    // the empty table.
    form.NewCompanyData(false);
    EXPECT_EQ(proposed, 8);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messages.texts(), QStringList {talvo::DuplicateCompanyText(7)});
    EXPECT_EQ(messages.texts().value(0), QStringLiteral("Ya existe una empresa con el código 7. Indique otro código."));
    QSqlQuery stored(s_db->connection());
    // Finding exactly one row, still named SIETE, rules out both an added company and an
    // overwritten one.
    ASSERT_TRUE(stored.exec(QStringLiteral("SELECT Nombre FROM Empresa WHERE Nombre = 'OTRA' OR ID = 7")));
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toString(), QStringLiteral("SIETE"));
    EXPECT_FALSE(stored.next());
    messages.messages.clear();

    // Only the table is emptied; the session still has company 1 open, which is what makes the
    // reload at the end possible.
    s_db->exec(QStringLiteral("DELETE FROM Empresa"));
    QString name;
    TGN901B::SetDefaultModalRunner([&](TGN901B &w) {
        proposed = w.Node(QStringLiteral("ID"))->AsInteger();
        name = w.Node(QStringLiteral("Nombre"))->GetValue().toString();
        // With no company stored, Cancel does not end the creation: the OK click after it still
        // saves the row. The proposed code and name are left as they are, so the new company is 1,
        // EMPRESA 1.
        w.CancelButton()->click();
        w.OkButton()->click();
        return w.result();
    });
    form.NewCompanyData(false);
    EXPECT_EQ(proposed, 1);
    EXPECT_EQ(name, QStringLiteral("EMPRESA 1"));
    // The shipped model chart is offered to the new company (declined here).
    EXPECT_EQ(messages.texts(),
        (QStringList {QStringLiteral("Debe crear al menos una Empresa"),
            QStringLiteral("¿Desea Copiar el Plan Contable Modelo?")}));
    // Company 1 was open: its settings are reloaded from the new row.
    EXPECT_EQ(talvo::Session().Values().CurrentCompanyName, QStringLiteral("EMPRESA 1"));
    form.Shutdown();
}

} // namespace
