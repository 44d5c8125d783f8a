#include "warehouse/ui/WarehouseArea.h"

namespace talvo::warehouse {

void RegisterArea()
{
    // The area's windows register here as they come.
}

} // namespace talvo::warehouse
