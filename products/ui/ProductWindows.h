#pragma once

namespace talvo {

// Makes the product catalogue's windows known by class name: menu windows
// under their menu code, the card's dialogs as free.
void RegisterProductWindows();

} // namespace talvo
