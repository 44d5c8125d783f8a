#pragma once

#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "reports/ReportsServices.h"

namespace talvo::test {

// The reports' asks as the report windows give them: the boxes and file
// dialogs of line-report and page-report runs reach the message service a
// test scripts.
inline void GiveReportsTheWindowsAsks()
{
    reports::ReportsServices::Replace(&reports::TReportsServices::ask, WindowAsk(), "test");
    reports::ReportsServices::Replace(&reports::TReportsServices::askFile, WindowAskFile(), "test");
}

} // namespace talvo::test
