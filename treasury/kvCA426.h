#pragma once

#include "framework/data/fwRuleNotes.h"
#include "reports/fwQueryReport.h"
#include "treasury/PortfolioReportParts.h"

// The portfolio against the ledger: every postable account with its current
// balance beside the pending amount of its bills and the difference.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcLDGCuentas;
class TLDGSaldoActualCuentas;
class TLDGContarAsientosEnElBorrador;
} // namespace talvo

namespace talvo::treasury {

// The ready-made filter of the account field: the customer and supplier
// account groups of the company parameters as one "|" list (43|44|40|...).
QString PortfolioAccountGroupsFilter(const QString &customerGroups, const QString &supplierGroups);

// "Cuadre Cartera con Cuentas". Receivables count positive, payables
// negative; only pending bills count.
class TqrCACuadre : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    // `connection` none: the session's.
    explicit TqrCACuadre(const TfwContext &context, TfwConnection *connection = nullptr, QObject *owner = nullptr);

    TdcLDGCuentas *Cuentas = nullptr;
    TLDGSaldoActualCuentas *Saldos = nullptr;
    TLDGContarAsientosEnElBorrador *Borrador = nullptr;

    // The window's ask (none: the question stops the report).
    TfwAsk Ask;

    // Asks first when journal entries wait in the draft; No runs nothing.
    void Execute() override;
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;
    void DoAfterGenerate() override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    QString m_accountFilter;
    Currency m_balance;
    Currency m_pending;
    TRunningTotals m_balances;
    TRunningTotals m_pendings;
};

} // namespace talvo::treasury
