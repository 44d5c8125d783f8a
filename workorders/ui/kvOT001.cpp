#include "workorders/ui/kvOT001.h"

namespace talvo::workorders {

void TkvOT001::mfOnCreate()
{
    TkvOT001Base::mfOnCreate();
    SetClass(2);
}

} // namespace talvo::workorders
