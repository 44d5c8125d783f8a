// Backup and restore of the program's database with pg_dump and pg_restore:
// a restore brings the backed-up rows back, and every refusal (another
// session, a damaged file) leaves the database as it was.
#include "shell/admin/DatabaseBackup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "platform/core/MessageError.h"
#include "platform/sql/DbBackup.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/support/TestDatabase.h"

namespace {

using namespace talvo;

class DatabaseBackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("registry.ini")));
        m_db = std::make_unique<test::TestDatabase>(QStringLiteral("backup"));
        test::PointSessionAt(*m_db);
        // Whatever the server asks, the password must not show in a command line.
        DBPassword = QStringLiteral("clave-secreta-7781");
        sql::setServerToolObserver([this](const QString &program, const QStringList &arguments) {
            m_commands << (QStringList {program} + arguments).join(u' ');
        });
        exec(QStringLiteral("INSERT INTO Empresa (ID, Nombre) VALUES (2, 'Copiada')"));
    }
    void TearDown() override
    {
        sql::setServerToolObserver({});
        closeConnection();
        m_db.reset();
        TfwApplicationRegistry::SetStorageFile(QString());
    }

    void exec(const QString &sql)
    {
        QSqlQuery q(m_db->connection());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }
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
        QSqlDatabase db = QSqlDatabase::database(m_db->name(), false);
        db.close();
    }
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

    test::SessionGuard m_guard;
    QTemporaryDir m_dir;
    std::unique_ptr<test::TestDatabase> m_db;
    QStringList m_commands;
};

TEST_F(DatabaseBackupTest, RestoreBringsBackTheBackedUpRows)
{
    const QString backup = file(QStringLiteral("copia.bak"));
    RunDatabaseBackup(Session().Values(), backup, nullptr);
    EXPECT_EQ(ProposedBackupFile(DBName), backup);
    EXPECT_TRUE(sql::archiveContents(backup).contains(QLatin1String("empresa")));

    exec(QStringLiteral("UPDATE Empresa SET Nombre = 'Cambiada' WHERE ID = 2"));
    exec(QStringLiteral("INSERT INTO Empresa (ID, Nombre) VALUES (3, 'Nueva')"));
    closeConnection();
    RestoreDatabase(Session().Values(), backup, nullptr);

    EXPECT_EQ(companies(), (QStringList {QStringLiteral("2 Copiada")}));
    EXPECT_TRUE(leftoverDatabases().isEmpty());
    ASSERT_FALSE(m_commands.isEmpty());
    for (const QString &command : std::as_const(m_commands))
        EXPECT_FALSE(command.contains(QLatin1String("clave-secreta-7781"))) << command.toStdString();
}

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
    exec(QStringLiteral("UPDATE Empresa SET Nombre = 'Actual' WHERE ID = 2"));
    const QString damaged = file(QStringLiteral("rota.bak"));
    {
        QFile original(backup);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        QFile cut(damaged);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(original.read(original.size() / 2));
    }
    const QString foreign = file(QStringLiteral("texto.bak"));
    {
        QFile text(foreign);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("esto no es una copia\n");
    }
    struct Case {
        const char *name;
        QString file;
        bool otherSession;
    };
    const Case cases[] = {
        {"another session connected", backup, true},
        {"damaged archive", damaged, false},
        {"not an archive", foreign, false},
        {"missing file", file(QStringLiteral("no-existe.bak")), false},
    };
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
        }
        EXPECT_EQ(companies(), (QStringList {QStringLiteral("2 Actual")}));
        EXPECT_TRUE(leftoverDatabases().isEmpty());
    }
}

TEST_F(DatabaseBackupTest, FailedBackupKeepsTheLastBackupFile)
{
    EXPECT_EQ(ProposedBackupFile(DBName), DefaultBackupFile(DBName));
    EXPECT_TRUE(DefaultBackupFile(QStringLiteral("TALVO")).endsWith(QLatin1String("/TALVO.bak")));
    const QString good = file(QStringLiteral("buena.bak"));
    RunDatabaseBackup(Session().Values(), good, nullptr);
    const QString bad = file(QStringLiteral("no/existe/mala.bak"));
    try {
        RunDatabaseBackup(Session().Values(), bad, nullptr);
        ADD_FAILURE() << "backed up";
    } catch (const MessageError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Error Copia Seguridad: ") + BackupCommandText(DBName, bad)))
            << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QLatin1String("clave-secreta-7781")));
    }
    EXPECT_EQ(ProposedBackupFile(DBName), good);
}

} // namespace
