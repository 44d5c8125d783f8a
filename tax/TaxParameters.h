#pragma once

// The company parameters of tax: the VAT returns' counter and date, the immediate supply of VAT information.
namespace talvo::tax {

// Declares them (RegisterCompanyParameters); run by the area's registration.
void RegisterTaxParameters();

} // namespace talvo::tax
