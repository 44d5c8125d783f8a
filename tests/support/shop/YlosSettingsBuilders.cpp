/*
 * Writes, reads, counts and deletes stored window settings directly in _ModulesUser, where the
 * link's own rows carry the ID TkvYL099. The forms that take a TestDatabase pass its connection to
 * those on QSqlDatabase, which also serve a test that holds another connection.
 */
#include "tests/support/shop/YlosSettingsBuilders.h"

#include <QSqlQuery>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

void clearYlosSettings(TestDatabase &db)
{
    clearStoredWindowValues(db, QStringLiteral("TkvYL099"));
}

void clearStoredWindowValues(TestDatabase &db, const QString &module)
{
    QSqlQuery q(db.connection());
    // There is no condition on Usr, so the values of single users go along with those of user -1.
    q.prepare(QStringLiteral("DELETE FROM _ModulesUser WHERE ID = ?"));
    q.addBindValue(module);
    testsupport::RunQuery(q);
}

void writeStoredYlosSetting(TestDatabase &db, const QString &name, const QString &text)
{
    QSqlQuery q(db.connection());
    // A plain insert that does not replace an earlier row, so clear a setting before storing it
    // again.
    q.prepare(QStringLiteral("INSERT INTO _ModulesUser (ID, Usr, VarName, V_String) VALUES ('TkvYL099', -1, ?, ?)"));
    q.addBindValue(name);
    q.addBindValue(text);
    testsupport::RunQuery(q);
}

QString storedYlosSetting(TestDatabase &db, const QString &name)
{
    return storedYlosSetting(db.connection(), name);
}

QString storedYlosSetting(const QSqlDatabase &db, const QString &name)
{
    const QStringList rows = testsupport::QueryRowsWith(db,
        QStringLiteral("SELECT V_String FROM _ModulesUser WHERE ID = 'TkvYL099' AND Usr = -1 AND VarName = ?"), {name});
    return rows.isEmpty() ? QString() : rows.first();
}

int storedYlosRowsHolding(TestDatabase &db, const QString &text)
{
    return storedYlosRowsHolding(db.connection(), text);
}

int storedYlosRowsHolding(const QSqlDatabase &db, const QString &text)
{
    // strpos looks for literal text, so % and _ are no wildcards, and the "C" collation compares
    // exactly, with case. Rows of any user count.
    const QStringList rows = testsupport::QueryRowsWith(db,
        QStringLiteral("SELECT COUNT(*) FROM _ModulesUser WHERE ID = 'TkvYL099'"
                       " AND strpos(V_String COLLATE \"C\", ?) > 0"),
        {text});
    // -1 tells a missing result from a true count of 0.
    return rows.isEmpty() ? -1 : rows.first().toInt();
}

} // namespace talvo::test
