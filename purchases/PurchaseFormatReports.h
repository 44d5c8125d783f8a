#pragma once

// The purchase page report behind the layouts of purchase orders (kind 5)
// and purchase quotes (kind 7), each in its mode. Called once at start.
namespace talvo::purchases {

void RegisterPurchaseFormatReports();

} // namespace talvo::purchases
