#pragma once

#include "reports/ui/fwModLRep.h"

// "Comparativo Saldos": the balances of two fiscal years side by side.
namespace talvo {

namespace kvLDG544 {
class TqrLDGComparativo;
}

class TkvLDG544 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    kvLDG544::TqrLDGComparativo *Comparativo() const { return m_report; }

protected:
    void mfOnCreate() override;

private:
    kvLDG544::TqrLDGComparativo *m_report = nullptr;
};

void RegisterComparativeWindow();

} // namespace talvo
