#pragma once

namespace talvo::reports {

// Adds the program's five functions to the format expressions' library, in
// their order: fwNumberToText, fwDateToText, fwGetField, fwFormatDateTime,
// ABS. Registering again replaces them (fwGetField then opens a new
// connection on its first use).
void RegisterPageFormatFunctions();

// Format expressions see the company's report constants ("Empresa_...") as
// global values.
void InstallPageFormatGlobals();

} // namespace talvo::reports
