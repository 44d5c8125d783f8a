#include "customers/ui/CustomersArea.h"

#include "customers/dmCRM.h"
#include "customers/qmCRM.h"
#include "customers/ui/CustomerWindows.h"
#include "customers/ui/CustomerTermsWindows.h"
#include "shell/core/ProgramStart.h"

namespace talvo::customers {

void RegisterArea()
{
    RegisterCustomerWindows();
    // The price, discount and credit listings and the quick label.
    RegisterCustomerTermsWindows();
    // Read before any activity component defines its fields.
    SetCRMActividadesPorRuta(ReadCRMActividadesPorRuta(InstallationKey()));
    // Registered again with each main window: a check already installed
    // (a test's double) stays.
    if (!CRMOverdueCheck())
        InstallCRMOverdueCheck();
}

} // namespace talvo::customers
