#pragma once

// The shared set-up of the ledger's logic tests: a database per suite,
// company 1 in the session, Spanish formats.
#include <QSqlQuery>
#include <QVariant>
#include <functional>

#include "platform/core/FormatSettings.h"
#include "platform/core/MessageError.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LedgerBuilders.h"

namespace talvo::test {

template<class Suite> class LedgerTest : public DataConnectionTest<Suite> {
protected:
    void SetUp() override
    {
        DataConnectionTest<Suite>::SetUp();
        setFormatSettings(FormatSettings::spanish());
    }
    // The first column of the first row of a PostgreSQL query.
    static QVariant value(const QString &sql)
    {
        QSqlQuery q(DataConnectionTest<Suite>::s_db->connection());
        if (!q.exec(sql) || !q.next())
            return QStringLiteral("<none>");
        return q.value(0);
    }
};

// The message of what `step` raises; empty when it raises nothing.
inline QString RaisedText(const std::function<void()> &step)
{
    try {
        step();
    } catch (const MessageError &e) {
        return e.message();
    }
    return QString();
}

} // namespace talvo::test
