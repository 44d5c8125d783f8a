// The program's start-up in-process, on the test cluster, with scripted answers.
#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include "framework/data/fwDB.h"
#include "framework/data/fwErrorLog.h"
#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "shell/app/ProgramMain.h"
#include "shell/app/TkvMainForm.h"
#include "tests/shell/app/FreshInstallation.h"
#include "tests/shell/app/ScriptedMainForm.h"
#include "shell/core/BaseTables.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/ServerConnection.h"
#include "shell/core/SessionState.h"
#include "shell/ui/TfrmServerConnect.h"
#include "shell/ui/TGN901B.h"
#include "shell/ui/fwCreateBD.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using talvo::TfwScriptedMessages;

namespace {

// A private settings file naming the test cluster as the configured server.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        talvo::TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        m_keyring = talvo::SetKeyringEnabled(false);
        configure(talvo::test::testServer().host, talvo::test::testServer().user);
        m_log = m_dir.filePath(QStringLiteral("TALVOsql.LOG"));
        talvo::SetErrorLogPath(m_log);
    }
    void TearDown() override
    {
        talvo::SetErrorLogPath(QString());
        talvo::SetKeyringEnabled(m_keyring);
        talvo::TfwApplicationRegistry::SetStorageFile(QString());
    }
    void configure(const QString &server, const QString &login)
    {
        talvo::TfwApplicationRegistry registry(talvo::InstallationKey());
        registry.WriteString(QStringLiteral("ServerName"), server);
        registry.WriteString(QStringLiteral("DabaBaseUserID"), login);
    }
    QString serverName() const { return talvo::test::testServer().host; }

    QTemporaryDir m_dir;
    QString m_log;
    bool m_keyring = false;
};

// Drops the database when the test ends.
struct DroppedAtEnd {
    QString name;
    ~DroppedAtEnd()
    {
        try {
            talvo::sql::dropDatabase(talvo::test::testServer(), name);
        } catch (const std::exception &) {
            // Nothing left to drop.
        }
    }
};

QStringList optionsOf(const TfwScriptedMessages &messages, int index)
{
    return index < messages.optionRequests.size() ? messages.optionRequests[index].options : QStringList();
}

// No database: the start offers to create it, the database comes out
// complete with the administrators' group and user, and the main window opens.
TEST_F(StartUpTest, MissingDatabaseIsCreatedAndOpened)
{
    const QString database = QStringLiteral("Shell_Start_%1").arg(::getpid());
    DroppedAtEnd drop {database};
    bool auditDuringLoad = true;
    int loads = 0;
    talvo::BaseTableLoader bicLoader;
    bool countriesShipped = false;
    talvo::Session().Set(&talvo::TfwSessionValues::AuditDataChanges, true, "AuditDataChanges");
    // The new database gets its first company as proposed.
    QString companyWindow;
    talvo::TGN901B::SetDefaultModalRunner([&companyWindow](talvo::TGN901B &w) {
        companyWindow = w.windowTitle();
        w.OkButton()->click();
        return w.result();
    });
    {
        TfwScriptedMessages messages;
        messages.answer(TfwScriptedMessages::option(0)); // "&Crear Nueva Base de Datos"
        ScriptedMainForm form;
        form.FormCreate({database});
        // After the program's own registrations: the BIC step is watched and
        // still loads the shipped file.
        bicLoader = talvo::RegisterBaseTableLoader(talvo::BaseTableStep::BankBIC, {});
        ASSERT_TRUE(bicLoader);
        talvo::RegisterBaseTableLoader(
            talvo::BaseTableStep::BankBIC, [&](talvo::TfwConnection &connection, const QString &path) {
                ++loads;
                auditDuringLoad = talvo::Session().Values().AuditDataChanges;
                bicLoader(connection, path);
            });
        EXPECT_EQ(talvo::State().DatabaseName(), database);
        const CreateDatabaseAnswer createDialog;
        ASSERT_TRUE(form.StartUp()) << messages.texts().join(u'\n').toStdString();
        // The new database's administrator has no password: it sets one at once.
        EXPECT_EQ(form.passwordDialogs, QStringList {QStringLiteral("Asignar")});
        EXPECT_EQ(createDialog.shown, 1);
        EXPECT_EQ(createDialog.error, QString());
        ASSERT_EQ(messages.optionRequests.size(), 1);
        EXPECT_EQ(messages.optionRequests[0].message, talvo::MissingDatabaseText(serverName(), database));
        EXPECT_EQ(optionsOf(messages, 0),
            QStringList({QStringLiteral("&Crear Nueva Base de Datos"), QStringLiteral("&Conectar con otro servidor"),
                QStringLiteral("&Salir")}));
        // Creating it is the answer preselected.
        EXPECT_EQ(messages.optionRequests[0].optionIndex, 0);

        // The loaders of the model entries, countries, BIC and postal codes
        // are registered and read the program's data folder (the build's, not
        // this test program's), audit off. The build ships the model
        // entries and the BIC table and makes the countries from iso-codes,
        // so only a build without iso-codes warns; the postal codes, which
        // are not shipped, are not mentioned at all. Once created, the start
        // reads the new database's policy, whose audit switch is off.
        EXPECT_EQ(loads, 1);
        EXPECT_FALSE(auditDuringLoad);
        const QStringList warnings = messages.texts().filter(QStringLiteral("No ha sido posible cargar"));
        countriesShipped = QFileInfo::exists(talvo::BaseTablesFolder() + QStringLiteral("/Paises.txt"));
        ASSERT_EQ(warnings.size(), countriesShipped ? 0 : 1) << messages.texts().join(u'\n').toStdString();
        if (!countriesShipped) {
            EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("No ha sido posible cargar la tabla de Paises\r\n\r\n")))
                << warnings[0].toStdString();
        }
        EXPECT_FALSE(messages.texts().join(u'\n').contains(QCoreApplication::applicationDirPath()));
        const QString logged = talvo::testsupport::readTextFile(m_log);
        EXPECT_FALSE(logged.contains(QStringLiteral("No ha sido posible cargar"))) << logged.toStdString();
        EXPECT_FALSE(talvo::Session().Values().AuditDataChanges);

        ASSERT_NE(form.Connection(), nullptr);
        EXPECT_EQ(talvo::Session().Connection(), form.Connection());
        EXPECT_TRUE(form.Connection()->Connected());
        EXPECT_EQ(form.Connection()->GetDefaultDatabase(), database);
        // The first company is open with the main menu window.
        EXPECT_EQ(form.mdiArea()->subWindowList().size(), 1);
        EXPECT_EQ(talvo::Session().Values().CurrentCompany, 1);
        form.Shutdown();
        EXPECT_EQ(talvo::Session().Connection(), nullptr);
    }
    talvo::TGN901B::SetDefaultModalRunner({});
    EXPECT_EQ(companyWindow, QStringLiteral("Crear Empresa"));
    talvo::RegisterBaseTableLoader(talvo::BaseTableStep::BankBIC, bicLoader);
    talvo::Session().Set(&talvo::TfwSessionValues::AuditDataChanges, false, "AuditDataChanges");

    EXPECT_EQ(talvo::sql::databaseState(talvo::test::testServer(), database), talvo::sql::DatabaseState::Complete);
    {
        QSqlDatabase db = talvo::sql::openConnection(QStringLiteral("check"), talvo::test::testServer(), database);
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT Version, Rev FROM _Properties")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 31);
        EXPECT_EQ(q.value(1).toInt(), 0);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT Nombre FROM UsuariosGrupos")) && q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("Admin"));
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT Id, Login, Grupo FROM Usuarios")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("Admin"));
        EXPECT_EQ(q.value(2).toString(), QStringLiteral("Admin"));
        EXPECT_FALSE(q.next());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID, Nombre FROM Empresa")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("EMPRESA 1"));
        // The shipped start-up tables: countries with their two-letter code,
        // the Spanish banks' BIC and the model entries.
        const auto single = [&q](const char *sql) {
            return q.exec(QString::fromLatin1(sql)) && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
        };
        if (countriesShipped) {
            EXPECT_EQ(single("SELECT CodigoFiscal FROM Paises WHERE Codigo = '724'"), QStringLiteral("ES"));
            EXPECT_EQ(single("SELECT count(*) FROM Paises WHERE coalesce(CodigoFiscal, '') = ''"), QStringLiteral("0"));
        }
        EXPECT_EQ(
            single("SELECT CodigoBIC FROM BancosBIC WHERE CodigoEntidadEs = '2100'"), QStringLiteral("CAIXESBBXXX"));
        EXPECT_GE(single("SELECT count(*) FROM BancosBIC").toInt(), 30);
        EXPECT_GE(single("SELECT count(*) FROM LDGModelosAsientoCab").toInt(), 5);
        EXPECT_EQ(single("SELECT count(*) FROM LDGModelosAsientoCab c WHERE NOT EXISTS "
                         "(SELECT 1 FROM LDGModelosAsientoLin l WHERE l.Codigo = c.Codigo)"),
            QStringLiteral("0"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));

    // Started again with the password the first start had the administrator
    // set, it opens the database without a question.
    {
        TfwScriptedMessages messages;
        ScriptedMainForm form;
        form.autoPassword = form.autoNewPassword;
        form.FormCreate({database});
        EXPECT_TRUE(form.StartUp());
        EXPECT_TRUE(messages.optionRequests.isEmpty());
        EXPECT_TRUE(messages.messages.isEmpty());
    }
}

// Answering "&Salir" ends the start and creates nothing.
TEST_F(StartUpTest, QuitAtTheMissingDatabaseCreatesNothing)
{
    const QString database = QStringLiteral("shell_quit_%1").arg(::getpid());
    TfwScriptedMessages messages;
    messages.answer(TfwScriptedMessages::option(2));
    ScriptedMainForm form;
    form.FormCreate({database});
    EXPECT_FALSE(form.StartUp());
    EXPECT_EQ(messages.optionRequests.size(), 1);
    EXPECT_FALSE(talvo::sql::databaseExists(talvo::test::testServer(), database));
}

// Windows of every area name the print-format list by text; the program
// registers it when it starts.
TEST_F(StartUpTest, PrintFormatListIsFoundByName)
{
    ScriptedMainForm form;
    const QMetaObject *list = talvo::LookUpListClassByName(QStringLiteral("TluFormatosDocumentosCab"));
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->className(), "talvo::TluFormatosDocumentosCab");
}

// "&Conectar con otro servidor" at the missing database: the server dialog's
// values go to the session and to the settings of the default database's key
// (whatever database the command line names), and only the database step is
// tried again.
TEST_F(StartUpTest, AnotherServerIsStoredUnderTheDefaultKey)
{
    const QString database = QStringLiteral("shell_other_%1").arg(::getpid());
    configure(QStringLiteral("/nonexistent-socket-folder"), QString());
    talvo::TfwScriptedMessages messages;
    messages.answer({TfwScriptedMessages::option(0), // server unreachable: "&Reintentar"
        TfwScriptedMessages::option(2), // "&Conectar con otro Servidor SQL"
        TfwScriptedMessages::option(1), // missing database: "&Conectar con otro servidor"
        TfwScriptedMessages::option(2)}); // "&Salir"
    int dialogs = 0;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<talvo::TfrmServerConnect *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        ++dialogs;
        dialog->SetServerName(serverName());
        dialog->SetUserId(talvo::test::testServer().user);
        dialog->SetPassword(QStringLiteral("-"));
        dialog->PrepareShow();
        dialog->SetPassword(QString());
        try {
            dialog->AcceptClick();
        } catch (const std::exception &) {
            dialog->reject();
        }
    });
    timer.start();
    ScriptedMainForm form;
    form.FormCreate({database});
    EXPECT_FALSE(form.StartUp());
    timer.stop();
    EXPECT_EQ(dialogs, 2);
    ASSERT_EQ(messages.optionRequests.size(), 4) << messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(messages.optionRequests[0].message.startsWith(
        QStringLiteral("No hay conexión con el Servidor de SQL /nonexistent-socket-folder")));
    EXPECT_EQ(messages.optionRequests[2].message, talvo::MissingDatabaseText(serverName(), database));
    EXPECT_EQ(messages.optionRequests[3].message, talvo::MissingDatabaseText(serverName(), database));
    EXPECT_EQ(talvo::State().ServerName(), serverName());
    const talvo::InstallationSettings stored = talvo::ReadInstallationSettings(talvo::InstallationKey());
    EXPECT_EQ(stored.serverName, serverName());
    EXPECT_EQ(stored.userId, talvo::test::testServer().user);
    EXPECT_FALSE(talvo::sql::databaseExists(talvo::test::testServer(), database));
}

// A database that exists but refuses the connection (or a login the server
// refuses) shows the reason and the server options, never creation.
TEST_F(StartUpTest, RefusedConnectionShowsTheReason)
{
    talvo::test::TestDatabase existing(QStringLiteral("shell_refused"));
    {
        QSqlDatabase admin = existing.connection();
        admin.close();
    }
    talvo::sql::ServerAddress server = talvo::test::testServer();
    {
        QSqlDatabase db = talvo::sql::openConnection(QStringLiteral("admin"), server, QStringLiteral("postgres"));
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '")
            + existing.name() + QStringLiteral("'")));
        ASSERT_TRUE(q.exec(QStringLiteral("ALTER DATABASE ") + talvo::sql::quoteIdentifier(existing.name())
            + QStringLiteral(" ALLOW_CONNECTIONS false")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));

    struct Case {
        const char *what;
        QString login;
        QString password;
    };
    const QString secret = QStringLiteral("S3cr3t-never-shown");
    const QList<Case> cases {
        {"database refuses connections", server.user, QString()},
        {"login refused by the server", QStringLiteral("talvo_nobody"), secret},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        configure(serverName(), c.login);
        talvo::StorePassword(talvo::InstallationKey(), talvo::OperatingSystemUser(), c.password);
        TfwScriptedMessages messages;
        messages.answer(TfwScriptedMessages::option(1)); // "&Salir"
        ScriptedMainForm form;
        form.FormCreate({existing.name()});
        EXPECT_FALSE(form.StartUp());
        ASSERT_EQ(messages.optionRequests.size(), 1);
        const talvo::TfwOptionsRequest &asked = messages.optionRequests[0];
        EXPECT_TRUE(asked.message.startsWith(QStringLiteral("No hay conexión con el Servidor de SQL ") + serverName()
            + QStringLiteral("\r\n\r\nMotivo:\r\n")))
            << asked.message.toStdString();
        // The options dialog cuts a long text short.
        EXPECT_TRUE(asked.message.endsWith(QStringLiteral("\r\n\r\n¿Que desea hacer?"))
            || (asked.message.size() == 255 && asked.message.endsWith(QStringLiteral("..."))));
        EXPECT_EQ(asked.options,
            QStringList({QStringLiteral("&Reintentar"), QStringLiteral("&Salir"),
                QStringLiteral("&Conectar con otro Servidor SQL")}));
        EXPECT_EQ(asked.type, talvo::mtError);
        EXPECT_FALSE(asked.message.contains(secret));
        EXPECT_EQ(form.statusBar()->currentMessage(), QString());
    }
    {
        QSqlDatabase db = talvo::sql::openConnection(QStringLiteral("admin"), server, QStringLiteral("postgres"));
        QSqlQuery q(db);
        q.exec(QStringLiteral("ALTER DATABASE ") + talvo::sql::quoteIdentifier(existing.name())
            + QStringLiteral(" ALLOW_CONNECTIONS true"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
}

// A server name that does not resolve: the reason is said in Spanish, and
// the driver's own text ("could not translate host name", "QPSQL: Unable to
// connect") does not come before it.
TEST_F(StartUpTest, UnknownServerIsReportedInSpanish)
{
    const QString host = QStringLiteral("servidor-inexistente.invalid");
    configure(host, talvo::test::testServer().user);
    TfwScriptedMessages messages;
    messages.answer(TfwScriptedMessages::option(1)); // "&Salir"
    ScriptedMainForm form;
    form.FormCreate({QStringLiteral("talvo_nowhere")});
    EXPECT_FALSE(form.StartUp());
    ASSERT_EQ(messages.optionRequests.size(), 1);
    const QString asked = messages.optionRequests[0].message;
    EXPECT_TRUE(asked.startsWith(QStringLiteral("No hay conexión con el Servidor de SQL ") + host
        + QStringLiteral("\r\n\r\nMotivo:\r\nNo se pudo conectar con el servidor de base de datos ") + host
        + QStringLiteral(", puerto 5432")))
        << asked.toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("QPSQL"))) << asked.toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("could not"))) << asked.toStdString();
}

// A database whose creation was cut short is reported, never opened.
TEST_F(StartUpTest, HalfMadeDatabaseIsNotOpened)
{
    const QString database = QStringLiteral("shell_half_%1").arg(::getpid());
    DroppedAtEnd drop {database};
    {
        QSqlDatabase db = talvo::sql::openConnection(
            QStringLiteral("admin"), talvo::test::testServer(), QStringLiteral("postgres"));
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE DATABASE ") + talvo::sql::quoteIdentifier(database)));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    TfwScriptedMessages messages;
    messages.answer(TfwScriptedMessages::result(talvo::mrNo));
    ScriptedMainForm form;
    form.FormCreate({database});
    EXPECT_FALSE(form.StartUp());
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.startsWith(
        QStringLiteral("La base de datos %1 no se terminó de crear").arg(database)));
    EXPECT_EQ(talvo::Session().Connection(), nullptr);
    EXPECT_EQ(talvo::sql::databaseState(talvo::test::testServer(), database), talvo::sql::DatabaseState::Incomplete);
}

} // namespace

// The program makes itself non-dumpable before anything reads the database
// password; checked in a child process, so the test process keeps its own.
TEST(ProgramSecrets, NoCoreDumpsWhileThePasswordIsInMemory)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(DisableCoreDumps() ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
