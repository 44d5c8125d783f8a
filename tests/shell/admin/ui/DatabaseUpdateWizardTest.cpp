// The update wizard on a database of an older schema: its pages, the update
// log, and what runs after the schema version changed (the views, the copy of
// the designs, the module resets and the password migration).
#include "shell/admin/ui/TkvActualizarBD.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "framework/data/fwDB.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/admin/DatabaseUpdate.h"
#include "shell/core/ViewRegeneration.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/support/MasterDataBuilders.h"

namespace {

using namespace talvo;

// A script whose revision blocks each record their version.
QString WriteUpdateScript(const QTemporaryDir &dir, const QList<std::pair<int, int>> &blocks)
{
    // The root keeps saying 31.0 whatever blocks are passed, so a call with just {30, 2} still
    // gives a file whose root names a higher version than its last block. The leading script is a
    // harmless SELECT 1.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DB Version=\"31\" Revision=\"0\">"
                                 "<script><![CDATA[\nSELECT 1\nGO\n]]></script>\n");
    // Each block writes its own numbers to _Properties, so the version read back afterwards tells
    // which block ran last: {30, 2} followed by {31, 0} leaves 31.0. Both markers occur twice in
    // the text, and one arg call fills both places.
    for (const auto &[version, revision] : blocks)
        xml += QStringLiteral("<DBRevision Version=\"%1\" Revision=\"%2\"><script><![CDATA[\nUPDATE _Properties SET "
                              "Version = %1, Rev = %2\nGO\n]]></script></DBRevision>\n")
                   .arg(version)
                   .arg(revision);
    xml += QStringLiteral("</DB>\n");
    const QString path = dir.filePath(QStringLiteral("TalvoSQLBDScript.xml"));
    QFile f(path);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns a QString. Truncate matters when a test calls open() more
    // than once, since the path stays the same within one m_dir.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(xml.toUtf8());
    // The QFile goes out of scope here, which flushes and closes it before the wizard is given the
    // path.
    return path;
}

// Each test gets its own temporary directory, main window and wizard, while the database is opened
// once for the whole suite. SetUp changes process-wide state (an environment variable, the view
// regenerations, SessionConnection), and TearDown has to put all of it back for the tests that
// follow.
class DatabaseUpdateWizardTest : public test::DataConnectionTest<DatabaseUpdateWizardTest> {
protected:
    static void SetUpTestSuite()
    {
        // open() creates the wizard by this same name, so the two strings must stay equal.
        RegisterModuleClass<TkvActualizarBD>(QStringLiteral("TkvActualizarBD"), {TfwModuleAccess::Free, {}, {}});
        OpenDatabase(QStringLiteral("admin_update"));
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // qgetenv gives an empty array both for an unset and for an empty variable; TearDown
        // treats the two alike and unsets it.
        m_previousData = qgetenv("XDG_DATA_HOME");
        // Sends the copy of the old designs into the temporary directory, where the tests look for
        // it under data/TALVO/OLD. It must be set before a wizard runs.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data"))));
        // Stubs stand in for the real regenerations and note their number, from 1 to
        // ViewRegenerationCount inclusive. They capture the fixture, so they must be unregistered
        // before it is destroyed; op is captured by value because the loop variable changes.
        for (int op = 1; op <= ViewRegenerationCount; ++op)
            RegisterViewRegeneration(TViewRegeneration(op), [this, op](TfwConnection &) { m_regenerated << op; });
        m_previousSession = SessionConnection;
        // A borrowed pointer: m_conn keeps the ownership, and TearDown restores the previous value
        // before the base class tears down.
        SessionConnection = m_conn.get();
        m_main = test::ShowTestMainWindow(QSize(1280, 800));
    }
    void TearDown() override
    {
        // Null when the wizard has already closed and been destroyed, as at the end of
        // NewVersionRegeneratesSavesTheDesignsAndResets.
        if (m_window)
            m_window->CloseModule();
        test::CloseTestMainWindow(m_main);
        SessionConnection = m_previousSession;
        // Empty functions drop the stubs and any replacement a test registered itself, such as the
        // throwing one in FailureAfterTheUpdateLeavesOnlySalir.
        for (int op = 1; op <= ViewRegenerationCount; ++op)
            RegisterViewRegeneration(TViewRegeneration(op), {});
        if (m_previousData.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_previousData);
        DataConnectionTest::TearDown();
    }

    // The wizard on a database at `version`.`revision` with a script up to the blocks given.
    void open(int version, int revision, const QList<std::pair<int, int>> &blocks)
    {
        // Set before the wizard exists, so that it meets the old version from the start. It also
        // takes the shared database back down: after a run to 31.0 the next case can start from
        // 25.0.
        test::setDatabaseVersion(*s_db, version, revision);
        m_window = static_cast<TkvActualizarBD *>(CreateModule(QStringLiteral("TkvActualizarBD")));
        m_window->Script().SetScriptFile(WriteUpdateScript(m_dir, blocks));
        // Counts the requests instead of making a backup. Both this and the script file are set
        // before the window is shown.
        m_window->RunBackup = [this] { ++m_backups; };
        m_window->ShowModule();
        test::settle();
    }
    // Three clicks lead from Inici to Copia, from Copia to Default (calling RunBackup on the way)
    // and from Default to Procesar, where the script runs. The wizard must stand on its first page
    // when this is called.
    void runToTheEnd()
    {
        m_window->btnNextPage()->click();
        m_window->btnNextPage()->click();
        m_window->btnNextPage()->click();
        test::settle();
    }

    TfwScriptedMessages boxes;
    // Holds the update script and, under data, the copy of the designs. Being new for each test,
    // it makes a check that the designs file is absent meaningful.
    QTemporaryDir m_dir;
    QByteArray m_previousData;
    TfwConnection *m_previousSession = nullptr;
    QMainWindow *m_main = nullptr;
    // Becomes null by itself when the wizard is destroyed, which lets the tests observe the
    // closing and TearDown skip it.
    QPointer<TkvActualizarBD> m_window;
    QList<int> m_regenerated;
    int m_backups = 0;
};

TEST_F(DatabaseUpdateWizardTest, PagesGoForwardAndBackAndTheBackupMayBeSkipped)
{
    open(30, 1, {{31, 0}});
    EXPECT_EQ(m_window->ModuleCaption(), QStringLiteral("TALVO sql"));
    EXPECT_EQ(m_window->CurrentPage(), TkvActualizarBD::Inici);
    EXPECT_EQ(m_window->PageTitle()->text(), QStringLiteral("Actualizar Base Datos"));
    EXPECT_FALSE(m_window->btnAtras()->isEnabled());
    m_window->btnNextPage()->click();
    EXPECT_EQ(m_window->CurrentPage(), TkvActualizarBD::Copia);
    EXPECT_EQ(m_window->PageTitle()->text(), QStringLiteral("Copia de Seguridad"));
    EXPECT_TRUE(m_window->btnAtras()->isEnabled());
    m_window->btnAtras()->click();
    EXPECT_EQ(m_window->CurrentPage(), TkvActualizarBD::Inici);
    EXPECT_FALSE(m_window->btnAtras()->isEnabled());
    m_window->btnNextPage()->click();
    // The first click reaches Copia, the second leaves it; only leaving it forward calls
    // RunBackup.
    m_window->btnNextPage()->click();
    EXPECT_EQ(m_backups, 1);
    EXPECT_EQ(m_window->CurrentPage(), TkvActualizarBD::Default);
    EXPECT_EQ(m_window->PageTitle()->text(), QStringLiteral("Confirmar Actualización"));
    // Going back does not ask for a backup, so the count is still 1 until Copia is left forward
    // again.
    m_window->btnAtras()->click();
    EXPECT_EQ(m_window->CurrentPage(), TkvActualizarBD::Copia);
    m_window->btnNextPage()->click();
    EXPECT_EQ(m_backups, 2) << "the backup is offered again, and passed without one";
    // Default was reached but not confirmed, so the script has not touched the database.
    EXPECT_EQ(test::readDatabaseVersion(*s_db), QStringLiteral("30.1"));
}

TEST_F(DatabaseUpdateWizardTest, NewVersionRegeneratesSavesTheDesignsAndResets)
{
    // Two blocks above 30.1, the first changing only the revision and the second the version, so
    // one run goes through 30.2 to 31.0.
    open(30, 1, {{30, 2}, {31, 0}});
    runToTheEnd();
    EXPECT_EQ(m_window->CurrentPage(), TkvActualizarBD::Procesar);
    EXPECT_EQ(test::readDatabaseVersion(*s_db), QStringLiteral("31.0"));
    // The old numbers are those from before the run, although the database already says 31.0; the
    // later steps and the name of the designs file depend on them.
    EXPECT_EQ(m_window->OldVersion, 30);
    EXPECT_EQ(m_window->OldRevision, 1);
    EXPECT_EQ(m_regenerated.size(), ViewRegenerationCount);
    EXPECT_EQ(m_window->CompletedSteps(), StepsAfterVersionChange(30));
    // The old version becomes the last part of the name: 30 gives Ver7.30.
    const QString designs = m_dir.filePath(QStringLiteral("data/TALVO/OLD/TalvoModules_Ver7.30.xml"));
    EXPECT_EQ(OldDesignsFile(30), designs);
    ASSERT_TRUE(QFile::exists(designs));
    // Checks that the copy is well-formed XML. xmllint has to be on the path: when it cannot be
    // started, execute returns a negative code and the check fails too.
    EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), designs}), 0);
    EXPECT_TRUE(m_window->Log()->toPlainText().contains(QLatin1String("Proceso Finalizado Correctamente.")));
    EXPECT_EQ(m_window->btnNextPage()->text(), QStringLiteral("Cerrar"));
    EXPECT_TRUE(m_window->btnNextPage()->isEnabled());
    // After a successful run the same button closes the window instead of moving on. The null
    // pointer below shows that the wizard was destroyed, not just hidden.
    m_window->btnNextPage()->click();
    test::settle();
    EXPECT_TRUE(m_window.isNull());
}

TEST_F(DatabaseUpdateWizardTest, RevisionOnlyRunsNoLaterStep)
{
    // The version stays 30 and only the revision goes from 1 to 2, so there is no version change
    // to follow up.
    open(30, 1, {{30, 2}});
    runToTheEnd();
    EXPECT_EQ(test::readDatabaseVersion(*s_db), QStringLiteral("30.2"));
    EXPECT_TRUE(m_window->CompletedSteps().isEmpty());
    EXPECT_TRUE(m_regenerated.isEmpty());
    EXPECT_FALSE(QFile::exists(OldDesignsFile(30)));
    EXPECT_EQ(m_window->btnNextPage()->text(), QStringLiteral("Cerrar"));
}

// The resets follow the old version: 24 the sixteen modules, the password
// migration and two more; 25 the migration and the two; 26 none.
TEST_F(DatabaseUpdateWizardTest, ResetsFollowTheOldVersion)
{
    struct Case {
        int version;
        // Expected module resets, without the two steps that every case starts with and without
        // the password migration.
        qsizetype modules;
        bool migratesPasswords;
    };
    // For 24 the list has 21 steps: 2 common ones, 16 modules, the migration and 2 more modules,
    // hence 16 + 2 = 18. For 25 it has 2 + 1 + 2 = 5, hence 2 modules. For 26 just the 2 common
    // ones remain.
    const Case cases[] = {{24, 18, true}, {25, 2, true}, {26, 0, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        // Written again for each case, since the migration of an earlier case leaves a hashed
        // password in user 77.
        test::writePlainUser(*s_db, 77, QStringLiteral("plano"), QStringLiteral("abc"), QStringLiteral("ADMIN"));
        m_regenerated.clear();
        open(c.version, 0, {{31, 0}});
        runToTheEnd();
        const QStringList steps = m_window->CompletedSteps();
        EXPECT_EQ(steps, StepsAfterVersionChange(c.version));
        EXPECT_EQ(steps.mid(0, 2), (QStringList {kRegenerateViewsStep, kSaveOldDesignsStep}));
        EXPECT_EQ(steps.contains(kEncryptPasswordsStep), c.migratesPasswords);
        EXPECT_EQ(steps.size() - 2 - (c.migratesPasswords ? 1 : 0), c.modules);
        if (c.modules == 18) {
            // Indexes 2 to 17 are the sixteen modules, right after the two common steps and before
            // the migration at index 18.
            EXPECT_EQ(steps.at(2), QStringLiteral("TkvLDG561"));
            EXPECT_EQ(steps.at(17), QStringLiteral("TkvPR356"));
        }
        if (c.migratesPasswords) {
            EXPECT_EQ(steps.mid(steps.indexOf(kEncryptPasswordsStep) + 1),
                (QStringList {QStringLiteral("TkvVE002"), QStringLiteral("TkvCRM001")}));
        }
        // The step list alone would not prove the migration: the stored password must have the
        // hash prefix for 24 and 25, and must still lack it for 26.
        const QString stored = test::readUserPassword(*s_db, 77);
        EXPECT_EQ(stored.startsWith(QLatin1String("pbkdf2-sha256$")), c.migratesPasswords) << stored.toStdString();
        // open() overwrites m_window in the next case, and TearDown closes just the last wizard,
        // so each one is closed here.
        m_window->CloseModule();
        test::settle();
    }
}

TEST_F(DatabaseUpdateWizardTest, FailureAfterTheUpdateLeavesOnlySalir)
{
    // Replaces the stub from SetUp for one view, so the failure comes after the script has already
    // raised the version.
    RegisterViewRegeneration(
        TViewRegeneration::RegenerateStockView, [](TfwConnection &) { throw std::runtime_error("vista rota"); });
    open(30, 1, {{31, 0}});
    // Queued before the run, because the error message appears while the last click is still being
    // handled.
    boxes.answer(TfwScriptedMessages::enter());
    runToTheEnd();
    EXPECT_TRUE(boxes.texts().join(u'\n').contains(QLatin1String("vista rota")));
    // Regenerating the views is the first step, so its failure leaves no step completed and the
    // copy of the designs, which comes second, is not reached.
    EXPECT_TRUE(m_window->CompletedSteps().isEmpty());
    EXPECT_FALSE(QFile::exists(OldDesignsFile(30)));
    EXPECT_FALSE(m_window->btnNextPage()->isEnabled());
    EXPECT_FALSE(m_window->btnAtras()->isEnabled());
    EXPECT_TRUE(m_window->btnSalir()->isEnabled());
    // The caption changes to "Cerrar" only at the end of a successful run.
    EXPECT_EQ(m_window->btnNextPage()->text(), QStringLiteral("Seguir >"));
}

TEST_F(DatabaseUpdateWizardTest, FailedBlockStopsWithTheLogAndOnlySalir)
{
    // open() installs a working script; it is replaced below, before any click starts it.
    open(30, 1, {{31, 0}});
    QTemporaryDir broken;
    const QString script = broken.filePath(QStringLiteral("TalvoSQLBDScript.xml"));
    {
        // The inner block closes the file, so its content is on disk before the wizard receives
        // the path.
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?>\n<DB Version=\"31\" Revision=\"0\"><script>SELECT 1\nGO\n</script>"
                "<DBRevision Version=\"31\" Revision=\"0\"><script><![CDATA[\nSELECT * FROM NoExisteEstaTabla\nGO\n]]>"
                "</script></DBRevision></DB>\n");
    }
    m_window->Script().SetScriptFile(script);
    // Answers the script error in code with Abort, and the empty OnFailure keeps the report quiet;
    // this test queues no answer for a message box.
    m_window->Script().OnError = [](const QString &) { return TScriptErrorAction::Abort; };
    m_window->Script().OnFailure = [](const QString &) {};
    runToTheEnd();
    EXPECT_EQ(test::readDatabaseVersion(*s_db), QStringLiteral("30.1"));
    EXPECT_TRUE(m_window->CompletedSteps().isEmpty());
    EXPECT_TRUE(m_regenerated.isEmpty());
    EXPECT_FALSE(m_window->btnNextPage()->isEnabled());
    EXPECT_TRUE(m_window->btnSalir()->isEnabled());
}

} // namespace
