#pragma once

namespace talvo {

// The carrier tariff, currency, warehouse, web-shop and analytic windows by
// class name, the carriers' and currencies' additions to their general-table
// windows, the company window's analytic-groups choice and the company
// opening's copy of the web-shop values.
void RegisterCarrierCurrencyWarehouseWindows();

} // namespace talvo
