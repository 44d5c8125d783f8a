#include "customers/ui/CustomersArea.h"

#include "customers/dmCRM.h"
#include "customers/qmCRM.h"
#include "customers/ui/CustomerWindows.h"
#include "shell/core/ProgramStart.h"

namespace talvo::customers {

void RegisterArea()
{
    RegisterCustomerWindows();
    // Read before any activity component defines its fields.
    SetCRMActividadesPorRuta(ReadCRMActividadesPorRuta(InstallationKey()));
    InstallCRMOverdueCheck();
}

} // namespace talvo::customers
