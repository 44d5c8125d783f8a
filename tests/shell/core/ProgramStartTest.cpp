/*
 * Checks how the program gets from its installation settings to a usable database. The first part
 * starts this same test program as a child, kills it partway through creating a database and then
 * follows PrepareProgramDatabase through refusal, consent and a normal start. The second part
 * writes settings files and reads them back through ReadInstallationSettings, following server
 * name, TLS settings and password towards the connection. The database tests need a test server;
 * the settings tests share the registry's storage file, which their fixture sets and resets.
 */
#include "shell/core/ProgramStart.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "framework/data/fwDB.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/Xtea.h"
#include "shell/core/ServerConnection.h"
#include "shell/core/SessionState.h"
#include "shell/core/fwBDScript.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <csignal>
#include <pwd.h>
#include <unistd.h>

using talvo::sql::DatabaseState;

namespace {

// The parent passes the database name to the child in this variable. In an ordinary run it is
// unset, and the child's test skips itself.
const char *const ChildVariable = "TALVO_HALF_MADE_DATABASE";
constexpr int BatchesBeforeKill = 10;

// Run only as the child of the test below: creates the database and is
// killed partway through the script, as a user closing the program by force.
TEST(HalfMadeDatabase, ChildKilledWhileCreating)
{
    const QString database = qEnvironmentVariable(ChildVariable);
    if (database.isEmpty())
        GTEST_SKIP() << "runs as the child of ReportedAndRecreatedOnlyAfterConfirmation";
    talvo::PrepareProgramDatabase(
        talvo::test::testServer(), database, talvo::DatabaseScriptFile(), talvo::WindowAsk(), [](int done, int) {
            // SIGKILL can't be caught, so no destructor or clean-up code runs and the database
            // stays as the last batches left it. The script must have at least ten batches for
            // this point to be reached.
            if (done == BatchesBeforeKill)
                ::raise(SIGKILL);
        });
    FAIL() << "the hook did not stop the creation";
}

TEST(HalfMadeDatabase, ReportedAndRecreatedOnlyAfterConfirmation)
{
    const auto server = talvo::test::testServer();
    // The process number keeps runs at the same time on one server from using the same database.
    const QString database = QStringLiteral("half_made_%1").arg(::getpid());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(ChildVariable), database);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // Starts the running test program again, limited to the one test that creates the database.
    // The environment has to be set before this call.
    child.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=HalfMadeDatabase.ChildKilledWhileCreating")});
    ASSERT_TRUE(child.waitForFinished(120000));
    // Death by a signal is reported as CrashExit, whereas a skipped or failed test would end
    // normally. This tells a real kill from a child that never started creating.
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the child was not killed halfway";
    ASSERT_EQ(talvo::sql::databaseState(server, database), DatabaseState::Incomplete);

    const QString report = QStringLiteral("La base de datos %1 no se terminó de crear").arg(database);
    {
        // Refused: reported, left alone and not to be opened.
        talvo::TfwScriptedMessages messages;
        // The answer is queued before the call that asks for it. The blocks build on each other:
        // refusal must leave the database incomplete for the second one, whose consent makes it
        // complete for the third.
        messages.answer(talvo::TfwScriptedMessages::result(talvo::mrNo));
        EXPECT_FALSE(talvo::PrepareProgramDatabase(server, database, talvo::DatabaseScriptFile(), talvo::WindowAsk()));
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_TRUE(messages.messages[0].text.startsWith(report)) << messages.messages[0].text.toStdString();
        EXPECT_EQ(talvo::sql::databaseState(server, database), DatabaseState::Incomplete);
    }
    {
        talvo::TfwScriptedMessages messages;
        messages.answer(talvo::TfwScriptedMessages::result(talvo::mrYes));
        EXPECT_TRUE(talvo::PrepareProgramDatabase(server, database, talvo::DatabaseScriptFile(), talvo::WindowAsk()));
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_TRUE(messages.messages[0].text.startsWith(report));
        EXPECT_EQ(talvo::sql::databaseState(server, database), DatabaseState::Complete);
    }
    {
        // Complete now: opened without a question.
        talvo::TfwScriptedMessages messages;
        // No answer is queued, since a complete database must not lead to any question.
        EXPECT_TRUE(talvo::PrepareProgramDatabase(server, database, talvo::DatabaseScriptFile(), talvo::WindowAsk()));
        EXPECT_TRUE(messages.messages.isEmpty());
    }
    QSqlDatabase db = talvo::sql::openConnection(QStringLiteral("half_made"), server, database);
    {
        // The query has to be gone before the connection is closed, hence the scope. Exactly one
        // Admin shows that the script ran through and left no double row from the first attempt.
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM usuarios WHERE login = 'Admin'")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
    }
    db.close();
    // Qt warns that a connection is still in use if a handle to it exists when it is removed, so
    // the handle is emptied first.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("half_made"));
    talvo::sql::dropDatabase(server, database);
}

// Gives each test its own settings file in a temporary directory and points the registry at it,
// then takes the path away again in TearDown.
class InstallationSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.path() + QStringLiteral("/TALVOSQL.ini");
        talvo::TfwApplicationRegistry::SetStorageFile(m_file);
    }
    void TearDown() override { talvo::TfwApplicationRegistry::SetStorageFile(QString()); }
    void writeIni(const QByteArray &text)
    {
        // Opening for writing alone discards the old content, so each call replaces the whole
        // file. Leaving the function closes it, and the text is on disk before the settings are
        // read.
        QFile f(m_file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir m_dir;
    QString m_file;
};

// The settings file as a person writes it: a server with its port after a
// comma is one text, parsed by the connection's own parser.
TEST_F(InstallationSettingsTest, ServerNamesAreTextForTheOneParser)
{
    struct Case {
        const char *written;
        const char *host;
        int port;
    };
    // The backslashes are doubled once for C++ and once for the ini format, so the value read is
    // servidor\SQLEXPRESS. The instance name is dropped and the port falls back to 5432. The
    // quoted case shows that a blank after the comma is accepted.
    const Case cases[] = {
        {"127.0.0.1,5999", "127.0.0.1", 5999},
        {"servidor:6000", "servidor", 6000},
        {"servidor\\\\SQLEXPRESS", "servidor", 5432},
        {"\"db.example.com, 5433\"", "db.example.com", 5433},
    };
    for (const Case &c : cases) {
        writeIni(QByteArray("[Software]\nTALVO\\TALVOSQL\\DB_TALVO\\ServerName=") + c.written
            + "\nTALVO\\TALVOSQL\\DB_TALVO\\DabaBaseUserID=ventas\n");
        const talvo::InstallationSettings s = talvo::ReadInstallationSettings(talvo::InstallationKey());
        EXPECT_FALSE(talvo::IsEmbeddedServer(s.serverName)) << c.written;
        const auto address = talvo::TfwConnection::ServerAddressFor(s.serverName, s.userId);
        EXPECT_EQ(address.host, QString::fromLatin1(c.host)) << c.written;
        EXPECT_EQ(address.port, c.port) << c.written;
        EXPECT_EQ(address.user, QStringLiteral("ventas"));
    }
    writeIni("[Software]\nTALVO\\TALVOSQL\\DB_TALVO\\ServerName=(local)\n");
    EXPECT_TRUE(talvo::IsEmbeddedServer(talvo::ReadInstallationSettings(talvo::InstallationKey()).serverName));
}

// The TLS settings sit beside the server's: only a mode written out weakens
// the check, and what is read reaches every address the start-up makes (the
// server step, the test of the server dialog, the creation script's runner).
TEST_F(InstallationSettingsTest, TlsSettingsReachEveryStartUpAddress)
{
    using talvo::sql::TlsMode;
    struct Case {
        const char *lines;
        TlsMode mode;
        const char *caFile;
    };
    // The mode is read in any letter case. A missing, empty or unknown mode gives the strictest
    // one, VerifyFull, so a typing error can't weaken the check.
    const Case cases[] = {
        {"", TlsMode::VerifyFull, ""},
        {"ServerSSLMode=require\n", TlsMode::Require, ""},
        {"ServerSSLMode=Verify-CA\nServerCAFile=/etc/talvo/ca.crt\n", TlsMode::VerifyCa, "/etc/talvo/ca.crt"},
        {"ServerSSLMode=sin-cifrar\n", TlsMode::VerifyFull, ""},
        {"ServerSSLMode=\nServerCAFile=\"/srv/CA del servidor.pem\"\n", TlsMode::VerifyFull,
            "/srv/CA del servidor.pem"},
    };
    talvo::SessionState &state = talvo::State();
    const talvo::sql::TlsSettings before = state.ServerTls();
    for (const Case &c : cases) {
        QByteArray ini = "[Software]\nTALVO\\TALVOSQL\\DB_TALVO\\ServerName=db.example.com\n";
        // Each setting needs the full key path before it. Empty pieces are skipped: they come from
        // the line break at the end, or from the case without settings.
        for (const QByteArray &line : QByteArray(c.lines).split('\n')) {
            if (!line.isEmpty())
                ini += "TALVO\\TALVOSQL\\DB_TALVO\\" + line + '\n';
        }
        writeIni(ini);
        const talvo::InstallationSettings s = talvo::ReadInstallationSettings(talvo::InstallationKey());
        const talvo::sql::TlsSettings expected {c.mode, QString::fromUtf8(c.caFile)};
        EXPECT_EQ(s.tls, expected) << c.lines;
        // StartupServerAddress has no parameter for TLS and takes it from the session state, so
        // the state has to be set first. It is shared, hence the copy restored at the end.
        state.SetServerTls(s.tls);
        const talvo::sql::ServerAddress address
            = talvo::StartupServerAddress(s.serverName, s.userId, s.password, talvo::ServerStepTimeoutSeconds);
        EXPECT_EQ(address.tls, expected) << c.lines;
        EXPECT_EQ(talvo::ScriptConnectionSettings(address).DBServerTls, expected) << c.lines;
    }
    state.SetServerTls(before);
}

// The password of a configured server reaches the connection: the stored
// one, else the installation's default.
TEST_F(InstallationSettingsTest, PasswordFromStoredKeyOrInstallationDefault)
{
    writeIni("[Software]\nTALVO\\TALVOSQL\\DB_TALVO\\ServerName=servidor\n");
    EXPECT_EQ(talvo::ReadInstallationSettings(talvo::InstallationKey()).password, QString());

    talvo::TfwApplicationRegistry registry(talvo::InstallationKey());
    registry.WriteString(QStringLiteral("DefaultDBPassword"), QStringLiteral("porDefecto"));
    EXPECT_EQ(talvo::ReadInstallationSettings(talvo::InstallationKey()).password, QStringLiteral("porDefecto"));

    // The key of the stored password is derived from the system account running the process, so
    // the test has to encrypt for that same account.
    const QString user = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    // The byte F1 is "ñ" in windows-1252, so the decrypted bytes are read in that single-byte
    // encoding, not as UTF-8. The literal is split because the "e" would otherwise be taken as
    // another hexadecimal digit. DefaultDBPassword is still set, so the stored password is seen to
    // win over it.
    registry.WriteBinary(QStringLiteral("InitialKey"),
        talvo::EncryptText(QByteArray("cla\xF1"
                                      "e"),
            talvo::RegistryPasswordKey(user)));
    EXPECT_EQ(talvo::ReadInstallationSettings(talvo::InstallationKey()).password, QStringLiteral("clañe"));
}

} // namespace
