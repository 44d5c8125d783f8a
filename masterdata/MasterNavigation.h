#pragma once

namespace talvo {

class TfwDataComponent;

// Selects the first (0), prior (1), next (2) or last (3) row of the
// component's table in key order within its company scope, relative to the
// current row; whether one was found. Tables of a one-column key.
bool NavigateInKeyOrder(TfwDataComponent &dc, int direction);

} // namespace talvo
