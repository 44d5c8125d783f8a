/*
 * Reads and writes a shop database as the server's administrator, and catches the text of a
 * business error. The inserts, selects and free statements share one path, runOn, which opens the
 * connection when needed, binds the values by position and turns a database failure into
 * std::runtime_error. The connection is a single shared one, so a call that names another database
 * moves it there.
 */
#include "tests/support/shop/ShopBuilders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <stdexcept>

#include "framework/util/fwException.h"
#include "tests/support/shop/ShopServer.h"

namespace talvo::test {

namespace {

QSqlQuery runOn(const QString &database, const QString &statement, const QVariantList &params)
{
    // The handle comes back closed when it has just been pointed at another database; one already
    // open on this database is used as it is.
    QSqlDatabase db = TShopServer::Instance().AdminConnection(database);
    if (!db.isOpen() && !db.open())
        throw std::runtime_error(db.lastError().text().toStdString());
    QSqlQuery query(db);
    if (!query.prepare(statement))
        throw std::runtime_error(QString(statement + QStringLiteral(": ") + query.lastError().text()).toStdString());
    for (int i = 0; i < params.size(); ++i)
        query.bindValue(i, params[i]);
    if (!query.exec())
        throw std::runtime_error(QString(statement + QStringLiteral(": ") + query.lastError().text()).toStdString());
    return query;
}

} // namespace

void InsertShopRow(const QString &database, const QString &table, const QVariantMap &columns)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    // keys() and values() of a QVariantMap follow the same key order, so each value meets its
    // column: NOM and CODCLI give "(CODCLI, NOM) VALUES (?, ?)". Table and column names go into
    // the text itself, because a placeholder can stand only for a value.
    runOn(database,
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, columns.keys().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        columns.values());
}

QList<QVariantMap> ShopRows(const QString &database, const QString &table, const QString &where,
    const QVariantList &params, const QString &orderBy)
{
    QString statement = QStringLiteral("SELECT * FROM ") + table;
    if (!where.isEmpty())
        statement += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty())
        statement += QStringLiteral(" ORDER BY ") + orderBy;
    QSqlQuery query = runOn(database, statement, params);
    QList<QVariantMap> rows;
    while (query.next()) {
        const QSqlRecord record = query.record();
        QVariantMap row;
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), record.value(i));
        rows.append(row);
    }
    return rows;
}

QString RaisedText(const std::function<void()> &step)
{
    // Other exceptions pass through to the caller, so a broken statement is not mistaken for a
    // business error.
    try {
        step();
    } catch (const EfwException &e) {
        return e.message();
    }
    return {};
}

int ExecShop(const QString &database, const QString &statement, const QVariantList &params)
{
    return runOn(database, statement, params).numRowsAffected();
}

} // namespace talvo::test
