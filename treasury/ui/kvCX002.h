#pragma once

// The cash-desk master grids: desks (TkvCX002), desk payment methods
// (TkvCX004) and cash operations (TkvCX005), members of the general-table
// family with their checks and the offer of sample rows for an empty table.
namespace talvo::treasury {

void RegisterCashDeskMasterWindows();

} // namespace talvo::treasury
