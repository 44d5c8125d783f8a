#pragma once

#include "framework/forms/ui/fwModules.h"

namespace talvo {

// The status bar's progress window for one run: shown when made, closed on
// every way out of the run.
class TfwProcessScope final {
public:
    TfwProcessScope() { TfwModuleStatusBar::Instance().BeginProcess(); }
    ~TfwProcessScope() { TfwModuleStatusBar::Instance().EndProcess(); }
    TfwProcessScope(const TfwProcessScope &) = delete;
    TfwProcessScope &operator=(const TfwProcessScope &) = delete;
};

} // namespace talvo
