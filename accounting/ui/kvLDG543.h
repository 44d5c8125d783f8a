#pragma once

#include "reports/ui/fwModLRep.h"

// "Saldos": the trial balance under views of its own ("Listado de Saldos").
namespace talvo {

namespace kvLDG541 {
class TqrLDGBalances;
} // namespace kvLDG541

class TkvLDG543 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    kvLDG541::TqrLDGBalances *Balances() const { return m_report; }

protected:
    void mfOnCreate() override;

private:
    kvLDG541::TqrLDGBalances *m_report = nullptr;
};

} // namespace talvo
