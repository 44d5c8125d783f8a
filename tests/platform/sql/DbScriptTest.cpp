#include "platform/core/Currency.h"
#include "platform/sql/DbScript.h"
#include "tests/support/TestDatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using talvo::Currency;
using talvo::test::TestDatabase;

namespace {

// Each suite's database is its own: a row written in one is not in the other.
class FixtureA : public ::testing::Test {
protected:
    static inline std::unique_ptr<TestDatabase> db;
    static void SetUpTestSuite() { db = std::make_unique<TestDatabase>(QStringLiteral("fixture_a")); }
    static void TearDownTestSuite() { db.reset(); }
};
class FixtureB : public FixtureA {
protected:
    static inline std::unique_ptr<TestDatabase> dbB;
    static void SetUpTestSuite() { dbB = std::make_unique<TestDatabase>(QStringLiteral("fixture_b")); }
    static void TearDownTestSuite() { dbB.reset(); }
};

int countModules(QSqlDatabase db)
{
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM _Modules")));
    q.next();
    return q.value(0).toInt();
}

TEST_F(FixtureA, DatabasesAreClonedAndIndependent)
{
    // A new database holds the designs the program ships; a row added to one
    // clone is not in another.
    const int shipped = countModules(db->connection());
    db->exec(QStringLiteral("INSERT INTO _Modules (ID, Name, Type) VALUES ('TkvX', 'Form', 1)"));
    EXPECT_EQ(countModules(db->connection()), shipped + 1);
    TestDatabase other(QStringLiteral("fixture_other"));
    EXPECT_EQ(countModules(other.connection()), shipped);
    // The creation script's closing rows are there.
    QSqlQuery q(other.connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Version, Rev FROM _Properties")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 31);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Login, Grupo FROM Usuarios WHERE Id = 0")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Admin"));
}

// What a load of rows must leave to the server: the computed columns, in
// any case the table is named.
TEST_F(FixtureA, GeneratedColumnsAreTheComputedOnes)
{
    EXPECT_EQ(talvo::sql::generatedColumns(db->connection(), QStringLiteral("DocumentosComprasLin")),
        QStringList {QStringLiteral("importeconiva")});
    EXPECT_EQ(talvo::sql::generatedColumns(db->connection(), QStringLiteral("zonas")), QStringList());
}

// Complete means: `_Properties` holds the version the script records last.
TEST(DatabaseState, CompleteOnlyWithTheRecordedVersion)
{
    using talvo::sql::DatabaseState;
    const auto server = talvo::test::testServer();
    const QString name = QStringLiteral("state_%1").arg(::getpid());
    EXPECT_EQ(talvo::sql::databaseState(server, name), DatabaseState::Missing);
    talvo::sql::createDatabaseFromTemplate(server, name, QStringLiteral("template0"));
    EXPECT_EQ(talvo::sql::databaseState(server, name), DatabaseState::Incomplete);
    QSqlDatabase db = talvo::sql::openConnection(QStringLiteral("state"), server, name);
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE _Properties (Version int, Rev int)")));
        EXPECT_EQ(talvo::sql::databaseState(server, name), DatabaseState::Incomplete);
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO _Properties (Version, Rev) VALUES (31, 0)")));
        EXPECT_EQ(talvo::sql::databaseState(server, name), DatabaseState::Complete);
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("state"));
    talvo::sql::dropDatabase(server, name);

    // Creation is the caller's; a missing database is created through it.
    talvo::sql::PrepareOptions options;
    options.create = [&] { talvo::sql::createDatabaseFromTemplate(server, name, talvo::test::templateDatabaseName()); };
    EXPECT_EQ(talvo::sql::prepareDatabase(server, name, options), talvo::sql::PrepareResult::Created);
    EXPECT_EQ(talvo::sql::databaseState(server, name), DatabaseState::Complete);
    EXPECT_EQ(talvo::sql::prepareDatabase(server, name, options), talvo::sql::PrepareResult::Ready);
    talvo::sql::dropDatabase(server, name);
}

// Connection failures say in Spanish what went wrong, within the time-out,
// and never show the password.
TEST(ConnectionFailure, NamesTheCauseInSpanish)
{
    // A listener nobody accepts on: the connection is made and never answered.
    const int silent = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(silent, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(silent, 8), 0);
    ASSERT_EQ(::getsockname(silent, reinterpret_cast<sockaddr *>(&addr), &length), 0);
    const int silentPort = ntohs(addr.sin_port);
    // A port nobody listens on: the silent one's number once it is closed is
    // not certain to stay free, so a second socket is bound and closed.
    const int closed = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in other = addr;
    other.sin_port = 0;
    ASSERT_EQ(::bind(closed, reinterpret_cast<sockaddr *>(&other), sizeof other), 0);
    ASSERT_EQ(::getsockname(closed, reinterpret_cast<sockaddr *>(&other), &length), 0);
    const int closedPort = ntohs(other.sin_port);
    ::close(closed);
    QTemporaryDir noServer;

    struct Case {
        QString host;
        int port;
        const char *cause;
    };
    const Case cases[] = {
        {QStringLiteral("127.0.0.1"), silentPort, "el servidor no respondió a tiempo"},
        {QStringLiteral("127.0.0.1"), closedPort, "nadie acepta conexiones"},
        {noServer.path(), 5432, "el servidor no está en marcha"},
    };
    for (const Case &c : cases) {
        talvo::sql::ServerAddress a {c.host, c.port, QStringLiteral("talvo"), QStringLiteral("secreto-de-prueba")};
        a.connectTimeoutSeconds = 2;
        try {
            talvo::sql::openConnection(QStringLiteral("failing"), a, QStringLiteral("TALVO"));
            ADD_FAILURE() << "connected to " << c.host.toStdString();
        } catch (const std::exception &e) {
            const QString text = QString::fromUtf8(e.what());
            EXPECT_TRUE(text.startsWith(QStringLiteral("No se pudo conectar con el servidor de base de datos")))
                << e.what();
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.cause))) << e.what();
            EXPECT_FALSE(text.contains(QStringLiteral("secreto-de-prueba"))) << e.what();
        }
    }
    ::close(silent);

    // The maintenance database is the program's business, not the user's.
    talvo::sql::ServerAddress wrongUser = talvo::test::testServer();
    wrongUser.user = QStringLiteral("nadie_%1").arg(::getpid());
    wrongUser.creator.clear();
    try {
        talvo::sql::databaseExists(wrongUser, QStringLiteral("TALVO"));
        ADD_FAILURE() << "an unknown user connected";
    } catch (const std::exception &e) {
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("postgres"))) << e.what();
    }
}

TEST(CurrencyOnServer, NumericRoundTripIsExact)
{
    TestDatabase db(QStringLiteral("currency"));
    db.exec(QStringLiteral("CREATE TABLE money_t (v numeric(19,4))"));
    const char *values[] = {"0.0001", "-0.0001", "123456789012345.6789", "-922337203685477.5807", "0.5", "1234.5"};
    QSqlDatabase c = db.connection();
    for (const char *v : values) {
        const Currency in = Currency::parse(QString::fromLatin1(v));
        QSqlQuery ins(c);
        ins.prepare(QStringLiteral("INSERT INTO money_t (v) VALUES (CAST(? AS numeric(19,4)))"));
        ins.addBindValue(in.toString());
        ASSERT_TRUE(ins.exec());
    }
    QSqlQuery q(c);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT v FROM money_t")));
    int i = 0;
    while (q.next()) {
        const Currency out = Currency::parse(q.value(0).toString());
        EXPECT_EQ(out, Currency::parse(QString::fromLatin1(values[i]))) << values[i];
        ++i;
    }
    EXPECT_EQ(i, 6);
}

} // namespace
