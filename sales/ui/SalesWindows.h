#pragma once

namespace talvo::sales {

// Registers the sales windows with the module opener under their menu codes
// and fills the area's services the windows supply: the serving processes,
// the delivery note's invoicing dialog and the ticket printers' cash drawer
// (OpenCashDrawer).
void RegisterSalesWindows();

} // namespace talvo::sales
