#include "interchange/ui/InterchangeArea.h"

namespace talvo::interchange {

void RegisterArea()
{
    // The EDI windows register here as they are built.
}

} // namespace talvo::interchange
