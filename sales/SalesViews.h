#pragma once

#include <QDateTime>
#include <QString>

// The sales summaries (the indexed views of the sales documents), their
// regeneration operations, the recalculation of the lines' VAT-inclusive
// prices and amounts, and what is read from the delivery-note lines beside
// the stock they move.
namespace talvo {

class TfwConnection;

// Each (re)creates its indexed view through RegenerateIndexedView and then
// rebuilds the summary table that stands in for it on this server, in one
// transaction without a time-out: readers see the old rows until it commits.
void RegenerateSalesDeliveryTotalsView(TfwConnection &connection);
void RegenerateSalesDeliveryCustomerView(TfwConnection &connection);
void RegenerateSalesDocumentTotalsView(TfwConnection &connection);
void RegenerateSalesDocumentCustomerView(TfwConnection &connection);

// The SELECT (program SQL) of each indexed view, by the view's name; empty
// for a name that is not one of the four.
QString SalesSummaryViewSelect(const QString &viewName);

// For every company, in `DocumentosVentasLin` and then `AlbaranesVentasLin`:
// a missing or zero `PrecioVentaConIVA` becomes the price with VAT,
// surcharge and unit tax rounded to the header's currency decimals, and
// `ImporteConIVA` is recalculated by the line-amount rule (each of the five
// discounts once, in cascade). One transaction; only changed rows are
// written. Returns the lines written.
int RecalcSalesVATInclusiveAmounts(TfwConnection &connection);

// For a transaction that moves many delivery notes between customers'
// states (an invoicing run): the delivery notes' customer summary takes its
// changes once, when it commits, instead of at every statement, so that runs
// at once do not wait on each other's customers; it does not show them
// before then. Runs inside the caller's open transaction and lasts until it
// ends; other transactions write the summary as they go.
void DeferDeliveryNoteCustomerSummary(TfwConnection &connection);

// Registers the four operations and the VAT-inclusive recalculation.
void RegisterSalesViewRegenerations();

// The date of the last delivery note of `customer` in `company` with a line
// of `product`; null when none or for an empty product.
class TkvGetFechaUltimaVentaProductoCliente final {
public:
    explicit TkvGetFechaUltimaVentaProductoCliente(TfwConnection *connection = nullptr);
    QDateTime Execute(int company, const QString &product, int customer);

private:
    TfwConnection *m_connection = nullptr;
};

} // namespace talvo
