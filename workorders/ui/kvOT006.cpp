#include "workorders/ui/kvOT006.h"

namespace talvo::workorders {

void TkvOT006::mfOnCreate()
{
    TkvOT001Base::mfOnCreate();
    SetClass(0);
}

} // namespace talvo::workorders
