#pragma once

#include "pos/kvVE302V.h"

// The customer display's jobs on the program's raw printing (CUPS queues).
namespace talvo::pos {

TDisplayPort RawPrinterDisplayPort();

} // namespace talvo::pos
