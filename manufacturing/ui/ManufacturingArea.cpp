#include "manufacturing/ui/ManufacturingArea.h"

namespace talvo::manufacturing {

void RegisterArea()
{
}

} // namespace talvo::manufacturing
