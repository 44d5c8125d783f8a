#pragma once

// The tax-book services the other areas reach through their seams: the
// ledger writer's intra-community twin and the portfolio's cash-basis VAT.
namespace talvo::tax {

// Installs them; the program calls it once at start.
void InstallTaxBookServices();

} // namespace talvo::tax
