#pragma once

#include <QObject>
#include <QString>

#include "framework/data/fwContext.h"
#include "platform/core/Currency.h"

// The budget of one account, fiscal year and centre by month: three
// one-row tables "Debe", "Haber" and "Saldo" (Mes1..Mes12, Total and
// ARepartirX12). A month typed in "Debe" or "Haber" is written at once; an
// amount typed in ARepartirX12 is spread evenly over the twelve months.
namespace talvo {

class TdcLDGCuentasPresupuesto;
class TfwConnection;
class TfwMemoryDataSet;
class TfwQuery;

enum class TBudgetSide { Debe, Haber };

class TLDGPresupuestoCuenta final : public QObject {
    Q_OBJECT
public:
    TLDGPresupuestoCuenta(QObject *owner, TfwConnection *connection, const TfwContext &context);

    TfwMemoryDataSet *Debe() const { return m_debe; }
    TfwMemoryDataSet *Haber() const { return m_haber; }
    TfwMemoryDataSet *Saldo() const { return m_saldo; }
    TfwMemoryDataSet *Table(TBudgetSide side) const { return side == TBudgetSide::Debe ? m_debe : m_haber; }

    // The budget shown: with analytic accounting off the centre is always
    // the empty one. Reads the budget.
    void SetAccount(const QString &cuenta, int ejercicio, const QString &centro);
    QString Cuenta() const { return m_cuenta; }
    int Ejercicio() const { return m_ejercicio; }
    QString Centro() const { return m_centro; }

    // The stored budget into the three tables.
    void Read();
    // Writes one month's amount (a 0 keeps or creates its row) and
    // recomputes the totals.
    void WriteMonth(TBudgetSide side, int month, Currency amount);
    // Every month takes amount / 12 rounded to four decimals; the twelve
    // writes are one unit of work, so a failure leaves the stored months as
    // they were (and the tables show them again).
    void Spread(TBudgetSide side, Currency amount);

private:
    void writeRow(TBudgetSide side, int month, Currency amount);
    void recompute();
    void lock(bool locked);
    void userChange(TBudgetSide side, const QString &fieldName);

    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    TdcLDGCuentasPresupuesto *m_budget = nullptr;
    TfwQuery *m_query = nullptr;
    TfwMemoryDataSet *m_debe = nullptr;
    TfwMemoryDataSet *m_haber = nullptr;
    TfwMemoryDataSet *m_saldo = nullptr;
    QString m_cuenta;
    int m_ejercicio = 0;
    QString m_centro;
    bool m_loading = false;
};

} // namespace talvo
