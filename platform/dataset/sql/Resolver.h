#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <tuple>
#include <utility>
#include <vector>

namespace talvo::sql {
class SqlSession;
using SqlParams = std::vector<std::pair<QString, QVariant>>;
} // namespace talvo::sql

namespace talvo::dataset {

class DataSet;

// Writes the changes of a client cursor back to the single base table of its
// rows. Rows are found by the table's real primary key, read from the
// catalogue (it includes Empresa for company tables); updates and deletes
// also compare the original values of the columns they change, so a row
// changed or deleted by another user is not overwritten: the statement
// touches no row and the post fails with RowNotLocatedError, leaving the
// data set in its edit state. Identity columns are left to the database and
// read back after an insert; so is a key column a trigger fills in (its
// comment reads 'talvo:filled') when the row leaves it empty, and the value
// the trigger kept is read back whenever the row gives one (the trigger
// replaces a 0). A text longer than its column (what the user
// typed: the program's own copies are cut by the field) fails with
// ValueTooLongError naming the field.
class Resolver final {
public:
    explicit Resolver(sql::SqlSession &session);

    // The base table: `tableName` when given, else the one table every
    // data field comes from.
    void setTableName(const QString &table) { m_table = table; }
    QString tableName(const DataSet &ds) const;

    // `values`/`oldValues` in field order; an insert may fill identity and
    // filled-in key values.
    void post(const DataSet &ds, QList<QVariant> &values, const QList<QVariant> &oldValues, bool inserting);
    void remove(const DataSet &ds, const QList<QVariant> &values);

    // The statement of the last change (the program's dialect), for tracing.
    QString lastStatement() const { return m_lastStatement; }

    struct TableInfo {
        QString name;
        QStringList columns; // lower case, table order
        QSet<QString> columnSet; // the same, to look up
        QStringList keyColumns; // lower case, key order
        QSet<QString> identity;
        // Columns a trigger fills in, and their types as the server writes
        // them (for the read-back's cast).
        QHash<QString, QString> filled;
        QHash<QString, int> maxLength; // characters of the varchar columns
    };
    const TableInfo &tableInfo(const QString &table);

private:
    // What the writes of the data set's fields need, worked out once per
    // layout of its fields: each field's column (bracketed; empty when the
    // field is not one of the table's), whether the server gives its value,
    // the field of each key column (-1: missing), the query reading back
    // after an insert what the server gave (empty: none) with the field of
    // each filled-in key it reads after the identity, and the statements
    // built.
    struct Layout {
        bool valid = false;
        std::tuple<const DataSet *, quint64, quint64> key = {};
        QString table;
        QStringList columns;
        QList<bool> identity;
        QList<int> keyFields;
        QString readBack;
        QList<int> filledFields;
        QHash<QByteArray, QString> statements;
    };
    const Layout &layout(const DataSet &ds, const TableInfo &info);
    // Rethrows a server's "too long" as the error naming the field whose
    // written value does not fit; any other failure as it came.
    [[noreturn]] void rethrowNamingField(const DataSet &ds, const Layout &l, const TableInfo &info,
        const QList<QVariant> &values, const QList<int> &written);
    void where(const Layout &l, const QList<QVariant> &original, const QList<int> &alsoCompare, sql::SqlParams &params,
        QByteArray &shape, QString *text) const;

    sql::SqlSession &m_session;
    QString m_table;
    // The table worked out from the last data set's columns.
    struct DerivedTable {
        bool valid = false;
        std::tuple<const DataSet *, quint64, quint64> key = {};
        QString table;
    };
    mutable DerivedTable m_derived;
    QHash<QString, TableInfo> m_tables;
    Layout m_layout;
    QString m_lastStatement;
};

} // namespace talvo::dataset
