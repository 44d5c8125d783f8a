#include "stock/ui/StockArea.h"

#include "stock/StockParameters.h"
#include "stock/StockViews.h"
#include "stock/ui/StockWindows.h"

namespace talvo::stock {

void RegisterArea()
{
    RegisterStockParameters();
    RegisterStockViewRegenerations();
    RegisterStockWindows();
}

} // namespace talvo::stock
