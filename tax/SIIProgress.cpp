/*
 * Supplies a progress receiver that ignores every call, and a scope object pairing Begin with End,
 * so a run can report its steps without testing whether a window exists.
 */
#include "tax/SIIProgress.h"

namespace talvo {

namespace {

class TNoSIIProgress final : public ISIIProgress {
public:
    void Begin(int) override { }
    void SetPhase(const QString &) override { }
    void SetTask(const QString &) override { }
    void Step() override { }
    void Begin2(int) override { }
    void Step2() override { }
    void End() override { }
};

} // namespace

ISIIProgress &NoSIIProgress()
{
    // One shared object serves every caller, since it holds no state.
    static TNoSIIProgress none;
    return none;
}

TSIIProgressRun::TSIIProgressRun(ISIIProgress &progress, int total, const QString &phase)
    : m_progress(progress)
{
    m_progress.Begin(total);
    m_progress.SetPhase(phase);
}

TSIIProgressRun::~TSIIProgressRun()
{
    m_progress.End();
}

} // namespace talvo
