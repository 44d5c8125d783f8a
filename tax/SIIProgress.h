#pragma once

#include <QString>

// What an SII run shows while it works: the phase and task lines and the two
// bars of the program's progress window. The window that drives an engine
// hands it one; without one a run shows nothing.
namespace talvo {

class ISIIProgress {
public:
    virtual ~ISIIProgress() = default;
    // Opens the window (or keeps the one already open) with the main bar's total.
    virtual void Begin(int total) = 0;
    virtual void SetPhase(const QString &text) = 0;
    virtual void SetTask(const QString &text) = 0;
    virtual void Step() = 0;
    // The second bar, for the items of one step of the main one.
    virtual void Begin2(int total) = 0;
    virtual void Step2() = 0;
    virtual void End() = 0;
};

// A progress that shows nothing, for engines run without a window.
ISIIProgress &NoSIIProgress();

// The progress window open for the life of a run, with its total and phase,
// and closed on every way out.
class TSIIProgressRun final {
public:
    TSIIProgressRun(ISIIProgress &progress, int total, const QString &phase);
    ~TSIIProgressRun();
    TSIIProgressRun(const TSIIProgressRun &) = delete;
    TSIIProgressRun &operator=(const TSIIProgressRun &) = delete;

private:
    ISIIProgress &m_progress;
};

} // namespace talvo
