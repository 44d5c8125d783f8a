#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/MessageError.h"
#include "platform/core/StoppedByUser.h"

class QSqlError;

namespace talvo::sql {

struct Translation;

// A failure reported by the server, classified by SQLSTATE (the session fixes
// the server's message language, so classification never reads message text).
// What the user reads (message(), what()) is the program's Spanish account of
// the failure, naming the table, field or key the server names; never the
// statement nor the server's own words, which go to logText() for the log.
class SqlError : public MessageError {
public:
    // Canceled: the user stopped the statement (SqlSession::StopScope); a
    // statement time-out, which the server reports with the same SQLSTATE,
    // stays Other.
    enum class Kind {
        UniqueViolation,
        ForeignKeyViolation,
        SerializationFailure,
        LostConnection,
        ValueTooLong,
        NotNullViolation,
        Canceled,
        Other
    };
    // What the server names beside its message; empty where it names nothing.
    struct Diagnostics {
        QString table;
        QString column;
        QString constraint;
        QString detail; // the server's detail line ("Key (a, b)=(1, 2) already exists.")
    };

    // The program's own failure: `message` is what the user reads.
    SqlError(Kind kind, QString sqlState, QString statement, QString message);
    // A failure the server reported with its message and diagnostics.
    SqlError(Kind kind, QString sqlState, QString statement, QString serverMessage, Diagnostics diagnostics);
    Kind kind() const { return m_kind; }
    QString sqlState() const { return m_sqlState; } // five characters, empty when unknown
    QString statement() const { return m_statement; } // the program's own text (SQL Server dialect)
    QString serverMessage() const { return m_serverMessage; }
    const Diagnostics &diagnostics() const { return m_diagnostics; }
    // True when the server reported it (the second constructor).
    bool reportedByServer() const { return m_reportedByServer; }
    // For the program's log: the server's message, its detail and the
    // statement (the log takes the literal values out).
    QString logText() const;
    // Kind of a SQLSTATE ("23505" unique, "23503" foreign key, "40001"/"40P01"
    // serialization, "22001" too long, "23502" not null,
    // class "08" and "57P01".."57P03" lost connection).
    static Kind kindOf(const QString &sqlState);
    // What a statement the user stopped fails with (Kind::Canceled, 57014).
    static SqlError stopped(const QString &statement);
    // What the user reads of a failure the server reported.
    static QString userText(Kind kind, const QString &sqlState, const QString &statement, const QString &serverMessage,
        const Diagnostics &diagnostics);

private:
    Kind m_kind;
    QString m_sqlState;
    QString m_statement;
    QString m_serverMessage;
    Diagnostics m_diagnostics;
    bool m_reportedByServer = false;
};

// Named parameter values; names as the statement writes its markers, without
// the ':' ("@Codigo", "PARAM_EMPRESA"), compared without regard to case.
// A talvo::Currency value is bound exactly (as numeric text).
using SqlParams = std::vector<std::pair<QString, QVariant>>;

class SqlCancel;
class SqlSession;

// A statement translated once and run many times with new values, through
// the session's prepared statements. Belongs to the session that made it
// and must not outlive it.
class SqlStatement final {
public:
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;
    SqlStatement(SqlStatement &&) noexcept;
    SqlStatement &operator=(SqlStatement &&) noexcept;
    ~SqlStatement();

    // Sets the value of every marker with that name; throws on an unknown name.
    void bind(const QString &name, const QVariant &value);
    void bind(const SqlParams &params);
    // Runs with the values bound so far; the result rows are in query().
    void exec();
    // The result of the last exec (rows, record with column names).
    QSqlQuery &query();
    // Rows changed by the last exec (-1 for statements without a count).
    int rowsAffected() const;
    // Lets go of the rows of the last exec, which the driver keeps until the
    // next one.
    void releaseResult();
    QString text() const; // the program's own text
    QStringList parameterNames() const; // distinct names, first use order

private:
    friend class SqlSession;
    struct Data;
    explicit SqlStatement(std::unique_ptr<Data> d);
    std::unique_ptr<Data> d;
};

// The schemas of the program's database besides "public" whose tables the
// program names without a schema: every session set up from then on finds
// them after "public". An area adds its schema once, at start. A name that
// is not a plain lower-case identifier is refused (std::invalid_argument).
void AddSearchSchema(const QString &schema);
QStringList SearchSchemas();

// One session on the program's PostgreSQL database over a QPSQL connection.
// Runs the program's SQL Server dialect through the translator.
class SqlSession final {
public:
    struct Options {
        QString applicationTitle; // application_name = title + " - " + login
        QString login;
        int commandTimeoutSeconds = 86400; // statement_timeout; 0 = no limit
    };

    // Works on `db` (a QPSQL connection, open or not); does not take ownership
    // of the connection's name. An open connection is set up at once.
    explicit SqlSession(QSqlDatabase db);
    SqlSession(QSqlDatabase db, Options options);
    ~SqlSession();
    SqlSession(const SqlSession &) = delete;
    SqlSession &operator=(const SqlSession &) = delete;

    // Opens the connection when closed and runs the set-up; throws SqlError.
    void open();
    void close();
    bool isOpen() const;
    // The connect-time set-up (application name, time-out, message language,
    // date style); runs again after every (re)connect.
    void setUp();
    QSqlDatabase database() const;
    Options options() const;
    // New time-out for this and every later statement (0 = no limit).
    void setCommandTimeout(int seconds);

    // Starts a transaction (level 1) or a savepoint inside one; returns the
    // new level. An inner level's savepoint goes with the level's first
    // command.
    int BeginTrans();
    // Sends the savepoints of levels begun and not sent yet. Whoever runs
    // commands on the connection other than through the session calls it
    // first, so that they run inside the levels open (and so that the
    // session's next read does not take them for reads of its own).
    void sendPendingLevels();
    // Ends the innermost level: releases its savepoint, or commits at level 1.
    void CommitTrans();
    // Undoes the innermost level: back to its savepoint, or rolls back at
    // level 1. The level ends whatever happens. When a savepoint cannot be
    // rolled back (the connection still up) the whole transaction is undone
    // and the session refuses every statement, savepoint and commit, with an
    // error saying so, until its remaining levels are rolled back too; when
    // the connection is lost every level ends at once. Code that undoes work
    // uses the scoped transaction of the data layer (fwTransaction.h).
    void RollbackTrans();
    bool InTransaction() const;
    int transactionLevel() const;
    // Changes whenever the row locks this session took in its transaction
    // may have gone: the transaction ended, a level of it was rolled back or
    // the connection was lost. Code that locked rows may skip locking them
    // again while it reads the same value inside a transaction.
    quint64 lockScope() const;

    // While one lives, the session's statements run without the savepoint
    // that keeps a failed statement from undoing the transaction, and
    // without sending the savepoint of an innermost level that has sent
    // nothing yet: their row versions then carry the id of the enclosing
    // level's transaction instead of a subtransaction's each, which every
    // later statement passing those versions pays for (a row changed
    // thousands of times in one transaction). Only for writes that cannot
    // fail but for the server itself (their rows already locked in this
    // transaction, their values checked): a failure undoes the whole
    // transaction, and so does rolling back a level whose savepoint such a
    // write skipped. Such a write of one row of values (INSERT ... VALUES,
    // through exec or execute, without the identity asked) is not even sent
    // at once: its count is one, and it goes in front of the session's next
    // command (or commit), in that round trip, which reports its failure
    // with the write's own text.
    class Unguarded final {
    public:
        explicit Unguarded(SqlSession &session)
            : m_session(session)
        {
            ++m_session.m_unguarded;
        }
        ~Unguarded() { --m_session.m_unguarded; }
        Unguarded(const Unguarded &) = delete;
        Unguarded &operator=(const Unguarded &) = delete;

    private:
        SqlSession &m_session;
    };
    // The same for the parameterised writes alone (INSERT, UPDATE, DELETE
    // without rows to hand back); reads keep their savepoint, which costs no
    // subtransaction id. For a run of many documents in one transaction
    // that any failed write undoes whole. A write of one row of values
    // (INSERT ... VALUES, through exec or execute, without the identity
    // asked) is not even sent at once: its count is one, and it goes in
    // front of the session's next command (or commit), in that round trip,
    // whose failure then names the write.
    class UnguardedWrites final {
    public:
        explicit UnguardedWrites(SqlSession &session)
            : m_session(session)
        {
            ++m_session.m_unguardedWrites;
        }
        ~UnguardedWrites() { --m_session.m_unguardedWrites; }
        UnguardedWrites(const UnguardedWrites &) = delete;
        UnguardedWrites &operator=(const UnguardedWrites &) = delete;

    private:
        SqlSession &m_session;
    };
    // Inside either of the above: every statement has its savepoint again,
    // for code that undoes a level of its own on a failure and goes on.
    class Guarded final {
    public:
        explicit Guarded(SqlSession &session)
            : m_session(session)
        {
            ++m_session.m_guarded;
        }
        ~Guarded() { --m_session.m_guarded; }
        Guarded(const Guarded &) = delete;
        Guarded &operator=(const Guarded &) = delete;

    private:
        SqlSession &m_session;
    };

    // While one lives, the statements of the session can be stopped by the
    // user: each runs on a helper thread while the session's own thread
    // waits and asks `stopRequested` about every 50 ms (a caller keeps a
    // window with "Detener" alive there). Once it answers true, the server
    // is asked to cancel the statement (SqlCancel, sent from the session's
    // thread), which then fails with SqlError::stopped, undone as any
    // failed statement is: the transaction and what it did before stay.
    // Meanwhile the session refuses every other use, so code that the
    // waiting lets run cannot reach the connection. Scopes nest; the
    // innermost counts. Statements shorter than the first wait never ask.
    // Runs `work`, which uses this session's connection for one statement of
    // its own, as the session's statements run: under a stop scope on its
    // helper thread while this thread polls the stop and sends the server's
    // cancel. True when the cancel was sent (the statement then failed with
    // 57014, which the caller reports as SqlError::stopped).
    bool RunStoppable(const std::function<void()> &work);

    class StopScope final {
    public:
        StopScope(SqlSession &session, std::function<bool()> stopRequested);
        ~StopScope();
        StopScope(const StopScope &) = delete;
        StopScope &operator=(const StopScope &) = delete;

    private:
        friend class SqlSession;
        struct Worker;
        SqlSession *m_session;
        StopScope *m_previous;
        std::function<bool()> m_stopRequested;
        std::unique_ptr<Worker> m_worker; // started with the first statement
    };

    // Runs one statement (or a parameterless batch) with named values; the
    // rows of a SELECT are in the returned query, which for an INSERT, UPDATE
    // or DELETE with values is inactive (its count is in rowsAffected()).
    // Throws SqlError.
    QSqlQuery exec(const QString &tsql, const SqlParams &params = {});
    // Runs a statement without rows; returns the rows affected (0 when none).
    int execute(const QString &tsql, const SqlParams &params = {});
    // The same for an insert, handing back in `identity` what lastIdentity()
    // would answer after it, read in the same round trip.
    int execute(const QString &tsql, const SqlParams &params, QVariant &identity);
    // The same for an insert followed, in its round trip and transaction, by
    // `readBack`: a query of one row in the server's own SQL, without values,
    // built by the platform from catalogue names (the identity and the keys
    // the table's triggers filled in). Its row's values land in `row`, empty
    // when it gave none; its failure undoes the insert with it.
    int execute(const QString &tsql, const SqlParams &params, const QString &readBack, QVariantList &row);
    // First column of the first row, or an invalid QVariant when no row.
    QVariant scalar(const QString &tsql, const SqlParams &params = {});
    // Prepares a statement once for repeated runs (translated through the cache).
    SqlStatement prepare(const QString &tsql);
    // Statements with values stay prepared on the server by their text, this
    // many at most for a session; the one run least recently is let go, with
    // the session's next statement, to make room for another.
    static constexpr int PreparedStatementCapacity = 128;
    // Rows affected by the last statement run through this session.
    int rowsAffected() const;
    // The identity value generated by the last insert of this session
    // (SCOPE_IDENTITY()); invalid when none.
    QVariant lastIdentity();

    // What the platform has read of a table's design (its columns, keys,
    // identity), kept by the session under `key` for its connection's life:
    // forgotten when the session connects again, when a transaction level is
    // rolled back and whenever the session runs a statement that may change
    // a design (CREATE, ALTER, DROP, COMMENT, DO). A design another
    // connection changes shows from this one's next connect.
    std::shared_ptr<const void> tableDesign(const QString &key) const;
    void keepTableDesign(const QString &key, std::shared_ptr<const void> design);

    // While one lives (they nest), a read with values that changes nothing
    // (a SELECT without row locks whose functions change nothing) run again
    // with the same text and values takes the rows of its first run instead
    // of asking the server again, until the session runs anything else: a
    // write, a statement that may change something, a transaction's start,
    // end or undoing, a new connection. For one action of the user whose
    // rules read the same rows one after another (a product button's line,
    // from the product's choice to the line's posting); what other sessions
    // write meanwhile is seen by the next action. The rows of a result taken
    // again start before the first, as a fresh result does.
    class ReadMemo final {
    public:
        explicit ReadMemo(SqlSession &session)
            : m_session(session)
        {
            ++m_session.m_readMemos;
        }
        ~ReadMemo()
        {
            if (--m_session.m_readMemos == 0)
                m_session.m_reads.clear();
        }
        ReadMemo(const ReadMemo &) = delete;
        ReadMemo &operator=(const ReadMemo &) = delete;

    private:
        SqlSession &m_session;
    };
    // Names (lower case) of the database's functions that change nothing
    // (declared STABLE or IMMUTABLE there), for the reads the read memo may
    // keep; the built-in ones need no declaring. For the whole process.
    static void DeclareFunctionChangingNothing(const QString &name);

private:
    friend class SqlStatement;
    void runGuarded(QSqlQuery &q, const QString &statementText, const QStringList &prelude, const QString &prepare,
        const QString &sql, bool readOnly);
    void runCached(QSqlQuery &q, const QString &sql, const std::vector<QVariant> &values, const QString &statementText,
        const QStringList &prelude, bool mayDefer);
    bool unguardedNow() const;
    void deferWrite(const QString &command, const QString &statementText);
    bool writesPending() const;
    void keepPrepared(const QString &sql, const QString &name);
    bool sharesStatementSavepoint() const;
    SqlError classify(const QSqlQuery &q, const QString &statementText);
    void simple(const QString &sql, int commands = 1);
    static int runWithHead(QSqlQuery &q, const QString &text, int commands);
    int runStoppable(QSqlQuery &q, const QString &text, int commands);
    void refuseWhileRunning(const QString &statementText) const;
    void stopRunning() noexcept;
    void undoWholeTransaction();
    void refuseWhenUndone(const QString &statementText) const;
    QString takePending(QStringList &writes);
    void forgetStatementState();
    QString newStatementName();
    static QString prepareText(const QString &name, const QString &sql);
    QString executeText(const QString &name, const std::vector<QVariant> &values) const;
    QString takeDeallocations(QStringList &writes);

    QSqlDatabase m_db;
    Options m_options;
    int m_level = 0;
    bool m_undone = false; // the transaction was undone under levels still open
    int m_rowsAffected = 0;
    // Commands that go with the session's next command, in the same round
    // trip: the savepoint of a level begun, the release of a committed
    // level's savepoint and of the last good statement's savepoint, and the
    // unguarded writes deferred (deferWrite). Until a release is sent the
    // savepoint is only ever released, or undone together with a level that
    // holds it, so the work done meanwhile shares the fate it would have had
    // after the release.
    struct Pending {
        enum class Kind { ReleaseLevel, ReleaseStatement, StartLevel, Write };
        Kind kind = Kind::ReleaseStatement;
        int level = 0;
        QString command; // a write's EXECUTE
        QString statement; // and the program's text of it, for its failure
    };
    std::vector<Pending> m_pending;
    std::vector<Pending>::iterator pendingStart(int level);
    // The pending commands in front of the savepoint of the innermost level,
    // which stays pending; all of them when that one is not pending.
    QString takePendingBeforeInnermostLevel(bool *levelSkipped, QStringList &writes);
    int m_unguarded = 0; // Unguarded scopes alive
    int m_unguardedWrites = 0; // UnguardedWrites scopes alive
    int m_guarded = 0; // Guarded scopes alive
    bool m_cachedWrite = false; // the statement running is a write with values and no rows
    // The statement savepoint still to be released has seen only reads that
    // change nothing.
    bool m_savepointClean = false;
    // Levels whose savepoint an unguarded write skipped: their work is not
    // all behind their savepoint.
    std::vector<int> m_skippedLevels;
    // Counts the physical connections the session has been set up on: a
    // server-side statement lives on the one it was prepared on.
    quint64 m_connection = 0;
    quint64 m_lockScope = 0;
    bool m_prepared = false; // the last runGuarded prepared its statement
    // The last runGuarded failed and left the transaction as it was before.
    bool m_failureUndone = false;
    // Set while a statement is to be followed by a read-back query (SELECT
    // scope_identity(), ...), whose row lands in m_readBackRow.
    QString m_readBack;
    QVariantList m_readBackRow;
    StopScope *m_stopScope = nullptr; // the innermost alive
    bool m_running = false; // a statement runs on the scope's helper thread
    const SqlCancel *m_runningCancel = nullptr; // its cancel request
    StopScope::Worker *m_runningWorker = nullptr; // and the thread it runs on
    bool m_cancelSent = false; // the user stopped the statement that last ran
    // Statements with values prepared on the server, reused by text.
    struct StatementCache;
    std::unique_ptr<StatementCache> m_statements;
    // Prepared statements let go of, to be deallocated with the next
    // statement that cannot fail to parse.
    QStringList m_deallocations;
    QHash<QString, std::shared_ptr<const void>> m_designs;
    void forgetDesignsChangedBy(const Translation &translation);
    int m_readMemos = 0;
    bool m_memoRead = false; // runCached runs a read the memo may keep
    std::unordered_map<QString, QSqlQuery> m_reads; // kept results by text and values
    QString memoKey(const QString &sql, const std::vector<QVariant> &values) const;
};

} // namespace talvo::sql
