#pragma once

namespace talvo::purchases {

// The purchase windows by class name: the finders under their menu codes,
// the histories, the statistics card, the price history and the invoice
// dialog of a delivery note.
void RegisterPurchaseWindows();

} // namespace talvo::purchases
