#pragma once

#include "reports/ui/fwModLRep.h"

// "Balance Presupuesto": actual balances against budgets.
namespace talvo {

namespace kvLDG586 {
class TqrLDGBalances;
} // namespace kvLDG586

class TkvLDG586 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    kvLDG586::TqrLDGBalances *Balances() const { return m_report; }

protected:
    void mfOnCreate() override;

private:
    kvLDG586::TqrLDGBalances *m_report = nullptr;
};

} // namespace talvo
