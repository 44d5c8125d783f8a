#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/dataset/core/DataSet.h"

class QSqlQuery;

namespace talvo::sql {
class SqlSession;
class SqlStatement;
} // namespace talvo::sql

namespace talvo::dataset {

class Resolver;

enum class CursorType : quint8 { Unspecified, ForwardOnly, Keyset, Dynamic, Static };
enum class LockType : quint8 { Unspecified, ReadOnly, Pessimistic, Optimistic, BatchOptimistic };

// A named parameter of a statement (":@Codigo" is "@Codigo"). With a data
// type, a value that cannot become that type is refused.
class SqlParameter {
public:
    explicit SqlParameter(QString name)
        : m_name(std::move(name))
    {
    }
    QString Name() const { return m_name; }
    FieldType DataType() const { return m_type; }
    void setDataType(FieldType type) { m_type = type; }
    QVariant Value() const { return m_value; }
    void setValue(const QVariant &value);
    void Clear() { m_value = QVariant(); }

private:
    QString m_name;
    FieldType m_type = FieldType::Unknown;
    QVariant m_value;
};

// A client cursor over one statement in the program's dialect: every row is
// fetched into memory at open, so it can be sorted, filtered and browsed
// after being detached from its session. Its changes are written back by a
// Resolver unless the lock type is read-only. The statement is prepared once
// per text; Requery runs it again with the current parameter values.
class SqlDataSet : public DataSet {
    Q_OBJECT
public:
    explicit SqlDataSet(QObject *parent = nullptr);
    ~SqlDataSet() override;

    sql::SqlSession *session() const { return m_session; }
    void setSession(sql::SqlSession *session);
    // Lets go of the session: the rows stay browsable and editable in memory.
    void Detach();

    QString CommandText() const { return m_text; }
    // A new text closes the data set and parses its parameters.
    void setCommandText(const QString &text);
    const std::vector<std::unique_ptr<SqlParameter>> &Parameters() const { return m_params; }
    SqlParameter *FindParam(const QString &name) const;
    SqlParameter *ParamByName(const QString &name) const;

    int CommandTimeout() const { return m_commandTimeout; }
    void setCommandTimeout(int seconds) { m_commandTimeout = seconds; }
    talvo::dataset::CursorType CursorType() const { return m_cursorType; }
    void setCursorType(talvo::dataset::CursorType t) { m_cursorType = t; }
    talvo::dataset::LockType LockType() const { return m_lockType; }
    void setLockType(talvo::dataset::LockType t) { m_lockType = t; }
    // At most this many rows are fetched (0 = all).
    int MaxRecords() const { return m_maxRecords; }
    void setMaxRecords(int n) { m_maxRecords = n; }
    // Users' own SQL: opened as a confined run (ConfinedRun.h), read-only
    // under the confined role, with the command time-out as its statement
    // time-out.
    bool Confined() const { return m_confined; }
    void setConfined(bool confined) { m_confined = confined; }

    bool CanModify() const override;
    // Runs the statement without rows; returns the rows affected.
    int ExecSQL();
    // Runs the statement again (current parameter values) and goes to the first row.
    void Requery() override;
    // Runs it again and stays on the same record number.
    void Refresh() override;
    // What Requery does when the statement gives no row, without asking the
    // server: for a caller whose parameters now name no row.
    void RequeryEmpty();

    // Statements prepared so far (the same text is prepared once).
    int prepareCount() const { return m_prepareCount; }
    Resolver *resolver() const { return m_resolver.get(); }

protected:
    void internalOpen(bool fieldInfoOnly) override;
    void internalClose() override;
    void internalPost(QList<QVariant> &values, const QList<QVariant> &oldValues, bool inserting) override;
    void internalDelete(const QList<QVariant> &values) override;

private:
    sql::SqlStatement &statement();
    void execute();
    void refetch();
    void readRows(QSqlQuery &query);
    // Runs the statement (confined or not) and hands its rows to `read`.
    void withRows(const std::function<void(QSqlQuery &)> &read);

    sql::SqlSession *m_session = nullptr;
    QString m_text;
    std::vector<std::unique_ptr<SqlParameter>> m_params;
    std::unique_ptr<sql::SqlStatement> m_statement;
    std::unique_ptr<Resolver> m_resolver;
    int m_commandTimeout = 86400;
    talvo::dataset::CursorType m_cursorType = talvo::dataset::CursorType::Static;
    talvo::dataset::LockType m_lockType = talvo::dataset::LockType::Optimistic;
    int m_maxRecords = 0;
    int m_prepareCount = 0;
    bool m_confined = false;
};

} // namespace talvo::dataset
