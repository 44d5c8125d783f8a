#include "purchases/ui/PurchasesArea.h"

#include "purchases/ui/PurchaseWindows.h"

namespace talvo::purchases {

void RegisterArea()
{
    RegisterPurchaseWindows();
}

} // namespace talvo::purchases
