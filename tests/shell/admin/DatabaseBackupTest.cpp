// Backup and restore of the program's database with pg_dump and pg_restore:
// a restore brings the backed-up rows back, loaded by a role that is not a
// superuser; every refusal (another session, a damaged file, an archive of
// another database, one that runs a program) leaves the database as it was;
// the archive is its owner's only, also while pg_dump writes it.
#include "shell/admin/DatabaseBackup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "platform/core/MessageError.h"
#include "platform/sql/DbBackup.h"
#include "platform/sql/DbScript.h"
#include "platform/sql/LocalServer.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/support/FileMode.h"
#include "tests/support/TestDatabase.h"

namespace {

using namespace talvo;

// Each test gets its own database and registry file and a session pointed at them.
// RunDatabaseBackup and RestoreDatabase work from the session's values, and companies() then reads
// the result back from the server. Meanwhile an observer records the command line of each server
// tool and the mode of the file it is told to write.
class DatabaseBackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registry and archives live in this directory. A fatal failure in SetUp keeps the test
        // body from running.
        ASSERT_TRUE(m_dir.isValid());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("registry.ini")));
        m_db = std::make_unique<test::TestDatabase>(QStringLiteral("backup"));
        test::PointSessionAt(*m_db);
        // Whatever the server asks, the password must not show in a command line.
        DBPassword = QStringLiteral("clave-secreta-7781");
        // The lambda holds `this`, so TearDown has to take it out before the fixture is destroyed.
        sql::setServerToolObserver([this](const QString &program, const QStringList &arguments) {
            m_commands << (QStringList {program} + arguments).join(u' ');
            // The file pg_dump is about to write into, as it finds it.
            for (const QString &argument : arguments) {
                // "--file=" has 7 characters, so mid(7) is the path: "--file=/tmp/copia.bak" gives
                // "/tmp/copia.bak". Arguments without the prefix add no mode.
                if (argument.startsWith(QLatin1String("--file=")))
                    m_dumpFileModes << testsupport::fileMode(argument.mid(7));
            }
        });
        // The tests expect this to be the only company, so the new database must start with none.
        exec(QStringLiteral("INSERT INTO Empresa (ID, Nombre) VALUES (2, 'Copiada')"));
    }
    void TearDown() override
    {
        sql::setServerToolObserver({});
        for (const QString &database : std::as_const(m_otherDatabases))
            sql::dropDatabase(test::testServer(), database);
        // Needs m_db for the connection's name, so it comes before the reset.
        closeConnection();
        m_db.reset();
        // m_dir is deleted with the fixture, so the registry must not go on pointing into it.
        TfwApplicationRegistry::SetStorageFile(QString());
    }

    // A failed ASSERT_TRUE leaves only this helper: the test is marked as failed, but the caller's
    // next lines still run.
    void exec(const QString &sql)
    {
        QSqlQuery q(m_db->connection());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }
    // One string a row, such as "2 Copiada", ordered by ID so that whole lists can be compared.
    QStringList companies()
    {
        QSqlQuery q(m_db->connection());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT ID, Nombre FROM Empresa ORDER BY ID")));
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + u' ' + q.value(1).toString();
        return out;
    }
    // The test's own session lets the database go, as the program's does.
    void closeConnection()
    {
        // The false argument fetches the registered connection without opening it. Copies of a
        // QSqlDatabase share one connection, so closing this copy closes the one m_db handed out.
        QSqlDatabase db = QSqlDatabase::database(m_db->name(), false);
        db.close();
    }
    // pg_database lists the whole server, so a half-restored database is seen from the test's own
    // connection.
    QStringList leftoverDatabases()
    {
        QSqlQuery q(m_db->connection());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE '%restaurando%'")));
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // A failed query, or one without rows, returns the error text in angle brackets, which matches
    // no expected value and shows the cause in the test's output.
    QString scalar(const QString &sql)
    {
        QSqlQuery q(m_db->connection());
        if (!q.exec(sql) || !q.next())
            return QStringLiteral("<%1>").arg(q.lastError().text());
        return q.value(0).toString();
    }
    // An archive of a database of the test's own making.
    QString archiveOf(const QString &name, const QString &sql)
    {
        // Starting from template0 leaves in the archive only what `sql` creates. The prefix ties
        // the name to this test's database.
        const QString database = m_db->name() + u'_' + name;
        sql::createDatabaseFromTemplate(test::testServer(), database, QStringLiteral("template0"));
        m_otherDatabases << database;
        // Made by the server's superuser: what a hostile archive holds may
        // need its rights to be made at all.
        sql::ServerAddress superuser = test::testServer();
        // Without a separate creator, the configured user does the work itself.
        if (!superuser.creator.isEmpty())
            superuser.user = superuser.creator;
        sql::withConnection(superuser, database, [&](QSqlDatabase &db) {
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        });
        const QString archive = file(name + QStringLiteral(".bak"));
        sql::dumpDatabase(superuser, database, archive);
        return archive;
    }

    // Members are destroyed in reverse order, so the guard declared first goes last, after the
    // database and the directory.
    test::SessionGuard m_guard;
    QTemporaryDir m_dir;
    std::unique_ptr<test::TestDatabase> m_db;
    // Program and arguments of each tool run, joined by spaces, so a test can search for
    // "pg_restore --exit-on-error" as one text.
    QStringList m_commands;
    // One entry for each --file= argument, read before the tool starts writing.
    QList<int> m_dumpFileModes;
    // Filled by archiveOf and dropped in TearDown, so these databases go even when the test fails
    // halfway.
    QStringList m_otherDatabases;
};

// After the backup, row 2 is renamed and row 3 added. Only a restore that replaces the whole
// content ends with "2 Copiada" alone; loading over the existing rows would leave row 3.
TEST_F(DatabaseBackupTest, RestoreBringsBackTheBackedUpRows)
{
    const QString backup = file(QStringLiteral("copia.bak"));
    RunDatabaseBackup(Session().Values(), backup, nullptr);
    // A successful backup becomes the file proposed next for that database.
    EXPECT_EQ(ProposedBackupFile(DBName), backup);
    EXPECT_TRUE(sql::archiveContents(backup).contains(QLatin1String("empresa")));

    exec(QStringLiteral("UPDATE Empresa SET Nombre = 'Cambiada' WHERE ID = 2"));
    exec(QStringLiteral("INSERT INTO Empresa (ID, Nombre) VALUES (3, 'Nueva')"));
    // RestoreDatabase refuses while another session is connected, and the test's own connection
    // would count as one.
    closeConnection();
    RestoreDatabase(Session().Values(), backup, nullptr);

    EXPECT_EQ(companies(), (QStringList {QStringLiteral("2 Copiada")}));
    EXPECT_TRUE(leftoverDatabases().isEmpty());
    // With no commands recorded, the loop below would pass without checking anything.
    ASSERT_FALSE(m_commands.isEmpty());
    for (const QString &command : std::as_const(m_commands))
        EXPECT_FALSE(command.contains(QLatin1String("clave-secreta-7781"))) << command.toStdString();
    // Loaded by the program's login, which is no superuser: nothing in the
    // archive runs with a superuser's rights.
    const QString role = test::testServer().user;
    // Both filters apply to the same command, so exactly one pg_restore must have loaded data,
    // under this login.
    EXPECT_EQ(m_commands.filter(QLatin1String("pg_restore --exit-on-error"))
                  .filter(QStringLiteral("user='%1'").arg(role))
                  .size(),
        1)
        << m_commands.join(u'\n').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT rolsuper::text FROM pg_roles WHERE rolname = '%1'").arg(role)),
        QStringLiteral("false"));
    // PostgreSQL lets only an owner or a superuser alter a table, so the database and its tables
    // must end up belonging to the program's login.
    EXPECT_EQ(scalar(QStringLiteral("SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = "
                                    "current_database()")),
        test::testServer().user);
    EXPECT_EQ(scalar(QStringLiteral("SELECT pg_get_userbyid(relowner) FROM pg_class WHERE relname = 'empresa'")),
        test::testServer().user);
}

// The archive is the owner's only from the moment pg_dump opens it.
TEST_F(DatabaseBackupTest, BackupIsTheOwnersOnlyWhileItIsWritten)
{
    const QString backup = file(QStringLiteral("copia.bak"));
    {
        QFile older(backup);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("copia anterior");
    }
    // Opening an existing file for writing keeps its mode, so an older readable copy is the case
    // where the new archive could inherit too wide a mode.
    ASSERT_TRUE(testsupport::makeWorldReadable(backup));
    RunDatabaseBackup(Session().Values(), backup, nullptr);
    // A single entry also shows that pg_dump was given one file only.
    EXPECT_EQ(m_dumpFileModes, (QList<int> {0600}));
    EXPECT_EQ(testsupport::fileMode(backup), 0600);
}

// The name changes between the two backups, so the restored "2 Segunda" can only come from the
// second one; the first holds "2 Copiada".
TEST_F(DatabaseBackupTest, SecondBackupReplacesTheFile)
{
    const QString backup = file(QStringLiteral("copia.bak"));
    RunDatabaseBackup(Session().Values(), backup, nullptr);
    exec(QStringLiteral("UPDATE Empresa SET Nombre = 'Segunda' WHERE ID = 2"));
    RunDatabaseBackup(Session().Values(), backup, nullptr);
    closeConnection();
    RestoreDatabase(Session().Values(), backup, nullptr);
    EXPECT_EQ(companies(), (QStringList {QStringLiteral("2 Segunda")}));
    // Only the archive: no partial file stays beside it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".part")).size(), 0);
}

// Each refusal leaves the rows as they were and no half-restored database.
TEST_F(DatabaseBackupTest, RefusedRestoreLeavesTheDatabaseAsItWas)
{
    const QString backup = file(QStringLiteral("copia.bak"));
    RunDatabaseBackup(Session().Values(), backup, nullptr);
    // The live row now differs from the one in the backup, so a restore that went through by
    // mistake would show as "2 Copiada".
    exec(QStringLiteral("UPDATE Empresa SET Nombre = 'Actual' WHERE ID = 2"));
    const QString damaged = file(QStringLiteral("rota.bak"));
    {
        QFile original(backup);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        QFile cut(damaged);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(original.read(original.size() / 2));
    }
    const QString text = file(QStringLiteral("texto.bak"));
    {
        QFile bytes(text);
        ASSERT_TRUE(bytes.open(QIODevice::WriteOnly));
        bytes.write("esto no es una copia\n");
    }
    const QString foreign = archiveOf(
        QStringLiteral("ajena"), QStringLiteral("CREATE TABLE notas (texto text); INSERT INTO notas VALUES ('x')"));
    // Loading its row runs a program on the server, as a superuser may; the
    // server's own user (postgres when the tests run as root) leaves a mark.
    QTemporaryDir serverDir;
    ASSERT_TRUE(serverDir.isValid());
    // The server's user needs write and search rights here to create the marker. Without them the
    // marker could never appear, and its absence at the end would prove nothing.
    ASSERT_TRUE(QFile::setPermissions(serverDir.path(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::WriteOther
            | QFileDevice::ExeOther));
    const QString marker = serverDir.filePath(QStringLiteral("ejecutado"));
    // The CHECK calls marca for each row inserted, both here and when the archive is loaded. COPY
    // TO PROGRAM needs a superuser or the pg_execute_server_program role, so it works here and
    // fails under the program's login. _Properties is included so that its absence is not the
    // reason for the refusal.
    const QString hostile = archiveOf(QStringLiteral("hostil"),
        QStringLiteral("CREATE FUNCTION marca(x int) RETURNS boolean LANGUAGE plpgsql AS $f$ BEGIN EXECUTE "
                       "'COPY (SELECT 1) TO PROGRAM ''touch %1'''; RETURN true; END $f$;"
                       "CREATE TABLE _Properties (Version integer, Rev integer);"
                       "INSERT INTO _Properties VALUES (31, 0);"
                       "CREATE TABLE fichas (x int CHECK (marca(x))); INSERT INTO fichas VALUES (1)")
            .arg(marker));
    // Removing the marker proves that it was made, and clears it so that the last check speaks
    // only of the restore.
    ASSERT_TRUE(QFile::remove(marker)) << "the function did not run when its row was made";
    struct Case {
        const char *name;
        QString file;
        bool otherSession;
        // An empty text is contained in any message, so those cases check only the common prefix.
        const char *says;
    };
    const Case cases[] = {
        {"another session connected", backup, true, ""},
        {"damaged archive", damaged, false, ""},
        {"not an archive", text, false, ""},
        {"missing file", file(QStringLiteral("no-existe.bak")), false, "Fichero Inexistente"},
        {"archive of another database", foreign, false,
            "La copia no es de una base de datos de TALVO sql: no tiene la tabla _Properties. La base de datos "
            "actual no se ha modificado."},
        {"archive that runs a program", hostile, false, "pg_execute_server_program"},
    };
    // companies() connects again at the end of each round, so each case has to set its own
    // connection state first.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherSession)
            m_db->connection();
        else
            closeConnection();
        try {
            RestoreDatabase(Session().Values(), c.file, nullptr);
            ADD_FAILURE() << "restored";
        } catch (const MessageError &e) {
            EXPECT_TRUE(e.message().startsWith(
                QStringLiteral("Error Restaurando Copia Seguridad: ") + c.file + QStringLiteral(". ")))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << e.message().toStdString();
        }
        EXPECT_EQ(companies(), (QStringList {QStringLiteral("2 Actual")}));
        EXPECT_TRUE(leftoverDatabases().isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(marker));
}

// What makes a restored database the program's, each case undone after.
TEST_F(DatabaseBackupTest, RestoredDatabaseMustBeTheProgramsOfAKnownVersion)
{
    struct Case {
        const char *name;
        const char *change;
        const char *says;
    };
    const Case cases[] = {
        {"the program's own", "SELECT 1", ""},
        {"no _Properties", "DROP TABLE _Properties", "no tiene la tabla _Properties"},
        {"no version", "UPDATE _Properties SET Version = NULL", "no tiene versión de base de datos en _Properties"},
        {"a newer version", "UPDATE _Properties SET Version = 99, Rev = 2",
            "es de la versión 99.2 de la base de datos, posterior"},
        {"a table missing", "DROP TABLE Efectos CASCADE", "le faltan tablas que el programa necesita: efectos."},
    };
    // PostgreSQL can roll back DROP TABLE as well as UPDATE. The change, the check and the
    // rollback must share this connection, since no other would see the uncommitted change.
    QSqlDatabase db = m_db->connection();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db.transaction());
        exec(QString::fromUtf8(c.change));
        const QString refusal = RestoredDatabaseRefusal(db);
        // Undone before the expectations, so each case starts from the complete database whatever
        // the result.
        ASSERT_TRUE(db.rollback());
        // An empty `says` marks the accepted database, for which the refusal must be empty too.
        if (*c.says == 0) {
            EXPECT_EQ(refusal, QString());
            continue;
        }
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.says))) << refusal.toStdString();
        EXPECT_TRUE(refusal.endsWith(QLatin1String("La base de datos actual no se ha modificado.")));
    }
}

TEST_F(DatabaseBackupTest, FailedBackupKeepsTheLastBackupFile)
{
    // Before any backup the proposal is the default file.
    EXPECT_EQ(ProposedBackupFile(DBName), DefaultBackupFile(DBName));
    EXPECT_TRUE(DefaultBackupFile(QStringLiteral("TALVO")).endsWith(QLatin1String("/TALVO.bak")));
    const QString good = file(QStringLiteral("buena.bak"));
    RunDatabaseBackup(Session().Values(), good, nullptr);
    // The folder no/existe is not there, so the archive cannot be created.
    const QString bad = file(QStringLiteral("no/existe/mala.bak"));
    try {
        RunDatabaseBackup(Session().Values(), bad, nullptr);
        ADD_FAILURE() << "backed up";
    } catch (const MessageError &e) {
        // The message quotes the command for the user, which is why the password is looked for in
        // it as well.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Error Copia Seguridad: ") + BackupCommandText(DBName, bad)))
            << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QLatin1String("clave-secreta-7781")));
    }
    // The failed path has not replaced the last good one as the proposal.
    EXPECT_EQ(ProposedBackupFile(DBName), good);
}

} // namespace
