#pragma once

namespace talvo {

// Names the process time zone once, before any thread starts. With TZ unset
// the C library looks at /etc/localtime again on every local-time conversion
// (a file-system call per timestamp read from the database); naming the same
// file keeps the zone and every converted value as they are and drops the
// look-up. A TZ already set is left alone.
void SetProcessTimeZone();

} // namespace talvo
