#pragma once

namespace talvo {

// Position of a progress bar on its 0..1000 scale after `done` of `total`
// items: 0 for a total of 0 or below, capped at 1000.
int ProgressPosition(int done, int total);

} // namespace talvo
