// The main window of a started program: closing it asks the module windows
// as closing each of them does, and it comes back where it was left, with
// the main menu on its last area and its lists closed.
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModuleDBForm.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/MemTable.h"
#include "shell/core/PasswordHash.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/ShellServices.h"
#include "shell/ui/TMainMenuForm.h"
#include "tests/shell/app/FreshInstallation.h"
#include "tests/shell/app/ScriptedMainForm.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using talvo::TfwScriptedMessages;

// A card over a memory table of one row; its save can be made to fail.
class TkvCardWithChanges final : public talvo::TfwModuleDBForm {
public:
    using TfwModuleDBForm::TfwModuleDBForm;
    // Builds the card's data before its controls: one posted row holding "antes", then the save
    // hook, then the data set handed to the card. The field has to be defined before CreateTable,
    // and the table must exist before Append.
    void mfOnCreate() override
    {
        SetModuleCaption(QStringLiteral("Ficha"));
        table = new talvo::dataset::MemTable(this);
        table->addFieldDef(QStringLiteral("Nombre"), talvo::dataset::FieldType::String, 40);
        table->CreateTable();
        table->Append();
        table->FieldByName(QStringLiteral("Nombre"))->setValue(QStringLiteral("antes"));
        table->Post();
        // Installed after the first Post, so it runs for later saves and not for the starting row.
        // It reads saveFails at each post, which lets a test switch the failure on or off while
        // the card is open. The exception leaves the row unsaved and the table in edit.
        table->setEvent(talvo::dataset::DataSetEvent::BeforePost, [this](talvo::dataset::DataSet &) {
            if (saveFails)
                throw talvo::MessageError(QStringLiteral("No se puede guardar"));
        });
        DataSets()->Add(table);
        SetMainDataSet(table);
        auto *layout = new QVBoxLayout(ClientArea());
        layout->addWidget(new QLineEdit(ClientArea()));
        resize(400, 300);
    }
    // Typed into the card and not saved.
    void change()
    {
        // There is no Post here, so the table stays in edit with "después" pending and the
        // BeforePost hook has not run yet.
        table->Edit();
        table->FieldByName(QStringLiteral("Nombre"))->setValue(QStringLiteral("después"));
    }
    // Gives a marker while the row is being edited, so a pending change can't be taken for a saved
    // or discarded one. After change(), Cancel gives "<editando>", No gives "antes" and Yes gives
    // "después".
    QString stored()
    {
        return table->State() == talvo::dataset::DataSetState::Browse
            ? table->FieldByName(QStringLiteral("Nombre"))->AsString()
            : QStringLiteral("<editando>");
    }
    talvo::dataset::MemTable *table = nullptr;
    bool saveFails = false;
};

// The database is made once for the suite, while the settings file and the user and company rows
// are new for each test. What one form writes to the settings is therefore seen by a later form of
// the same test, but not by another test.
class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Has to come before the first SetUp, which hashes the administrator's password.
        talvo::ShellServices::Replace(&talvo::TShellServices::passwordHashIterations, 1000, "PasswordHashIterations");
        s_db = new talvo::test::TestDatabase(QStringLiteral("shellmainwindow"));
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
        // Set before the registry object below writes, so the values land in this test's temporary
        // folder.
        talvo::TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        // The returned state is kept and handed back in TearDown.
        m_keyring = talvo::SetKeyringEnabled(false);
        talvo::TfwApplicationRegistry registry(talvo::InstallationKey());
        registry.WriteString(QStringLiteral("ServerName"), talvo::test::testServer().host);
        registry.WriteString(QStringLiteral("DabaBaseUserID"), talvo::test::testServer().user);
        // Names the company with ID 1, which is inserted just below.
        registry.WriteInteger(QStringLiteral("EmpresaActiva"), 1);
        // The suite shares the database, so the rows of the previous test are deleted before the
        // same IDs are inserted again.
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
        talvo::SetKeyringEnabled(m_keyring);
        talvo::TfwApplicationRegistry::SetStorageFile(QString());
    }
    // Returns void because ASSERT_TRUE needs it. A failed start ends this helper only, and the
    // calling test goes on.
    void startUp(ScriptedMainForm &form, TfwScriptedMessages &messages)
    {
        form.FormCreate({s_db->name()});
        form.logins = {{QStringLiteral("Admin"), QStringLiteral("Admin#2026x")}};
        ASSERT_TRUE(form.StartUp()) << messages.texts().join(u'\n').toStdString();
        // Drops the boxes of the start, so that texts().value(0) in a test is the first box the
        // test itself caused.
        messages.messages.clear();
    }

    static inline talvo::test::TestDatabase *s_db = nullptr;
    QTemporaryDir m_dir;
    bool m_keyring = false;
};

TEST_F(MainWindowTest, ClosingAsksEveryCardWithChanges)
{
    const QString question = QStringLiteral("¿Desea guardar los cambios pendientes?");
    struct Case {
        const char *name;
        bool saveFails;
        // In the order the boxes appear while the window closes.
        QList<TfwScriptedMessages::Answer> answers;
        bool closed;
        QString stored;
    };
    const Case cases[] = {
        {"Cancel keeps the program open", false, {TfwScriptedMessages::result(talvo::mrCancel)}, false,
            QStringLiteral("<editando>")},
        {"No discards and closes", false, {TfwScriptedMessages::result(talvo::mrNo)}, true, QStringLiteral("antes")},
        {"Yes saves and closes", false, {TfwScriptedMessages::result(talvo::mrYes)}, true, QStringLiteral("después")},
        // The failure is shown, then "close all the same?" answered No.
        {"a failed save keeps it open", true,
            {TfwScriptedMessages::result(talvo::mrYes), TfwScriptedMessages::enter(),
                TfwScriptedMessages::result(talvo::mrNo)},
            false, QStringLiteral("<editando>")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the form, so it is destroyed after it and can answer boxes for the
        // form's whole life.
        TfwScriptedMessages messages;
        ScriptedMainForm form;
        startUp(form, messages);
        form.ShowMainWindow();
        auto *card = new TkvCardWithChanges;
        card->AfterConstruction();
        card->ShowModule();
        QApplication::processEvents();
        ASSERT_NE(card->SubWindow(), nullptr) << "the card is not a child window";
        // Set before close(), the first moment at which the card may be asked to save.
        card->saveFails = c.saveFails;
        card->change();
        // Queued beforehand, because close() asks its questions before it returns.
        for (const TfwScriptedMessages::Answer &a : c.answers)
            messages.answer(a);
        EXPECT_EQ(form.close(), c.closed);
        EXPECT_EQ(form.isVisible(), !c.closed);
        EXPECT_EQ(messages.texts().value(0), question) << messages.texts().join(u'\n').toStdString();
        // No answer may be left over. For the failed save this proves that three boxes came: the
        // question, the error and the second question.
        EXPECT_EQ(messages.pendingAnswers(), 0);
        EXPECT_EQ(card->stored(), c.stored);
        // Covers the Cancel and failed-save cases, whose change is still pending. Answering No
        // discards it, so the window can close before Shutdown.
        if (!c.closed) {
            // Still there to save: the next close asks again.
            messages.answer(TfwScriptedMessages::result(talvo::mrNo));
            card->saveFails = false;
            EXPECT_TRUE(form.close());
        }
        form.Shutdown();
    }
}

// The size and place of the last run, maximised or not; the menu on the
// area last used, its lists closed the first time and as they were left.
TEST_F(MainWindowTest, ComesBackAsItWasLeft)
{
    // Compared exactly in the second and third run. Each run is a block of its own, so the earlier
    // form is destroyed before the next one starts, and the settings file carries the state
    // between them.
    const QRect bounds(60, 40, 900, 640);
    {
        TfwScriptedMessages messages;
        ScriptedMainForm form;
        startUp(form, messages);
        form.ShowMainWindow();
        // Comes after ShowMainWindow, so the placement made on showing can't replace these bounds.
        form.setGeometry(bounds);
        QApplication::processEvents();
        talvo::TMainMenuForm *menu = mainMenuOf(form);
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->EntriesOpen()) << "a first menu opens with its lists closed";
        // Column 3 is the fourth area, so at least four must exist before it is clicked.
        ASSERT_GT(menu->AreaCount(), 3);
        // Emits the grid's own signal in place of a mouse click on that column.
        emit menu->AreaGrid()->columnClicked(3);
        EXPECT_TRUE(form.close());
        form.Shutdown();
    }
    {
        TfwScriptedMessages messages;
        ScriptedMainForm form;
        startUp(form, messages);
        form.ShowMainWindow();
        QApplication::processEvents();
        EXPECT_EQ(form.geometry(), bounds);
        EXPECT_FALSE(form.isMaximized());
        talvo::TMainMenuForm *menu = mainMenuOf(form);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->CurrentArea(), 3);
        EXPECT_FALSE(menu->EntriesOpen());
        // Closing maximised must store the state without overwriting the normal bounds, and the
        // third run checks both.
        form.showMaximized();
        QApplication::processEvents();
        EXPECT_TRUE(form.close());
        form.Shutdown();
    }
    {
        TfwScriptedMessages messages;
        ScriptedMainForm form;
        startUp(form, messages);
        form.ShowMainWindow();
        QApplication::processEvents();
        EXPECT_TRUE(form.isMaximized());
        // Leaves the maximised state to uncover the bounds beneath, which must still be 60, 40,
        // 900 x 640 from the first run.
        form.showNormal();
        QApplication::processEvents();
        EXPECT_EQ(form.geometry(), bounds) << "the normal bounds under the maximised window";
        form.Shutdown();
    }
}

} // namespace
