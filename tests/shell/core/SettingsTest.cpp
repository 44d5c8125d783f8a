// Installation settings, the command line, the stored password and the
// first load of base tables.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "framework/data/fwDB.h"
#include "framework/data/fwErrorLog.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwException.h"
#include "shell/core/BaseTables.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/SessionState.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// An argument that starts with a slash is an option; any other that is not empty names the
// database, and the last one wins, so "Uno", "Dos" gives "Dos". An option beginning with S in
// either case turns on service mode, "/Servicio" included. Other options and a lone "/" are
// ignored.
TEST(CommandLine, DatabaseAndServiceMode)
{
    struct Case {
        // The list holds the arguments without the program's own name: "Empresa2" alone is already
        // the database.
        QStringList arguments;
        QString database;
        bool serviceMode;
    };
    const QList<Case> cases {
        {{}, QString(), false},
        {{QStringLiteral("Empresa2")}, QStringLiteral("Empresa2"), false},
        {{QStringLiteral("Uno"), QStringLiteral("Dos")}, QStringLiteral("Dos"), false},
        {{QStringLiteral("/S")}, QString(), true},
        {{QStringLiteral("/s")}, QString(), true},
        {{QStringLiteral("/Servicio"), QStringLiteral("Base")}, QStringLiteral("Base"), true},
        {{QStringLiteral("Base"), QStringLiteral("/X")}, QStringLiteral("Base"), false},
        {{QStringLiteral("S")}, QStringLiteral("S"), false},
        {{QStringLiteral("/")}, QString(), false},
        {{QString(), QStringLiteral("Mixta_Base")}, QStringLiteral("Mixta_Base"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const talvo::CommandLine cl = talvo::ParseCommandLine(c.arguments);
        EXPECT_EQ(cl.database, c.database);
        EXPECT_EQ(cl.serviceMode, c.serviceMode);
    }
}

// Each test works on a settings file in its own temporary folder and with the keyring off, so
// passwords take the file route and the user's real settings and keyring stay out of it.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The subfolders are not created here; the code that stores the settings has to make them.
        m_file = m_dir.filePath(QStringLiteral("config/TALVO/TALVOSQL.ini"));
        talvo::TfwApplicationRegistry::SetStorageFile(m_file);
        // The call returns the former setting, which TearDown needs to put the switch back.
        m_keyring = talvo::SetKeyringEnabled(false);
    }
    // Both switches are shared by the process. They are reset here, while the temporary folder
    // still exists; it goes when the fixture's members are destroyed.
    void TearDown() override
    {
        talvo::SetKeyringEnabled(m_keyring);
        talvo::TfwApplicationRegistry::SetStorageFile(QString());
    }
    // A file that can't be opened gives empty bytes. A check that some text is absent would then
    // pass by itself, so the tests pair it with one that "InitialKey" is present.
    QByteArray fileBytes() const
    {
        QFile f(m_file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    QString m_file;
    bool m_keyring = false;
};

// A store with no file behind it is not an error: each value falls back to its default, which is
// company 1 and login "Admin" for the last session.
TEST_F(SettingsTest, DefaultsWhenNothingIsStored)
{
    const talvo::InstallationSettings s = talvo::ReadInstallationSettings(talvo::InstallationKey());
    EXPECT_EQ(s.serverName, QString());
    EXPECT_EQ(s.userId, QString());
    EXPECT_EQ(s.password, QString());
    EXPECT_EQ(s.lastCompany, 1);
    EXPECT_EQ(s.lastLogin, QStringLiteral("Admin"));
}

// The server dialog's values come back; the password only deciphered, only
// for the same operating-system user, and never in the clear in the file,
// which only its owner may read.
TEST_F(SettingsTest, ServerSettingsRoundTrip)
{
    // The accents test the encoding on the way out and back, while the plain pieces "Contrase" and
    // "1234567890" can be searched for in the file whatever encoding it uses.
    const QString password = QStringLiteral("Contraseña-Ñ-1234567890");
    // The password comes before the user name in this call. Both are strings, so exchanging them
    // would compile.
    talvo::StoreServerSettings(
        talvo::InstallationKey(), QStringLiteral("db.example.com,5433"), password, QStringLiteral("talvo"));
    const talvo::InstallationSettings s = talvo::ReadInstallationSettings(talvo::InstallationKey());
    EXPECT_EQ(s.serverName, QStringLiteral("db.example.com,5433"));
    EXPECT_EQ(s.userId, QStringLiteral("talvo"));
    EXPECT_EQ(s.password, password);

    EXPECT_EQ(talvo::ReadStoredPassword(talvo::InstallationKey(), talvo::OperatingSystemUser()), password);
    // The operating-system user is part of what protects the password, so the same stored value
    // must not open under another name.
    EXPECT_NE(talvo::ReadStoredPassword(talvo::InstallationKey(), QStringLiteral("otro_usuario")), password);

    const QByteArray bytes = fileBytes();
    EXPECT_TRUE(bytes.contains("InitialKey"));
    EXPECT_FALSE(bytes.contains("Contrase"));
    EXPECT_FALSE(bytes.contains("1234567890"));
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(m_file).constData(), &st), 0);
    // The mask drops the file-type bits and leaves the permissions; 0600 is read and write for the
    // owner and nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600);

    // An empty password stores nothing to decipher.
    talvo::StorePassword(talvo::InstallationKey(), talvo::OperatingSystemUser(), QString());
    // This also shows that storing an empty password removes the earlier one instead of leaving it
    // readable.
    EXPECT_EQ(talvo::ReadStoredPassword(talvo::InstallationKey(), talvo::OperatingSystemUser()), QString());
}

// Without a keyring the password is sealed under a random key kept in a file
// of its own beside the settings: the settings file alone gives nothing, and
// a key file others may read is refused rather than used.
TEST_F(SettingsTest, FallbackPasswordIsSealedUnderAKeyApart)
{
    const QString user = talvo::OperatingSystemUser();
    // Storing the first password creates the key file, so its path, mode and size can be checked
    // only after this call.
    talvo::StorePassword(talvo::InstallationKey(), user, QStringLiteral("Secreta-9"));
    const QString keyFile = talvo::InstallationSecretKeyFile();
    EXPECT_EQ(QFileInfo(keyFile).absolutePath(), QFileInfo(m_file).absolutePath());
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(keyFile).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
    EXPECT_EQ(st.st_size, 32);
    // The stored value begins with its "enc1:" mark; together with the next check this shows that
    // the sealed form was written and not the text.
    EXPECT_TRUE(fileBytes().contains("InitialKey=\"enc1:")) << fileBytes().toStdString();
    EXPECT_FALSE(fileBytes().contains("Secreta"));
    EXPECT_EQ(talvo::ReadStoredPassword(talvo::InstallationKey(), user), QStringLiteral("Secreta-9"));
    // Bound to its installation and user.
    EXPECT_EQ(talvo::ReadStoredPassword(talvo::InstallationKey(), QStringLiteral("otro_usuario")), QString());

    // The settings file copied elsewhere without its key reads nothing.
    const QByteArray key = talvo::InstallationSecretKey(false);
    // The key is taken while its file still exists, because it is written back further down.
    ASSERT_EQ(key.size(), 32);
    ASSERT_TRUE(QFile::remove(keyFile));
    // A sealed password without its key reads as empty rather than raising an error, the same
    // result as when nothing was stored.
    EXPECT_EQ(talvo::ReadStoredPassword(talvo::InstallationKey(), user), QString());

    // A key file others may read is neither used nor replaced.
    QFile loose(keyFile);
    // The right key is written back with the wrong permissions, so a refusal can come only from
    // the mode 0644 and not from the contents.
    ASSERT_TRUE(loose.open(QIODevice::WriteOnly));
    loose.write(key);
    loose.close();
    ASSERT_EQ(::chmod(QFile::encodeName(keyFile).constData(), 0644), 0);
    EXPECT_EQ(talvo::ReadStoredPassword(talvo::InstallationKey(), user), QString());
    // Reading gives up quietly, but storing must throw: writing a new key over this one would
    // leave the password already sealed unreadable.
    EXPECT_THROW(talvo::StorePassword(talvo::InstallationKey(), user, QStringLiteral("otra")), talvo::EfwException);
    ASSERT_EQ(::chmod(QFile::encodeName(keyFile).constData(), 0600), 0);
    // Once the mode is 0600 again the first password comes back, which proves that the refused
    // store changed neither the key nor the sealed value.
    EXPECT_EQ(talvo::ReadStoredPassword(talvo::InstallationKey(), user), QStringLiteral("Secreta-9"));
}

TEST_F(SettingsTest, StartupDefaultsInTheSession)
{
    talvo::SessionState &state = talvo::State();
    // The session is first filled with other values, so the defaults checked below must come from
    // SetStartupDefaults and not from a fresh state.
    state.SetConnectionSettings(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"));
    state.SetDatabaseName(QStringLiteral("Otra"));
    state.SetStartupDefaults();
    EXPECT_EQ(state.ApplicationTitle(), QStringLiteral("TALVO sql"));
    EXPECT_EQ(state.DatabaseName(), QStringLiteral("TALVO"));
    EXPECT_EQ(state.ServerName(), QString());
    EXPECT_EQ(state.DatabaseLogin(), QString());
    EXPECT_EQ(state.DatabasePassword(), QString());
    EXPECT_EQ(state.UserCentre(), QStringLiteral("Central"));
    EXPECT_EQ(talvo::Session().Values().CurrentUserId, 0);
    EXPECT_EQ(talvo::Session().Values().CurrentCompany, 1);
    state.SetConnectingLogin(QStringLiteral("Admin"));
    // The connection's name is the application title and the login joined by a dash, so the title
    // has to be set before the login.
    EXPECT_EQ(talvo::Session().Values().ConnectionAppName, QStringLiteral("TALVO sql - Admin"));
    // Background work reads a copy that later changes do not reach.
    state.SetConnectionSettings(QString(), QString(), QStringLiteral("uno"));
    // Taken between the two password changes: the copy must keep "uno" after the session has moved
    // on to "dos".
    const talvo::TfwSessionValues copy = state.BackgroundCopy();
    state.SetConnectionSettings(QString(), QString(), QStringLiteral("dos"));
    EXPECT_EQ(copy.DBPassword, QStringLiteral("uno"));
    // The session is shared with other tests, so it is left with its defaults.
    state.SetStartupDefaults();
}

// The first load: registered steps run in order with their task texts, a
// failing loader or a missing required file warns and the next step runs, a
// missing optional file (BIC.txt, CodigosPostales.txt) is skipped without a
// word (no box, no log line), the audit switch is off meanwhile and back afterwards; unregistered steps
// are silent.
TEST_F(SettingsTest, BaseTablesLoad)
{
    using talvo::BaseTableStep;
    const QString folder = m_dir.filePath(QStringLiteral("LDG"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Informes")));
    // Empty files are enough, since the loaders below only note the path they get. BIC.txt is left
    // out on purpose to give the case of a missing optional file.
    for (const char *name : {"Paises.txt", "CodigosPostales.txt"}) {
        QFile f(folder + u'/' + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // This connection is not opened; the loaders registered here receive it without using it.
    talvo::TfwConnection connection;
    {
        // Each block has its own message collector, so the boxes counted belong to a single load.
        talvo::TfwScriptedMessages messages;
        talvo::LoadBaseTables(connection, talvo::WindowAsk(), {}, folder);
        EXPECT_TRUE(messages.messages.isEmpty()) << "no loader registered, no box";
    }

    QStringList ran;
    QList<bool> auditSeen;
    // Makes a loader that notes its name, its file and the audit switch as it runs. The name is
    // captured by copy because the parameter is gone by then; the two lists are captured by
    // reference.
    auto loader = [&](const QString &name) {
        return [&, name](talvo::TfwConnection &, const QString &path) {
            ran << name + u':' + QFileInfo(path).fileName();
            auditSeen << talvo::Session().Values().AuditDataChanges;
        };
    };
    // Notes its run before throwing, so the order can still be checked. It doesn't record the
    // audit switch, which is why that list ends with two entries and not three.
    talvo::RegisterBaseTableLoader(BaseTableStep::ReportModels, [&](talvo::TfwConnection &, const QString &) {
        ran << QStringLiteral("informes");
        throw std::runtime_error("formato desconocido");
    });
    talvo::RegisterBaseTableLoader(BaseTableStep::Countries, loader(QStringLiteral("paises")));
    talvo::RegisterBaseTableLoader(BaseTableStep::BankBIC, loader(QStringLiteral("bic")));
    talvo::RegisterBaseTableLoader(BaseTableStep::PostalCodes, loader(QStringLiteral("postales")));
    // Turned on first, otherwise neither switching it off during the load nor putting it back
    // could be seen.
    talvo::Session().Set(&talvo::TfwSessionValues::AuditDataChanges, true, "AuditDataChanges");
    const QString log = m_dir.filePath(QStringLiteral("TALVOsql.LOG"));
    talvo::SetErrorLogPath(log);
    QStringList tasks;
    {
        talvo::TfwScriptedMessages messages;
        talvo::LoadBaseTables(
            connection, talvo::WindowAsk(), [&](const QString &task) { tasks << task; }, folder);
        // Three loaders could have warned; only the failing one may, as the missing BIC.txt has to
        // stay silent.
        ASSERT_EQ(messages.messages.size(), 1) << messages.texts().join(u'\n').toStdString();
        // The box shows the step's own sentence, a blank line and then the text of the exception.
        EXPECT_EQ(messages.messages[0].text,
            QStringLiteral("No ha sido posible cargar los Modelos de Informes Contables Predefinidos\r\n\r\n"
                           "formato desconocido"));
        EXPECT_EQ(messages.messages[0].type, talvo::mtWarning);
    }
    QFile logFile(log);
    const QString logged = logFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(logFile.readAll()) : QString();
    // A log file that was not created also reads as empty here, so both outcomes count as no line.
    EXPECT_TRUE(logged.isEmpty()) << logged.toStdString();
    logFile.close();

    EXPECT_EQ(ran,
        QStringList({QStringLiteral("informes"), QStringLiteral("paises:Paises.txt"),
            QStringLiteral("postales:CodigosPostales.txt")}));
    // Four tasks are announced but only three loaders ran: the text for the bank table is shown
    // before its file is found missing.
    EXPECT_EQ(tasks,
        QStringList({QStringLiteral("Cargando Informes Contables"), QStringLiteral("Cargando Tabla de Paises"),
            QStringLiteral("Cargando Tabla Bancos (BIC)"), QStringLiteral("Cargando Tabla de Codigos Postales")}));
    EXPECT_EQ(auditSeen, QList<bool>({false, false}));
    EXPECT_TRUE(talvo::Session().Values().AuditDataChanges);

    // A required file that is missing still warns.
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/Paises.txt")));
    {
        talvo::TfwScriptedMessages messages;
        talvo::LoadBaseTables(connection, talvo::WindowAsk(), {}, folder);
        // The failing report loader is still registered and warns again in this load, so the box
        // for the countries is picked out by its text.
        const QStringList countries = messages.texts().filter(QStringLiteral("tabla de Paises"));
        ASSERT_EQ(countries.size(), 1) << messages.texts().join(u'\n').toStdString();
        EXPECT_TRUE(countries[0].startsWith(QStringLiteral("No ha sido posible cargar la tabla de Paises\r\n\r\n")));
        EXPECT_TRUE(countries[0].contains(QStringLiteral("Paises.txt")));
    }
    talvo::SetErrorLogPath(QString());

    // The registry outlives the test and the loaders refer to its local lists, so an empty
    // function is registered for each step.
    for (BaseTableStep step :
        {BaseTableStep::ReportModels, BaseTableStep::Countries, BaseTableStep::BankBIC, BaseTableStep::PostalCodes})
        talvo::RegisterBaseTableLoader(step, {});
    talvo::Session().Set(&talvo::TfwSessionValues::AuditDataChanges, false, "AuditDataChanges");
}

} // namespace
