#pragma once

namespace talvo::tax {

// Everything the tax books hand the program at start: their services behind
// the ledger's and the portfolio's seams, then their windows and the seams
// that need a window.
void RegisterArea();

} // namespace talvo::tax
