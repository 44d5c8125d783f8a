#pragma once

#include "reports/fwQueryReport.h"

// The purchase journals: "Diario de Facturación Compras" (one line per
// invoice, its amounts in local currency and "Total Fra.", which does not
// deduct the withholding) and "Diario de IVA" (one line per VAT row of
// each invoice). A line opens the invoice card.
namespace talvo {
class TfwConnection;
struct TfwContext;
} // namespace talvo

namespace talvo::purchases {

class TdcFacturasCompras;
class TdcFacturasComprasIVA;

// What both journals share: the invoices as source and key, "Solo
// Totales" and the drill-down to the invoice card.
class TqrPurchaseJournal : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    explicit TqrPurchaseJournal(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcFacturasCompras *Facturas = nullptr;

    bool SoloTotales() const;
    void SetSoloTotales(bool value);
    void DoAfterConfigure() override;
    // Opens the invoice card on the line's invoice; nothing for a total line.
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

protected:
    // A calculated amount in the company's amount format, totalled.
    void addAmount(const char *name, const QString &expression, const QString &caption);
};

class TqrDiarioFacturacion : public TqrPurchaseJournal {
    Q_OBJECT
public:
    explicit TqrDiarioFacturacion(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
};

class TqrDiarioIVA : public TqrPurchaseJournal {
    Q_OBJECT
public:
    explicit TqrDiarioIVA(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);

    TdcFacturasComprasIVA *IVA = nullptr;

    void DoSetupQuery(TfwQueryMaker *maker) override;
};

} // namespace talvo::purchases
