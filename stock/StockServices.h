#pragma once

#include "framework/data/fwRuleNotes.h"
#include "framework/util/fwAreaServices.h"

// What the stock logic calls but its windows supply; each member says who
// fills it and what it means while empty.
namespace talvo {

struct TStockServices {
    // The stock windows (WindowAsk): how a stock check whose caller passes
    // no ask of its own (TkvStock::Ask) puts the shortage question. Empty:
    // the cautious reading (the movement stops).
    TfwAsk ask;
};

using StockServices = TfwAreaServices<TStockServices>;

} // namespace talvo
