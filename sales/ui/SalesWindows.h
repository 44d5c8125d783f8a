#pragma once

namespace talvo::sales {

// Registers the sales windows with the module opener under their menu codes.
void RegisterSalesWindows();
// The delivery-note editor opens cash drawers through the raw printing of
// ticket printers (OpenCashDrawer).
void InstallTicketDrawer();

} // namespace talvo::sales
