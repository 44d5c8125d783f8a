#pragma once

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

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

// The same for a statement with positional values; NULL cells read as
// `null`. A statement that fails is a test failure and gives no rows.
inline QStringList QueryRowsWith(
    const QSqlDatabase &db, const QString &sql, const QVariantList &values, const QString &null = QString())
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    QStringList out;
    if (!q.exec()) {
        ADD_FAILURE() << q.lastError().text().toStdString() << "\n" << sql.toStdString();
        return out;
    }
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << (q.value(i).isNull() && !null.isNull() ? null : q.value(i).toString());
        out << cells.join(u'|');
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
