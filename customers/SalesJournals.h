#pragma once

#include "platform/core/Currency.h"
#include "products/ProductListingParts.h"
#include "reports/fwQueryReport.h"

// The sales journals: "Diario de Facturación" (one line per invoice, its
// amounts in local currency, gross profit and margin) and "Diario de IVA"
// (one line per VAT row of each invoice). A line opens the invoice card.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcClientes;
class TdcFormasPago;
namespace sales {
class TdcFacturasVentas;
class TdcFacturasVentasIVA;
} // namespace sales
} // namespace talvo

namespace talvo::customers {

// What the sales journals share: the invoices as first source under the
// caption "Facturas", their number as key, "Solo Totales" applied before
// each generation and the drill-down to the invoice card.
class TqrSalesJournal : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrSalesJournal(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    sales::TdcFacturasVentas *Facturas = nullptr;

    bool SoloTotales() const;
    void SetSoloTotales(bool value);
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    // Opens the invoice card on the line's invoice; nothing for a total line.
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

protected:
    // The value of a hidden column of the current line; 0 when empty.
    Currency selected(const QString &table, const QString &field) const;
};

class TqrDiarioFacturacion : public TqrSalesJournal {
    Q_OBJECT
public:
    explicit TqrDiarioFacturacion(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcClientes *Clientes = nullptr;
    TdcFormasPago *FormasPago = nullptr;

    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;

    // The current line's figures.
    struct Amounts {
        Currency netDL; // net × the rate to four decimals, not rounded
        Currency total; // CalcInvoiceTotal
        Currency totalDL; // total × rate, to the company's decimals
        Currency cost;
    };
    Amounts CurrentAmounts() const;

private:
    products::TLevelSums<Currency> m_costSums;
    products::TLevelSums<Currency> m_netSums;
};

class TqrDiarioIVA : public TqrSalesJournal {
    Q_OBJECT
public:
    explicit TqrDiarioIVA(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    sales::TdcFacturasVentasIVA *IVA = nullptr;

    void DoSetupQuery(TfwQueryMaker *maker) override;
};

} // namespace talvo::customers
