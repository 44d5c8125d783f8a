/*
 * Loads the whole result of a query into memory, lets the caller walk and read the rows, and turns
 * the edit of one row into a statement on a single table. Rows arrive through runAndFetch, from a
 * one-off query (OpenRead) or from the kept one (PrepareKeyed, then RunPrepared). Edit and Append
 * fill m_buffer, SetValue changes it and notes the column in m_assigned, and Post sends just those
 * columns before it updates the rows in memory. The state decides whether values come from the
 * buffer or from the row at m_current. SetConnection has to come before anything is run.
 */
#include "ecommerce/YlosRecord.h"

#include <QSqlError>
#include <QSqlRecord>

#include "ecommerce/YlosConnection.h"
#include "framework/util/fwException.h"

namespace talvo::ecommerce {

namespace {

const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");

// Gives a null the type of its column, so writtenValue binds a typed NULL. Booleans and memos
// travel as text.
QMetaType metaTypeOf(TYlosFieldKind kind)
{
    switch (kind) {
    case TYlosFieldKind::Integer:
        return QMetaType(QMetaType::Int);
    case TYlosFieldKind::Float:
        return QMetaType(QMetaType::Double);
    case TYlosFieldKind::DateTime:
        return QMetaType(QMetaType::QDateTime);
    case TYlosFieldKind::Blob:
        return QMetaType(QMetaType::QByteArray);
    case TYlosFieldKind::String:
    case TYlosFieldKind::Boolean:
    case TYlosFieldKind::Memo:
        break;
    }
    return QMetaType(QMetaType::QString);
}

// Null equals only null, not "" or 0. One text side is enough to compare as text, so the number 5
// finds "5" and "abc" finds "ABC".
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    if (a.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() == b.toDateTime();
    return QVariant::compare(a, b) == QPartialOrdering::Equivalent;
}

QString joined(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// The 'g' format drops trailing zeros: 2024.0 gives "2024" and 0.5 gives "0.5". From 1e15 upwards
// the text turns to exponent form.
QString YlosFloatText(double value)
{
    return QString::number(value, 'g', 15);
}

QDateTime YlosWholeSecond(const QDateTime &time)
{
    QDateTime cut = time;
    const QTime t = time.time();
    // Cuts, never rounds: 10:15:59.900 becomes 10:15:59.
    cut.setTime(QTime(t.hour(), t.minute(), t.second()));
    return cut;
}

QString YlosOrderKeyText(const QString &can, double eje, int numped)
{
    return can + QLatin1Char(':') + YlosFloatText(eje) + QLatin1Char(':') + QString::number(numped);
}

TYlosRecord::TYlosRecord(QString className, QString table, QList<TYlosField> fields, QStringList keyColumns)
    : m_className(std::move(className))
    , m_table(std::move(table))
    , m_fields(std::move(fields))
{
    // Upper-case names make column lookups case-insensitive. The index must be full before the key
    // columns are resolved through it; a key that is not among the fields raises here, at
    // construction.
    for (int i = 0; i < m_fields.size(); ++i)
        m_index.insert(m_fields[i].Name.toUpper(), i);
    for (const QString &key : keyColumns)
        m_keyIndexes.append(indexOrRaise(key));
}

TYlosRecord::~TYlosRecord() = default;

void TYlosRecord::SetConnection(TYlosConnection &connection)
{
    // The rows and the prepared query belong to the old connection, so both go first. Update mode
    // ends with them: OpenUpdate has to prepare again on the new connection.
    Close();
    m_prepared.reset();
    m_updateMode = false;
    m_connection = connection.ConnectionName();
}

bool TYlosRecord::HasField(const QString &column) const
{
    return indexOf(column) >= 0;
}

const TYlosField &TYlosRecord::Field(const QString &column) const
{
    return m_fields[indexOrRaise(column)];
}

// Drops the rows and any unposted change but keeps the prepared query and the update-mode flag, so
// the record can be run again for another key.
void TYlosRecord::Close()
{
    m_rows.clear();
    m_current = 0;
    m_buffer.clear();
    m_assigned.clear();
    m_state = TYlosRecordState::Inactive;
}

void TYlosRecord::First()
{
    m_current = 0;
}

// Stops one past the last row, which is what Eof tests. The state is not touched, and Post writes
// to the row at m_current, so the cursor must stay put between Edit and Post.
void TYlosRecord::Next()
{
    if (m_current < m_rows.size())
        ++m_current;
}

bool TYlosRecord::Locate(const QString &column, const QVariant &value)
{
    return Locate(QStringList {column}, QVariantList {value});
}

bool TYlosRecord::Locate(const QStringList &columns, const QVariantList &values)
{
    QList<int> indexes;
    for (const QString &column : columns)
        indexes.append(indexOrRaise(column));
    // The search starts at the first row, not the current one. A value missing from a shorter list
    // reads as null and matches just a null column.
    for (qsizetype r = 0; r < m_rows.size(); ++r) {
        bool all = true;
        for (qsizetype c = 0; c < indexes.size() && all; ++c)
            all = sameValue(m_rows[r].values[indexes[c]], values.value(c));
        if (all) {
            m_current = r;
            return true;
        }
    }
    return false;
}

// The buffer hides the row under the cursor, so a caller reads back what it has just set. The
// pointer is good only until the buffer or the rows change.
const QVariantList *TYlosRecord::currentValues() const
{
    if (m_state == TYlosRecordState::Edit || m_state == TYlosRecordState::Insert)
        return &m_buffer;
    if (m_current < m_rows.size())
        return &m_rows[m_current].values;
    return nullptr;
}

// Without a current row this gives null, but an undeclared column raises either way. Through the
// typed readers a null comes out as "", 0 or false; IsNull tells it from a real zero.
QVariant TYlosRecord::Value(const QString &column) const
{
    const int index = indexOrRaise(column);
    const QVariantList *values = currentValues();
    return values ? values->at(index) : QVariant();
}

bool TYlosRecord::IsNull(const QString &column) const
{
    return Value(column).isNull();
}

QString TYlosRecord::AsString(const QString &column) const
{
    return Value(column).toString();
}

int TYlosRecord::AsInteger(const QString &column) const
{
    return Value(column).toInt();
}

double TYlosRecord::AsFloat(const QString &column) const
{
    return Value(column).toDouble();
}

// Only "Y" is true, in either case and with blanks around it; "1", "true" and null are false.
bool TYlosRecord::AsBoolean(const QString &column) const
{
    return Value(column).toString().trimmed().compare(kYes, Qt::CaseInsensitive) == 0;
}

QDateTime TYlosRecord::AsDateTime(const QString &column) const
{
    return Value(column).toDateTime();
}

QByteArray TYlosRecord::AsBytes(const QString &column) const
{
    return Value(column).toByteArray();
}

void TYlosRecord::requireWriting() const
{
    if (m_state != TYlosRecordState::Edit && m_state != TYlosRecordState::Insert)
        throw EfwException(m_className + QStringLiteral(" - El registro no está en edición"));
}

void TYlosRecord::SetValue(const QString &column, const QVariant &value)
{
    requireWriting();
    const int index = indexOrRaise(column);
    // A bool becomes text already here, so that AsBoolean is right before the post too. Other
    // conversions and the size cut wait for writtenValue.
    QVariant stored = value;
    if (m_fields[index].Kind == TYlosFieldKind::Boolean && value.typeId() == QMetaType::Bool)
        stored = value.toBool() ? kYes : kNo;
    m_buffer[index] = stored;
    m_assigned.insert(index);
}

void TYlosRecord::SetBoolean(const QString &column, bool value)
{
    SetValue(column, value ? kYes : kNo);
}

void TYlosRecord::SetNull(const QString &column)
{
    SetValue(column, QVariant());
}

void TYlosRecord::Edit()
{
    if (m_state == TYlosRecordState::Edit || m_state == TYlosRecordState::Insert)
        return;
    // An empty table name marks a read-only record, such as a list over several tables.
    if (m_table.isEmpty())
        throw EfwException(m_className + QStringLiteral(" - Es de solo lectura"));
    if (m_state == TYlosRecordState::Inactive || m_current >= m_rows.size())
        throw EfwException(m_className + QStringLiteral(" - No hay registro que modificar"));
    m_buffer = m_rows[m_current].values;
    m_assigned.clear();
    m_state = TYlosRecordState::Edit;
}

void TYlosRecord::Append()
{
    if (m_table.isEmpty())
        throw EfwException(m_className + QStringLiteral(" - Es de solo lectura"));
    // Changes still pending are dropped, not posted.
    if (m_state == TYlosRecordState::Edit || m_state == TYlosRecordState::Insert)
        Cancel();
    // One null per field. Columns left unset stay out of the INSERT, so the table's own defaults
    // apply to them.
    m_buffer = QVariantList(m_fields.size());
    m_assigned.clear();
    m_state = TYlosRecordState::Insert;
}

void TYlosRecord::Cancel()
{
    if (m_state != TYlosRecordState::Edit && m_state != TYlosRecordState::Insert)
        return;
    m_buffer.clear();
    m_assigned.clear();
    m_state = TYlosRecordState::Browse;
}

QVariant TYlosRecord::writtenValue(int index, const QVariant &value) const
{
    const TYlosField &field = m_fields[index];
    // Nulls leave before the conversions, which would turn them into "" or 0.
    if (value.isNull())
        return QVariant(metaTypeOf(field.Kind));
    switch (field.Kind) {
    case TYlosFieldKind::String: {
        const QString text = value.toString();
        // The shop counts characters, not UTF-16 units: a character beyond
        // the basic plane is one, and is never split.
        const QList<uint> characters = text.toUcs4();
        // Size 0 means no limit. With size 5, "ABCDEFG" is sent as "ABCDE" in a plain column and
        // refused in a key column.
        if (field.Size <= 0 || characters.size() <= field.Size)
            return text;
        // A key cut to fit would address another row.
        if (m_keyIndexes.contains(index))
            throw EfwException(m_className
                + QStringLiteral(" - El código \"%1\" no cabe en %2 (%3 caracteres)")
                      .arg(text, field.Name)
                      .arg(field.Size));
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), field.Size);
    }
    case TYlosFieldKind::DateTime: {
        return YlosWholeSecond(value.toDateTime());
    }
    case TYlosFieldKind::Boolean:
        if (value.typeId() == QMetaType::Bool)
            return value.toBool() ? kYes : kNo;
        return value.toString();
    case TYlosFieldKind::Integer:
        return value.toLongLong();
    case TYlosFieldKind::Float:
        return value.toDouble();
    case TYlosFieldKind::Blob:
        return value.toByteArray();
    case TYlosFieldKind::Memo:
        break;
    }
    return value.toString();
}

QVariantList TYlosRecord::keyOf(const QVariantList &values) const
{
    QVariantList key;
    for (int index : m_keyIndexes)
        key.append(values.value(index));
    return key;
}

void TYlosRecord::Post()
{
    if (m_state != TYlosRecordState::Edit && m_state != TYlosRecordState::Insert)
        return;
    QList<int> columns(m_assigned.cbegin(), m_assigned.cend());
    // A QSet has no fixed order; sorting by field position gives the same statement text for the
    // same set of columns.
    std::sort(columns.begin(), columns.end());
    QVariantList written = m_buffer;
    QVariantList params;
    QStringList names;
    for (int index : columns) {
        // Names and parameters grow in step because Execute binds by position. The converted value
        // also goes into `written`, so memory ends up holding what was sent, such as the cut text.
        written[index] = writtenValue(index, m_buffer[index]);
        params.append(written[index]);
        names.append(m_fields[index].Name);
    }
    if (m_state == TYlosRecordState::Insert) {
        if (!columns.isEmpty()) {
            QStringList placeholders;
            for (const QString &name : names)
                placeholders.append(QStringLiteral(":PAM_") + name);
            // If this raises, the state and the buffer stay as they were, so the caller can
            // correct a value and post again, or cancel.
            Execute({QStringLiteral("INSERT INTO %1 (%2)").arg(m_table, names.join(QStringLiteral(", "))),
                        QStringLiteral("VALUES (%1)").arg(placeholders.join(QStringLiteral(", ")))},
                params);
        }
        if (m_current > m_rows.size())
            m_current = m_rows.size();
        // The new row goes in at the cursor, ahead of the row that was there, and becomes the
        // current one. Its key comes from the written values; columns not set stay null in memory,
        // whatever the database stored in them.
        m_rows.insert(m_current, Row {written, keyOf(written)});
    } else {
        Row &row = m_rows[m_current];
        if (!columns.isEmpty()) {
            QStringList sets;
            for (const QString &name : names)
                sets.append(name + QStringLiteral(" = :PAM_") + name);
            QStringList where;
            for (int key = 0; key < m_keyIndexes.size(); ++key) {
                const QString &name = m_fields[m_keyIndexes[key]].Name;
                where.append(name + QStringLiteral(" = :PAM_OLD_") + name);
                // Key parameters follow the SET ones, as their placeholders do. They carry the key
                // as read: a row whose number changes from 15 to 16 is still found by 15, and
                // PAM_OLD_ keeps both values of that column apart.
                params.append(writtenValue(m_keyIndexes[key], row.key[key]));
            }
            Execute({QStringLiteral("UPDATE %1 SET %2").arg(m_table, sets.join(QStringLiteral(", "))),
                        QStringLiteral("WHERE %1").arg(where.join(QStringLiteral(" AND ")))},
                params);
        }
        row.values = written;
        row.key = keyOf(written);
    }
    m_buffer.clear();
    m_assigned.clear();
    m_state = TYlosRecordState::Browse;
}

void TYlosRecord::Delete()
{
    // A row being inserted is not in the table yet, so dropping the buffer is enough.
    if (m_state == TYlosRecordState::Insert) {
        Cancel();
        return;
    }
    Cancel();
    if (m_table.isEmpty())
        throw EfwException(m_className + QStringLiteral(" - Es de solo lectura"));
    if (m_state != TYlosRecordState::Browse || m_current >= m_rows.size())
        throw EfwException(m_className + QStringLiteral(" - No hay registro que borrar"));
    const Row &row = m_rows[m_current];
    QStringList where;
    QVariantList params;
    for (int key = 0; key < m_keyIndexes.size(); ++key) {
        const QString &name = m_fields[m_keyIndexes[key]].Name;
        where.append(name + QStringLiteral(" = :PAM_") + name);
        params.append(writtenValue(m_keyIndexes[key], row.key[key]));
    }
    Execute({QStringLiteral("DELETE FROM %1").arg(m_table),
                QStringLiteral("WHERE %1").arg(where.join(QStringLiteral(" AND ")))},
        params);
    // Reached only when the statement succeeded. The cursor now stands on the following row, or at
    // the end, so a loop that deletes must not also call Next.
    m_rows.removeAt(m_current);
}

QSqlDatabase TYlosRecord::database() const
{
    if (m_connection.isEmpty())
        throw EfwException(m_className + QStringLiteral(" - Sin conexión"));
    return QSqlDatabase::database(m_connection, false);
}

void TYlosRecord::raiseDatabase(const QSqlQuery &query) const
{
    throw EYlosDatabaseError(YlosErrorText(query.lastError()));
}

void TYlosRecord::runAndFetch(QSqlQuery &query, const QVariantList &params)
{
    // Closing first means a failed run leaves the record inactive and empty, not showing the rows
    // of the previous key.
    Close();
    for (int i = 0; i < params.size(); ++i)
        query.bindValue(i, params[i]);
    if (!query.exec())
        raiseDatabase(query);
    const QSqlRecord record = query.record();
    QList<int> columns;
    // Columns are matched by name, so their order in the SELECT is free; a declared field the
    // query does not return gets -1 and stays null.
    for (const TYlosField &field : m_fields)
        columns.append(record.indexOf(field.Name));
    while (query.next()) {
        Row row {QVariantList(m_fields.size()), {}};
        for (int i = 0; i < m_fields.size(); ++i) {
            if (columns[i] >= 0)
                row.values[i] = query.value(columns[i]);
        }
        row.key = keyOf(row.values);
        m_rows.append(std::move(row));
    }
    // The rows are all in memory by now. Finishing frees the result set and keeps a prepared query
    // ready for its next run.
    query.finish();
    m_state = TYlosRecordState::Browse;
}

void TYlosRecord::OpenRead(const QStringList &lines, const QVariantList &params)
{
    m_updateMode = false;
    m_prepared.reset();
    m_statement = joined(lines);
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(m_statement))
        raiseDatabase(query);
    runAndFetch(query, params);
}

void TYlosRecord::PrepareKeyed(const QStringList &lines, int paramCount)
{
    m_updateMode = false;
    m_statement = joined(lines);
    m_prepared.emplace(database());
    m_prepared->setForwardOnly(true);
    m_preparedParams = paramCount;
    if (!m_prepared->prepare(m_statement)) {
        // Copied before the reset, which destroys the query the error is read from.
        const QSqlError error = m_prepared->lastError();
        m_prepared.reset();
        throw EYlosDatabaseError(YlosErrorText(error));
    }
    Close();
}

bool TYlosRecord::RunPrepared(const QVariantList &params)
{
    if (!m_prepared)
        RaiseNotUpdateMode();
    runAndFetch(*m_prepared, params);
    return !m_rows.isEmpty();
}

void TYlosRecord::OpenUpdate(const QStringList &lines, int paramCount)
{
    if (m_updateMode)
        return;
    PrepareKeyed(lines, paramCount);
    // A key compared with NULL matches no row, so this run leaves the record open but empty.
    RunPrepared(QVariantList(paramCount));
    // Set last: if preparing or running raises, the flag stays off and the next call prepares
    // again.
    m_updateMode = true;
}

// Each call replaces the rows and drops any unposted change, so post before moving to another key.
bool TYlosRecord::LocateUpdate(const QVariantList &params)
{
    if (!m_updateMode)
        RaiseNotUpdateMode();
    return RunPrepared(params);
}

void TYlosRecord::LocateUpdateOrRaise(const QVariantList &params, const QString &entity, const QString &keyText)
{
    if (!LocateUpdate(params))
        RaiseNotFound(entity, keyText);
}

// Runs on a query of its own, so the rows in memory, the prepared query and Statement() are left
// alone.
void TYlosRecord::Execute(const QStringList &lines, const QVariantList &params)
{
    QSqlQuery query(database());
    if (!query.prepare(joined(lines)))
        raiseDatabase(query);
    for (int i = 0; i < params.size(); ++i)
        query.bindValue(i, params[i]);
    if (!query.exec())
        raiseDatabase(query);
}

void TYlosRecord::RaiseNotFound(const QString &entity, const QString &keyText) const
{
    throw EfwException(m_className + QStringLiteral(" - No existe %1 con código: %2").arg(entity, keyText));
}

void TYlosRecord::RaiseNotUpdateMode() const
{
    throw EfwException(m_className + QStringLiteral(" - No esta en modo Update"));
}

int TYlosRecord::indexOf(const QString &column) const
{
    return m_index.value(column.toUpper(), -1);
}

// Turns a mistyped column into an error that names it, before the -1 of indexOf can serve as a
// list position.
int TYlosRecord::indexOrRaise(const QString &column) const
{
    const int index = indexOf(column);
    if (index < 0)
        throw EfwException(m_className + QStringLiteral(" - Campo desconocido: ") + column);
    return index;
}

} // namespace talvo::ecommerce
