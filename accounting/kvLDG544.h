#pragma once

#include <QString>

#include "accounting/LedgerReports.h"
#include "reports/fwQueryReport.h"

// "Comparativo Saldos": for every account of the chart the balance, debit
// and credit of two fiscal years over one month range, their differences
// and the deviation of the balance in percent. Each listed account opens
// its monthly balances of both years.
namespace talvo {

class TdcLDGCuentas;
class TdcLDGEjercicios;
class TfwConnection;
class TLDGSaldosCuentas;
struct TfwContext;

namespace kvLDG544 {

class TqrLDGComparativo final : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrLDGComparativo(QObject *owner, TfwConnection *connection, const TfwContext &context);

    TdcLDGCuentas *Cuentas = nullptr;
    TdcLDGEjercicios *Ejercicios = nullptr;
    TLDGSaldosCuentas *Saldos1 = nullptr;
    TLDGSaldosCuentas *Saldos2 = nullptr;

    int Ejercicio1() const;
    int Ejercicio2() const;
    QString Mes() const;
    QString Niveles() const;
    QString Centro() const;
    bool SoloConMovimiento() const;
    bool ImputarIndirectos() const;
    // Sets an option by its name ("Ejercicio1", "Mes", ...).
    void SetOption(const QString &name, const QVariant &value);

    // The buttons of "Meses", "Niveles" and "Analítica Centro": the chosen
    // value replaces the option's on OK.
    void ChooseMonths();
    void ChooseLevels();
    void ChooseCentres();

    void Execute() override;
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoAfterConfigure() override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;
    void DoAfterGenerate() override;
    // A listed account opens its monthly balances of both years: the debit
    // on a debit column, the credit on a credit column, else the balance.
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    QString optionText(const char *name) const;
    QString currentAccount() const;
    // Debit and credit of the located row (level slNone) or of a total level.
    void amounts(reports::TLineSummaryLevel level, Currency &d1, Currency &h1, Currency &d2, Currency &h2) const;
    void addAmountColumn(const char *name, const char *title, int width,
        std::function<Currency(Currency d1, Currency h1, Currency d2, Currency h2)> value);

    TfwConnection *m_connection = nullptr;
    quint16 m_fromMonth = 0;
    quint16 m_toMonth = 12;
    int m_deepestLength = 0;
    TLDGSaldosPorNivel m_year1;
    TLDGSaldosPorNivel m_year2;
};

} // namespace kvLDG544
} // namespace talvo
