#pragma once

// The company parameters of purchases: purchase orders, the suppliers' tariffs and the purchases' Intrastat
// declaration.
namespace talvo::purchases {

// Declares them (RegisterCompanyParameters); run by the area's registration.
void RegisterPurchasesParameters();

} // namespace talvo::purchases
