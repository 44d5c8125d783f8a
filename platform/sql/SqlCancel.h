#pragma once

#include <QString>

class QSqlDatabase;
struct pg_cancel;

namespace talvo::sql {

// The server's cancel request for one connection (libpq's cancel object).
// Made on the connection's own thread while the connection is open; sent
// from any thread, while that thread waits for the statement it asked for.
// The statement it reaches fails with SQLSTATE 57014 and is undone as any
// failed statement is; a request that arrives while the connection is idle
// does nothing.
class SqlCancel final {
public:
    // For the connection's link as it is now; nothing to send when closed.
    explicit SqlCancel(const QSqlDatabase &db);
    ~SqlCancel();
    SqlCancel(const SqlCancel &) = delete;
    SqlCancel &operator=(const SqlCancel &) = delete;

    bool isValid() const { return m_cancel != nullptr; }
    // Asks the server to cancel what the connection runs now and returns
    // once the server has taken the request; false, with libpq's reason in
    // `error`, when it could not be delivered. Safe from any thread.
    bool send(QString *error = nullptr) const;

private:
    pg_cancel *m_cancel = nullptr;
};

// Whether the server is known to have ended `db`'s link, found without a
// round trip: what the server sent since the last statement is read first,
// without waiting (a server shutting down or restarting, or an
// administrator ending the session, says so before it closes the link), and
// a link a statement already found broken counts too. False when closed.
bool LinkEnded(const QSqlDatabase &db);

} // namespace talvo::sql
