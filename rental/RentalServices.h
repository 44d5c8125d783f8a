#pragma once

// What the rental area lends the rest of the program: its three summary
// regenerations in the shell's slots (quotes, contracts, stock) and the
// contract header as a master of the CRM lists.
namespace talvo::rental {

void RegisterRentalServices();

} // namespace talvo::rental
