#pragma once

#include "framework/forms/ui/fwTaskForm.h"

namespace talvo::reports {

// The task window of the report engine is the framework's: shown, it
// disables the other windows and returns at once.
using TReportEngineTaskForm = TfwTaskForm;

} // namespace talvo::reports
