#pragma once

// The company parameters of the product catalogue: pictures, barcodes,
// attributes, free fields, tariffs and categories.
namespace talvo::masterdata {

// Declares them (RegisterCompanyParameters); run by the area's registration.
void RegisterProductParameters();

} // namespace talvo::masterdata
