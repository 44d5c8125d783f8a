#include "workorders/ui/kvOT016.h"

namespace talvo::workorders {

void TkvOT016::mfOnCreate()
{
    TkvOT001Base::mfOnCreate();
    SetClass(1);
}

} // namespace talvo::workorders
