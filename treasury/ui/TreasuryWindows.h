#pragma once

namespace talvo::treasury {

// Makes the treasury windows known by class name: menu windows under their menu
// code, the others free (they are opened by other windows).
void RegisterTreasuryWindows();

} // namespace talvo::treasury
