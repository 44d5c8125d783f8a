#pragma once

#include "platform/core/Currency.h"
#include "reports/fwQueryReport.h"

// The line reports of the ledger's windows: the indented chart of accounts
// and the journal lines behind a balance figure.
namespace talvo {

class TdcLDGAsientosCab;
class TdcLDGAsientosLin;
class TdcLDGCuentas;
class TfwConnection;

// "Listado Plan Contable": every account and group indented by its level,
// optionally of some levels only ("Niveles", a ";" list).
class TqrLDGListadoCuentas final : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrLDGListadoCuentas(QObject *owner = nullptr, TfwConnection *connection = nullptr);

    TdcLDGCuentas *Cuentas = nullptr;

    QString Niveles() const;
    void SetNiveles(const QString &levels);
    // The level selector on the current value; OK keeps its choice.
    void ChooseLevels();

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

// The posted journal lines of the filters the caller adds, with a running
// balance ("_Saldo") per summary level; a line opens its entry.
class TqrLDGBalancesDrillDown final : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrLDGBalancesDrillDown(QObject *owner = nullptr, TfwConnection *connection = nullptr);

    TdcLDGCuentas *Cuentas = nullptr;
    TdcLDGAsientosCab *Cabecera = nullptr;
    TdcLDGAsientosLin *Lineas = nullptr;

    bool SoloTotales() const;
    void SetSoloTotales(bool value);
    // Debe - Haber accumulated at a summary level.
    Currency Balance(reports::TLineSummaryLevel level) const;

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *report) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    Currency m_debe[6];
    Currency m_haber[6];
};

} // namespace talvo
