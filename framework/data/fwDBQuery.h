#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/dataset/sql/SqlDataSet.h"
#include "platform/sql/SqlSession.h"

namespace talvo {

class TfwConnection;
class TfwTraceStatement;

// The statement lines of a query; every change is reported to the owner.
class TfwSQLText final {
public:
    TfwSQLText &operator<<(const QString &line)
    {
        Add(line);
        return *this;
    }
    void Add(const QString &line);
    void Clear();
    // Replaces every line by the lines of `text`.
    void SetText(const QString &text);
    // The lines joined by line breaks.
    QString Text() const { return m_lines.join(u'\n'); }
    QString join(QChar sep) const { return m_lines.join(sep); }
    const QStringList &Lines() const { return m_lines; }
    int Count() const { return int(m_lines.size()); }

    std::function<void()> OnChange;

private:
    void changed();
    QStringList m_lines;
};

// A named parameter (":@Codigo" is "@Codigo"); typed values are checked.
using TfwParameter = dataset::SqlParameter;

// The program's query: a client cursor over one statement in SQL Server's
// dialect, run on a framework connection (or a session bound directly),
// with its text kept as lines, a hook after each cursor open, and the SQL
// monitor's trace.
class TfwQuery : public dataset::SqlDataSet {
    Q_OBJECT
public:
    using AfterOpenCursorHook = std::function<void(TfwQuery &sender)>;

    explicit TfwQuery(QObject *owner = nullptr);
    ~TfwQuery() override;

    // Any change closes the query.
    TfwSQLText &SQL() { return m_sql; }
    const TfwSQLText &SQL() const { return m_sql; }
    void SetSQLText(const QString &text) { m_sql.SetText(text); }

    void SetDBConnection(TfwConnection *connection);
    TfwConnection *DBConnection() const { return m_connection; }
    // Binds the query to a session directly (the session connection's, say).
    void SetSession(sql::SqlSession *session);
    sql::SqlSession *Session() const;

    // The statement's parameters, in order of first use.
    QList<TfwParameter *> Params() const;

    void SetCommandTimeout(int seconds) { setCommandTimeout(seconds); }
    // The statement is prepared when it first runs and kept while its text
    // stays the same; nothing more to do ahead of that.
    void Prepare() { }
    // The statement of the current text has been prepared on the session.
    bool Prepared() const;
    // 0 unspecified, 1 forward only, 2 keyset, 3 dynamic, 4 static; other
    // codes (low seven bits looked at) change nothing.
    void SetCursorType(quint8 code);

    void SetAfterOpenCursor(AfterOpenCursorHook hook) { m_afterOpenCursor = std::move(hook); }

    // Runs the statement without result rows, with the query's parameters;
    // returns the rows affected.
    int ExecSQL();
    int RowsAffected() const { return m_rowsAffected; }
    // Runs the statement again; the monitor shows it like an open.
    void Requery() override;

protected:
    void internalOpen(bool fieldInfoOnly) override;

private:
    void sqlChanged();
    void cursorOpened();

    TfwSQLText m_sql;
    TfwConnection *m_connection = nullptr;
    std::unique_ptr<TfwTraceStatement> m_trace;
    AfterOpenCursorHook m_afterOpenCursor;
    int m_rowsAffected = 0;
    int m_preparesBeforeText = 0;
};

// A query bound to one table's primary-key fields.
class TfwTableQuery : public TfwQuery {
    Q_OBJECT
public:
    explicit TfwTableQuery(QObject *owner = nullptr);

    // ";"-separated names; a blank text empties the list. Raises
    // "PrimaryKeyField %s not Found." for a name that is no field.
    void SetPrimaryKeyFields(const QString &names);
    QString PrimaryKeyFields() const { return m_primaryKeyFields; }
    QList<dataset::Field *> KeyFields() const;
    // One key field: its value; several: a list in key order; none: a list
    // of one empty value.
    QVariant GetKeyValues() const;

private:
    QString m_primaryKeyFields;
    QStringList m_keyNames;
};

// The data set of a data component: every data-set event goes, with its
// number, to the handler in its slot, after the public event property.
class TfwDataQuery : public TfwTableQuery {
    Q_OBJECT
public:
    using EventSlot = std::function<void(quint8 eventNumber)>;

    explicit TfwDataQuery(QObject *owner = nullptr);
    void SetEventHandler(dataset::DataSetEvent event, EventSlot handler);
    void SetAllEventHandlers(const EventSlot &handler);

protected:
    void eventFired(dataset::DataSetEvent event) override;

private:
    std::array<EventSlot, dataset::DataSetEventCount> m_slots;
};

// A statement without rows.
class TfwDBCommand final : public QObject {
    Q_OBJECT
public:
    explicit TfwDBCommand(QObject *owner = nullptr);
    void SetDBConnection(TfwConnection *connection);
    void SetSession(sql::SqlSession *session) { m_session = session; }
    QString CommandText() const { return m_text; }
    void SetCommandText(const QString &text) { m_text = text; }
    int CommandTimeout() const { return m_commandTimeout; }
    void SetCommandTimeout(int seconds) { m_commandTimeout = seconds; }
    // Runs the text with the given values; returns the rows affected.
    int Execute(const sql::SqlParams &params = {});
    int RowsAffected() const { return m_rowsAffected; }

private:
    TfwConnection *m_connection = nullptr;
    sql::SqlSession *m_session = nullptr;
    QString m_text;
    int m_commandTimeout;
    int m_rowsAffected = 0;
};

struct TfwProcParameter {
    QString name; // "@Nombre"
    QVariant value;
};

// A stored procedure: the PostgreSQL function of the same name and arguments.
class TfwDBStoredProc final : public QObject {
    Q_OBJECT
public:
    explicit TfwDBStoredProc(QObject *owner = nullptr);
    void SetDBConnection(TfwConnection *connection);
    void SetSession(sql::SqlSession *session) { m_session = session; }
    QString ProcedureName() const { return m_name; }
    void SetProcedureName(const QString &name) { m_name = name; }
    QList<TfwProcParameter> &Parameters() { return m_parameters; }
    int CommandTimeout() const { return m_commandTimeout; }
    void SetCommandTimeout(int seconds) { m_commandTimeout = seconds; }
    // Calls it with the parameters by name; the first column of its first
    // row (invalid when it returns none).
    QVariant ExecProc();

private:
    TfwConnection *m_connection = nullptr;
    sql::SqlSession *m_session = nullptr;
    QString m_name;
    QList<TfwProcParameter> m_parameters;
    int m_commandTimeout;
};

// Finds the first, previous, next or last row of a table in key order with
// one "Select Top 1" statement, kept prepared while its text stays the same.
class TfwSQLNavigator final : public QObject {
    Q_OBJECT
public:
    explicit TfwSQLNavigator(QObject *owner = nullptr);
    ~TfwSQLNavigator() override;

    void SetDBConnection(TfwConnection *connection);
    void SetSession(sql::SqlSession *session);
    QString TableName() const { return m_tableName; }
    void SetTableName(const QString &name) { m_tableName = name; }
    bool PerCompany() const { return m_perCompany; }
    void SetPerCompany(bool perCompany) { m_perCompany = perCompany; }
    // The company a per-company table's rows are searched in, asked at each
    // search (a data component's navigator asks its component). A per-company
    // search without one raises DatabaseError.
    void SetCompany(std::function<int()> company) { m_company = std::move(company); }

    // `values` and `operators`: one value each, or lists as long as `fields`;
    // Null values search without key conditions. True when a row is found;
    // its key is then in KeyValues().
    bool First(const QList<dataset::Field *> &fields, const QVariant &values, const QVariant &operators);
    bool Next(const QList<dataset::Field *> &fields, const QVariant &values, const QVariant &operators);
    bool Prior(const QList<dataset::Field *> &fields, const QVariant &values, const QVariant &operators);
    bool Last(const QList<dataset::Field *> &fields, const QVariant &values, const QVariant &operators);
    // The key of the last row found: one value, or a list for compound keys.
    QVariant KeyValues() const { return m_keyValues; }
    TfwQuery *Query() const { return m_query; }

private:
    bool search(
        const QList<dataset::Field *> &fields, const QVariant &values, const QVariant &operators, bool descending);

    TfwQuery *m_query;
    QString m_tableName;
    bool m_perCompany = false;
    std::function<int()> m_company;
    QVariant m_keyValues;
};

} // namespace talvo
