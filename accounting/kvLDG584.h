#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "accounting/LedgerReports.h"
#include "reports/fwQueryReport.h"

// "Resultados por Centro": every account's balance of a fiscal year over a
// month range for the whole company and, beside it, one column per analytic
// centre; with "Repartir Indirectos" the direct centres take in the shares
// of the indirect ones. Every calculator works on the report's connection.
namespace talvo {

class TdcLDGCuentas;
class TdcLDGEjercicios;
class TfwConnection;
class TLDGSaldosCuentas;
struct TfwContext;

namespace kvLDG584 {

// The most centres one run lists.
inline constexpr int MaxCentres = 225;

class TqrLDGComparativo final : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrLDGComparativo(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TqrLDGComparativo() override;

    TdcLDGCuentas *Cuentas = nullptr;
    TdcLDGEjercicios *Ejercicios = nullptr;
    TLDGSaldosCuentas *Saldos = nullptr;

    struct Centre {
        QString Codigo;
        QString Descripcion;
        TLDGSaldosCuentas *Saldos = nullptr;
        TLDGSaldosPorNivel Totals;
    };
    // The centres of the run under way (empty outside a run).
    const std::vector<Centre> &Centres() const { return m_centres; }
    TfwConnection *Connection() const { return m_connection; }

    int Ejercicio1() const;
    QString Mes() const;
    QString FiltroCentros() const;
    bool ImputarIndirectos() const;
    QString Niveles() const;
    bool SoloConMovimiento() const;
    void SetOption(const QString &name, const QVariant &value);

    void ChooseMonths();
    void ChooseLevels();
    void ChooseCentres();

    void Execute() override;
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoAfterOpenQuery(TfwQueryMaker *maker) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;
    void DoAfterGenerate() override;
    // An account line opens "Balance" on the account and the column's
    // centre (none for "Total").
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    QString currentAccount() const;
    void loadCentres(const QString &accountFilter);
    void releaseCentres();

    TfwConnection *m_connection = nullptr;
    quint16 m_fromMonth = 0;
    quint16 m_toMonth = 12;
    int m_totalLength = 0;
    TLDGSaldosPorNivel m_totals;
    std::vector<Centre> m_centres;
    // The codes of the centre columns of the last run, in column order.
    QStringList m_columnCodes;
};

} // namespace kvLDG584
} // namespace talvo
