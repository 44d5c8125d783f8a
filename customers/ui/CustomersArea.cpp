#include "customers/ui/CustomersArea.h"

#include "customers/ui/CustomerWindows.h"

namespace talvo::customers {

void RegisterArea()
{
    RegisterCustomerWindows();
}

} // namespace talvo::customers
