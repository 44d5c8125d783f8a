#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "platform/core/Currency.h"

// The budget twin of the balance calculator: the budgeted debit and credit
// of every matching account (group accounts included, through the
// budgets' view) for a fiscal year and a range of months, answered per
// account from memory.
namespace talvo {

class TfwConnection;
class TfwQuery;

class TLDGPresupuestosSaldosCuentas final : public QObject {
    Q_OBJECT
public:
    // `connection` none: a read-mode connection of its own.
    explicit TLDGPresupuestosSaldosCuentas(QObject *owner, TfwConnection *connection = nullptr);

    // The budgets of `ejercicio`, months primerMes..ultimoMes, of company
    // `empresa` and the further companies `otrasEmpresas` (filter text).
    // `niveles` is a ";" list of account levels, `filtroCuenta` an account
    // filter text; `centro` (filter text) and `proyecto` count only with
    // analytic accounting on.
    void Load(qint16 empresa, qint16 ejercicio, quint16 primerMes, quint16 ultimoMes, const QString &niveles,
        const QString &centro, const QString &proyecto, const QString &filtroCuenta, const QString &otrasEmpresas);
    // Sets Debe and Haber of the exact code; false, with zeros, when the
    // last load has no budget for it.
    bool Locate(const QString &cuenta);
    Currency Debe() const { return m_debe; }
    Currency Haber() const { return m_haber; }
    void Release();
    bool IsLoaded() const { return m_loaded; }

private:
    struct Row {
        QString cuenta;
        Currency debe;
        Currency haber;
    };

    TfwConnection *m_connection = nullptr;
    TfwQuery *m_query = nullptr;
    std::vector<Row> m_rows;
    bool m_loaded = false;
    Currency m_debe;
    Currency m_haber;
};

} // namespace talvo
