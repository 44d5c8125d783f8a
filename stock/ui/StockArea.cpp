#include "stock/ui/StockArea.h"

#include "stock/StockViews.h"
#include "stock/ui/StockWindows.h"

namespace talvo::stock {

void RegisterArea()
{
    RegisterStockViewRegenerations();
    RegisterStockWindows();
}

} // namespace talvo::stock
