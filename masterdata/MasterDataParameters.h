#pragma once

// The company parameters of the master data: the product catalogue's
// pictures, barcodes, attributes, free fields, tariffs and categories, and
// the captions of the customers' and suppliers' free fields.
namespace talvo::masterdata {

// Declares them (RegisterCompanyParameters); run by the area's registration.
void RegisterMasterDataParameters();

} // namespace talvo::masterdata
