#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include "SqlFixture.h"
#include "platform/core/Currency.h"
#include "platform/sql/SqlCancel.h"
#include "platform/sql/TransactionCache.h"

using talvo::sql::SqlError;
using talvo::sql::SqlSession;

namespace {

class Session : public talvo::test::SqlFixtureSuite {
protected:
    static void SetUpTestSuite() { openFixture(QStringLiteral("session")); }
    void TearDown() override
    {
        while (s().InTransaction())
            s().RollbackTrans();
        s().execute(QStringLiteral("DELETE FROM Nombres"));
    }
    // Rows as another session sees them (committed data only).
    static int committedNames()
    {
        QSqlDatabase other = fx->db.connection(QStringLiteral("observer"));
        QSqlQuery q(other);
        q.exec(QStringLiteral("SELECT count(*) FROM fx.Nombres"));
        q.next();
        return q.value(0).toInt();
    }
    static SqlError errorOf(const QString &sql, const talvo::sql::SqlParams &params = {})
    {
        try {
            s().exec(sql, params);
        } catch (const SqlError &e) {
            return e;
        }
        ADD_FAILURE() << "no error: " << sql.toStdString();
        return SqlError(SqlError::Kind::Other, QString(), QString(), QString());
    }
};

TEST_F(Session, SetUpOnConnect)
{
    EXPECT_EQ(s().scalar(QStringLiteral("SELECT current_setting('application_name')")).toString(),
        QStringLiteral("TALVOsql - prueba"));
    EXPECT_EQ(
        s().scalar(QStringLiteral("SELECT current_setting('statement_timeout')")).toString(), QStringLiteral("1d"));
    s().setCommandTimeout(0);
    EXPECT_EQ(
        s().scalar(QStringLiteral("SELECT current_setting('statement_timeout')")).toString(), QStringLiteral("0"));
    EXPECT_EQ(s().scalar(QStringLiteral("SELECT current_setting('lc_messages')")).toString(), QStringLiteral("C"));
}

TEST_F(Session, CommandTimeOutStopsAStatement)
{
    s().setCommandTimeout(1);
    const SqlError e = errorOf(QStringLiteral("SELECT pg_sleep(3)"));
    s().setCommandTimeout(86400);
    EXPECT_EQ(e.sqlState(), QStringLiteral("57014"));
    EXPECT_EQ(e.kind(), SqlError::Kind::Other) << "a time-out is no stop of the user's";
    EXPECT_EQ(e.statement(), QStringLiteral("SELECT pg_sleep(3)"));
}

TEST_F(Session, NestedTransactionsUseSavepoints)
{
    EXPECT_EQ(s().BeginTrans(), 1);
    s().execute(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('uno')"));
    EXPECT_EQ(s().BeginTrans(), 2);
    s().execute(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('dos')"));
    EXPECT_EQ(s().BeginTrans(), 3);
    s().execute(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('tres')"));
    s().CommitTrans(); // level 3 folds into level 2
    s().RollbackTrans(); // undoes levels 2 and 3
    EXPECT_EQ(s().transactionLevel(), 1);
    EXPECT_EQ(committedNames(), 0);
    s().CommitTrans();
    EXPECT_FALSE(s().InTransaction());
    EXPECT_EQ(committedNames(), 1);
    EXPECT_EQ(s().scalar(QStringLiteral("SELECT Nombre FROM Nombres")).toString(), QStringLiteral("uno"));
    EXPECT_THROW(s().CommitTrans(), SqlError);
    EXPECT_THROW(s().RollbackTrans(), SqlError);
}

TEST_F(Session, AFailedStatementDoesNotPoisonTheTransaction)
{
    s().BeginTrans();
    s().execute(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('abc')"));
    const SqlError dup = errorOf(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('ABC')"));
    EXPECT_EQ(dup.kind(), SqlError::Kind::UniqueViolation);
    EXPECT_EQ(dup.sqlState(), QStringLiteral("23505"));
    EXPECT_EQ(dup.statement(), QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('ABC')"));
    EXPECT_THROW(s().exec(QStringLiteral("SELECT 1 / 0")), SqlError);
    EXPECT_THROW(s().exec(QStringLiteral("SELECT nada FROM Nombres")), SqlError);
    s().execute(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('def')"));
    s().CommitTrans();
    EXPECT_EQ(committedNames(), 2);
}

// Every statement in a transaction runs under its own savepoint; the release
// of a good statement's savepoint rides on the session's next command.
TEST_F(Session, StatementSavepointsAcrossLevels)
{
    const QString add = QStringLiteral("INSERT INTO Nombres (Nombre) VALUES (:N)");
    const auto name = [](const char *n) {
        return talvo::sql::SqlParams {{QStringLiteral("N"), QString::fromLatin1(n)}};
    };
    s().BeginTrans();
    s().execute(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('a')"));
    EXPECT_EQ(errorOf(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('A')")).kind(),
        SqlError::Kind::UniqueViolation); // right after a good statement: only itself is undone
    s().execute(add, name("b"));
    EXPECT_EQ(s().BeginTrans(), 2); // right after a good statement
    s().execute(add, name("c"));
    EXPECT_EQ(errorOf(add, name("B")).kind(), SqlError::Kind::UniqueViolation);
    s().execute(add, name("d"));
    s().RollbackTrans(); // right after a good statement: c and d go, a and b stay
    s().execute(add, name("e"));
    s().BeginTrans();
    s().execute(add, name("f"));
    s().CommitTrans(); // right after a good statement: f folds into level 1
    EXPECT_THROW(s().exec(QStringLiteral("SELECT 1 / 0")), SqlError);
    EXPECT_EQ(s().scalar(QStringLiteral("SELECT string_agg(Nombre, ',' ORDER BY Nombre) FROM Nombres")).toString(),
        QStringLiteral("a,b,e,f"));
    // One statement savepoint at most is open: the pending one.
    QSqlQuery raw(s().database());
    EXPECT_TRUE(raw.exec(QStringLiteral("RELEASE SAVEPOINT talvo_stmt")));
    EXPECT_FALSE(raw.exec(QStringLiteral("RELEASE SAVEPOINT talvo_stmt")));
    s().RollbackTrans();
    EXPECT_EQ(committedNames(), 0);

    s().BeginTrans();
    s().execute(add, name("g"));
    s().CommitTrans(); // right after a good statement
    EXPECT_EQ(committedNames(), 1);
    EXPECT_EQ(s().execute(add, name("h")), 1); // outside a transaction: no savepoint
    EXPECT_EQ(committedNames(), 2);
}

// An inner level's savepoint goes with its first command: levels that send
// nothing leave nothing on the server, and the others undo exactly their own
// work, also when several start with one command.
TEST_F(Session, InnerLevelsStartWithTheirFirstCommand)
{
    const QString add = QStringLiteral("INSERT INTO Nombres (Nombre) VALUES (:N)");
    const auto name = [](const char *n) {
        return talvo::sql::SqlParams {{QStringLiteral("N"), QString::fromLatin1(n)}};
    };
    const auto names = [] {
        return s().scalar(QStringLiteral("SELECT string_agg(Nombre, ',' ORDER BY Nombre) FROM Nombres")).toString();
    };
    // Empty levels, committed or rolled back, around a good statement.
    s().BeginTrans();
    s().execute(add, name("a"));
    s().BeginTrans();
    s().CommitTrans();
    s().BeginTrans();
    s().BeginTrans();
    s().RollbackTrans();
    s().RollbackTrans();
    // Levels 2 and 3 start with "b"; rolling back 3 keeps nothing of it.
    s().BeginTrans();
    s().BeginTrans();
    s().execute(add, name("b"));
    s().RollbackTrans();
    s().execute(add, name("c"));
    s().CommitTrans();
    // A failed first statement of a level leaves the level usable.
    s().BeginTrans();
    EXPECT_EQ(errorOf(add, name("A")).kind(), SqlError::Kind::UniqueViolation);
    s().execute(add, name("d"));
    s().RollbackTrans();
    EXPECT_EQ(names(), QStringLiteral("a,c"));
    // Raw commands on the connection run inside the levels begun.
    s().BeginTrans();
    s().sendPendingLevels();
    QSqlQuery raw(s().database());
    EXPECT_TRUE(raw.exec(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('e')")));
    s().RollbackTrans();
    EXPECT_EQ(names(), QStringLiteral("a,c"));
    s().CommitTrans();
    EXPECT_EQ(committedNames(), 2);
}

// Unguarded writes take no savepoint, and skip that of an innermost level
// that has sent nothing: their row versions carry the enclosing level's
// transaction id. Whatever cannot then be undone exactly undoes the whole
// transaction instead of keeping part of it.
TEST_F(Session, UnguardedWritesLeaveVersionsOfTheEnclosingTransaction)
{
    using talvo::sql::SqlSession;
    const QString add = QStringLiteral("INSERT INTO Nombres (Nombre) VALUES (:N)");
    const auto name = [](const char *n) {
        return talvo::sql::SqlParams {{QStringLiteral("N"), QString::fromLatin1(n)}};
    };
    const auto names = [] {
        return s().scalar(QStringLiteral("SELECT string_agg(Nombre, ',' ORDER BY Nombre) FROM Nombres")).toString();
    };
    const QString ownVersion = QStringLiteral(
        "SELECT bool_and(xmin::text = (txid_current() % 4294967296)::text) FROM Nombres WHERE Nombre = :N");

    // A row changed in one level after another: every version is the
    // transaction's own, where a guarded change leaves a subtransaction's.
    s().BeginTrans();
    s().execute(add, name("a"));
    for (const char *n : {"b", "c", "d"}) {
        s().BeginTrans();
        {
            SqlSession::Unguarded unguarded(s());
            s().execute(QStringLiteral("UPDATE Nombres SET Nombre = :N"), name(n));
        }
        s().CommitTrans();
    }
    EXPECT_TRUE(s().scalar(ownVersion, name("d")).toBool());
    s().BeginTrans();
    s().execute(QStringLiteral("UPDATE Nombres SET Nombre = :N"), name("e"));
    s().CommitTrans();
    EXPECT_FALSE(s().scalar(ownVersion, name("e")).toBool());
    s().CommitTrans();
    EXPECT_EQ(names(), QStringLiteral("e"));

    // Outer levels still to start go first: the write is inside level 2,
    // whose rollback undoes it exactly.
    s().BeginTrans();
    s().execute(add, name("f"));
    s().BeginTrans();
    s().BeginTrans();
    {
        SqlSession::Unguarded unguarded(s());
        s().execute(add, name("g"));
    }
    s().CommitTrans();
    s().RollbackTrans();
    s().execute(add, name("h"));
    s().CommitTrans();
    EXPECT_EQ(names(), QStringLiteral("e,f,h"));

    // Rolling back the level whose savepoint the write skipped undoes the
    // whole transaction, and the session says so until it ends.
    s().BeginTrans();
    s().execute(add, name("i"));
    s().BeginTrans();
    {
        SqlSession::Unguarded unguarded(s());
        s().execute(add, name("j"));
    }
    s().RollbackTrans();
    EXPECT_THROW(s().execute(add, name("k")), SqlError);
    s().RollbackTrans();
    EXPECT_EQ(names(), QStringLiteral("e,f,h"));

    // So does a failed unguarded write; a level whose savepoint was sent
    // before is undone exactly.
    s().BeginTrans();
    s().execute(add, name("l"));
    {
        SqlSession::Unguarded unguarded(s());
        EXPECT_EQ(errorOf(add, name("L")).kind(), SqlError::Kind::UniqueViolation);
    }
    EXPECT_THROW(s().execute(add, name("m")), SqlError);
    s().RollbackTrans();
    s().BeginTrans();
    s().BeginTrans();
    s().execute(add, name("n"));
    {
        SqlSession::Unguarded unguarded(s());
        s().execute(add, name("o"));
    }
    s().RollbackTrans();
    s().execute(add, name("p"));
    s().CommitTrans();
    EXPECT_EQ(names(), QStringLiteral("e,f,h,p"));
}

// With only the writes unguarded a failed read is undone alone; a guarded
// scope inside gives a level of its own back its savepoint, so that a failed
// write in it leaves the transaction usable.
TEST_F(Session, UnguardedWritesKeepReadsAndGuardedLevelsUndoable)
{
    using talvo::sql::SqlSession;
    const QString add = QStringLiteral("INSERT INTO Nombres (Nombre) VALUES (:N)");
    const auto name = [](const char *n) {
        return talvo::sql::SqlParams {{QStringLiteral("N"), QString::fromLatin1(n)}};
    };
    const auto names = [] {
        return s().scalar(QStringLiteral("SELECT string_agg(Nombre, ',' ORDER BY Nombre) FROM Nombres")).toString();
    };
    const QString ownVersion = QStringLiteral(
        "SELECT bool_and(xmin::text = (txid_current() % 4294967296)::text) FROM Nombres WHERE Nombre = :N");
    s().execute(QStringLiteral("DELETE FROM Nombres"));

    s().BeginTrans();
    {
        SqlSession::UnguardedWrites unguarded(s());
        s().BeginTrans();
        s().execute(add, name("a"));
        s().CommitTrans();
        EXPECT_TRUE(s().scalar(ownVersion, name("a")).toBool());
        EXPECT_THROW(s().scalar(QStringLiteral("SELECT 1 / (COUNT(*) - 1) FROM Nombres")), SqlError);
        s().BeginTrans();
        {
            SqlSession::Guarded guarded(s());
            s().execute(add, name("b"));
            EXPECT_EQ(errorOf(add, name("A")).kind(), SqlError::Kind::UniqueViolation);
        }
        s().RollbackTrans();
        s().execute(add, name("c"));
    }
    s().CommitTrans();
    EXPECT_EQ(names(), QStringLiteral("a,c"));
}

// Parameterised writes keep their prepared statement between runs.
TEST_F(Session, RepeatedWriteRunsWithItsNewValues)
{
    const QString add = QStringLiteral("INSERT INTO Facturas (Empresa, Cliente, Total) VALUES (1, :C, :T)");
    const QString change = QStringLiteral("UPDATE Facturas SET Total = :T WHERE Cliente = :C");
    const QString remove = QStringLiteral("DELETE FROM Facturas WHERE Cliente = :C");
    for (const bool inTransaction : {true, false}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "outside a transaction");
        if (inTransaction)
            s().BeginTrans();
        const int before = s().scalar(QStringLiteral("SELECT count(*) FROM Facturas")).toInt();
        QList<int> ids;
        const struct {
            const char *value, *stored;
        } totals[] = {{"1.5", "1.5000"}, {"2.25", "2.2500"}, {"3", "3.0000"}};
        for (const auto &t : totals) {
            EXPECT_EQ(
                s().execute(add,
                    {{QStringLiteral("C"), QStringLiteral("C3")}, {QStringLiteral("T"), QString::fromLatin1(t.value)}}),
                1);
            ids << s().lastIdentity().toInt();
            EXPECT_EQ(s().scalar(QStringLiteral("SELECT Total FROM Facturas WHERE Id = :Id"),
                             {{QStringLiteral("Id"), ids.back()}})
                          .toString(),
                QString::fromLatin1(t.stored));
        }
        EXPECT_LT(ids[0], ids[1]);
        EXPECT_LT(ids[1], ids[2]);
        EXPECT_EQ(s().execute(change, {{QStringLiteral("T"), 7}, {QStringLiteral("C"), QStringLiteral("C3")}}), 3);
        EXPECT_EQ(s().rowsAffected(), 3);
        EXPECT_EQ(s().execute(change, {{QStringLiteral("T"), 8}, {QStringLiteral("C"), QStringLiteral("nadie")}}), 0);
        EXPECT_EQ(s().scalar(QStringLiteral("SELECT sum(Total) FROM Facturas WHERE Cliente = 'C3'")).toString(),
            QStringLiteral("21.0000"));
        EXPECT_EQ(s().execute(remove, {{QStringLiteral("C"), QStringLiteral("C3")}}), 3);
        EXPECT_EQ(s().execute(remove, {{QStringLiteral("C"), QStringLiteral("C3")}}), 0);
        EXPECT_EQ(s().scalar(QStringLiteral("SELECT count(*) FROM Facturas")).toInt(), before);
        if (inTransaction)
            s().RollbackTrans(); // the prepared statements outlive the transaction
    }
}

TEST_F(Session, RepeatedWriteAfterAnErrorRunsAgain)
{
    const QString add = QStringLiteral("INSERT INTO Nombres (Nombre) VALUES (:N)");
    for (const bool inTransaction : {true, false}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "outside a transaction");
        s().execute(QStringLiteral("DELETE FROM Nombres"));
        if (inTransaction)
            s().BeginTrans();
        EXPECT_EQ(s().execute(add, {{QStringLiteral("N"), QStringLiteral("x")}}), 1);
        const SqlError dup = errorOf(add, {{QStringLiteral("N"), QStringLiteral("X")}});
        EXPECT_EQ(dup.kind(), SqlError::Kind::UniqueViolation);
        EXPECT_EQ(dup.statement(), add);
        EXPECT_EQ(errorOf(add, {{QStringLiteral("N"), QStringLiteral("demasiado largo para la columna")}}).sqlState(),
            QStringLiteral("22001"));
        EXPECT_EQ(s().execute(add, {{QStringLiteral("N"), QStringLiteral("y")}}), 1);
        EXPECT_EQ(s().rowsAffected(), 1);
        if (inTransaction)
            s().CommitTrans();
        EXPECT_EQ(committedNames(), 2);
    }
    // A new connection prepares again.
    s().close();
    s().open();
    QSqlQuery path(s().database());
    ASSERT_TRUE(path.exec(QStringLiteral("SET search_path = fx, public")));
    EXPECT_EQ(s().execute(add, {{QStringLiteral("N"), QStringLiteral("z")}}), 1);
    EXPECT_EQ(committedNames(), 3);
    // Reopened behind the session's back (as the program's connection
    // opens itself), then set up: the writes prepared on the old link are
    // not reused.
    s().database().close();
    ASSERT_TRUE(s().database().open());
    s().setUp();
    QSqlQuery again(s().database());
    ASSERT_TRUE(again.exec(QStringLiteral("SET search_path = fx, public")));
    EXPECT_EQ(s().execute(add, {{QStringLiteral("N"), QStringLiteral("w")}}), 1);
    EXPECT_EQ(committedNames(), 4);
}

// A schema an area registers comes after the session's own path once the
// session is set up again: its tables are found by their plain names and
// written under their schema. A name that is not plain is refused.
TEST_F(Session, RegisteredSchemasFollowTheSessionsPath)
{
    QSqlQuery raw(s().database());
    ASSERT_TRUE(raw.exec(QStringLiteral("CREATE SCHEMA fx_area")));
    ASSERT_TRUE(raw.exec(QStringLiteral("CREATE TABLE fx_area.Extra (N integer)")));
    EXPECT_THROW(talvo::sql::AddSearchSchema(QStringLiteral("fx_area; DROP")), std::invalid_argument);
    talvo::sql::AddSearchSchema(QStringLiteral("fx_area"));
    s().database().close();
    ASSERT_TRUE(s().database().open());
    s().setUp();
    EXPECT_TRUE(s().scalar(QStringLiteral("SELECT current_setting('search_path')"))
                    .toString()
                    .endsWith(QStringLiteral(", fx_area")));
    EXPECT_EQ(s().execute(QStringLiteral("INSERT INTO fx_area.Extra (N) VALUES (2)")), 1);
    EXPECT_EQ(s().scalar(QStringLiteral("SELECT COUNT(*) FROM Extra WHERE N = 2")).toInt(), 1);
    QSqlQuery cleanUp(s().database());
    ASSERT_TRUE(cleanUp.exec(QStringLiteral("DROP SCHEMA fx_area CASCADE")));
    ASSERT_TRUE(cleanUp.exec(QStringLiteral("SET search_path = fx, public")));
}

// A '?' inside a string literal of a statement with values is text, not a
// value's place.
TEST_F(Session, QuestionMarkInALiteralIsText)
{
    s().BeginTrans();
    EXPECT_EQ(s().execute(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('¿' + :N + '?')"),
                  {{QStringLiteral("N"), QStringLiteral("y")}}),
        1);
    EXPECT_EQ(s().scalar(QStringLiteral("SELECT Nombre FROM Nombres WHERE Nombre <> :N + '?'"),
                     {{QStringLiteral("N"), QStringLiteral("?")}})
                  .toString(),
        QStringLiteral("¿y?"));
    auto st = s().prepare(QStringLiteral("SELECT COUNT(*) FROM Nombres WHERE Nombre = '¿' + :N + '?'"));
    st.bind(QStringLiteral("N"), QStringLiteral("y"));
    st.exec();
    ASSERT_TRUE(st.query().next());
    EXPECT_EQ(st.query().value(0).toInt(), 1);
    s().RollbackTrans();
}

// Sessions sharing one physical connection (the program's components each
// wrap the company's connection) keep their server-side statements apart.
TEST_F(Session, SessionsOnOneConnectionKeepTheirStatementsApart)
{
    SqlSession other(s().database());
    const QString add = QStringLiteral("INSERT INTO Nombres (Nombre) VALUES (:N)");
    const QString count = QStringLiteral("SELECT COUNT(*) FROM Nombres WHERE Nombre = :N");
    EXPECT_EQ(s().execute(add, {{QStringLiteral("N"), QStringLiteral("uno")}}), 1);
    EXPECT_EQ(other.execute(add, {{QStringLiteral("N"), QStringLiteral("dos")}}), 1);
    auto mine = s().prepare(count);
    auto theirs = other.prepare(count);
    mine.bind(QStringLiteral("N"), QStringLiteral("uno"));
    theirs.bind(QStringLiteral("N"), QStringLiteral("dos"));
    for (auto *st : {&mine, &theirs}) {
        st->exec();
        ASSERT_TRUE(st->query().next());
        EXPECT_EQ(st->query().value(0).toInt(), 1);
    }
}

// A long transaction fills a table that was empty when its lookups were
// first prepared; the lookups end up going by the key instead of reading
// the whole table on every run.
TEST_F(Session, PreparedStatementsFollowTheirTablesAsTheyGrow)
{
    QSqlQuery raw(s().database());
    ASSERT_TRUE(raw.exec(QStringLiteral("CREATE TEMP TABLE crece (id integer PRIMARY KEY, v integer)")));
    ASSERT_TRUE(raw.exec(QStringLiteral("ANALYZE crece"))); // known to be empty
    s().BeginTrans();
    auto read = s().prepare(QStringLiteral("SELECT v FROM crece WHERE id = :Id"));
    const QString write = QStringLiteral("UPDATE crece SET v = :V WHERE id = :Id");
    for (int i = 1; i <= 300; ++i) {
        s().execute(QStringLiteral("INSERT INTO crece (id, v) SELECT g, 0 FROM generate_series(%1, %2) g")
                        .arg((i - 1) * 20 + 1)
                        .arg(i * 20));
        read.bind(QStringLiteral("Id"), i);
        read.exec();
        ASSERT_TRUE(read.query().next());
        ASSERT_EQ(s().execute(write, {{QStringLiteral("V"), i}, {QStringLiteral("Id"), i}}), 1);
    }
    ASSERT_TRUE(raw.exec(QStringLiteral("SELECT name, statement FROM pg_prepared_statements"
                                        " WHERE statement LIKE '%crece%' ORDER BY statement")));
    QStringList plans;
    while (raw.next()) {
        const bool update = raw.value(1).toString().contains(QLatin1String("UPDATE"));
        QSqlQuery explain(s().database());
        ASSERT_TRUE(
            explain.exec(QStringLiteral("EXPLAIN EXECUTE %1 (%2)")
                             .arg(raw.value(0).toString(), update ? QStringLiteral("1, 7") : QStringLiteral("7"))));
        QString plan;
        while (explain.next())
            plan += explain.value(0).toString() + u'\n';
        plans << plan;
    }
    ASSERT_EQ(plans.size(), 2);
    for (const QString &plan : plans) {
        EXPECT_TRUE(plan.contains(QLatin1String("Index"))) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QLatin1String("Seq Scan"))) << plan.toStdString();
    }
    s().RollbackTrans();
    raw.exec(QStringLiteral("DROP TABLE crece"));
}

// ---- statements kept prepared

// How many statements are prepared on the connection of `db` under the
// session's names, those whose text holds `part` when one is given.
int preparedOn(QSqlDatabase db, const QString &part = QStringLiteral("PREPARE"))
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE name LIKE 'talvo_p%'"
                             " AND strpos(statement, ?) > 0"));
    q.addBindValue(part);
    if (!q.exec() || !q.next()) {
        ADD_FAILURE() << q.lastError().text().toStdString();
        return -1;
    }
    return q.value(0).toInt();
}

// Statements with values stay prepared by their text, for exec and for
// prepared statements alike, up to the capacity: the one run least recently
// is let go, and comes back prepared afresh when it runs again.
TEST_F(Session, StatementsStayPreparedUpToTheCapacity)
{
    const int capacity = SqlSession::PreparedStatementCapacity;
    const auto lookup = [](int i) { return QStringLiteral("SELECT 'tope' AS t, :N + %1 AS v").arg(i); };
    const auto run = [&lookup](int i, int n) {
        QSqlQuery q = s().exec(lookup(i), {{QStringLiteral("N"), n}});
        return q.next() ? q.value(1).toInt() : -1;
    };
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "outside a transaction");
        if (inTransaction)
            s().BeginTrans();
        for (int i = 0; i < capacity + 10; ++i)
            ASSERT_EQ(run(i, i), 2 * i);
        // Run again, it is not prepared again; the statements let go are
        // deallocated with it.
        EXPECT_EQ(run(capacity + 9, 1), capacity + 10);
        EXPECT_EQ(preparedOn(s().database(), QStringLiteral("+ %1 AS v").arg(capacity + 9)), 1);
        EXPECT_EQ(preparedOn(s().database(), QStringLiteral("'tope'")), capacity);
        EXPECT_EQ(preparedOn(s().database()), capacity);
        EXPECT_EQ(run(0, 7), 7);
        if (inTransaction)
            s().CommitTrans();
    }
    // A statement prepared through the session's prepare finds it there,
    // and leaves it there when it goes.
    for (int round = 0; round < 2; ++round) {
        auto st = s().prepare(lookup(3));
        st.bind(QStringLiteral("N"), round);
        st.exec();
        ASSERT_TRUE(st.query().next());
        EXPECT_EQ(st.query().value(1).toInt(), 3 + round);
    }
    EXPECT_EQ(preparedOn(s().database(), QStringLiteral("+ 3 AS v")), 1);
}

// A statement that the server no longer holds as it was prepared runs
// prepared afresh: on a new link, on one reopened behind the session's back,
// and after its table changed what a SELECT * hands back; inside a
// transaction, what the transaction did before stays.
TEST_F(Session, StatementsArePreparedAgainWhenTheServerLostThem)
{
    QSqlQuery raw(s().database());
    ASSERT_TRUE(raw.exec(QStringLiteral("CREATE TABLE fx.cambia (a integer PRIMARY KEY)")));
    const QString read = QStringLiteral("SELECT * FROM cambia WHERE a = :A");
    const QString add = QStringLiteral("INSERT INTO cambia (a) VALUES (:A)");
    const auto searchPath = [] {
        QSqlQuery path(s().database());
        ASSERT_TRUE(path.exec(QStringLiteral("SET search_path = fx, public")));
    };
    const struct {
        const char *what;
        bool inTransaction;
        std::function<void()> change;
    } cases[] = {
        {"the session reconnects", false,
            [&searchPath] {
                s().close();
                s().open();
                searchPath();
            }},
        {"the link is reopened behind the session's back", false,
            [&searchPath] {
                s().database().close();
                ASSERT_TRUE(s().database().open());
                searchPath();
            }},
        {"the table gets another column", false,
            [] {
                QSqlQuery alter(s().database());
                ASSERT_TRUE(alter.exec(QStringLiteral("ALTER TABLE fx.cambia ADD COLUMN b%1 integer DEFAULT 7")
                                           .arg(s().scalar(QStringLiteral("SELECT count(*) FROM cambia")).toInt())));
            }},
        {"the table gets another column in the transaction", true,
            [] {
                s().sendPendingLevels();
                QSqlQuery alter(s().database());
                ASSERT_TRUE(alter.exec(QStringLiteral("ALTER TABLE fx.cambia ADD COLUMN c integer DEFAULT 8")));
            }},
    };
    int next = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int first = ++next;
        EXPECT_EQ(s().execute(add, {{QStringLiteral("A"), first}}), 1);
        QSqlQuery before = s().exec(read, {{QStringLiteral("A"), first}});
        ASSERT_TRUE(before.next());
        const int columns = before.record().count();
        if (c.inTransaction) {
            s().BeginTrans();
            s().execute(add, {{QStringLiteral("A"), 100 + first}});
        }
        c.change();
        const int second = ++next;
        EXPECT_EQ(s().execute(add, {{QStringLiteral("A"), second}}), 1);
        QSqlQuery after = s().exec(read, {{QStringLiteral("A"), second}});
        ASSERT_TRUE(after.next());
        EXPECT_EQ(after.value(0).toInt(), second);
        const bool widened = QString::fromLatin1(c.what).contains(QLatin1String("column"));
        EXPECT_EQ(after.record().count(), columns + (widened ? 1 : 0));
        if (c.inTransaction)
            s().CommitTrans();
        EXPECT_EQ(s().scalar(QStringLiteral("SELECT count(*) FROM cambia WHERE a IN (:A, :B)"),
                         {{QStringLiteral("A"), 100 + first}, {QStringLiteral("B"), second}})
                      .toInt(),
            c.inTransaction ? 2 : 1);
    }
    raw = QSqlQuery(s().database());
    raw.exec(QStringLiteral("DROP TABLE fx.cambia"));
}

// A read that changes nothing shares the savepoint of the reads before it;
// when it fails, going back undoes nothing else: not a write of the session
// before those reads, not one made beside the session, not one of an outer
// level.
TEST_F(Session, AFailedReadUndoesNothingElse)
{
    const QString add = QStringLiteral("INSERT INTO Nombres (Nombre) VALUES (:N)");
    const auto name = [](const char *n) {
        return talvo::sql::SqlParams {{QStringLiteral("N"), QString::fromLatin1(n)}};
    };
    const auto count = [] { return s().scalar(QStringLiteral("SELECT COUNT(*) FROM Nombres")).toInt(); };
    const QStringList failingReads {
        QStringLiteral("SELECT 1 / (COUNT(*) * :N - COUNT(*)) FROM Nombres"),
        QStringLiteral("SELECT nada FROM Nombres"),
        QStringLiteral("SELECT nada FROM Nombres WHERE Nombre = :N"),
    };
    const auto failReads = [&failingReads] {
        for (const QString &read : failingReads)
            EXPECT_THROW(s().exec(read, {{QStringLiteral("N"), 1}}), SqlError) << read.toStdString();
    };
    s().BeginTrans();
    s().execute(add, name("a"));
    EXPECT_EQ(count(), 1);
    failReads();
    EXPECT_EQ(count(), 1);
    s().sendPendingLevels();
    QSqlQuery raw(s().database());
    ASSERT_TRUE(raw.exec(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('b')")));
    failReads();
    EXPECT_EQ(count(), 2);
    s().BeginTrans();
    failReads();
    s().execute(add, name("c"));
    failReads();
    EXPECT_EQ(count(), 3);
    s().RollbackTrans();
    failReads();
    s().execute(add, name("d"));
    s().CommitTrans();
    EXPECT_EQ(s().scalar(QStringLiteral("SELECT string_agg(Nombre, ',' ORDER BY Nombre) FROM Nombres")).toString(),
        QStringLiteral("a,b,d"));
}

// A SELECT that writes, locks or changes a setting is no read of the kind
// above: a failed read after it keeps what it did.
TEST_F(Session, ASelectThatChangesSomethingKeepsItWhenALaterReadFails)
{
    QSqlQuery raw(s().database());
    ASSERT_TRUE(raw.exec(QStringLiteral("CREATE FUNCTION fx.anade(n varchar) RETURNS integer LANGUAGE sql"
                                        " AS $$ INSERT INTO fx.Nombres (Nombre) VALUES (n) RETURNING 1 $$")));
    s().execute(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('a')"));
    const auto has = [](const char *n) {
        return s().scalar(QStringLiteral("SELECT COUNT(*) FROM Nombres WHERE Nombre = :N"),
                      {{QStringLiteral("N"), QString::fromLatin1(n)}})
                   .toInt()
            == 1;
    };
    const auto lockedForOthers = [] {
        QSqlQuery other(fx->db.connection(QStringLiteral("observer")));
        return !other.exec(QStringLiteral("SELECT 1 FROM fx.Nombres WHERE Nombre = 'a' FOR UPDATE NOWAIT"));
    };
    const struct {
        const char *what;
        QString statement;
        std::function<bool()> kept;
    } cases[] = {
        {"a function that writes", QStringLiteral("SELECT anade('x')"), [&has] { return has("x"); }},
        {"a function that writes, with a value", QStringLiteral("SELECT anade(:N)"), [&has] { return has("y"); }},
        {"a function that writes, by its schema", QStringLiteral("SELECT fx.anade('z')"), [&has] { return has("z"); }},
        {"rows locked", QStringLiteral("SELECT Nombre FROM Nombres WITH (UPDLOCK) WHERE Nombre = 'a'"),
            lockedForOthers},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        s().BeginTrans();
        s().scalar(QStringLiteral("SELECT COUNT(*) FROM Nombres"));
        s().exec(c.statement, {{QStringLiteral("N"), QStringLiteral("y")}});
        EXPECT_THROW(s().exec(QStringLiteral("SELECT 1 / (COUNT(*) * 0) FROM Nombres")), SqlError);
        EXPECT_TRUE(c.kept());
        s().RollbackTrans();
    }
    raw = QSqlQuery(s().database());
    raw.exec(QStringLiteral("DROP FUNCTION fx.anade(varchar)"));
}

// ---- one-row inserts of a run, sent with the next command

// Under UnguardedWrites an insert of one row goes with the session's next
// command: whatever comes next (a read of the session, a command beside it,
// the identity, the commit) finds the row written.
TEST_F(Session, ARunsInsertsGoWithTheNextCommand)
{
    const QString add = QStringLiteral("INSERT INTO Nombres (Nombre) VALUES (:N)");
    const QString addInvoice = QStringLiteral("INSERT INTO Facturas (Empresa, Cliente, Total) VALUES (1, 'C3', :T)");
    // Prepared first (the statements outlive the transaction).
    s().BeginTrans();
    s().execute(add, {{QStringLiteral("N"), QStringLiteral("previo")}});
    s().execute(addInvoice, {{QStringLiteral("T"), 0}});
    s().RollbackTrans();
    const auto has = [](const QString &n) {
        return s().scalar(QStringLiteral("SELECT COUNT(*) FROM Nombres WHERE Nombre = :N"), {{QStringLiteral("N"), n}})
                   .toInt()
            == 1;
    };
    const struct {
        const char *what;
        std::function<bool(const QString &)> sees;
    } cases[] = {
        {"a read of the session", has},
        {"a command beside the session",
            [](const QString &n) {
                s().sendPendingLevels();
                QSqlQuery raw(s().database());
                raw.exec(QStringLiteral("SELECT COUNT(*) FROM fx.Nombres WHERE Nombre = '%1'").arg(n));
                return raw.next() && raw.value(0).toInt() == 1;
            }},
        {"the identity of the last insert",
            [&addInvoice](const QString &) {
                s().execute(addInvoice, {{QStringLiteral("T"), 77}});
                return s().scalar(QStringLiteral("SELECT Total FROM Facturas WHERE Id = :I"),
                              {{QStringLiteral("I"), s().lastIdentity()}})
                           .toString()
                    == QStringLiteral("77.0000");
            }},
        {"the commit",
            [](const QString &n) {
                s().CommitTrans();
                s().BeginTrans();
                QSqlQuery other(fx->db.connection(QStringLiteral("observer")));
                other.exec(QStringLiteral("SELECT COUNT(*) FROM fx.Nombres WHERE Nombre = '%1'").arg(n));
                return other.next() && other.value(0).toInt() == 1;
            }},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("n%1").arg(++n);
        s().BeginTrans();
        {
            SqlSession::UnguardedWrites unguarded(s());
            EXPECT_EQ(s().execute(add, {{QStringLiteral("N"), name}}), 1);
            EXPECT_EQ(s().rowsAffected(), 1);
            EXPECT_TRUE(c.sees(name));
        }
        s().RollbackTrans();
    }
}

// A deferred insert that fails undoes the whole run, as it would have when
// sent at once, and the failure names it, whether the next command is a
// read or the commit.
TEST_F(Session, AFailedDeferredInsertUndoesTheRunAndNamesItself)
{
    const QString add = QStringLiteral("INSERT INTO Nombres (Nombre) VALUES (:N)");
    s().execute(add, {{QStringLiteral("N"), QStringLiteral("a")}});
    const struct {
        const char *what;
        std::function<void()> next;
    } cases[] = {
        {"a read", [] { s().scalar(QStringLiteral("SELECT COUNT(*) FROM Nombres")); }},
        {"the commit", [] { s().CommitTrans(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        s().BeginTrans();
        {
            SqlSession::UnguardedWrites unguarded(s());
            EXPECT_EQ(s().execute(add, {{QStringLiteral("N"), QStringLiteral("b")}}), 1);
            EXPECT_EQ(s().execute(add, {{QStringLiteral("N"), QStringLiteral("A")}}), 1);
            try {
                c.next();
                ADD_FAILURE() << "no error";
            } catch (const SqlError &e) {
                EXPECT_EQ(e.kind(), SqlError::Kind::UniqueViolation);
                EXPECT_EQ(e.statement(), add);
            }
            EXPECT_THROW(s().execute(add, {{QStringLiteral("N"), QStringLiteral("c")}}), SqlError);
        }
        s().RollbackTrans();
        EXPECT_FALSE(s().InTransaction());
        EXPECT_EQ(committedNames(), 1);
    }
}

// A deferred insert belongs to the level it was made in: a level committed
// before anything of it reached the server keeps it, one rolled back takes
// it away unsent.
TEST_F(Session, DeferredInsertsFollowTheirLevels)
{
    const QString add = QStringLiteral("INSERT INTO Nombres (Nombre) VALUES (:N)");
    const auto name = [](const char *n) {
        return talvo::sql::SqlParams {{QStringLiteral("N"), QString::fromLatin1(n)}};
    };
    s().execute(add, name("a"));
    s().BeginTrans();
    {
        SqlSession::UnguardedWrites unguarded(s());
        s().BeginTrans();
        s().execute(add, name("b"));
        s().CommitTrans();
        s().BeginTrans();
        EXPECT_EQ(s().scalar(QStringLiteral("SELECT COUNT(*) FROM Nombres")).toInt(), 2);
        s().execute(add, name("c"));
        s().RollbackTrans();
        s().execute(add, name("d"));
    }
    s().CommitTrans();
    EXPECT_EQ(s().scalar(QStringLiteral("SELECT string_agg(Nombre, ',' ORDER BY Nombre) FROM Nombres")).toString(),
        QStringLiteral("a,b,d"));
}

// A transaction cache keeps a value for the rest of the transaction it was
// read in: not outside one, not past its end, not past a rolled-back level.
TEST_F(Session, TransactionCacheLastsItsTransaction)
{
    talvo::sql::TransactionCache<int> cache;
    int reads = 0;
    const auto value = [&] { return cache.value(s(), QStringLiteral("k"), [&reads] { return ++reads; }); };
    EXPECT_EQ(value(), 1);
    EXPECT_EQ(value(), 2);
    s().BeginTrans();
    EXPECT_EQ(value(), 3);
    EXPECT_EQ(value(), 3);
    s().BeginTrans();
    s().CommitTrans();
    EXPECT_EQ(value(), 3);
    s().BeginTrans();
    s().RollbackTrans();
    EXPECT_EQ(value(), 4);
    s().CommitTrans();
    s().BeginTrans();
    EXPECT_EQ(value(), 5);
    s().RollbackTrans();
    EXPECT_EQ(value(), 6);
}

// Inside a read memo a read run again with the same values takes its first
// run's rows, so a row another connection adds meanwhile is not seen, until
// the session runs anything but such a read; a read calling a function not
// declared as changing nothing is never kept.
TEST_F(Session, ReadMemoTakesAReadAgainUntilTheSessionDoesAnythingElse)
{
    QSqlDatabase other = fx->db.connection(QStringLiteral("observer"));
    QSqlQuery setUp(other);
    ASSERT_TRUE(
        setUp.exec(QStringLiteral("CREATE OR REPLACE FUNCTION fx.memo_count(n varchar) RETURNS bigint "
                                  "LANGUAGE sql STABLE AS 'SELECT count(*) FROM fx.Nombres WHERE Nombre <> n'")))
        << setUp.lastError().text().toStdString();
    ASSERT_TRUE(setUp.exec(QStringLiteral("CREATE OR REPLACE FUNCTION fx.memo_count_undeclared(n varchar) RETURNS "
                                          "bigint LANGUAGE sql STABLE AS 'SELECT fx.memo_count(n)'")));
    SqlSession::DeclareFunctionChangingNothing(QStringLiteral("Memo_Count"));
    int added = 0;
    const auto addBehind = [&other, &added] {
        QSqlQuery q(other);
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO fx.Nombres VALUES ('otro%1')").arg(++added)));
    };
    const QString plain = QStringLiteral("SELECT count(*) FROM Nombres WHERE Nombre <> :N");
    const QString declared = QStringLiteral("SELECT memo_count(:N)");
    const QString undeclared = QStringLiteral("SELECT memo_count_undeclared(:N)");
    const talvo::sql::SqlParams zz {{QStringLiteral("N"), QStringLiteral("zz")}};
    struct Case {
        const char *what;
        QString read;
        std::function<void()> between;
        bool seesTheNewRow;
    };
    const Case cases[] = {
        {"nothing between", plain, [] {}, false},
        {"a function declared as changing nothing", declared, [] {}, false},
        {"a function not declared", undeclared, [] {}, true},
        {"another read", plain, [] { s().scalar(QStringLiteral("SELECT count(*) FROM Nombres")); }, false},
        {"the read with other values", plain,
            [&plain] {
                s().scalar(plain, {{QStringLiteral("N"), QStringLiteral("yy")}});
            },
            false},
        {"a write", plain,
            [] { s().execute(QStringLiteral("UPDATE Nombres SET Nombre = Nombre WHERE Nombre = 'zz'")); }, true},
        {"a write with values", plain,
            [&zz] { s().execute(QStringLiteral("UPDATE Nombres SET Nombre = Nombre WHERE Nombre = :N"), zz); }, true},
        {"a function that may write", plain,
            [] {
                s().scalar(QStringLiteral("SELECT set_config('application_name', :A, false)"),
                    {{QStringLiteral("A"), QStringLiteral("memo")}});
            },
            true},
        {"a transaction", plain,
            [] {
                s().BeginTrans();
                s().CommitTrans();
            },
            true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const SqlSession::ReadMemo memo(s());
        const qint64 before = s().scalar(c.read, zz).toLongLong();
        addBehind();
        c.between();
        EXPECT_EQ(s().scalar(c.read, zz).toLongLong(), c.seesTheNewRow ? before + 1 : before);
    }
    // Once the memo has gone the server is asked again; a result taken
    // again reads from its first row.
    qint64 before = 0;
    {
        const SqlSession::ReadMemo memo(s());
        const SqlSession::ReadMemo inner(s());
        QSqlQuery rows = s().exec(QStringLiteral("SELECT Nombre FROM Nombres WHERE Nombre <> :N ORDER BY 1"), zz);
        while (rows.next())
            ++before;
        QSqlQuery again = s().exec(QStringLiteral("SELECT Nombre FROM Nombres WHERE Nombre <> :N ORDER BY 1"), zz);
        ASSERT_TRUE(again.next());
        EXPECT_EQ(again.value(0).toString(), QStringLiteral("otro1"));
        EXPECT_EQ(s().rowsAffected(), before);
    }
    addBehind();
    EXPECT_EQ(s().scalar(plain, zz).toLongLong(), before + 1);
}

// The lock scope changes exactly when locks taken in the transaction may
// have gone.
TEST_F(Session, LockScopeChangesWhenLocksMayHaveGone)
{
    const auto changes = [](const std::function<void()> &step) {
        const quint64 before = s().lockScope();
        step();
        return s().lockScope() != before;
    };
    const QString add = QStringLiteral("INSERT INTO Nombres (Nombre) VALUES (:N)");
    s().BeginTrans();
    EXPECT_FALSE(changes([&] { s().execute(add, {{QStringLiteral("N"), QStringLiteral("a")}}); }));
    EXPECT_FALSE(changes([] { s().BeginTrans(); }));
    EXPECT_FALSE(changes([] { s().CommitTrans(); })); // an inner level's locks pass to the outer one
    EXPECT_FALSE(changes([&] {
        EXPECT_THROW(s().execute(add, {{QStringLiteral("N"), QStringLiteral("A")}}), SqlError);
    }));
    EXPECT_FALSE(changes([] { s().BeginTrans(); }));
    EXPECT_TRUE(changes([] { s().RollbackTrans(); }));
    EXPECT_TRUE(changes([] { s().CommitTrans(); }));
    s().BeginTrans();
    EXPECT_TRUE(changes([] { s().RollbackTrans(); }));
}

TEST_F(Session, ErrorsAreClassifiedBySqlState)
{
    EXPECT_EQ(errorOf(QStringLiteral("INSERT INTO Facturas (Empresa, Cliente, Total) VALUES (1, 'NO', 1)")).kind(),
        SqlError::Kind::ForeignKeyViolation);
    const struct {
        const char *state;
        SqlError::Kind kind;
    } cases[] = {
        {"23505", SqlError::Kind::UniqueViolation},
        {"23503", SqlError::Kind::ForeignKeyViolation},
        {"40001", SqlError::Kind::SerializationFailure},
        {"40P01", SqlError::Kind::SerializationFailure},
        {"08006", SqlError::Kind::LostConnection},
        {"57P01", SqlError::Kind::LostConnection},
        {"22001", SqlError::Kind::ValueTooLong},
        {"23502", SqlError::Kind::NotNullViolation},
        {"57014", SqlError::Kind::Other},
        {"42703", SqlError::Kind::Other},
        {"", SqlError::Kind::Other},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SqlError::kindOf(QString::fromLatin1(c.state)), c.kind) << c.state;
}

// The server's failures read in the program's Spanish, with the table, field
// or key the server names, never with the statement or the server's words;
// those stay for the log. Inside a transaction too, which goes on.
TEST_F(Session, ServerErrorsNameTheirTableFieldOrKey)
{
    s().execute(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('abc')"));
    s().BeginTrans();
    const struct {
        const char *statement;
        const char *state;
        const char *text;
        const char *table, *column, *constraint;
    } cases[] = {
        {"INSERT INTO Nombres (Nombre) VALUES ('ABC')", "23505",
            "Ya existe otro registro con la misma clave en la tabla \"nombres\": (nombre) = (ABC).", "nombres", "",
            "nombres_pkey"},
        {"INSERT INTO Nombres (Nombre) VALUES ('un nombre de más de veinte')", "22001",
            "Un texto es más largo de lo que admite su campo: admite como máximo 20 caracteres.", "", "", ""},
        {"INSERT INTO Clientes (Empresa, Nombre) VALUES (1, 'Sin código')", "23502",
            "Falta un valor obligatorio: el campo \"codigo\" de la tabla \"clientes\" no puede quedar vacío.",
            "clientes", "codigo", ""},
        {"INSERT INTO Facturas (Empresa, Cliente, Total) VALUES (1, 'NO', 1)", "23503",
            "Un valor del registro de la tabla \"facturas\" hace referencia a un registro que no existe (relación "
            "\"facturas_empresa_cliente_fkey\").",
            "facturas", "", "facturas_empresa_cliente_fkey"},
        {"SELECT nada FROM Nombres", "42703",
            "La base de datos no tiene el campo \"nada\" que la operación necesita: puede ser de otra versión del "
            "programa.",
            "", "", ""},
        {"SELECT 1 FROM NoHay", "42P01",
            "La base de datos no tiene la tabla \"nohay\" que la operación necesita: puede ser de otra versión del "
            "programa.",
            "", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.statement);
        const SqlError e = errorOf(QString::fromUtf8(c.statement));
        EXPECT_EQ(e.sqlState(), QString::fromLatin1(c.state));
        EXPECT_TRUE(e.reportedByServer());
        EXPECT_EQ(e.message(), QString::fromUtf8(c.text));
        EXPECT_EQ(QString::fromUtf8(e.what()), e.message());
        EXPECT_EQ(e.diagnostics().table, QString::fromLatin1(c.table));
        EXPECT_EQ(e.diagnostics().column, QString::fromLatin1(c.column));
        EXPECT_EQ(e.diagnostics().constraint, QString::fromLatin1(c.constraint));
        EXPECT_FALSE(e.message().contains(QStringLiteral("INSERT")) || e.message().contains(QStringLiteral("SELECT")));
        EXPECT_FALSE(e.serverMessage().isEmpty());
        EXPECT_FALSE(e.serverMessage().contains(QStringLiteral("ERROR:")));
        EXPECT_TRUE(e.logText().contains(QString::fromUtf8(c.statement)));
        EXPECT_TRUE(e.logText().startsWith(QStringLiteral("SQLSTATE ") + QString::fromLatin1(c.state) + u':'));
    }
    s().execute(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('def')"));
    s().CommitTrans();
    EXPECT_EQ(committedNames(), 2);
}

TEST_F(Session, RowsAffectedAndIdentity)
{
    s().BeginTrans();
    EXPECT_EQ(s().execute(QStringLiteral("UPDATE Clientes SET Activo = 1 WHERE Empresa = 1 AND Activo = 0")), 2);
    EXPECT_EQ(s().rowsAffected(), 2);
    EXPECT_EQ(s().execute(QStringLiteral("DELETE FROM Clientes WHERE Codigo = 'ninguno'")), 0);
    EXPECT_EQ(s().execute(QStringLiteral("INSERT INTO Facturas (Empresa, Cliente, Total) VALUES (1, 'C3', :T)"),
                  {{QStringLiteral("T"), QVariant::fromValue(talvo::Currency::parse(QStringLiteral("12.3456")))}}),
        1);
    const QVariant id = s().lastIdentity();
    ASSERT_TRUE(id.isValid());
    EXPECT_EQ(s().scalar(QStringLiteral("SELECT Total FROM Facturas WHERE Id = :Id"), {{QStringLiteral("Id"), id}})
                  .toString(),
        QStringLiteral("12.3456"));
    EXPECT_EQ(id.toInt(), s().scalar(QStringLiteral("SELECT MAX(Id) FROM Facturas")).toInt());
    // Read with the insert itself: on the run that prepares the statement,
    // on a cached one and on a statement without values.
    const QString add = QStringLiteral("INSERT INTO Facturas (Empresa, Cliente, Total) VALUES (1, :C, 1)");
    QVariant ids[3];
    EXPECT_EQ(s().execute(add, {{QStringLiteral("C"), QStringLiteral("C4")}}, ids[0]), 1);
    EXPECT_EQ(s().execute(add, {{QStringLiteral("C"), QStringLiteral("C4")}}, ids[1]), 1);
    EXPECT_EQ(
        s().execute(QStringLiteral("INSERT INTO Facturas (Empresa, Cliente, Total) VALUES (1, 'C5', 2)"), {}, ids[2]),
        1);
    EXPECT_EQ(ids[0].toInt(), id.toInt() + 1);
    EXPECT_EQ(ids[1].toInt(), id.toInt() + 2);
    EXPECT_EQ(ids[2].toInt(), s().scalar(QStringLiteral("SELECT MAX(Id) FROM Facturas")).toInt());
    EXPECT_EQ(s().lastIdentity().toInt(), ids[2].toInt());
    s().RollbackTrans();
}

// A read-back query rides with the insert: its row comes back whole, in and
// out of a transaction; when it fails the insert goes with it and the
// transaction carries on.
TEST_F(Session, InsertReadsBackTheRowOfItsQuery)
{
    const QString add = QStringLiteral("INSERT INTO Nombres (Nombre) VALUES (:N)");
    QVariantList row;
    EXPECT_EQ(s().execute(add, {{QStringLiteral("N"), QStringLiteral("fuera")}},
                  QStringLiteral("SELECT count(*), max(nombre) FROM fx.nombres"), row),
        1);
    EXPECT_EQ(row, (QVariantList {1, QStringLiteral("fuera")}));
    s().BeginTrans();
    EXPECT_EQ(s().execute(add, {{QStringLiteral("N"), QStringLiteral("dentro")}},
                  QStringLiteral("SELECT string_agg(nombre, ',' ORDER BY nombre) FROM fx.nombres"), row),
        1);
    EXPECT_EQ(row, (QVariantList {QStringLiteral("dentro,fuera")}));
    EXPECT_EQ(
        s().execute(add, {{QStringLiteral("N"), QStringLiteral("nada")}}, QStringLiteral("SELECT 1 WHERE false"), row),
        1);
    EXPECT_TRUE(row.isEmpty());
    EXPECT_THROW(
        s().execute(add, {{QStringLiteral("N"), QStringLiteral("perdida")}}, QStringLiteral("SELECT 1 / 0"), row),
        SqlError);
    EXPECT_EQ(s().scalar(QStringLiteral("SELECT count(*) FROM Nombres WHERE Nombre = 'perdida'")).toInt(), 0);
    s().CommitTrans();
    EXPECT_EQ(committedNames(), 3);
}

TEST_F(Session, PreparedStatementRunsWithNewValues)
{
    auto st = s().prepare(QStringLiteral("SELECT Nombre FROM Clientes WHERE Empresa = :PARAM_EMPRESA AND Codigo = "
                                         ":@Codigo OR Codigo = :@Codigo AND 1 = 0"));
    EXPECT_EQ(st.parameterNames(), (QStringList {QStringLiteral("PARAM_EMPRESA"), QStringLiteral("@Codigo")}));
    st.bind(QStringLiteral("PARAM_EMPRESA"), 1);
    st.bind(QStringLiteral("@codigo"), QStringLiteral("C1"));
    st.exec();
    ASSERT_TRUE(st.query().next());
    EXPECT_EQ(st.query().value(0).toString(), QStringLiteral("García"));
    st.bind({{QStringLiteral("PARAM_EMPRESA"), 2}});
    st.exec();
    ASSERT_TRUE(st.query().next());
    EXPECT_EQ(st.query().value(0).toString(), QStringLiteral("Otra Empresa"));
    EXPECT_THROW(st.bind(QStringLiteral("Otro"), 1), SqlError);
    EXPECT_EQ(st.text().left(6), QStringLiteral("SELECT"));
}

TEST_F(Session, PreparedBatchRunsEachStatementWithItsValues)
{
    auto st = s().prepare(QStringLiteral(
        "IF OBJECT_ID('tempdb..#K') IS NOT NULL DROP TABLE #K\nCREATE TABLE #K (Codigo varchar(10))\n"
        "INSERT INTO #K SELECT Codigo FROM Clientes WHERE Empresa = :E\nSELECT COUNT(*) FROM #K WHERE Codigo <> :X"));
    EXPECT_EQ(st.parameterNames(), (QStringList {QStringLiteral("E"), QStringLiteral("X")}));
    const struct {
        int empresa;
        const char *excluded;
        int count;
    } runs[] = {{1, "C1", 6}, {2, "C1", 0}, {1, "c9", 7}};
    for (const auto &r : runs) {
        st.bind({{QStringLiteral("E"), r.empresa}, {QStringLiteral("X"), QString::fromLatin1(r.excluded)}});
        st.exec();
        ASSERT_TRUE(st.query().next());
        EXPECT_EQ(st.query().value(0).toInt(), r.count);
    }
}

TEST_F(Session, ValuesBindExactly)
{
    const struct {
        const char *sql;
        QVariant value;
        const char *expected;
    } cases[] = {
        {"SELECT Codigo FROM Clientes WHERE Saldo = :V",
            QVariant::fromValue(talvo::Currency::parse(QStringLiteral("7.25"))), "C5"},
        {"SELECT Codigo FROM Clientes WHERE Empresa = 1 AND Alta = :V",
            QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 99)), "C2"},
        {"SELECT Codigo FROM Clientes WHERE Empresa = 1 AND Alta = :V", QDate(2023, 12, 31), "C4"},
        {"SELECT MIN(Codigo) FROM Clientes WHERE Empresa = 1 AND Activo = :V", false, "C2"},
        {"SELECT Codigo FROM Clientes WHERE Empresa = 1 AND Nombre = :V", QStringLiteral("o'brien') OR ('1' = '1"), ""},
    };
    for (const auto &c : cases) {
        const QVariant v = s().scalar(QString::fromUtf8(c.sql), {{QStringLiteral("V"), c.value}});
        EXPECT_EQ(v.toString(), QString::fromUtf8(c.expected)) << c.sql;
    }
    EXPECT_FALSE(s().scalar(QStringLiteral("SELECT Codigo FROM Clientes WHERE Apellido = :V"),
                        {{QStringLiteral("V"), QVariant()}})
                     .isValid());
}

TEST_F(Session, UpdateLockedReadersWaitForEachOther)
{
    const QString next = QStringLiteral("SELECT MAX(Id) FROM Facturas f WITH (UPDLOCK, HOLDLOCK) WHERE Empresa = :E");
    QSqlDatabase c = fx->db.connection(QStringLiteral("second"));
    QSqlQuery path(c);
    path.exec(QStringLiteral("SET search_path = fx, public"));
    SqlSession other(c);
    other.execute(QStringLiteral("SET LOCK_TIMEOUT 300"));
    s().BeginTrans();
    EXPECT_EQ(s().scalar(next, {{QStringLiteral("E"), 1}}).toInt(), 3);
    try {
        other.scalar(next, {{QStringLiteral("E"), 1}});
        ADD_FAILURE() << "the second reader did not wait";
    } catch (const SqlError &e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("55P03")) << e.what();
    }
    // Readers without the hint do not wait.
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT MAX(Id) FROM Facturas")).toInt(), 3);
    s().CommitTrans();
    EXPECT_EQ(other.scalar(next, {{QStringLiteral("E"), 1}}).toInt(), 3);
}

TEST_F(Session, TextColumnSizesReachTheResult)
{
    QSqlQuery q = s().exec(QStringLiteral("SELECT TOP 1 Codigo, Nombre, [Apellido] FROM Clientes"));
    EXPECT_EQ(q.record().field(0).length(), 10);
    EXPECT_EQ(q.record().field(1).length(), 60);
    EXPECT_EQ(q.record().field(2).length(), 60);
}

TEST_F(Session, MissingParameterValueIsAnError)
{
    const SqlError e = errorOf(QStringLiteral("SELECT Codigo FROM Clientes WHERE Codigo = :Falta"));
    EXPECT_TRUE(e.serverMessage().contains(QStringLiteral("Falta")));
}

TEST_F(Session, LostConnectionIsReportedAsSuch)
{
    talvo::sql::SqlSession::Options o;
    o.applicationTitle = QStringLiteral("victima");
    SqlSession victim(fx->db.connection(QStringLiteral("victim")), o);
    const int pid = victim.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    victim.BeginTrans();
    s().scalar(QStringLiteral("SELECT pg_terminate_backend(:P)"), {{QStringLiteral("P"), pid}});
    try {
        victim.exec(QStringLiteral("SELECT 1"));
        ADD_FAILURE() << "no error";
    } catch (const SqlError &e) {
        EXPECT_EQ(e.kind(), SqlError::Kind::LostConnection) << e.what();
    }
    EXPECT_FALSE(victim.InTransaction());
}

// ---- statements the user stops

// Statements of these tests would take a minute: a time-out well below
// that ends one the stop failed to reach, so the test fails, not hangs.
class StoppableSession : public Session {
protected:
    void SetUp() override { s().setCommandTimeout(20); }
    void TearDown() override
    {
        s().setCommandTimeout(86400);
        Session::TearDown();
    }
};

const QString kMinuteLong = QStringLiteral("SELECT pg_sleep(60)");

TEST_F(StoppableSession, DetenerCancelsTheStatementAndKeepsTheTransaction)
{
    s().BeginTrans();
    s().execute(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('antes')"));
    // Stands for the window: asked while the statement runs, pressed after
    // a few of its polls. Meanwhile the connection is not to be used.
    int polls = 0;
    QString refusal;
    SqlSession::StopScope scope(s(), [&] {
        if (polls++ == 0) {
            try {
                s().scalar(QStringLiteral("SELECT 1"));
            } catch (const SqlError &e) {
                refusal = e.serverMessage();
            }
        }
        return polls > 4;
    });
    const SqlError e = errorOf(kMinuteLong);
    EXPECT_EQ(e.kind(), SqlError::Kind::Canceled) << e.what();
    EXPECT_EQ(e.sqlState(), QStringLiteral("57014"));
    EXPECT_EQ(e.serverMessage(), QString::fromUtf8(talvo::StoppedByUserMessage));
    EXPECT_EQ(e.statement(), kMinuteLong);
    EXPECT_EQ(polls, 5);
    EXPECT_TRUE(refusal.contains(QStringLiteral("ejecutando otra sentencia"))) << refusal.toStdString();
    // The stop undid the statement only: the transaction and its row stay.
    EXPECT_EQ(s().transactionLevel(), 1);
    s().execute(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('despues')"));
    s().CommitTrans();
    EXPECT_EQ(committedNames(), 2);
}

TEST_F(StoppableSession, StatementsOfAScopeRunAsEver)
{
    int polls = 0;
    SqlSession::StopScope scope(s(), [&polls] {
        ++polls;
        return false;
    });
    s().BeginTrans();
    // A parameterised write (its prepared statement cached), a read, a failure.
    for (const char *name : {"uno", "dos"})
        s().execute(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES (:N)"), {{QStringLiteral("N"), name}});
    EXPECT_EQ(
        errorOf(QStringLiteral("INSERT INTO Nombres (Nombre) VALUES ('UNO')")).kind(), SqlError::Kind::UniqueViolation);
    EXPECT_EQ(s().scalar(QStringLiteral("SELECT count(*) FROM Nombres")).toInt(), 2);
    // A time-out under a scope whose poll never stops is still a time-out.
    s().setCommandTimeout(1);
    const SqlError timeout = errorOf(QStringLiteral("SELECT pg_sleep(3)"));
    s().setCommandTimeout(20);
    EXPECT_EQ(timeout.kind(), SqlError::Kind::Other) << timeout.what();
    EXPECT_GT(polls, 0);
    s().CommitTrans();
    EXPECT_EQ(committedNames(), 2);
}

TEST_F(StoppableSession, TheCancelRequestIsSentFromAnotherThread)
{
    // Without a time-out the cancel is the only way the statement fails
    // (unreached, it ends by itself within the minute, without an error).
    s().setCommandTimeout(0);
    const talvo::sql::SqlCancel cancel(s().database());
    ASSERT_TRUE(cancel.isValid());
    std::atomic<bool> done {false};
    std::atomic<bool> sent {false};
    // A request that comes before the statement reaches an idle connection
    // and does nothing: sent again until the statement has ended.
    std::thread other([&cancel, &done, &sent] {
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (cancel.send())
                sent = true;
        }
    });
    const SqlError e = errorOf(kMinuteLong);
    done = true;
    other.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(e.sqlState(), QStringLiteral("57014")) << e.what();
    EXPECT_EQ(e.kind(), SqlError::Kind::Other) << "not the session's own stop";
    EXPECT_EQ(s().scalar(QStringLiteral("SELECT 1")).toInt(), 1);
}

} // namespace
