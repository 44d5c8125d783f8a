#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace talvo::test {

// Rows of the shop's tables written and read as the server's administrator,
// beside the program's own connections.

// Inserts one row of `table` in `database` with the columns given.
void InsertShopRow(const QString &database, const QString &table, const QVariantMap &columns);
// The rows of `table`, every column by name, under the optional condition
// (with `params` bound by position) and order.
QList<QVariantMap> ShopRows(const QString &database, const QString &table, const QString &where = {},
    const QVariantList &params = {}, const QString &orderBy = {});
// Runs one statement; the rows it touched.
int ExecShop(const QString &database, const QString &statement, const QVariantList &params = {});

// The text of the business error (EfwException) the step raises; empty
// when it raises none.
QString RaisedText(const std::function<void()> &step);

} // namespace talvo::test
