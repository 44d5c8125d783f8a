#pragma once

#include <vector>

// The company parameters of sales: the counter sale, prices with VAT, credit
// and margin checks, invoices, copies and the sales' Intrastat declaration.
namespace talvo {
struct TCompanyParameterDeclaration;
} // namespace talvo

namespace talvo::sales {

// The declarations, in the area's order.
std::vector<TCompanyParameterDeclaration> SalesParameters();
// Declares them (RegisterCompanyParameters); run by the area's registration.
void RegisterSalesParameters();

} // namespace talvo::sales
