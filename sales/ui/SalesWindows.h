#pragma once

namespace talvo::sales {

// Registers the sales windows with the module opener under their menu codes.
void RegisterSalesWindows();

} // namespace talvo::sales
