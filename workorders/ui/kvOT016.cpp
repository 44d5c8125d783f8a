/*
 * Narrows the shared base window to the quote class, otcPresupuesto.
 */
#include "workorders/ui/kvOT016.h"

#include "workorders/dmOT.h"

namespace talvo::workorders {

void TkvOT016::mfOnCreate()
{
    TkvOT001Base::mfOnCreate();
    SetClass(otcPresupuesto);
}

} // namespace talvo::workorders
