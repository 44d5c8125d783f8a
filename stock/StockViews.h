#pragma once

// The stock summary's rebuild, the operation the view-regeneration registry
// runs as RegenerateStockView.
namespace talvo {

class TfwConnection;

// Rebuilds VistaProductosStocks from Movimientos in one transaction without
// a time-out: a failure leaves the old rows, and readers meanwhile see the
// old rows or the new ones, never an empty summary.
void RegenerateStockSummary(TfwConnection &connection);
// Registers the stock area's regeneration operations.
void RegisterStockViewRegenerations();

} // namespace talvo
