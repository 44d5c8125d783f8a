/*
 * Narrows the base form to appointments after its own set-up.
 */
#include "workorders/ui/kvOT006.h"

#include "workorders/dmOT.h"

namespace talvo::workorders {

void TkvOT006::mfOnCreate()
{
    TkvOT001Base::mfOnCreate();
    SetClass(otcCita);
}

} // namespace talvo::workorders
