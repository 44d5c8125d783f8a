/*
 * Fetches the work-order files service anew on each call, keeping no copy.
 */
#include "customers/CRMWorkOrderFiles.h"

#include "customers/CustomersServices.h"

namespace talvo {

std::shared_ptr<ICRMWorkOrderFiles> CRMWorkOrderFiles()
{
    return CustomersServices::Get(&TCustomersServices::crmWorkOrderFiles);
}

} // namespace talvo
