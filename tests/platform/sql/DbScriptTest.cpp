#include "platform/core/Currency.h"
#include "platform/sql/DbScript.h"
#include "tests/support/TestDatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <unistd.h>

using talvo::Currency;
using talvo::test::TestDatabase;

namespace {

TEST(DbScript, SplitsAtGoLinesOnly)
{
    using talvo::sql::splitBatches;
    EXPECT_EQ(splitBatches(QStringLiteral("a\r\nGO\r\nb\r\nGO\r\n")),
        (QStringList {QStringLiteral("a"), QStringLiteral("b")}));
    // Empty pieces are batches; text after the last separator is not.
    EXPECT_EQ(splitBatches(QStringLiteral("\r\nGO\r\n\r\nGO\r\ntail")), (QStringList {QString(), QString()}));
    // GOTO, a GO inside a line and bare LF endings do not split.
    EXPECT_EQ(splitBatches(QStringLiteral("x GO y\r\nGOTO\r\n\nGO\n")), QStringList {});
}

TEST(DbScript, ReadsTheShippedCreationScript)
{
    talvo::sql::CreationScript script;
    QString error;
    ASSERT_TRUE(talvo::sql::readCreationScript(
        qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/data/TalvoSQLBDScript.xml"), &script, &error))
        << error.toStdString();
    EXPECT_EQ(script.version, QStringLiteral("31"));
    EXPECT_EQ(script.revision, QStringLiteral("0"));
    EXPECT_GT(talvo::sql::splitBatches(script.sql).size(), 3);
}

TEST(DbScript, MissingCreationScriptIsReported)
{
    QTemporaryFile f;
    ASSERT_TRUE(f.open());
    f.write("<DBRevision Version=\"31\" Revision=\"1\"><script>x</script></DBRevision>");
    f.close();
    talvo::sql::CreationScript script;
    EXPECT_FALSE(talvo::sql::readCreationScript(f.fileName(), &script));
}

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
    db->exec(QStringLiteral("INSERT INTO _Modules (ID, Name, Type) VALUES ('TkvX', 'Form', 1)"));
    EXPECT_EQ(countModules(db->connection()), 1);
    TestDatabase other(QStringLiteral("fixture_other"));
    EXPECT_EQ(countModules(other.connection()), 0);
    // The creation script's closing rows are there.
    QSqlQuery q(other.connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Version, Rev FROM _Properties")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 31);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Login, Grupo FROM Usuarios WHERE Id = 0")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Admin"));
}

// Complete means: `_Properties` holds the version the script records last.
TEST(DatabaseState, CompleteOnlyWithTheRecordedVersion)
{
    using talvo::sql::DatabaseState;
    const auto server = talvo::test::testServer();
    const QString name = QStringLiteral("state_%1").arg(::getpid());
    EXPECT_EQ(talvo::sql::databaseState(server, name), DatabaseState::Missing);
    talvo::sql::createDatabaseIfMissing(server, name, QString(), QStringLiteral("template0"));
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

    // A creation that fails (not killed) removes what it made.
    talvo::sql::PrepareOptions options;
    options.afterBatch = [](int done, int) {
        if (done == 3)
            throw std::runtime_error("stopped");
    };
    EXPECT_THROW(
        talvo::sql::prepareDatabase(server, name, talvo::sql::defaultScriptPath(), options), std::runtime_error);
    EXPECT_EQ(talvo::sql::databaseState(server, name), DatabaseState::Missing);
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
