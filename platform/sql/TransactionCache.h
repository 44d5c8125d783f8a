#pragma once

#include <QHash>
#include <QString>

#include "platform/sql/SqlSession.h"

namespace talvo::sql {

// Values read inside one transaction of a session, kept until it ends or a
// level of it is rolled back (what the level wrote may have been read);
// outside a transaction nothing is kept. For what a run of thousands of
// documents in one transaction would otherwise read again for each one.
template<typename Value> class TransactionCache final {
public:
    const Value *find(const SqlSession &session, const QString &key)
    {
        follow(session);
        const auto it = m_values.constFind(key);
        return it == m_values.cend() ? nullptr : &*it;
    }
    // The value of `key`, read by `read` (which may throw) the first time in
    // the transaction.
    template<typename Read> Value value(const SqlSession &session, const QString &key, Read read)
    {
        if (const Value *known = find(session, key))
            return *known;
        Value value = read();
        insert(session, key, value);
        return value;
    }
    void insert(const SqlSession &session, const QString &key, Value value)
    {
        follow(session);
        if (session.InTransaction())
            m_values.insert(key, std::move(value));
    }

private:
    void follow(const SqlSession &session)
    {
        if (!session.InTransaction() || m_scope != session.lockScope()) {
            m_values.clear();
            m_scope = session.lockScope();
        }
    }

    QHash<QString, Value> m_values;
    quint64 m_scope = 0;
};

} // namespace talvo::sql
