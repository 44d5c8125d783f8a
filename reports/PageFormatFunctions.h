#pragma once

#include <functional>

namespace talvo::reports {

// Adds the program's five functions to the format expressions' library, in
// their order: fwNumberToText, fwDateToText, fwGetField, fwFormatDateTime,
// ABS. fwGetField reads a per-company table in the company `company` answers
// at each look-up (the program's: the open company). Registering again
// replaces them (fwGetField then opens a new connection on its first use).
void RegisterPageFormatFunctions(std::function<int()> company);

// Format expressions see the company's report constants ("Empresa_...") as
// global values.
void InstallPageFormatGlobals();

} // namespace talvo::reports
