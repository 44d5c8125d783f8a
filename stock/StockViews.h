#pragma once

// The rebuilds of the stock area's summary tables, the operations the
// view-regeneration registry runs as RegenerateStockView,
// RegeneratePendingToServeView, RegeneratePendingToReceiveView and
// RegenerateProductionViews.
namespace talvo {

class TfwConnection;

// Each rebuilds its summaries from their definitions in one transaction
// without a time-out: a failure leaves the old rows, and readers meanwhile
// see the old rows or the new ones, never an empty summary.
void RegenerateStockSummary(TfwConnection &connection);
void RegeneratePendingToServeSummary(TfwConnection &connection);
void RegeneratePendingToReceiveSummary(TfwConnection &connection);
// The four production summaries, together.
void RegenerateProductionSummaries(TfwConnection &connection);
// Registers the stock area's regeneration operations.
void RegisterStockViewRegenerations();

} // namespace talvo
