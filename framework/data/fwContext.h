#pragma once

namespace talvo {

// Who logic works for: the company, its fiscal year and the user. Logic takes
// it as an argument; only a window reads the session's current values to
// make one (SessionContext in fwSession.h).
struct TfwContext {
    int Company = 0;
    int FiscalYear = 0;
    int User = 0;
};

// The session's company and user as a context; the fiscal year is 0 (the
// session chooses none). Windows call it; logic never does.
TfwContext SessionContext();

} // namespace talvo
