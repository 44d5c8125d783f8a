/*
 * Turns a count of finished items into a rounded thousandth: 1 of 3 gives 333.
 */
#include "framework/forms/core/fwProgress.h"

#include <cmath>

namespace talvo {

int ProgressPosition(int done, int total)
{
    if (total <= 0)
        return 0;
    const long long pos = std::llround(double(done) / double(total) * 1000.0);
    return pos > 1000 ? 1000 : int(pos);
}

} // namespace talvo
