#pragma once

#include <gtest/gtest.h>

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

// SummaryDifferences of each of `summaries` (pointers to rows with `name`
// and `groupBy`), each difference led by the summary's name.
template<class Summaries> QStringList SummariesDifferences(QSqlDatabase db, const Summaries &summaries)
{
    QStringList out;
    for (const auto *s : summaries) {
        for (const QString &d : SummaryDifferences(db, QString::fromLatin1(s->name), QString::fromLatin1(s->groupBy)))
            out << QString::fromLatin1(s->name) + QLatin1Char(' ') + d;
    }
    return out;
}

// Runs a statement; a failure is a test failure naming it.
inline void RunSql(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        ADD_FAILURE() << q.lastError().text().toStdString() << " in " << sql.toStdString();
}

// The first column of every row a statement gives, as text.
inline QStringList FirstColumn(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        ADD_FAILURE() << q.lastError().text().toStdString() << " in " << sql.toStdString();
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace talvo::test
