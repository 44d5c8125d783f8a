#pragma once

#include "reports/ui/fwModLRep.h"

// "Diario Resumido": the journal's sums per month and account.
namespace talvo {

namespace kvLDG536 {
class TqrLDGReport;
}

class TkvLDG536 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    kvLDG536::TqrLDGReport *Diario() const { return m_report; }

protected:
    void mfOnCreate() override;

private:
    kvLDG536::TqrLDGReport *m_report = nullptr;
};

void RegisterSummaryJournalWindow();

} // namespace talvo
