/*
 * Turns production time fields into the shared HH:MM kind, differing only in how null shows.
 */
#include "manufacturing/ProductionTimes.h"

#include "framework/data/fwTimeOfDayField.h"

namespace talvo {

void MakeOrderTimeField(dataset::Field &field)
{
    MakeHHMMField(field, TfwNullTime::Blank);
}

void MakeWorkedTimeField(dataset::Field &field)
{
    MakeHHMMField(field, TfwNullTime::Midnight);
}

} // namespace talvo
