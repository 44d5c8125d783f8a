#pragma once

#include "reports/ui/fwModLRep.h"

// "Balances": the trial balance of the menu's "Balance Sumas y Saldos".
namespace talvo {

namespace kvLDG541 {
class TqrLDGBalances;
} // namespace kvLDG541

class TkvLDG541 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    kvLDG541::TqrLDGBalances *Balances() const { return m_report; }

protected:
    void mfOnCreate() override;

private:
    kvLDG541::TqrLDGBalances *m_report = nullptr;
};

// The trial-balance windows, the months selector and the direct-centre
// picker.
void RegisterTrialBalanceWindows();

} // namespace talvo
