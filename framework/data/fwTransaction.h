#pragma once

namespace talvo {

namespace sql {
class SqlSession;
}

class TfwConnection;

// A unit of work scoped to a block: the one way program code opens, keeps
// and undoes a transaction.
//
// - Made on a connection (or a bare session), it begins a transaction, or a
//   savepoint when the session already has one open (the session's levels:
//   savepoints talvo_level_N), so scopes nest.
// - Commit() keeps the work of this scope: at the outermost scope the
//   transaction commits; an inner scope's work joins its outer scope's and is
//   kept or undone with it. A Commit() that fails leaves the scope
//   uncommitted.
// - The destructor undoes the scope unless it was committed: the innermost
//   failure undoes only its own scope, and the outer scope may still commit.
//   Levels left open inside the scope (by code that began one and did not
//   end it) are undone with it.
// - Scopes end in the reverse order of their making, on the thread that owns
//   the connection. Commit() refuses while an inner level is still open.
//
// A rollback that fails is reported the same way everywhere: the destructor
// never throws; it writes the failure to the program's error log
// (fwErrorLog.h) and the session makes sure nothing of the transaction can be
// committed afterwards. A lost connection ends every level at once (the
// server has discarded the transaction): an outer scope's Commit() then fails
// as a lost connection. A savepoint that cannot be rolled back on a live
// connection makes the session undo the whole transaction: every later
// statement, savepoint and commit fails with an error saying so until the
// outer scopes have ended (see sql::SqlSession::RollbackTrans).
class TfwTransaction final {
public:
    explicit TfwTransaction(TfwConnection &connection);
    explicit TfwTransaction(sql::SqlSession &session);
    ~TfwTransaction();
    TfwTransaction(const TfwTransaction &) = delete;
    TfwTransaction &operator=(const TfwTransaction &) = delete;
    TfwTransaction(TfwTransaction &&) = delete;
    TfwTransaction &operator=(TfwTransaction &&) = delete;

    // Keeps the work of this scope. Throws sql::SqlError when the session no
    // longer holds the scope's level (lost connection) or the server refuses
    // the commit, std::logic_error when an inner level is still open or the
    // scope was committed already.
    void Commit();
    bool Committed() const { return m_committed; }
    // The session's level of this scope: 1 for the outermost.
    int Level() const { return m_level; }

private:
    sql::SqlSession &m_session;
    int m_level = 0;
    bool m_committed = false;
};

} // namespace talvo
