#pragma once

#include <QDate>
#include <QObject>
#include <QString>

// The small query objects through which accounting screens and processes
// ask the database one precise question or run one set-based change of the
// chart. Each prepares its statement once and runs it again with new
// parameter values, so callers that ask inside loops rebuild no SQL.
//
// Every object works on the connection given at creation or, without one,
// on the thread's shared read connection. The company of the statements is
// the session's current company unless an operation takes one.
namespace talvo {

class TfwConnection;
class TfwQuery;

// What every query object holds: its connection and its one statement.
class TLDGQueryObject : public QObject {
    Q_OBJECT
public:
    TfwConnection *Connection() const { return m_connection; }
    TfwQuery *Query() const { return m_query; }

protected:
    TLDGQueryObject(QObject *owner, TfwConnection *connection, const QString &sql);
    // Sets PARAM_EMPRESA (when the statement has it) to the current company.
    void SetCompanyParam();
    // Requeries when open (reopening when that fails), else opens.
    void Run();
    // The first column of the first row; null when none or NULL.
    QVariant FirstValue() const;

    TfwConnection *m_connection = nullptr;
    TfwQuery *m_query = nullptr;
};

// The fiscal year of the current company that holds a date.
class TLDGBuscarEjercicio final : public TLDGQueryObject {
    Q_OBJECT
public:
    explicit TLDGBuscarEjercicio(QObject *owner, TfwConnection *connection = nullptr);
    // 0 when no year holds it; with raiseIfNone a stop saying where to add one.
    qint16 Execute(bool raiseIfNone, const QDate &fecha);
};

} // namespace talvo
