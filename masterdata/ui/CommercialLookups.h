#pragma once

namespace talvo {

// Makes the commercial masters' lookup lists (banks, payment methods, bill
// types, agents, commission groups, warehouses, administrative centres,
// projects) known to the window layer by class name.
void RegisterCommercialLookups();
// Every lookup list of the common master data, the commercial ones included.
void RegisterMasterDataLookups();

} // namespace talvo
