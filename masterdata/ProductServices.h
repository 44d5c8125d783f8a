#pragma once

#include "masterdata/MasterDataServices.h"

namespace talvo {

// A copy of the installed ones.
TProductServices ProductServices();
// True when the product link is on and a push may be made.
bool ProductECommerceLinkActive();

} // namespace talvo
