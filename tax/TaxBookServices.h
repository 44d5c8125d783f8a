#pragma once

// The tax-book services the other areas reach through their seams: the
// ledger writer's intra-community twin and the portfolio's cash-basis VAT.
// The seams that need a window (the entry editor's invoice card, the
// tax-identifier check) are filled by the windows' RegisterTaxWindows.
namespace talvo::tax {

// Installs them; the program calls it once at start.
void InstallTaxBookServices();

} // namespace talvo::tax
