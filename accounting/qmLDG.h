#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <vector>

#include "platform/core/Currency.h"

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

// A debit and a credit total; Saldo = Debe - Haber (a debit balance is
// positive).
struct TDebeHaber {
    Currency Debe;
    Currency Haber;
};

// ---- balances

// Rebuilds LDGSubcuentasSaldos and re-creates LDGCuentasSaldos on
// `connection`, in one transaction (nested in the caller's when there is
// one) with no time-out: readers see the old rows or the new ones.
void RegenerateLedgerBalanceViews(TfwConnection &connection);

// The current balance of one sub-account: its journal lines (drafts left
// out) of every open fiscal year and every month.
class TLDGSaldoActualSubCuenta final : public TLDGQueryObject {
    Q_OBJECT
public:
    explicit TLDGSaldoActualSubCuenta(QObject *owner, TfwConnection *connection = nullptr);
    void Execute(int empresa, const QString &cuenta, TDebeHaber &totales);
};

// The balance of one sub-account over accounting months desdeMes to
// hastaMes of a fiscal year (journal lines only).
class TLDGSaldoSubCuenta final : public TLDGQueryObject {
    Q_OBJECT
public:
    explicit TLDGSaldoSubCuenta(QObject *owner, TfwConnection *connection = nullptr);
    void Execute(
        int empresa, const QString &cuenta, quint16 ejercicio, quint16 desdeMes, quint16 hastaMes, TDebeHaber &totales);
};

// The current balances of many accounts, loaded in one statement and
// answered from memory.
class TLDGSaldoActualCuentas final : public QObject {
    Q_OBJECT
public:
    explicit TLDGSaldoActualCuentas(QObject *owner, TfwConnection *connection = nullptr);

    // The accounts of `niveles` (a ";" list of levels, none: every code)
    // whose code matches the filter text `filtroCuenta` (a text the filter
    // parser refuses filters nothing); positioned on the first.
    void Load(qint16 empresa, const QString &niveles, const QString &filtroCuenta);
    void Unload();
    // Positions on the exact code; false (and zero totals) when absent.
    bool Locate(const QString &cuenta);
    void First();
    void Next();
    bool Eof() const;
    QString Cuenta() const;
    Currency Debe() const { return m_debe; }
    Currency Haber() const { return m_haber; }
    Currency Saldo() const { return m_debe - m_haber; }
    // The statement of the last Load.
    QString LastSQL() const;

private:
    struct Row {
        QString cuenta;
        Currency debe;
        Currency haber;
    };
    void takeCurrent();

    TfwConnection *m_connection = nullptr;
    TfwQuery *m_query = nullptr;
    bool m_loaded = false;
    std::vector<Row> m_rows;
    size_t m_pos = 0;
    Currency m_debe;
    Currency m_haber;
};

} // namespace talvo
