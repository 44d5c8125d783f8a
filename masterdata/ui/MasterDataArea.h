#pragma once

namespace talvo::masterdata {

// Everything the common master data hands the program at start: its windows,
// lookups, start-up file loaders, a new company's rows and the product
// master's services.
void RegisterArea();

} // namespace talvo::masterdata
