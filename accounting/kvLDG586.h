#pragma once

#include <QString>
#include <QVariant>

#include "platform/core/Currency.h"
#include "reports/fwQueryReport.h"

// "Balance Presupuesto": the actual balances of the chart of accounts
// against their budgets, for the last month of a range and accumulated over
// it, with the difference and the percentage realised. Three balance
// calculators (opening, last month, range) and two budget ones (last
// month, range); totals over the deepest level listed.
namespace talvo {

class TdcLDGCuentas;
class TdcLDGEjercicios;
class TfwConnection;
class TLDGPresupuestosSaldosCuentas;
class TLDGSaldosCuentas;
struct TfwContext;

namespace kvLDG586 {

// The ten amounts of an account or of a total level.
struct TBudgetFigures {
    Currency debeIni {};
    Currency haberIni {};
    Currency debeMes {};
    Currency haberMes {};
    Currency debeAcu {};
    Currency haberAcu {};
    Currency debePreMes {};
    Currency haberPreMes {};
    Currency debePreAcu {};
    Currency haberPreAcu {};
    bool IsZero() const;
    void Add(const TBudgetFigures &other);
};

// balance * 100 / budget rounded to four decimals; 0 on a budget of 0.
Currency RealisedPercent(Currency budget, Currency balance);

class TqrLDGBalances final : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    // `connection` none: the report opens one of its own.
    TqrLDGBalances(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TqrLDGBalances() override;

    TdcLDGCuentas *Cuentas = nullptr;
    TdcLDGEjercicios *Ejercicios = nullptr;
    TLDGSaldosCuentas *SaldosApertura = nullptr;
    TLDGSaldosCuentas *SaldosMes = nullptr;
    TLDGSaldosCuentas *SaldosAcumulados = nullptr;
    TLDGPresupuestosSaldosCuentas *PresupuestoMes = nullptr;
    TLDGPresupuestosSaldosCuentas *PresupuestoAcumulado = nullptr;

    QVariant Option(const QString &name) const;
    void SetOption(const QString &name, const QVariant &value);

    quint16 FromMonth() const { return m_from; }
    quint16 ToMonth() const { return m_to; }
    int DeepestLength() const { return m_deepest; }
    const TBudgetFigures &RowFigures() const { return m_row; }
    const TBudgetFigures &Totals(reports::TLineSummaryLevel level) const;
    // "Debe Acumulado" and "Haber Acumulado": the opening left out when the
    // range starts at the opening month.
    Currency DebeAcumulado(const TBudgetFigures &f) const;
    Currency HaberAcumulado(const TBudgetFigures &f) const;

    void ChooseMonths();
    void ChooseCentres();
    void ChooseLevels();

    void Execute() override;
    void DoPrepareColumns() override;
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;
    void DoBeforeGenerate(reports::TLineReport *report) override;
    void DoAfterGenerate() override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    void addOptions();
    void addColumns();
    QString rowAccount() const;
    void releaseCalculators();

    quint16 m_from = 0;
    quint16 m_to = 12;
    int m_deepest = 8;
    QString m_accountFilter;
    TBudgetFigures m_row;
    TBudgetFigures m_totals[6];
};

} // namespace kvLDG586

} // namespace talvo
