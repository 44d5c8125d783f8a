#pragma once

// The company parameters of stock: the main warehouse and what an exit that
// leaves negative stock does.
namespace talvo::stock {

// Declares them (RegisterCompanyParameters); run by the area's registration.
void RegisterStockParameters();

} // namespace talvo::stock
