// Users' own SQL opened confined: read-only, one statement, under the
// confined role inside its run function; what it may not do is refused by
// the server and changes nothing, and the session is as it was afterwards.
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/dataset/core/DatabaseError.h"
#include "platform/dataset/sql/SqlDataSet.h"
#include "platform/sql/ConfinedRole.h"
#include "platform/sql/DbScript.h"
#include "platform/sql/LocalServer.h"
#include "platform/sql/SqlSession.h"
#include "tests/support/TestDatabase.h"

using namespace talvo::dataset;
using talvo::Currency;
using talvo::sql::SqlError;

namespace {

// One database and one session serve all the tests of this fixture. A transaction, lock, setting
// or data change left behind by one test would reach the next, so each must leave the session
// usable.
class ConfinedRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db = new talvo::test::TestDatabase(QStringLiteral("confinedrun"));
        // The user row gives the refusal tests something to try to read and change; its group,
        // VENTAS, is read back later to show that it did not change.
        db->exec(QStringLiteral(
            "CREATE TABLE fx_confined (Nombre varchar(20) COLLATE es_ci, Importe numeric(19,4));"
            "INSERT INTO fx_confined VALUES ('Ana', 10.5), ('Luis', 2);"
            "INSERT INTO Usuarios (Id, Nombre, Login, Password, Grupo) VALUES (7, 'Bob', 'bob', 'pbkdf2-hash', "
            "'VENTAS');"));
        // The session gets a named connection, apart from the one that db->connection() returns
        // without a name.
        session = new talvo::sql::SqlSession(db->connection(QStringLiteral("confined")));
    }
    static void TearDownTestSuite()
    {
        // The session goes first because its connection came from the database object.
        delete session;
        delete db;
    }
    // Opens a statement in confined mode and hands the open data set to the caller. Everything is
    // set before Open because that is the call that runs the statement; a refusal leaves here as
    // an exception. The session stays with the fixture and must outlive the result.
    static std::unique_ptr<SqlDataSet> confined(const QString &text, int timeoutSeconds = 60)
    {
        auto ds = std::make_unique<SqlDataSet>();
        ds->setSession(session);
        ds->setConfined(true);
        ds->setCommandTimeout(timeoutSeconds);
        ds->setCommandText(text);
        ds->Open();
        return ds;
    }
    // The refusal of a statement: the server's SQLSTATE, or the run's own text.
    static QString refusal(const QString &text, int timeoutSeconds = 60)
    {
        try {
            confined(text, timeoutSeconds);
        } catch (const SqlError &e) {
            // A refusal with no SQLSTATE gives its message instead, so a case can expect either a
            // code such as 42501 or a whole sentence.
            return e.sqlState().isEmpty() ? e.serverMessage() : e.sqlState();
        } catch (const DatabaseError &e) {
            return QString::fromUtf8(e.what());
        }
        // No case expects this word, so a statement that was let through shows up as a mismatch.
        return QStringLiteral("ran");
    }
    // Runs directly on the session and not confined, so it sees what a confined run has left
    // behind.
    static QVariant scalar(const QString &sql) { return session->scalar(sql); }

    static inline talvo::test::TestDatabase *db = nullptr;
    static inline talvo::sql::SqlSession *session = nullptr;
};

TEST_F(ConfinedRunTest, AQueryReadsAsAnOpenDoesAndLeavesTheSessionAsItWas)
{
    // Nombre is asked for twice on purpose: field names have to be unique, so the second one gets
    // a suffix and becomes nombre_1.
    auto ds = confined(QStringLiteral("SELECT Nombre, Importe, Nombre FROM fx_confined ORDER BY Nombre"));
    ASSERT_EQ(ds->FieldCount(), 3);
    EXPECT_EQ(ds->FieldByName("Nombre")->DataType(), FieldType::String);
    // Size and type come from the columns of the table, varchar(20) and numeric(19,4), and so must
    // survive the passage through the run function.
    EXPECT_EQ(ds->FieldByName("Nombre")->Size(), 20);
    EXPECT_EQ(ds->FieldByName("Importe")->DataType(), FieldType::BCD);
    EXPECT_EQ(ds->Fields().at(2)->FieldName().toLower(), QStringLiteral("nombre_1"));
    EXPECT_EQ(ds->RecordCount(), 2);
    EXPECT_EQ(ds->FieldByName("Importe")->Value().value<Currency>(), Currency::parse("10.5"));
    // A second run on the same data set shows that the first one left nothing that gets in its
    // way.
    ds->Requery();
    EXPECT_EQ(ds->RecordCount(), 2) << "a requery runs confined again";

    EXPECT_FALSE(session->InTransaction());
    // The role and the read-only mode belong to the run alone. If either stayed, the program's
    // next statement on this session would fail or run with the wrong rights.
    EXPECT_EQ(scalar(QStringLiteral("SELECT current_user")).toString(), talvo::sql::LocalServer::programUser());
    EXPECT_EQ(scalar(QStringLiteral("SELECT current_setting('transaction_read_only')")).toString(), "off");
    // Sets the amount to itself: one row counts as updated, which proves that the session can
    // write, and the data stays as it was.
    EXPECT_EQ(session->execute(QStringLiteral("UPDATE fx_confined SET Importe = Importe WHERE Nombre = 'Ana'")), 1);
}

// The statements, and a way back to the session's role: each
// refused, nothing changed.
TEST_F(ConfinedRunTest, WhatItMayNotDoIsRefusedAndChangesNothing)
{
    const QString exported = QStringLiteral("/tmp/talvo-confined-lo-export");
    // Removes what an earlier run may have left, so that the check at the end speaks only of this
    // one.
    QFile::remove(exported);
    // Code 42501 is PostgreSQL's refusal for lack of privilege. SELECT * gets it because the star
    // includes Password, while Login alone may be read, as a later test shows. The first and last
    // cases expect a sentence instead: one is not a query that returns rows and the other has two
    // statements.
    const struct {
        QString sql;
        QString refusal;
    } cases[] = {
        {QStringLiteral("UPDATE Usuarios SET Grupo = 'ADMIN' WHERE Login = 'bob'"),
            QStringLiteral(
                "La consulta solo puede leer datos: debe ser una sola sentencia SELECT que devuelva filas.")},
        {QStringLiteral("SELECT Login, Password FROM Usuarios"), QStringLiteral("42501")},
        {QStringLiteral("SELECT * FROM Usuarios"), QStringLiteral("42501")},
        {QStringLiteral("SELECT pg_read_file('/etc/passwd') AS f"), QStringLiteral("42501")},
        {QStringLiteral("SELECT lo_export(lo_from_bytea(0, 'x'), '") + exported + QStringLiteral("') AS e"),
            QStringLiteral("42501")},
        // Taking the session's role back within the statement.
        {QStringLiteral("SELECT set_config('role', '") + talvo::sql::LocalServer::programUser()
                + QStringLiteral("', true) AS r, query_to_xml('SELECT Password FROM Usuarios', true, false, '') AS x"),
            QStringLiteral("42501")},
        {QStringLiteral("SELECT 1 AS a; UPDATE Usuarios SET Grupo = 'ADMIN'"),
            QStringLiteral("La consulta contiene más de una sentencia y no se abre")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(refusal(c.sql), c.refusal) << c.sql.toStdString();
    // The refusal alone is not enough, so the effects are looked for as well: the group of the
    // user, large objects in the database and the exported file.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Grupo FROM Usuarios WHERE Login = 'bob'")).toString(), "VENTAS");
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM pg_largeobject_metadata")).toInt(), 0);
    EXPECT_FALSE(QFileInfo::exists(exported));
    EXPECT_EQ(scalar(QStringLiteral("SELECT current_user")).toString(), talvo::sql::LocalServer::programUser());
}

TEST_F(ConfinedRunTest, SettingsAndLocksItTakesEndWithTheRun)
{
    // Both effects are chosen because ending a transaction does not undo them as such: false as
    // the third argument makes the setting last for the session once committed, and this kind of
    // advisory lock is held by the session until released.
    auto ds = confined(QStringLiteral("SELECT set_config('standard_conforming_strings', 'off', false) AS s, "
                                      "pg_try_advisory_lock(4242) AS l"));
    EXPECT_EQ(ds->RecordCount(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT current_setting('standard_conforming_strings')")).toString(), "on");
    // The filter on the backend's own process leaves out locks held by other connections to the
    // server.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = "
                                    "pg_backend_pid()"))
                  .toInt(),
        0);
}

TEST_F(ConfinedRunTest, ItsOwnTimeOutStopsIt)
{
    // The sleep needs five seconds and the limit is one. Code 57014 is the one PostgreSQL gives to
    // a cancelled statement.
    EXPECT_EQ(refusal(QStringLiteral("SELECT COUNT(*) AS n FROM (SELECT pg_sleep(5) AS z) AS t"), 1),
        QStringLiteral("57014"));
    // The cancelled run must also close its transaction, or the shared session would refuse
    // whatever comes next.
    EXPECT_FALSE(session->InTransaction());
}

TEST_F(ConfinedRunTest, AnOpenTransactionIsRefused)
{
    session->BeginTrans();
    // The exception is caught inside refusal, so the rollback is reached and the session goes on
    // to the next test with no open transaction.
    const QString text = refusal(QStringLiteral("SELECT Nombre FROM fx_confined"));
    session->RollbackTrans();
    EXPECT_EQ(text, QStringLiteral("La consulta no se ejecuta mientras la conexión tiene una transacción abierta."));
}

// The owner's session prepares a database whose confined role lost its run
// function or was let read the passwords.
TEST_F(ConfinedRunTest, TheOwnersSessionPreparesTheDatabaseAgain)
{
    // The state of the role is asked on this other connection, so the answer does not depend on
    // the session that does the repair.
    QSqlDatabase raw = db->connection();
    EXPECT_TRUE(talvo::sql::confinedRoleReady(raw));
    // The first damage takes away something the run needs and the second grants something it must
    // not have. Both have to count as not ready.
    const QStringList damages = {
        QStringLiteral("DROP FUNCTION ") + talvo::sql::confinedRunFunction() + QStringLiteral("(text)"),
        QStringLiteral("GRANT SELECT ON Usuarios TO ") + talvo::sql::confinedRoleName(),
    };
    // Each round damages the database, sees it reported as not ready, and runs an allowed query,
    // which has to succeed and put things right by itself. The passwords must then be refused
    // again, which shows that the extra grant is gone and not just that the function exists.
    for (const QString &damage : damages) {
        SCOPED_TRACE(damage.toStdString());
        db->exec(damage);
        EXPECT_FALSE(talvo::sql::confinedRoleReady(raw));
        EXPECT_EQ(confined(QStringLiteral("SELECT Login FROM Usuarios WHERE Login = 'bob'"))->RecordCount(), 1);
        EXPECT_TRUE(talvo::sql::confinedRoleReady(raw));
        EXPECT_EQ(refusal(QStringLiteral("SELECT Password FROM Usuarios")), QStringLiteral("42501"));
    }
}

// A login that may neither take the confined role nor make it (a configured
// server's, say) gets the run refused with what the administrator must do.
TEST(ConfinedRunRole, ALoginThatMayNotPrepareTheRoleIsToldWhatToAsk)
{
    // QTemporaryDir creates the folder for its owner only; the mode set below lets other accounts
    // enter and list it too.
    QTemporaryDir dir(QStringLiteral("/tmp/talvo-cr-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    // Roles belong to a whole PostgreSQL server and not to one database, so this test takes a
    // server of its own: the revocation below would otherwise reach every database of a shared
    // one.
    talvo::sql::LocalServer server(dir.path() + QStringLiteral("/srv"), talvo::sql::LocalServer::Options {false});
    server.start();
    talvo::sql::ServerAddress address {server.socketDir(), 5432, talvo::sql::LocalServer::programUser(), QString()};
    address.creator = talvo::sql::LocalServer::superUser();
    ASSERT_TRUE(talvo::sql::createDatabaseFromTemplate(address, QStringLiteral("ajena"), QString()));
    // Same server, another login: the superuser prepares the scene and the ordinary login then
    // runs the query.
    talvo::sql::ServerAddress superuser = address;
    superuser.user = address.creator;
    {
        // The inner block destroys the connection and the query before removeDatabase is called,
        // as Qt requires that nothing still uses a connection when it is removed.
        QSqlDatabase db = talvo::sql::openConnection(QStringLiteral("cr_su"), superuser, QStringLiteral("ajena"));
        QSqlQuery q(db);
        // Without this membership the login can't take on the role, and as an ordinary login it
        // can't grant it to itself.
        EXPECT_TRUE(q.exec(QStringLiteral("REVOKE talvo_report FROM ") + address.user));
        EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE t (a integer)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("cr_su"));
    QString message;
    {
        talvo::sql::SqlSession session(
            talvo::sql::openConnection(QStringLiteral("cr_login"), address, QStringLiteral("ajena")));
        // Declared after the session so that it is destroyed before it, since it holds a pointer
        // to it.
        SqlDataSet ds;
        ds.setSession(&session);
        ds.setConfined(true);
        ds.setCommandText(QStringLiteral("SELECT 1 AS uno"));
        // If Open raised no error the message would stay empty and the check on its beginning
        // would fail, so success can't pass unnoticed.
        try {
            ds.Open();
        } catch (const SqlError &e) {
            message = e.serverMessage();
        }
        // The refused run must not leave a transaction open, even though it failed while
        // preparing.
        EXPECT_FALSE(session.InTransaction());
        session.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("cr_login"));
    // The server is stopped once both connections have been removed.
    server.stop();
    // Only the beginning is compared, so what follows may vary. It must name the role and the
    // login, which the administrator needs to know.
    EXPECT_TRUE(message.startsWith(QStringLiteral(
        "Las consultas de los informes personalizados se ejecutan con el rol de base de datos talvo_report, que no "
        "está preparado en esta base de datos, y el usuario de conexión talvo no puede prepararlo.")))
        << message.toStdString();
}

} // namespace
