#include "sales/ui/SalesArea.h"

#include "sales/SampleBilling.h"
#include "sales/ui/SalesWindows.h"

namespace talvo::sales {

void RegisterArea()
{
    RegisterSalesWindows();
    // Laboratory samples bill their analyses through delivery notes.
    InstallSampleBilling();
}

} // namespace talvo::sales
