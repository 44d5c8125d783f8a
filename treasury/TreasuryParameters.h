#pragma once

// The company parameters of treasury: payment days, the working-capital credit and the SEPA suffix and concept.
namespace talvo::treasury {

// Declares them (RegisterCompanyParameters); run by the area's registration.
void RegisterTreasuryParameters();

} // namespace talvo::treasury
