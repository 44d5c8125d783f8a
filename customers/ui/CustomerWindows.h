#pragma once

namespace talvo::customers {

// Makes the customers windows known by class name: menu windows under their menu
// code, the others free (they are opened by other windows).
void RegisterCustomerWindows();

} // namespace talvo::customers
