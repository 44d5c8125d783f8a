#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include "platform/core/Currency.h"
#include "reports/fwQueryReport.h"

// The trial balance ("Balance Sumas y Saldos" and "Listado de Saldos"): the
// chart of accounts with the opening, month and accumulated debit, credit and
// balance of a fiscal year and a range of accounting months, read from three
// balance calculators, with totals over the deepest level listed.
namespace talvo {

class TdcLDGCuentas;
class TdcLDGEjercicios;
class TfwConnection;
class TLDGSaldosCuentas;
struct TfwContext;

namespace kvLDG541 {

// A preset filter of the window a drill-down opens.
struct TBalanceDetailFilter {
    QString table {};
    QString field {};
    QString expression {};
    bool operator==(const TBalanceDetailFilter &) const = default;
};
// The key handed to the entry-detail window: its preset filters and the key
// of the row clicked.
QVariant BalanceDetailKey(const QList<TBalanceDetailFilter> &filters, const QVariant &rowKey);
// The parts of such a key; none (and the key itself) for any other key.
QList<TBalanceDetailFilter> BalanceDetailFilters(const QVariant &key);
QVariant BalanceDetailRowKey(const QVariant &key);

// The six figures of an account or of a total level.
struct TBalanceFigures {
    Currency debeIni {};
    Currency haberIni {};
    Currency debeMes {};
    Currency haberMes {};
    Currency debeAcu {};
    Currency haberAcu {};
    bool IsZero() const;
    void Add(const TBalanceFigures &other);
};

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

    // The parameters by name ("Ejercicio", "Mes", "Centro", ...).
    QVariant Option(const QString &name) const;
    void SetOption(const QString &name, const QVariant &value);

    // The months of the last run and the code length its totals sum.
    quint16 FromMonth() const { return m_from; }
    quint16 ToMonth() const { return m_to; }
    int DeepestLength() const { return m_deepest; }
    // The figures of the row being printed and of a total level.
    const TBalanceFigures &RowFigures() const { return m_row; }
    const TBalanceFigures &Totals(reports::TLineSummaryLevel level) const;
    // "Debe Acumulado" and "Haber Acumulado" of figures: the opening is
    // left out when the range starts at the opening and the option is off.
    Currency DebeAcumulado(const TBalanceFigures &f) const;
    Currency HaberAcumulado(const TBalanceFigures &f) const;

    // The button handlers of "Meses", "Centro" and "Niveles": each opens its
    // dialog on the current text and keeps what it hands back.
    void ChooseMonths();
    void ChooseCentres();
    void ChooseLevels();

    // The preset filters of the entry detail behind `columnName` of the
    // row of `account`, for the parameters and months of the last run.
    QList<TBalanceDetailFilter> DrillDownFilters(const QString &columnName, const QString &account) const;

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
    void unloadCalculators();

    quint16 m_from = 0;
    quint16 m_to = 12;
    int m_deepest = 8;
    QString m_accountFilter;
    TBalanceFigures m_row;
    TBalanceFigures m_totals[6];
};

} // namespace kvLDG541

} // namespace talvo
