#pragma once

#include "customers/SalesAnalysis.h"
#include "reports/fwQueryReport.h"

// The sales histories: delivery-note lines with their value in the
// company's currency, gross profit and margin, listed by customer (what a
// customer bought) or by product (who bought a product). A line opens its
// delivery note.
namespace talvo {

class TfwConnection;
struct TfwContext;
class TfwQueryCol;
class TdcClientes;
class TdcProductos;

namespace sales {
class TdcAlbaranesVentasCab;
class TdcAlbaranesVentasLin;
} // namespace sales

namespace customers {

// What both histories share: their own connection, the hidden amounts, the
// three calculated columns and the per-level cost and sale sums the margin
// of a total band is computed from.
class TqrSalesHistoryBase : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    ~TqrSalesHistoryBase() override;

    TfwConnection *Connection() const { return m_connection; }
    TdcClientes *Clientes = nullptr;
    sales::TdcAlbaranesVentasCab *Cabecera = nullptr;
    sales::TdcAlbaranesVentasLin *Lineas = nullptr;
    TdcProductos *Productos = nullptr;

    // Cost and sale in the company's currency of the current line.
    Currency LineCost() const;
    Currency LineSale() const;

    void AccumulateTotals() override;
    void ResetTotals(reports::TLineSummaryLevel level) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;

protected:
    // The product history leaves the freight out of the cost.
    TqrSalesHistoryBase(bool withFreight, const TfwContext &context, QObject *owner);
    Currency hidden(const QString &table, const QString &field) const;

private:
    bool m_withFreight;
    TfwConnection *m_connection = nullptr;
    TSalesLevelSums m_cost;
    TSalesLevelSums m_sale;
};

namespace kvVE031 {

// "Histórico Clientes": lines by note, customer and product; a line opens
// the note's card modally on its number and line.
class TqrLineReport : public TqrSalesHistoryBase {
    Q_OBJECT
public:
    explicit TqrLineReport(const TfwContext &context, QObject *owner = nullptr);
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

} // namespace kvVE031

namespace kvPR033 {

// "Histórico Ventas Productos": lines by product and note, cost without
// freight; restricted products only for users with the restricted-area
// right. A line opens the note's card (not modal) on its number.
class TqrLineReport : public TqrSalesHistoryBase {
    Q_OBJECT
public:
    explicit TqrLineReport(const TfwContext &context, QObject *owner = nullptr);
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;
};

} // namespace kvPR033

// What the listings of delivery-note lines by note share: the note to its
// customer and to its lines, the lines to their products, and, when the
// view orders nothing, the order by date, note and line.
void AddSalesNoteLineJoins(TfwQueryMaker &maker);
// A detail line's drill-down: the note's card, modally, on the line's
// number and line (a band or a key without number opens nothing).
void OpenSalesNoteLine(const reports::TLineReportBand *band, const QVariant &key);

// The preset filters of a pre-filtered history window, in order: (table,
// field, text) of each public text, empty texts included, then the key's
// own field filters.
QList<QStringList> SalesHistoryPresets(const TSalesHistoryKey &key, bool productHistory);

} // namespace customers
} // namespace talvo
