#pragma once

// What the ledger gives a new company: its first fiscal year, added by the
// company window's creation in its one transaction.
namespace talvo {

class TfwConnection;

// Adds `year` (1 January to 31 December) to `company` on `connection`.
void AddCompanyFiscalYear(TfwConnection &connection, int company, int year);

// Assigns the company window's fiscal-year step.
void RegisterLedgerCompanyData();

} // namespace talvo
