#pragma once

#include <QDate>
#include <functional>

#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"
#include "reports/fwQueryReport.h"

// The financial planning: bank balances, every open bill and the user's
// periodic payments and receipts in due-date order with a running balance.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcEfectos;
class TdcTiposEfecto;
class TdcFormasPago;
class TdcVendedores;
class TdcPeriodicos;
class TLDGSaldoActualCuentas;
class TLDGGetNombreCuenta;
namespace dataset {
class DataSource;
class MemTable;
} // namespace dataset
} // namespace talvo

namespace talvo::treasury::kvCA428 {

class TQueryReport : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    // `connection` none: the session's.
    explicit TQueryReport(const TfwContext &context, TfwConnection *connection = nullptr, QObject *owner = nullptr);
    ~TQueryReport() override;

    TdcEfectos *Efectos = nullptr;
    TdcTiposEfecto *TiposEfecto = nullptr;
    TdcFormasPago *FormasPago = nullptr;
    TdcVendedores *Vendedores = nullptr;
    TdcPeriodicos *Periodicos = nullptr;
    // The user's periodic list as stored ("PagosPeriodicos").
    QString PeriodicText;
    // Shows a stored list that cannot be read (the run goes on without
    // it); the window passes its own, none: not shown.
    TfwAsk Ask;

    // The rows the last run listed, in their order.
    dataset::MemTable *Result() const { return m_result; }

    // The "Detalle" button: loads the stored list (the defaults when it has
    // none), recomputes it, hands it to `edit` (which leaves the edited rows
    // in it) and stores the rows again, whatever the editor did.
    void EditPeriodicItems(const std::function<void(TdcPeriodicos &list)> &edit);

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBindReportData() override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void AccumulateTotals() override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    void loadPeriodicList();
    void addExtraRow(
        const QString &account, const QString &name, const QDate &date, const Currency &amount, int pagoCobro);
    Currency currentAmount() const;
    int currentType() const;

    TLDGSaldoActualCuentas *m_balances = nullptr;
    TLDGGetNombreCuenta *m_titles = nullptr;
    dataset::MemTable *m_result = nullptr;
    dataset::DataSource *m_resultSource = nullptr;
    Currency m_balance;
    int m_rowCounter = 0;
    bool m_indexed = false;
};

} // namespace talvo::treasury::kvCA428
