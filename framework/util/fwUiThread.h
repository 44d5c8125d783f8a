#pragma once

#include <functional>

// The process-wide session values and framework services are written by the
// user-interface thread only; background work takes a copy when it starts.
// Writes from any other thread are caught here: in debug builds always, in
// other builds when TALVO_UI_THREAD_CHECK=1 is set (every test run sets it)
// or a test switches the check on.
namespace talvo {

// True on the thread of the application object (the main thread while there is none).
bool IsUiThread();

// Called with the name of what was written from the wrong thread. The
// default handler stops the program (qFatal).
using TfwUiThreadViolationHandler = std::function<void(const char *what)>;

bool UiThreadCheckEnabled();
// Returns the previous setting.
bool SetUiThreadCheckEnabled(bool on);
// An empty handler restores the default; returns the previous one.
TfwUiThreadViolationHandler SetUiThreadViolationHandler(TfwUiThreadViolationHandler handler);

// True when `what` may be written now. Otherwise reports it and returns
// false, and the caller leaves the value as it is.
bool CheckUiThreadWrite(const char *what);

// Switches the check on, with `handler`, for the lifetime of the scope.
class TfwUiThreadCheckScope final {
public:
    explicit TfwUiThreadCheckScope(TfwUiThreadViolationHandler handler);
    ~TfwUiThreadCheckScope();
    TfwUiThreadCheckScope(const TfwUiThreadCheckScope &) = delete;
    TfwUiThreadCheckScope &operator=(const TfwUiThreadCheckScope &) = delete;

private:
    bool m_wasEnabled;
    TfwUiThreadViolationHandler m_previous;
};

} // namespace talvo
