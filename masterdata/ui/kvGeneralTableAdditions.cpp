#include "masterdata/ui/kvGeneralTableAdditions.h"

#include "masterdata/ui/kvGeneralTables.h"

namespace talvo {

void RegisterGeneralTableFamilyAdditions()
{
}

} // namespace talvo
