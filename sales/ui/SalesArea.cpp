#include "sales/ui/SalesArea.h"

#include "sales/SalesFormatReports.h"
#include "sales/ui/SalesWindows.h"

namespace talvo::sales {

void RegisterArea()
{
    // The designer of document layouts gets this area's page reports.
    RegisterSalesFormatReports();
    RegisterSalesWindows();
}

} // namespace talvo::sales
