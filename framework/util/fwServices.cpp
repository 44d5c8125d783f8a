/*
 * Keeps the process's one set of service hooks behind a mutex; reads hand out a copy, and a
 * replacement swaps the new set in and returns the old.
 */
#include "framework/util/fwServices.h"

namespace talvo {

namespace servicesDetail {

std::mutex &mutex()
{
    static std::mutex m;
    return m;
}

TfwServices &installed()
{
    static TfwServices services;
    return services;
}

} // namespace servicesDetail

TfwServices Services()
{
    std::lock_guard lock(servicesDetail::mutex());
    return servicesDetail::installed();
}

TfwServices InstallServices(TfwServices services)
{
    // Tested before locking, because Services() takes the same non-recursive mutex.
    if (!CheckUiThreadWrite("TfwServices"))
        return Services();
    std::lock_guard lock(servicesDetail::mutex());
    std::swap(servicesDetail::installed(), services);
    return services;
}

} // namespace talvo
