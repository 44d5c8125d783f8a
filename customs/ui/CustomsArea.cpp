#include "customs/ui/CustomsArea.h"

namespace talvo::customs {

void RegisterArea()
{
    // The deposit windows register here as they are built.
}

} // namespace talvo::customs
