#pragma once

#include "masterdata/WebShopParams.h"

// The installation's settings that change the product windows (the
// e-commerce link's kind, ECommerceLinkKind, is the master data's).
namespace talvo {

// F3 on the product name opens the measures dialog (setting
// "NameFromMeasuresOnF3", off by default).
bool NameFromMeasuresOnF3();

} // namespace talvo
