#include "sales/ui/SalesArea.h"

#include "sales/ui/SalesWindows.h"

namespace talvo::sales {

void RegisterArea()
{
    RegisterSalesWindows();
}

} // namespace talvo::sales
