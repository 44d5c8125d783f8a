#include "sales/DeliveryNoteServices.h"

namespace talvo::sales {

namespace {
TDeliveryNoteServices &installedNoteServices()
{
    static TDeliveryNoteServices services;
    return services;
}
} // namespace

TDeliveryNoteServices SetDeliveryNoteServices(const TDeliveryNoteServices &services)
{
    const TDeliveryNoteServices before = installedNoteServices();
    installedNoteServices() = services;
    return before;
}

const TDeliveryNoteServices &DeliveryNoteServices()
{
    return installedNoteServices();
}

} // namespace talvo::sales
