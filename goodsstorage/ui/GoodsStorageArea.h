#pragma once

namespace talvo::goodsstorage {

// Everything the area of customer-owned goods hands the program at start:
// its windows, lists and the rebuild of its stock view.
void RegisterArea();

} // namespace talvo::goodsstorage
