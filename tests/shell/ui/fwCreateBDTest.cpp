// The create-database dialog: its refusals leave it open; a database is
// created under exactly the name the connection asks for, and opened.
#include "shell/ui/fwCreateBD.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUuid>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "platform/sql/DbScript.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/DatabaseCreation.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using talvo::TfrmCreateBD;

namespace {

// Runs the create-database dialog against a real test server, first its widgets, then its
// refusals, then two real creations. The first three tests hold the dialog themselves and set its
// script, folder or name directly. The last goes through ExecuteCreateDatabaseDialog, which
// blocks, so timers queued beforehand press the buttons. Both creating tests check the result
// through the server's own catalogue functions and then drop the database, so each uses a name
// with a random part.
TEST(CreateDatabaseDialog, LayoutAndLocationChoice)
{
    TfrmCreateBD dialog;
    EXPECT_EQ(dialog.Header()->text(), QStringLiteral("Crear Base Datos ") + talvo::ApplicationTitleText());
    EXPECT_EQ(dialog.ScriptBox()->text(), talvo::DatabaseScriptFile());
    EXPECT_TRUE(dialog.NameBox()->isReadOnly());
    EXPECT_TRUE(dialog.StandardRadio()->isChecked());
    // The option keeps its name and says what it means on this server.
    EXPECT_EQ(dialog.StandardRadio()->text(), QStringLiteral("Estandard SQL Server"));
    EXPECT_TRUE(dialog.StandardNote()->text().contains(QStringLiteral("PostgreSQL")));
    EXPECT_TRUE(dialog.FolderBox()->isReadOnly());
    // The choice is switched there and back, so the folder's read-only state has to follow the
    // radio buttons and not just keep its initial value.
    dialog.CustomRadio()->setChecked(true);
    EXPECT_FALSE(dialog.FolderBox()->isReadOnly());
    dialog.StandardRadio()->setChecked(true);
    EXPECT_TRUE(dialog.FolderBox()->isReadOnly());
}

TEST(CreateDatabaseDialog, RefusalStopsAndLeavesTheDialogOpen)
{
    talvo::TfwScriptedMessages messages;
    QTemporaryDir dir;
    TfrmCreateBD dialog;
    // The path lies in a new, empty temporary directory, so the file cannot exist.
    dialog.ScriptBox()->setText(dir.filePath(QStringLiteral("nada.xml")));
    // A try block takes the place of EXPECT_THROW because the text of the refusal is compared too,
    // including its trailing blank.
    try {
        dialog.Button1Click();
        ADD_FAILURE() << "a missing script was accepted";
    } catch (const talvo::EStop &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
            QStringLiteral("El fichero: ") + dir.filePath(QStringLiteral("nada.xml")) + QStringLiteral(" no existe "));
    }
    // With a script that exists again, the second refusal has to come from the folder.
    dialog.ScriptBox()->setText(talvo::DatabaseScriptFile());
    dialog.SetCustomLocation(true);
    // The text is blank but not empty, so a plain emptiness check would let it through.
    dialog.FolderBox()->setText(QStringLiteral("  "));
    EXPECT_THROW(dialog.Button1Click(), talvo::EStop);
    EXPECT_FALSE(dialog.Created());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST(CreateDatabaseDialog, MixedCaseNameIsCreatedAndOpened)
{
    talvo::TfwScriptedMessages messages;
    const auto server = talvo::test::testServer();
    // Letter case, a blank and a double quote all reach the server as written.
    const QString name
        = QStringLiteral("Talvo Mixto\"") + QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper() + u'x';
    TfrmCreateBD dialog;
    dialog.SetDatabaseName(name);
    // The dialog's script gets the test server's settings before the click, since the click runs
    // the creation.
    dialog.Script().SetConnectionSettings(talvo::ScriptConnectionSettings(server));
    dialog.Button1Click();
    // An assertion, because the rest of the test reads the new database. The collected messages
    // are printed to say why the creation failed.
    ASSERT_TRUE(dialog.Created()) << messages.texts().join(u'\n').toStdString();
    // PostgreSQL folds unquoted identifiers to lower case, so a name sent without quotes would
    // turn up under this spelling.
    EXPECT_FALSE(talvo::sql::databaseExists(server, name.toLower()));
    EXPECT_EQ(talvo::sql::databaseState(server, name), talvo::sql::DatabaseState::Complete);

    talvo::TfwSessionValues settings = talvo::ScriptConnectionSettings(server);
    settings.DBName = name;
    {
        // The block destroys the query first and then the connection, in reverse order of
        // declaration, before the database is dropped. PostgreSQL refuses a plain DROP DATABASE
        // while other sessions are connected to it.
        talvo::TfwConnection connection(settings);
        connection.Open();
        // The inner join returns a user only if its group exists, so the single row checked below
        // proves both the user and the group it refers to.
        QSqlQuery q = connection.ADOConnection().exec(
            QStringLiteral("SELECT U.Id, U.Nombre, U.Grupo, U.Centro, U.Password, G.Descripcion FROM Usuarios U "
                           "JOIN UsuariosGrupos G ON G.Nombre = U.Grupo"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("Admin"));
        EXPECT_EQ(q.value(2).toString(), QStringLiteral("Admin"));
        EXPECT_EQ(q.value(3).toString(), QStringLiteral("Central"));
        EXPECT_TRUE(q.value(4).isNull());
        EXPECT_EQ(q.value(5).toString(), QStringLiteral("Administradores"));
        EXPECT_FALSE(q.next());
        EXPECT_EQ(connection.ADOConnection().scalar(QStringLiteral("SELECT Version * 10 + Rev FROM _Properties")),
            QVariant(310));
    }
    talvo::sql::dropDatabase(server, name);
}

// The start-up's request goes through the dialog, which creates the database
// on the server the start-up reached.
TEST(CreateDatabaseDialog, StartUpRequestCreatesTheDatabase)
{
    talvo::TfwScriptedMessages messages;
    talvo::CreateDatabaseRequest request;
    request.server = talvo::test::testServer();
    request.databaseName = QStringLiteral("Arranque_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    // The dialog is created inside the call under test, so there is no pointer to it here. It is
    // found among the visible top-level widgets and then either accepted by its button or
    // rejected.
    auto press = [](bool create) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<TfrmCreateBD *>(w); dialog && dialog->isVisible()) {
                if (create)
                    dialog->CreateButton()->click();
                else
                    dialog->reject();
            }
        }
    };
    // Queued before the blocking call, the zero timer fires once an event loop runs. The lambda is
    // captured by value because the long timer can still be pending when this function returns.
    QTimer::singleShot(0, [press] { press(true); });
    // Should the creation not close it, the test ends instead of waiting.
    QTimer::singleShot(120000, [press] { press(false); });
    EXPECT_TRUE(talvo::ExecuteCreateDatabaseDialog(request)) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(talvo::sql::databaseState(request.server, request.databaseName), talvo::sql::DatabaseState::Complete);
    talvo::sql::dropDatabase(request.server, request.databaseName);
}

} // namespace
