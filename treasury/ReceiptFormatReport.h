#pragma once

// The receipts' page report behind the layouts of receipts (kind 4).
// Called once at start.
namespace talvo::treasury {

void RegisterReceiptFormatReport();

} // namespace talvo::treasury
