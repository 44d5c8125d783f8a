/*
 * Runs TfwTransaction against a PostgreSQL database through two connections: the work goes through
 * conn(), and s_db looks at the table from outside, so it sees a row only once the outermost level
 * has been committed. A scope keeps its work only if Commit is called; otherwise its destructor
 * rolls back, to a savepoint when it is nested. The tables of cases run each piece of work on the
 * fixture, then compare the stored rows, the level counter and the error log.
 */
#include "framework/data/fwTransaction.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "framework/data/fwDB.h"
#include "framework/data/fwErrorLog.h"
#include "platform/sql/SqlSession.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/data/fwTestStreams.h"
#include "tests/support/FixtureTables.h"

using namespace talvo;

namespace {

// A failure of the work inside a scope.
struct WorkFailed : std::runtime_error {
    WorkFailed()
        : std::runtime_error("work failed")
    {
    }
};

// Gives each test an empty fx_lineas and an error log in a temporary directory. GoogleTest makes a
// new fixture object for each test, so m_dir is new as well and no log line passes from one test
// to the next.
class TransactionTest : public test::DataConnectionTest<TransactionTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("fwtransaction"));
        test::createTextLines(*s_db);
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        SetErrorLogPath(m_dir.filePath(QStringLiteral("TALVOsql.LOG")));
        s_db->exec(QStringLiteral("DELETE FROM fx_lineas"));
    }
    void TearDown() override
    {
        // m_dir is removed with the fixture object, after TearDown, so the log must stop pointing
        // into it here.
        SetErrorLogPath(QString());
        DataConnectionTest::TearDown();
    }

public:
    // Reached from the cases' work, which runs on the fixture.
    TfwConnection &conn() { return *m_conn; }
    void insert(int id) { insert(conn().ADOConnection(), id); }
    // id is the key of the table: a second insert of the same id throws SqlError, which one of the
    // cases relies on.
    static void insert(sql::SqlSession &session, int id)
    {
        session.execute(
            QStringLiteral("INSERT INTO fx_lineas (id, txt) VALUES (:@id, 'x')"), {{QStringLiteral("@id"), id}});
    }
    // The rows another session sees: only what was committed.
    QList<int> committed()
    {
        QList<int> ids;
        QSqlQuery q(s_db->connection());
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value;
        // after a failed query the list is empty.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT id FROM fx_lineas ORDER BY id")));
        while (q.next())
            ids << q.value(0).toInt();
        return ids;
    }
    // A file that cannot be opened counts as no lines, and the empty part after a closing line end
    // is dropped, so the size is the number of lines logged.
    QStringList logLines() const
    {
        QFile f(m_dir.filePath(QStringLiteral("TALVOsql.LOG")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;
};

// Scopes nest: what an inner scope commits joins the outer one, what it
// undoes is only its own. Inner scopes are made on the bare session, the
// outer ones on the connection: both reach the same levels.
TEST_F(TransactionTest, NestedScopes)
{
    struct Case {
        const char *name;
        std::function<void(TransactionTest &t)> work;
        QList<int> stored;
    };
    const Case cases[] = {
        {"both committed",
            [](TransactionTest &t) {
                TfwTransaction outer(t.conn());
                t.insert(1);
                {
                    TfwTransaction inner(t.conn().ADOConnection());
                    t.insert(2);
                    inner.Commit();
                }
                outer.Commit();
            },
            {1, 2}},
        {"inner failure undoes the inner scope only, the outer commits",
            [](TransactionTest &t) {
                TfwTransaction outer(t.conn());
                t.insert(1);
                try {
                    // Stack unwinding destroys inner before the handler runs, so row 2 is already
                    // undone when row 3 goes in at the outer level.
                    TfwTransaction inner(t.conn().ADOConnection());
                    t.insert(2);
                    throw WorkFailed();
                } catch (const WorkFailed &) {
                }
                t.insert(3);
                outer.Commit();
            },
            {1, 3}},
        {"a failed statement is undone by its scope", // the key exists already
            [](TransactionTest &t) {
                TfwTransaction outer(t.conn());
                t.insert(1);
                // After a failed statement PostgreSQL refuses further work in the transaction
                // until it goes back to a savepoint. The inner scope's destructor does that, which
                // is why outer can still commit; row 2 was written after the savepoint and goes
                // too.
                try {
                    TfwTransaction inner(t.conn().ADOConnection());
                    t.insert(2);
                    t.insert(1);
                    inner.Commit();
                } catch (const sql::SqlError &) {
                }
                outer.Commit();
            },
            {1}},
        {"destructor rolls back an uncommitted scope",
            [](TransactionTest &t) {
                TfwTransaction outer(t.conn());
                t.insert(1);
            },
            {}},
        {"inner commit then outer rollback drops both",
            [](TransactionTest &t) {
                TfwTransaction outer(t.conn());
                t.insert(1);
                {
                    TfwTransaction inner(t.conn().ADOConnection());
                    t.insert(2);
                    inner.Commit();
                }
            },
            {}},
        {"a middle failure drops what the innermost committed",
            [](TransactionTest &t) {
                TfwTransaction outer(t.conn());
                t.insert(1);
                try {
                    // The innermost commit just hands row 3 to middle, whose rollback then takes
                    // rows 2 and 3; outer keeps row 1.
                    TfwTransaction middle(t.conn());
                    t.insert(2);
                    {
                        TfwTransaction innermost(t.conn().ADOConnection());
                        t.insert(3);
                        innermost.Commit();
                    }
                    throw WorkFailed();
                } catch (const WorkFailed &) {
                }
                outer.Commit();
            },
            {1}},
        {"a level left open inside is undone with its scope",
            [](TransactionTest &t) {
                TfwTransaction outer(t.conn());
                t.insert(1);
                // No scope owns this level, so the destructor of outer has to undo two levels; the
                // level check after each case would show one left over.
                t.conn().BeginTrans();
                t.insert(2);
            },
            {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        s_db->exec(QStringLiteral("DELETE FROM fx_lineas"));
        c.work(*this);
        EXPECT_EQ(committed(), c.stored);
        EXPECT_EQ(conn().ADOConnection().transactionLevel(), 0);
        EXPECT_TRUE(logLines().isEmpty()) << logLines().join(u'\n').toStdString();
    }
}

TEST_F(TransactionTest, CommitRefusesWhileAnInnerLevelIsOpenOrTwice)
{
    {
        TfwTransaction outer(conn());
        insert(1);
        conn().BeginTrans();
        // The refusal leaves the transaction open and Committed false, so the destructor still
        // undoes both levels at the end of the block, before the stored rows are read.
        EXPECT_THROW(outer.Commit(), std::logic_error);
        EXPECT_FALSE(outer.Committed());
    }
    EXPECT_EQ(committed(), QList<int>());
    TfwTransaction once(conn());
    insert(2);
    once.Commit();
    EXPECT_THROW(once.Commit(), std::logic_error);
    EXPECT_EQ(committed(), QList<int>({2}));
}

// A rollback that fails never throws from the destructor: it is logged, and
// nothing of the transaction can be committed afterwards.
TEST_F(TransactionTest, FailedRollbackIsLoggedAndNothingIsKept)
{
    struct Case {
        const char *name;
        // Breaks the inner scope's rollback while the scope is open.
        std::function<void(TransactionTest &t)> breakRollback;
        sql::SqlError::Kind outerCommitError;
        bool reconnect; // the session must open again before its next use
    };
    const Case cases[] = {
        {"the inner savepoint is gone on a live connection",
            [](TransactionTest &t) {
                // The raw query goes past the session's own level count: the session still counts
                // two levels, and its rollback to this savepoint fails while the connection is
                // alive.
                QSqlQuery raw(t.conn().Database());
                ASSERT_TRUE(raw.exec(QStringLiteral("RELEASE SAVEPOINT talvo_level_2")));
            },
            sql::SqlError::Kind::Other, false},
        {"the connection is lost",
            [](TransactionTest &t) {
                // The process id must be read on the connection about to be ended, and the ending
                // ordered from another one. The call waits up to ten seconds (10000 ms) for the
                // backend to end, so that the rollback that follows finds the connection gone.
                const int pid = t.conn().ADOConnection().scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
                QSqlQuery other(s_db->connection());
                ASSERT_TRUE(other.exec(QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid)));
            },
            sql::SqlError::Kind::LostConnection, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        s_db->exec(QStringLiteral("DELETE FROM fx_lineas"));
        QFile::remove(m_dir.filePath(QStringLiteral("TALVOsql.LOG")));
        if (!conn().Connected())
            conn().Open();
        {
            TfwTransaction outer(conn());
            insert(1);
            {
                TfwTransaction inner(conn());
                insert(2);
                c.breakRollback(*this);
            }
            const QStringList lines = logLines();
            // Stops here if the count differs, since at(0) must not be called on an empty list.
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines.at(0).contains(QStringLiteral("No se pudo deshacer la transacción: "))) << lines.at(0);
            // The outer scope's work can neither go on nor be kept.
            EXPECT_THROW(insert(3), sql::SqlError);
            try {
                outer.Commit();
                ADD_FAILURE() << "the outer scope committed";
            } catch (const sql::SqlError &e) {
                EXPECT_EQ(e.kind(), c.outerCommitError) << e.what();
            }
        }
        EXPECT_EQ(committed(), QList<int>());
        EXPECT_EQ(conn().ADOConnection().transactionLevel(), 0);
        // Still one: the end of the outer scope adds no second line for the same failure.
        EXPECT_EQ(logLines().size(), 1);
        // Once the scopes have ended the session works again.
        if (c.reconnect) {
            // Using the session does not bring a lost connection back; it has to be closed and
            // opened.
            EXPECT_THROW(insert(4), sql::SqlError);
            conn().Close();
            conn().Open();
        }
        TfwTransaction next(conn());
        insert(5);
        next.Commit();
        EXPECT_EQ(committed(), QList<int>({5}));
    }
}

} // namespace
