#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "platform/core/Currency.h"

// The balance engine of the trial balances and financial statements: one
// grouped statement per column of figures loads the debit and credit of
// every matching account, then each account line is answered from memory.
// With analytics on, a report for direct cost centres can take in the share
// of the indirect centres that the allocation rules give them.
namespace talvo {

class TfwConnection;
class TfwQuery;
class TLDGExisteCuenta;

// Rebuilds the session table #REPARTO (CentroIndirecto, CentroDirecto,
// PorcentajeReparto) of the connection: the fixed shares of the indirect
// centres as configured, or for a centre with a formula (an account prefix)
// the configured shares weighted by each direct centre's balance of the
// formula accounts in the months asked, so that they add up to 100. A
// direct centre without such a balance gets no row.
class TLDGAnaliticaRepartoCentrosIndirectos final : public QObject {
    Q_OBJECT
public:
    TLDGAnaliticaRepartoCentrosIndirectos(QObject *owner, TfwConnection *connection);
    // Raises a stop naming the centre when its weighted balances cancel out
    // (no share can be computed).
    void Execute(int empresa, qint16 ejercicio, quint16 desdeMes, quint16 hastaMes);
    // The company's indirect centres as the last Execute read them.
    const std::vector<QString> &IndirectCentres() const { return m_indirect; }

private:
    void addFixedShares(int empresa, const QString &centro);
    void addVariableShares(int empresa, qint16 ejercicio, quint16 desdeMes, quint16 hastaMes, const QString &centro,
        const QString &formula);

    TfwConnection *m_connection = nullptr;
    TfwQuery *m_query = nullptr;
    std::vector<QString> m_indirect;
};

class TLDGSaldosCuentas final : public QObject {
    Q_OBJECT
public:
    explicit TLDGSaldosCuentas(QObject *owner, TfwConnection *connection = nullptr);

    // The journal balances of `ejercicio`, months desdeMes..hastaMes, of
    // company `empresa` and the further companies `empresas` (filter text,
    // "2|3"). `niveles` is a ";" list of account levels, `filtroCuenta` an
    // account filter text; `centro` (filter text) and `proyecto` count only
    // with analytics on, and with `imputarIndirectos` the indirect centres'
    // shares towards the matching direct centres are added.
    void Load(qint16 empresa, qint16 ejercicio, quint16 desdeMes, quint16 hastaMes, const QString &niveles,
        const QString &centro, bool imputarIndirectos, const QString &proyecto, const QString &filtroCuenta,
        const QString &empresas);
    void Unload();
    // Sets Debe and Haber of the exact code (direct plus allocated amounts);
    // false, with zeros, when neither table has it.
    bool Locate(const QString &cuenta);
    Currency Debe() const { return m_debe; }
    Currency Haber() const { return m_haber; }
    Currency Saldo() const { return m_debe - m_haber; }
    bool IsLoaded() const { return m_loaded; }
    bool AllocationLoaded() const { return m_allocationLoaded; }
    TfwConnection *Connection() const { return m_connection; }

    struct Row {
        QString cuenta;
        Currency debe;
        Currency haber;
    };

private:
    void readRows(std::vector<Row> &rows);

    TfwConnection *m_connection = nullptr;
    TfwQuery *m_query = nullptr;
    TLDGAnaliticaRepartoCentrosIndirectos *m_allocation = nullptr;
    std::vector<Row> m_direct;
    std::vector<Row> m_allocated;
    bool m_loaded = false;
    bool m_allocationLoaded = false;
    Currency m_debe;
    Currency m_haber;
};

// The balances of a group of accounts (a code prefix) in a year and in the
// previous year; the caller walks the returned query of the group's codes.
class TLDGSaldoGrupoCuentas final : public QObject {
    Q_OBJECT
public:
    explicit TLDGSaldoGrupoCuentas(QObject *owner, TfwConnection *connection = nullptr);

    TfwQuery *Open(qint16 empresa, qint16 ejercicio, quint16 desdeMes, quint16 hastaMes, const QString &centro,
        bool imputarIndirectos, const QString &proyecto, const QString &prefijo, const QString &empresas);
    QString Cuenta() const;
    QString Titulo() const;
    // 0 at the end of the query and for an account without balance.
    Currency Saldo() const;
    Currency SaldoAnterior() const;
    TLDGSaldosCuentas *Year() const { return m_year; }
    TLDGSaldosCuentas *PreviousYear() const { return m_previous; }

private:
    Currency balanceOf(TLDGSaldosCuentas *calculator) const;

    TfwQuery *m_query = nullptr;
    TLDGSaldosCuentas *m_year = nullptr;
    TLDGSaldosCuentas *m_previous = nullptr;
    TLDGExisteCuenta *m_exists = nullptr;
};

} // namespace talvo
