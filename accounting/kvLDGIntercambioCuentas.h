#pragma once

#include <QDate>
#include <QObject>
#include <QString>

// Moves every reference to one account code to another inside a company:
// journal lines, VAT-book records, fixed assets, customers, suppliers, banks
// and bills, one set-based statement per column. The engines run on the
// caller's connection and transaction: the caller begins, commits, or rolls
// back when a call fails, so a renumbering is applied whole or not at all.
namespace talvo {

class TdcLDGCuentas;
class TfwConnection;
class TfwMemoryDataSet;
class TfwQuery;

// The accounts of a group: its codes longer than six characters
// (TLDGExistenSubCuentasGrupo), or every code of any length beginning with
// it, last code first (TLDGExistenCuentasGrupo).
class TLDGExistenSubCuentasGrupo : public QObject {
    Q_OBJECT
public:
    explicit TLDGExistenSubCuentasGrupo(QObject *owner, TfwConnection *connection = nullptr);
    // The open query of Cuenta and Titulo of the accounts whose code begins with `group`.
    TfwQuery *Open(int empresa, const QString &group);
    TfwQuery *Query() const { return m_query; }

protected:
    TLDGExistenSubCuentasGrupo(QObject *owner, TfwConnection *connection, const QString &sql);

private:
    TfwQuery *m_query = nullptr;
};

class TLDGExistenCuentasGrupo final : public TLDGExistenSubCuentasGrupo {
    Q_OBJECT
public:
    explicit TLDGExistenCuentasGrupo(QObject *owner, TfwConnection *connection = nullptr);
};

// Whether the engine first makes sure both accounts exist in the chart.
enum class TAccountCheck { Skip, Check };

// The exchange of one account code. Lifts the command time-out of its
// connection (0, no limit): one statement may cover every journal line of
// the company.
class TLDGIntercambioCuentas final : public QObject {
    Q_OBJECT
public:
    explicit TLDGIntercambioCuentas(QObject *owner, TfwConnection *connection = nullptr);

    // Every account column of the company; returns the rows changed.
    int Exchange(const QString &origin, const QString &target, int empresa, TAccountCheck check);
    // Journal lines by their entry's date, VAT records by theirs and bills by
    // their invoice date, from the start of `dateFrom` to the end of `dateTo`.
    int ExchangeInPeriod(const QString &origin, const QString &target, int empresa, const QDate &dateFrom,
        const QDate &dateTo, TAccountCheck check);

private:
    void checkAccounts(const QString &origin, const QString &target, int empresa, TAccountCheck check);
    int updateAccountColumn(
        const QString &table, const QString &column, const QString &origin, const QString &target, int empresa);
    int updateAccountColumnInPeriod(const QString &table, const QString &column, const QString &dateColumn,
        const QString &origin, const QString &target, int empresa, const QDate &dateFrom, const QDate &dateTo);

    TfwConnection *m_connection = nullptr;
    TdcLDGCuentas *m_accounts = nullptr;
};

// What the group exchange shows of its work; the window that runs it passes
// the program's progress window.
class IAccountExchangeProgress {
public:
    virtual ~IAccountExchangeProgress() = default;
    virtual void Begin(int total) = 0;
    virtual void SetPhase(const QString &text) = 0;
    virtual void SetTask(const QString &text) = 0;
    virtual void Step() = 0;
    virtual void End() = 0;
};

// Whether the group exchange deletes each old sub-account once moved.
enum class TOldAccounts { Keep, Delete };

// The exchange of every sub-account of a group for the same code under a new
// group, with the list of what was moved.
class TLDGIntercambioGrupoCuentas final : public QObject {
    Q_OBJECT
public:
    explicit TLDGIntercambioGrupoCuentas(QObject *owner, TfwConnection *connection = nullptr);

    // Group and NewGroup are group codes of one length (the caller checks).
    void ExchangeGroup(int empresa, const QString &group, const QString &newGroup, TOldAccounts oldAccounts,
        IAccountExchangeProgress *progress = nullptr);
    // Makes sure `target` exists, as a copy of `origin` (which must exist).
    void CreateTargetAccount(int empresa, const QString &origin, const QString &target);
    void AddResultRow(const QString &origin, const QString &target, const QString &title);

    // CuentaOrigen, CuentaDestino and Titulo of each account moved.
    TfwMemoryDataSet *Results() const { return m_results; }

private:
    TfwConnection *m_connection = nullptr;
    TfwMemoryDataSet *m_results = nullptr;
    TdcLDGCuentas *m_target = nullptr;
    TdcLDGCuentas *m_origin = nullptr;
    TLDGExistenSubCuentasGrupo *m_subaccounts = nullptr;
    TLDGExistenCuentasGrupo *m_accounts = nullptr;
    TLDGIntercambioCuentas *m_exchange = nullptr;
};

} // namespace talvo
