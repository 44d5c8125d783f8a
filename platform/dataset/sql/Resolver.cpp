#include "platform/dataset/sql/Resolver.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/sql/SqlSession.h"

namespace talvo::dataset {

namespace {

// Names come from the catalogue; a "]" in one is doubled all the same, so no
// name can end its brackets.
QString bracket(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char(']'), QLatin1String("]]"));
    return QLatin1Char('[') + inner + QLatin1Char(']');
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    return compareValues(a, b, false) == 0;
}

// Field index of each column of the table present in the data set.
int fieldIndexOf(const DataSet &ds, const QString &column)
{
    Field *f = ds.FindField(column);
    return f && f->Kind() == FieldKind::Data ? f->Index() : -1;
}

} // namespace

Resolver::Resolver(sql::SqlSession &session)
    : m_session(session)
{
}

QString Resolver::tableName(const DataSet &ds) const
{
    if (!m_table.isEmpty())
        return m_table;
    // Worked out again only when the data set's fields or columns change.
    const auto key = std::make_tuple(&ds, ds.columnsVersion(), ds.fieldsVersion());
    if (m_derived.valid && m_derived.key == key)
        return m_derived.table;
    QHash<QString, QStringList> tablesOfColumn;
    for (const FieldDef &d : ds.FieldDefs())
        if (!d.tableName.isEmpty())
            tablesOfColumn[d.name.toCaseFolded()] << d.tableName.toLower();
    QSet<QString> tables;
    for (Field *f : ds.Fields()) {
        if (f->Kind() != FieldKind::Data)
            continue;
        for (const QString &t : tablesOfColumn.value(f->FieldName().toCaseFolded()))
            tables.insert(t);
    }
    if (tables.size() != 1)
        throw DatabaseError(QStringLiteral("Insufficient base table information for updating or refreshing."));
    m_derived = {true, key, *tables.begin()};
    return m_derived.table;
}

const Resolver::TableInfo &Resolver::tableInfo(const QString &table)
{
    const QString key = table.toLower();
    auto it = m_tables.find(key);
    if (it != m_tables.end())
        return *it;
    TableInfo info;
    info.name = table;
    QSqlQuery q(m_session.database());
    q.prepare(QStringLiteral(
        "SELECT a.attname, (a.attidentity <> '' OR COALESCE(pg_get_expr(d.adbin, d.adrelid), '') LIKE 'nextval(%') "
        "AS ident, COALESCE(array_position(i.indkey::int2[], a.attnum) - array_lower(i.indkey::int2[], 1) + 1, 0) "
        "AS keypos "
        "FROM pg_class c "
        "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
        "LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum "
        "LEFT JOIN pg_index i ON i.indrelid = c.oid AND i.indisprimary "
        "WHERE c.oid = to_regclass(?) ORDER BY a.attnum"));
    QString quoted = key;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    q.addBindValue(QString(QLatin1Char('"') + quoted + QLatin1Char('"')));
    if (!q.exec())
        throw DatabaseError(q.lastError().text());
    QMap<int, QString> keys;
    while (q.next()) {
        const QString col = q.value(0).toString().toLower();
        info.columns << col;
        info.columnSet.insert(col);
        if (q.value(1).toBool())
            info.identity.insert(col);
        if (const int pos = q.value(2).toInt(); pos > 0)
            keys.insert(pos, col);
    }
    if (info.columns.isEmpty())
        throw DatabaseError(QStringLiteral("Invalid object name '%1'.").arg(table));
    info.keyColumns = keys.values();
    return *m_tables.insert(key, info);
}

QString Resolver::whereClause(const DataSet &ds, const TableInfo &info, const QList<QVariant> &original,
    const QList<int> &alsoCompare, QList<std::pair<QString, QVariant>> &params) const
{
    if (info.keyColumns.isEmpty())
        throw DatabaseError(QStringLiteral("Insufficient key column information for updating or refreshing."));
    QStringList conditions;
    QList<int> keyFields;
    auto condition = [&](int field, const QString &marker) -> QString {
        const QString col = bracket(ds.Fields()[field]->FieldName().toLower());
        const QVariant &v = original.value(field);
        if (!v.isValid())
            return col + QStringLiteral(" IS NULL");
        params.push_back({marker, v});
        return col + QStringLiteral(" = :") + marker;
    };
    for (const QString &k : info.keyColumns) {
        const int idx = fieldIndexOf(ds, k);
        if (idx < 0)
            throw DatabaseError(QStringLiteral("Insufficient key column information for updating or refreshing."));
        keyFields << idx;
        conditions << condition(idx, QStringLiteral("RK%1").arg(keyFields.size()));
    }
    int n = 0;
    for (int idx : alsoCompare)
        if (!keyFields.contains(idx))
            conditions << condition(idx, QStringLiteral("RO%1").arg(++n));
    return conditions.join(QStringLiteral(" AND "));
}

void Resolver::post(const DataSet &ds, QList<QVariant> &values, const QList<QVariant> &oldValues, bool inserting)
{
    const TableInfo &info = tableInfo(tableName(ds));
    const QList<Field *> &fields = ds.Fields();
    QList<std::pair<QString, QVariant>> params;
    if (inserting) {
        QStringList cols;
        QStringList markers;
        for (int i = 0; i < fields.size(); ++i) {
            const QString col = fields[i]->FieldName().toLower();
            if (fields[i]->Kind() != FieldKind::Data || !info.columnSet.contains(col) || info.identity.contains(col)
                || !values[i].isValid())
                continue;
            cols << bracket(col);
            markers << QStringLiteral(":RN%1").arg(cols.size());
            params.push_back({QStringLiteral("RN%1").arg(cols.size()), values[i]});
        }
        m_lastStatement = cols.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(bracket(info.name))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(bracket(info.name), cols.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));
        sql::SqlParams p(params.begin(), params.end());
        if (info.identity.isEmpty()) {
            m_session.execute(m_lastStatement, p);
            return;
        }
        QVariant id;
        m_session.execute(m_lastStatement, p, id);
        for (const QString &col : info.identity) {
            const int idx = fieldIndexOf(ds, col);
            if (idx >= 0 && id.isValid())
                values[idx] = fields[idx]->convert(id);
        }
        return;
    }
    QList<int> changed;
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i]->Kind() != FieldKind::Data || !info.columnSet.contains(fields[i]->FieldName().toLower()))
            continue;
        if (!sameValue(values[i], oldValues.value(i)))
            changed << i;
    }
    if (changed.isEmpty())
        return;
    QStringList sets;
    for (int idx : changed) {
        const QString marker = QStringLiteral("RN%1").arg(sets.size() + 1);
        sets << bracket(fields[idx]->FieldName().toLower()) + QStringLiteral(" = :") + marker;
        params.push_back({marker, values[idx]});
    }
    const QString where = whereClause(ds, info, oldValues, changed, params);
    m_lastStatement
        = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(bracket(info.name), sets.join(QStringLiteral(", ")), where);
    sql::SqlParams p(params.begin(), params.end());
    if (m_session.execute(m_lastStatement, p) == 0)
        throw RowNotLocatedError();
}

void Resolver::remove(const DataSet &ds, const QList<QVariant> &values)
{
    const TableInfo &info = tableInfo(tableName(ds));
    QList<std::pair<QString, QVariant>> params;
    const QString where = whereClause(ds, info, values, {}, params);
    m_lastStatement = QStringLiteral("DELETE FROM %1 WHERE %2").arg(bracket(info.name), where);
    sql::SqlParams p(params.begin(), params.end());
    if (m_session.execute(m_lastStatement, p) == 0)
        throw RowNotLocatedError();
}

} // namespace talvo::dataset
