#pragma once

#include "framework/data/fwRuleNotes.h"

// The tax-book services the other areas reach through their seams: the
// ledger writer's intra-community twin, the portfolio's cash-basis VAT and
// the entry editor's SII cancellation. The seams that need a window (the
// entry editor's invoice card, the tax-identifier check) are filled by the
// windows' RegisterTaxWindows.
namespace talvo::tax {

// Installs them, their questions put through `ask` (the windows' own); the
// program calls it once at start.
void InstallTaxBookServices(const TfwAsk &ask);

} // namespace talvo::tax
