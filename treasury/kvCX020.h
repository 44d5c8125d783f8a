#pragma once

#include "reports/fwQueryReport.h"
#include "treasury/CashDeskPosting.h"

// The cash movement report: one line per payment line of the registered
// movements, with the desk, the signed amount and the till's running
// balance. A line opens the card of its movement (a count's movements open
// the count card).
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcCajas;
class TdcCajasMovimientos;
class TdcCajasMovimientosFormasPago;
} // namespace talvo

namespace talvo::treasury::kvCX020 {

class TqrInforme : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    // `pendingOnly`: only the movements not yet tied to a count.
    // `connection` none: the report opens one of its own.
    explicit TqrInforme(
        bool pendingOnly, const TfwContext &context, TfwConnection *connection = nullptr, QObject *owner = nullptr);

    TdcCajasMovimientos *Movimientos = nullptr;
    TdcCajasMovimientosFormasPago *FormasPago = nullptr;
    TdcCajas *Cajas = nullptr;

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void FilterRecord(const QVariant &keyValues, bool &reject) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    bool m_pendingOnly = false;
    TCashRunningBalance m_saldo;
};

} // namespace talvo::treasury::kvCX020
