#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// The base of the record classes of the shop's tables: one query with the
// fields declared in code, a read mode (lists that may join the language
// table) and an update mode (one table by its key, one prepared query re-run
// per key), and edit, append, post and delete written as parameterised
// statements on that table by the key columns as read. Statements are sent
// as written, in the shop's dialect; parameters are named PAM_ and the
// column and set by position. Booleans are 'Y' for true.
namespace talvo::ecommerce {

class TYlosConnection;

enum class TYlosFieldKind { String, Integer, Float, Boolean, DateTime, Memo, Blob };

struct TYlosField {
    QString Name;
    TYlosFieldKind Kind = TYlosFieldKind::String;
    // The declared size of a string; 0 for the other kinds.
    int Size = 0;
    // Documents the shop's mandatory columns; not checked before a post.
    bool Required = false;
};

enum class TYlosRecordState { Inactive, Browse, Edit, Insert };

// The order key as the error texts write it: series, year and number joined
// by ":", the year in its shortest form (2024, not 2024.0).
QString YlosOrderKeyText(const QString &can, double eje, int numped);
// A float in its shortest text form.
QString YlosFloatText(double value);
// The time without its milliseconds: the shop's DATETIME keeps whole
// seconds, so this is what a write reads back as.
QDateTime YlosWholeSecond(const QDateTime &time);

class TYlosRecord {
public:
    virtual ~TYlosRecord();
    TYlosRecord(const TYlosRecord &) = delete;
    TYlosRecord &operator=(const TYlosRecord &) = delete;

    // Binds the record to the connection; the owner calls it right after
    // construction. An open query is closed. The record holds a prepared
    // query on the connection: it goes (or is bound elsewhere) before the
    // connection does.
    virtual void SetConnection(TYlosConnection &connection);

    const QString &ClassName() const { return m_className; }
    const QString &TableName() const { return m_table; }
    const QList<TYlosField> &Fields() const { return m_fields; }
    bool HasField(const QString &column) const;
    const TYlosField &Field(const QString &column) const;

    bool Active() const { return m_state != TYlosRecordState::Inactive; }
    void Close();
    bool IsUpdateMode() const { return m_updateMode; }

    int RecordCount() const { return int(m_rows.size()); }
    bool IsEmpty() const { return m_rows.isEmpty(); }
    bool Eof() const { return m_current >= m_rows.size(); }
    void First();
    void Next();
    // Moves to the first row whose columns equal the values, texts compared
    // without regard to case; false (and no move) when none does.
    bool Locate(const QString &column, const QVariant &value);
    bool Locate(const QStringList &columns, const QVariantList &values);

    // The current row's (or the row being written's) value; null when the
    // column was not read.
    QVariant Value(const QString &column) const;
    bool IsNull(const QString &column) const;
    QString AsString(const QString &column) const;
    int AsInteger(const QString &column) const;
    double AsFloat(const QString &column) const;
    bool AsBoolean(const QString &column) const;
    QDateTime AsDateTime(const QString &column) const;
    QByteArray AsBytes(const QString &column) const;

    // Only in Edit or Insert state. A bool given to a boolean column is
    // written 'Y' or 'N'.
    void SetValue(const QString &column, const QVariant &value);
    void SetBoolean(const QString &column, bool value);
    void SetNull(const QString &column);

    TYlosRecordState State() const { return m_state; }
    void Edit();
    void Append();
    // Writes the columns set since Edit or Append: texts cut to their
    // declared size (a key column too long is refused, never cut), times
    // cut to whole seconds. Nothing set, nothing sent.
    void Post();
    void Cancel();
    // Deletes the current row by its key as read.
    void Delete();

    // The text last sent to open the query.
    const QString &Statement() const { return m_statement; }

protected:
    TYlosRecord(QString className, QString table, QList<TYlosField> fields, QStringList keyColumns);

    // Read mode: runs the lines with the parameters; leaves update mode.
    void OpenRead(const QStringList &lines, const QVariantList &params = {});
    // Update mode: prepares the lines once and runs them with `paramCount`
    // null parameters (an empty result); nothing when already in it.
    void OpenUpdate(const QStringList &lines, int paramCount);
    // Re-runs the update-mode query for the key; true when a row came back.
    // Before OpenUpdate it raises " - No esta en modo Update".
    bool LocateUpdate(const QVariantList &params);
    // The same, raising " - No existe <entity> con código: <keyText>" when
    // nothing came back.
    void LocateUpdateOrRaise(const QVariantList &params, const QString &entity, const QString &keyText);
    // Prepares the lines as the record's query without running them and
    // without the update-mode flag (a record located by its own key).
    void PrepareKeyed(const QStringList &lines, int paramCount);
    // Runs the prepared query with the parameters; true when a row came back.
    bool RunPrepared(const QVariantList &params);
    // Executes a statement that returns no rows.
    void Execute(const QStringList &lines, const QVariantList &params);

    [[noreturn]] void RaiseNotFound(const QString &entity, const QString &keyText) const;
    [[noreturn]] void RaiseNotUpdateMode() const;

private:
    struct Row {
        QVariantList values;
        // The key columns' values as read: what edit and delete address.
        QVariantList key;
    };

    QSqlDatabase database() const;
    int indexOf(const QString &column) const;
    int indexOrRaise(const QString &column) const;
    const QVariantList *currentValues() const;
    void runAndFetch(QSqlQuery &query, const QVariantList &params);
    QVariant writtenValue(int index, const QVariant &value) const;
    QVariantList keyOf(const QVariantList &values) const;
    void requireWriting() const;
    [[noreturn]] void raiseDatabase(const QSqlQuery &query) const;

    QString m_className;
    QString m_table;
    QList<TYlosField> m_fields;
    QHash<QString, int> m_index;
    QList<int> m_keyIndexes;
    QString m_connection;

    std::optional<QSqlQuery> m_prepared;
    int m_preparedParams = 0;
    bool m_updateMode = false;
    QString m_statement;

    QList<Row> m_rows;
    qsizetype m_current = 0;
    TYlosRecordState m_state = TYlosRecordState::Inactive;
    // The row being written in Edit or Insert state, and its columns set.
    QVariantList m_buffer;
    QSet<int> m_assigned;
};

} // namespace talvo::ecommerce
