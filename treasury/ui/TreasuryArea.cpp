#include "treasury/ui/TreasuryArea.h"

#include "treasury/ReceiptFormatReport.h"
#include "treasury/TreasuryParameters.h"
#include "treasury/dmCajas.h"
#include "treasury/ui/TreasuryWindows.h"

namespace talvo::treasury {

void RegisterArea()
{
    RegisterTreasuryParameters();
    // The designer of document layouts gets this area's page reports.
    RegisterReceiptFormatReport();
    RegisterTreasuryWindows();
    RegisterCashDeskCompanyCreation();
}

} // namespace talvo::treasury
