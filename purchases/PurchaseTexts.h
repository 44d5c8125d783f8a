#pragma once

#include "documents/DocumentTexts.h"

// The enumeration texts purchase documents share with the sales ones.
namespace talvo::purchases {

// Series 1..26 shown "A".."Z", as on every document.
using documents::SeriesItems;

} // namespace talvo::purchases
