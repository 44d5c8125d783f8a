#pragma once

namespace talvo::products {

// Everything the product catalogue hands the program at start: its windows.
void RegisterArea();

} // namespace talvo::products
