#pragma once

#include <QString>

#include "framework/data/fwContext.h"
#include "platform/core/Currency.h"
#include "reports/fwQueryReport.h"

// The reports of the warehouse deposits: the movements of their lines with
// the amount in the company's currency, and the inventory of the lots left
// in deposit.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::customs {

// The line's amount in the company's currency (Importe x Cotizacion).
Currency DepositAmountInLocalCurrency(Currency importe, double cotizacion);

// "Movimientos de Depositos": headers, lines, customers, products and the
// consignees (suppliers); drilled rows open the deposit card.
class TqrDepositoAlmacen final : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrDepositoAlmacen(const TfwContext &context, QObject *owner = nullptr);
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

// The statement of the derived table "Inventario": per company, customer,
// product, lot and expiry date the sums of the lines (exits count negative,
// so Unidades is the lot's stock), within the period, situation (1 to 3; 0
// any) and warehouse typed. A text the filter parser refuses stops (EStop)
// with the parser's message.
QString DepositInventorySql(int company, const QString &periodo, int situacion, const QString &almacen);

namespace kvPR652 {
// "Inventario Depositos": the products of the lots left in deposit, with
// their categories and customers; lots without units only when asked.
class TqrIventario final : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrIventario(const TfwContext &context, QObject *owner = nullptr);
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;

private:
    int m_company = 0;
};
} // namespace kvPR652

} // namespace talvo::customs
