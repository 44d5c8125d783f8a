#include "stock/ui/StockArea.h"

#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "stock/StockParameters.h"
#include "stock/StockServices.h"
#include "stock/StockViews.h"
#include "stock/ui/StockWindows.h"

namespace talvo::stock {

void RegisterArea()
{
    RegisterStockParameters();
    RegisterStockViewRegenerations();
    RegisterStockWindows();
    // A stock check whose caller passes no ask puts its shortage question
    // through the program's boxes.
    StockServices::Replace(&TStockServices::ask, WindowAsk(), "ask");
}

} // namespace talvo::stock
