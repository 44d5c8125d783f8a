#pragma once

namespace talvo::accounting {

// Registers by class name the lookups of the cost centres, asset categories,
// report models and model entries, so that fields of other tables name them.
void RegisterLedgerBookLookups();

} // namespace talvo::accounting
