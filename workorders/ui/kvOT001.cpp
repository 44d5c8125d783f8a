/*
 * Puts the shared find screen on the work-order class, after the base has made the header table.
 */
#include "workorders/ui/kvOT001.h"

#include "workorders/dmOT.h"

namespace talvo::workorders {

void TkvOT001::mfOnCreate()
{
    TkvOT001Base::mfOnCreate();
    SetClass(otcOrden);
}

} // namespace talvo::workorders
