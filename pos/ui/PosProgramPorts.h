#pragma once

#include "pos/PosSession.h"
#include "pos/kvVE302V.h"

// What the point of sale's seams reach of the program: the session
// (connection, context, company name) and the customer display's jobs on
// the program's raw printing (CUPS queues).
namespace talvo::pos {

TPosSession ProgramPosSession();
TDisplayPort RawPrinterDisplayPort();

} // namespace talvo::pos
