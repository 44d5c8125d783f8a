/*
 * Writes the changes of a data set's rows back to its base table: post inserts or updates one row,
 * remove deletes one. Both first settle the table (tableName), its catalogue data (tableInfo) and
 * the match of fields to columns (layout), then look up the statement by a shape string and run it
 * with the row's values. The statements live inside the layout, so a new layout discards them. An
 * update or delete that reaches no row throws RowNotLocatedError.
 */
#include "platform/dataset/sql/Resolver.h"

#include <array>

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/sql/SqlLiteral.h"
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

// An invalid variant stands for null: two nulls are equal and a null differs from a value, so a
// field that stays null does not count as changed.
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
    // The -1 is not an error yet; where() refuses it when a key is really needed.
    return f && f->Kind() == FieldKind::Data ? f->Index() : -1;
}

} // namespace

Resolver::Resolver(sql::SqlSession &session)
    : m_session(session)
{
}

QString Resolver::tableName(const DataSet &ds) const
{
    // A table set explicitly wins, and the fields are then not examined.
    if (!m_table.isEmpty())
        return m_table;
    // Worked out again only when the data set's fields or columns change.
    const auto key = std::make_tuple(&ds, ds.columnsVersion(), ds.fieldsVersion());
    if (m_derived.valid && m_derived.key == key)
        return m_derived.table;
    // A column name can occur more than once among the definitions, as in a join, so each name
    // keeps a list of tables.
    QHash<QString, QStringList> tablesOfColumn;
    for (const FieldDef &d : ds.FieldDefs())
        if (!d.tableName.isEmpty())
            tablesOfColumn[d.name.toCaseFolded()] << d.tableName.toLower();
    QSet<QString> tables;
    for (Field *f : ds.Fields()) {
        if (f->Kind() != FieldKind::Data)
            continue;
        // Every table that offers a field's name counts. If "id" comes from both clients and
        // orders, both enter the set and the test below throws, even if the other fields are from
        // one table.
        for (const QString &t : tablesOfColumn.value(f->FieldName().toCaseFolded()))
            tables.insert(t);
    }
    // Zero tables fails as well as two or more. Nothing is stored in that case, so the next call
    // works it out again.
    if (tables.size() != 1)
        throw DatabaseError(QStringLiteral("Insufficient base table information for updating or refreshing."));
    m_derived = {true, key, *tables.begin()};
    return m_derived.table;
}

// Asks the catalogue once per table name, in lower case, and keeps the answer in m_tables; a
// column altered afterwards is not noticed while the entry stays. An unknown table throws before
// it is stored, so it is asked for again next time.
const Resolver::TableInfo &Resolver::tableInfo(const QString &table)
{
    const QString key = table.toLower();
    auto it = m_tables.find(key);
    if (it != m_tables.end())
        return *it;
    TableInfo info;
    info.name = table;
    QSqlQuery q(m_session.database());
    // One row per live column. A column counts as identity if it is declared so or its default
    // calls nextval. The key position is made to count from 1, whatever the lower bound of indkey,
    // and is 0 outside the primary key. The length comes from atttypmod, which includes 4 extra:
    // varchar(30) holds 34 and gives 30. A column is "filled" when its comment in the database is
    // exactly talvo:filled.
    q.prepare(QStringLiteral(
        "SELECT a.attname, (a.attidentity <> '' OR COALESCE(pg_get_expr(d.adbin, d.adrelid), '') LIKE 'nextval(%') "
        "AS ident, COALESCE(array_position(i.indkey::int2[], a.attnum) - array_lower(i.indkey::int2[], 1) + 1, 0) "
        "AS keypos, CASE WHEN a.atttypid IN ('varchar'::regtype, 'bpchar'::regtype) THEN a.atttypmod - 4 ELSE 0 END "
        "AS maxlen, col_description(c.oid, a.attnum) = 'talvo:filled' AS filled, "
        "format_type(a.atttypid, a.atttypmod) AS type "
        "FROM pg_class c "
        "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
        "LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum "
        "LEFT JOIN pg_index i ON i.indrelid = c.oid AND i.indisprimary "
        "WHERE c.oid = to_regclass(?) ORDER BY a.attnum"));
    // to_regclass parses its argument as an identifier, so the name is quoted and its inner quotes
    // doubled. The whole name is one identifier: a dot in it would not separate a schema.
    QString quoted = key;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    q.addBindValue(QString(QLatin1Char('"') + quoted + QLatin1Char('"')));
    if (!q.exec())
        throw DatabaseError(q.lastError().text());
    // Ordered by position in the key, which may differ from the order of the columns in the table.
    QMap<int, QString> keys;
    while (q.next()) {
        const QString col = q.value(0).toString().toLower();
        info.columns << col;
        info.columnSet.insert(col);
        if (q.value(1).toBool())
            info.identity.insert(col);
        if (const int pos = q.value(2).toInt(); pos > 0)
            keys.insert(pos, col);
        // A varchar without a limit has atttypmod -1 and gives -5 here; it gets no entry, which
        // later reads as no limit.
        if (const int length = q.value(3).toInt(); length > 0)
            info.maxLength.insert(col, length);
        if (q.value(4).toBool())
            info.filled.insert(col, q.value(5).toString());
    }
    // to_regclass gives null for a name it does not find, so the query returns no rows and not an
    // error.
    if (info.columns.isEmpty())
        throw DatabaseError(QStringLiteral("Invalid object name '%1'.").arg(table));
    info.keyColumns = keys.values();
    return *m_tables.insert(key, info);
}

namespace {

// The markers of the values, numbered from 1 ("RN1", "RK2"...); the usual
// ones made once.
QString marker(char kind, qsizetype n)
{
    // Built at the first call and shared afterwards: three lists of 256 names, where number n sits
    // at index n - 1.
    static const auto names = [] {
        std::array<QStringList, 3> out;
        for (int k = 0; k < 3; ++k)
            for (int i = 1; i <= 256; ++i)
                out[size_t(k)] << (QLatin1String(k == 0 ? "RN" : k == 1 ? "RK" : "RO") + QString::number(i));
        return out;
    }();
    // A kind other than 'N' or 'K' is taken as 'O'. So marker('K', 2) is "RK2", and marker('N',
    // 300) is put together on the spot.
    const int k = kind == 'N' ? 0 : kind == 'K' ? 1 : 2;
    if (n >= 1 && n <= 256)
        return names[size_t(k)].at(n - 1);
    return QLatin1String(k == 0 ? "RN" : k == 1 ? "RK" : "RO") + QString::number(n);
}

} // namespace

// Keeps one layout at a time. The returned reference is to m_layout itself, so a call for another
// data set, version or table overwrites what an earlier caller holds.
const Resolver::Layout &Resolver::layout(const DataSet &ds, const TableInfo &info)
{
    const auto key = std::make_tuple(&ds, ds.columnsVersion(), ds.fieldsVersion());
    if (m_layout.valid && m_layout.key == key && m_layout.table == info.name)
        return m_layout;
    Layout l;
    l.valid = true;
    l.key = key;
    l.table = info.name;
    for (Field *f : ds.Fields()) {
        const QString col = f->FieldName().toLower();
        const bool column = f->Kind() == FieldKind::Data && info.columnSet.contains(col);
        // The lists run parallel to ds.Fields(). An empty name marks a field that is not a column
        // of the table, and the other methods test for that.
        l.columns << (column ? bracket(col) : QString());
        l.identity << (column && info.identity.contains(col));
    }
    // A key column that the data set lacks enters as -1 without throwing, so that inserts, which
    // need no key, still work.
    for (const QString &k : info.keyColumns)
        l.keyFields << fieldIndexOf(ds, k);
    // The identity first, then each filled-in key the data set shows, cast
    // back to its column's type.
    QStringList readBack;
    // Asked once, however many identity columns there are, and even if the data set does not show
    // one; post counts on it being the first value.
    if (!info.identity.isEmpty())
        readBack << QStringLiteral("scope_identity()");
    const QList<Field *> &fields = ds.Fields();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString col = fields[i]->FieldName().toLower();
        if (l.columns[i].isEmpty() || l.identity[i] || !info.filled.contains(col))
            continue;
        // filledFields and the readBack expressions grow together, because post pairs them by
        // position.
        l.filledFields << int(i);
        readBack << QStringLiteral("talvo_filled_key(%1, %2)::%3")
                        .arg(sql::quotedString(info.name.toLower()), sql::quotedString(col), info.filled.value(col));
    }
    if (!readBack.isEmpty())
        l.readBack = QStringLiteral("SELECT ") + readBack.join(QStringLiteral(", "));
    // The new layout starts with no statements. That is needed, since a shape speaks of field
    // positions that may have changed.
    m_layout = std::move(l);
    return m_layout;
}

// The values of the WHERE clause into `params`; its text into `text` when
// asked. `shape` gains what makes the text differ: which originals are null.
void Resolver::where(const Layout &l, const QList<QVariant> &original, const QList<int> &alsoCompare,
    sql::SqlParams &params, QByteArray &shape, QString *text) const
{
    // Without the full key the condition could match other rows than the one meant, so nothing is
    // sent.
    if (l.keyFields.isEmpty() || l.keyFields.contains(-1))
        throw DatabaseError(QStringLiteral("Insufficient key column information for updating or refreshing."));
    QStringList conditions;
    // A null original gets no parameter, because "= NULL" is never true in SQL; its condition is
    // IS NULL. The text thus depends on which originals are null, and the shape records it as '0'
    // against '='.
    auto condition = [&](int field, const QString &name) {
        const QVariant &v = original.value(field);
        shape += v.isValid() ? '=' : '0';
        if (v.isValid())
            params.push_back({name, v});
        if (text)
            conditions << (v.isValid() ? QString(l.columns[field] + QStringLiteral(" = :") + name)
                                       : QString(l.columns[field] + QStringLiteral(" IS NULL")));
    };
    for (qsizetype k = 0; k < l.keyFields.size(); ++k)
        condition(l.keyFields[k], marker('K', k + 1));
    qsizetype n = 0;
    // Key fields are already compared above and are skipped, without using up a number. With key
    // field 0 and changed fields 0 and 2, the text is "[id] = :RK1 AND [name] = :RO1".
    for (int idx : alsoCompare)
        if (!l.keyFields.contains(idx))
            condition(idx, marker('O', ++n));
    if (text)
        *text = conditions.join(QStringLiteral(" AND "));
}

// Statements are built once per shape (which fields go, which originals are
// null) and kept with the layout; only the values change from row to row.
void Resolver::post(const DataSet &ds, QList<QVariant> &values, const QList<QVariant> &oldValues, bool inserting)
{
    const TableInfo &info = tableInfo(tableName(ds));
    const Layout &l = layout(ds, info);
    const QList<Field *> &fields = ds.Fields();
    sql::SqlParams params;
    QByteArray shape;
    shape.reserve(fields.size() + 8);
    if (inserting) {
        // The first letter (I, U or D) keeps the shapes of the three operations apart in the one
        // cache.
        shape += 'I';
        for (qsizetype i = 0; i < fields.size(); ++i) {
            // Null values are left out of an insert, so the server applies the column's default;
            // identity columns are left out even when they have a value.
            const bool goes = !l.columns[i].isEmpty() && !l.identity[i] && values[i].isValid();
            shape += goes ? '1' : '0';
            if (goes)
                params.push_back({marker('N', qsizetype(params.size()) + 1), values[i]});
        }
        auto it = m_layout.statements.find(shape);
        if (it == m_layout.statements.end()) {
            QStringList cols;
            QStringList markers;
            // Rebuilds from the shape the numbering the parameters were given above. "I101" stands
            // for fields 0 and 2, giving ([a], [c]) and (:RN1, :RN2). The i + 1 steps over the
            // letter.
            for (qsizetype i = 0; i < fields.size(); ++i)
                if (shape.at(i + 1) == '1') {
                    cols << l.columns[i];
                    markers << QLatin1Char(':') + marker('N', cols.size());
                }
            it = m_layout.statements.insert(shape,
                cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(bracket(info.name))
                               : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(bracket(info.name), cols.join(QStringLiteral(", ")),
                                         markers.join(QStringLiteral(", "))));
        }
        m_lastStatement = *it;
        QVariantList given;
        int rows = 0;
        try {
            if (l.readBack.isEmpty()) {
                m_session.execute(m_lastStatement, params);
                return;
            }
            rows = m_session.execute(m_lastStatement, params, l.readBack, given);
        } catch (const sql::SqlError &) {
            QList<int> written;
            for (qsizetype i = 0; i < fields.size(); ++i)
                if (shape.at(i + 1) == '1')
                    written << int(i);
            // Does not return: it always leaves with an exception, so the lines below run only
            // after a successful insert.
            rethrowNamingField(ds, l, info, values, written);
        }
        // Walks the read-back values in the order layout() wrote them: the identity if the table
        // has one, then the filled keys. n advances even when a value is null, or the rest would
        // shift.
        qsizetype n = 0;
        if (!info.identity.isEmpty()) {
            const QVariant id = given.value(n++);
            for (qsizetype i = 0; i < fields.size(); ++i)
                if (l.identity[i] && id.isValid() && !id.isNull())
                    values[i] = fields[i]->convert(id);
        }
        // A trigger's value is the row's only when the insert wrote the row
        // (a trigger of its own may have skipped it).
        for (const int i : l.filledFields) {
            const QVariant v = given.value(n++);
            if (rows == 1 && v.isValid() && !v.isNull())
                values[i] = fields[i]->convert(v);
        }
        return;
    }
    QList<int> changed;
    shape += 'U';
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const bool change = !l.columns[i].isEmpty() && !sameValue(values[i], oldValues.value(i));
        shape += change ? '1' : '0';
        if (change) {
            changed << int(i);
            // The new value may be null and still has its marker; only null originals alter the
            // text of an update.
            params.push_back({marker('N', changed.size()), values[i]});
        }
    }
    // With nothing changed no statement is sent, so it is not checked either whether the row still
    // exists.
    if (changed.isEmpty())
        return;
    where(l, oldValues, changed, params, shape, nullptr);
    auto it = m_layout.statements.find(shape);
    if (it == m_layout.statements.end()) {
        // The first call already added the parameters and the shape, so this second one, made only
        // for a new shape, takes the text and drops the rest.
        sql::SqlParams unused;
        QByteArray again;
        QString whereText;
        where(l, oldValues, changed, unused, again, &whereText);
        QStringList sets;
        for (qsizetype n = 0; n < changed.size(); ++n)
            sets << l.columns[changed[n]] + QStringLiteral(" = :") + marker('N', n + 1);
        // With three fields, key field 0 and field 1 changed, the shape is "U010==" and the text
        // is UPDATE [t] SET [name] = :RN1 WHERE [id] = :RK1 AND [name] = :RO1.
        it = m_layout.statements.insert(shape,
            QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(bracket(info.name), sets.join(QStringLiteral(", ")), whereText));
    }
    m_lastStatement = *it;
    int rows = 0;
    try {
        rows = m_session.execute(m_lastStatement, params);
    } catch (const sql::SqlError &) {
        rethrowNamingField(ds, l, info, values, changed);
    }
    // The originals of the changed columns are part of the condition, so this also happens when
    // someone else has altered one of them since it was read. Changes to other columns do not
    // count.
    if (rows == 0)
        throw RowNotLocatedError();
}

// Must be called from inside a catch block, because the bare throw needs an exception in flight.
// It turns a too-long error into one that names the field, and passes on the rest as they came.
void Resolver::rethrowNamingField(
    const DataSet &ds, const Layout &l, const TableInfo &info, const QList<QVariant> &values, const QList<int> &written)
{
    try {
        throw;
    } catch (const sql::SqlError &e) {
        if (e.kind() != sql::SqlError::Kind::ValueTooLong)
            throw;
        const QList<Field *> &fields = ds.Fields();
        for (const int i : written) {
            const QVariant &v = values.value(i);
            if (l.columns[i].isEmpty() || v.typeId() != QMetaType::QString)
                continue;
            const int size = info.maxLength.value(fields[i]->FieldName().toLower());
            // The limit counts characters, as varchar(n) does. The first written field that
            // exceeds it is the one named: a text of 31 characters in a varchar(30) is reported
            // with size 30.
            if (size > 0 && characterCount(v.toString()) > size)
                throw ValueTooLongError(fields[i]->FieldName(), fields[i]->DisplayLabel(), size);
        }
        // Not one of the row's own texts (a trigger's write, say).
        throw;
    }
}

// Compares the key alone, so the row is deleted even if its other columns have changed since it
// was read. With a one-column key that is not null the shape is "D=".
void Resolver::remove(const DataSet &ds, const QList<QVariant> &values)
{
    const TableInfo &info = tableInfo(tableName(ds));
    const Layout &l = layout(ds, info);
    sql::SqlParams params;
    QByteArray shape("D");
    where(l, values, {}, params, shape, nullptr);
    auto it = m_layout.statements.find(shape);
    if (it == m_layout.statements.end()) {
        sql::SqlParams unused;
        QByteArray again;
        QString whereText;
        where(l, values, {}, unused, again, &whereText);
        it = m_layout.statements.insert(
            shape, QStringLiteral("DELETE FROM %1 WHERE %2").arg(bracket(info.name), whereText));
    }
    m_lastStatement = *it;
    if (m_session.execute(m_lastStatement, params) == 0)
        throw RowNotLocatedError();
}

} // namespace talvo::dataset
