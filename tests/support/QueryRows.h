#pragma once

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

namespace talvo::testsupport {

// The rows a query gives, one text a row: its cells as text joined by
// `separator`. A query that fails is a test failure and gives no rows.
inline QStringList QueryRows(const QSqlDatabase &db, const QString &sql, QChar separator = u'|')
{
    QStringList out;
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        out << cells.join(separator);
    }
    return out;
}

// Runs a prepared statement; a failure is a test failure naming the
// statement.
inline void RunQuery(QSqlQuery &q)
{
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString() << "\n" << q.lastQuery().toStdString();
}

} // namespace talvo::testsupport
