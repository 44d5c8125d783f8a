#pragma once

#include <exception>

#include <QString>
#include <QStringList>

#include "framework/data/fwDBQuery.h"

// Whether a table still has the columns other areas read by name, asked
// through the program's own connection and translator.
namespace talvo::test {

// The columns of `columns` that "SELECT ... FROM table" refuses; empty when
// the table has them all.
inline QStringList RefusedColumns(TfwConnection &connection, const QString &table, const QStringList &columns)
{
    auto selects = [&](const QStringList &names) {
        TfwQuery q;
        q.SetDBConnection(&connection);
        q.SetSQLText(QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table
            + QStringLiteral(" WHERE 1 = 0"));
        try {
            q.Open();
            q.Close();
            return true;
        } catch (const std::exception &) {
            return false;
        }
    };
    if (selects(columns))
        return {};
    QStringList refused;
    for (const QString &column : columns) {
        if (!selects({column}))
            refused << column;
    }
    return refused.isEmpty() ? QStringList {QStringLiteral("(the statement as a whole)")} : refused;
}

} // namespace talvo::test
