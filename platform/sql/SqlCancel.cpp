#include "platform/sql/SqlCancel.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>

namespace talvo::sql {

namespace {

// The driver hands its libpq connection named after libpq's struct.
PGconn *nativeConnection(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || (qstrcmp(h.typeName(), "pg_conn*") != 0 && qstrcmp(h.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(h.constData());
}

} // namespace

SqlCancel::SqlCancel(const QSqlDatabase &db)
{
    if (PGconn *conn = nativeConnection(db))
        m_cancel = PQgetCancel(conn);
}

SqlCancel::~SqlCancel()
{
    if (m_cancel)
        PQfreeCancel(m_cancel);
}

bool SqlCancel::send(QString *error) const
{
    if (!m_cancel) {
        if (error)
            *error = QStringLiteral("La conexión no está abierta");
        return false;
    }
    char reason[256] = {};
    const bool sent = PQcancel(m_cancel, reason, int(sizeof reason)) == 1;
    if (!sent && error)
        *error = QString::fromLocal8Bit(reason).trimmed();
    return sent;
}

bool LinkEnded(const QSqlDatabase &db)
{
    PGconn *conn = nativeConnection(db);
    if (!conn)
        return false;
    // The first read may take only the server's farewell; the one after it
    // meets the closed link. Neither waits for data.
    for (int reads = 0; reads < 2 && PQstatus(conn) == CONNECTION_OK; ++reads)
        if (PQconsumeInput(conn) == 0)
            break;
    return PQstatus(conn) == CONNECTION_BAD;
}

} // namespace talvo::sql
