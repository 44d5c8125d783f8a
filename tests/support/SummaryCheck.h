#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

// The check every summary table's tests run: its rows must be exactly the
// GROUP BY of its definition, whatever wrote the sources.
namespace talvo::test {

// The rows that differ between summary table `summary` and `groupBySql`
// (PostgreSQL, the summary's columns in its order), each "missing: ..." or
// "extra: ...". Empty when they agree.
inline QStringList SummaryDifferences(QSqlDatabase db, const QString &summary, const QString &groupBySql)
{
    const QString actual = QStringLiteral("SELECT * FROM ") + summary;
    const QString sql = QStringLiteral("SELECT 'missing: ' || d::text FROM (%1 EXCEPT ALL %2) d"
                                       " UNION ALL SELECT 'extra: ' || d::text FROM (%2 EXCEPT ALL %1) d ORDER BY 1")
                            .arg(groupBySql, actual);
    QStringList out;
    QSqlQuery q(db);
    if (!q.exec(sql))
        return {QStringLiteral("query failed: ") + q.lastError().text()};
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace talvo::test
