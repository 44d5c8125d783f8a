#pragma once

#include <QDateTime>
#include <functional>
#include <QString>

#include "framework/data/fwSession.h"

namespace talvo {

namespace sql {
class SqlSession;
}

// The program's one writer of `_Audit` rows (changes of audited tables and
// module openings). The shell creates it at start and hands it the session
// connection at login.
class TAuditComponent final {
public:
    enum Action : qint16 { Insert = 0, Update = 1, Delete = 2, ModuleOpened = 3 };

    TAuditComponent();
    // Binds the writer (none: it writes nothing) and forgets the last access entry.
    void SetConnection(sql::SqlSession *session);
    sql::SqlSession *Connection() const { return m_session; }
    QString Device() const { return m_device; }
    void SetDevice(const QString &device) { m_device = device; }
    // The time of access entries; tests replace it (null: the system clock).
    using Clock = std::function<QDateTime()>;
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    // Writes when AuditDataChanges is on or `forced`, and a connection is set.
    // Negative company or user = Null. Database errors reach the caller.
    void WriteEntry(qint16 company, qint16 userId, bool forced, const QString &comment, const QString &keyText,
        const QString &tableName, qint16 action);
    // One access row (TableId 1); module openings (action 3) only when
    // AuditAccessToModules is on or `forced`, and skipped when the last access
    // entry was the same user and class fewer than 3 whole minutes ago.
    void WriteAccessEntry(
        qint16 company, qint16 userId, bool forced, const QString &comment, const QString &className, qint16 action);

    // KeyId and Comment as stored (cut to the column sizes).
    static QString KeyText(const QString &keyText);
    static QString CommentText(const QString &comment);

private:
    void insert(qint16 company, qint16 userId, qint16 tableId, qint16 action, const QString &tableName,
        const QString &keyText, const QString &comment, bool lock);

    sql::SqlSession *m_session = nullptr;
    QString m_device;
    Clock m_clock;
    // The last access entry written since the connection was bound.
    qint16 m_lastUser = -1;
    QString m_lastTable;
    QDateTime m_lastTime;
};

// The workstation name (TWorkStationInfo::GetName).
QString WorkStationName();

// The process-wide audit writer; none until the shell creates it.
inline TfwSessionObject<TAuditComponent, &TfwSession::AuditWriter, &TfwSession::SetAuditWriter> AuditComponent;

} // namespace talvo
