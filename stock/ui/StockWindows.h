#pragma once

namespace talvo {

// Makes the stock area's windows known by class name: menu windows under
// their menu code, pickers and detail windows other windows open as free.
void RegisterStockWindows();

} // namespace talvo
