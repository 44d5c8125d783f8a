#pragma once

// What the general-table family's own members add to the family's window:
// refusals and lists of payment methods, account-code fields, classification
// keys, EAN checks, the counters' audit, and the units window outliving its caller.
namespace talvo {

void RegisterGeneralTableFamilyAdditions();

} // namespace talvo
