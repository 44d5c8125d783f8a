#pragma once

// The company parameters of accounting: the chart's levels, the account groups and cash-basis VAT accounts of invoices,
// analytic accounts.
namespace talvo::accounting {

// Declares them (RegisterCompanyParameters); run by the area's registration.
void RegisterAccountingParameters();

} // namespace talvo::accounting
