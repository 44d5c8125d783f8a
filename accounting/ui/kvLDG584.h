#pragma once

#include "reports/ui/fwModLRep.h"

// "Resultados por Centro": the results of a year with a column per centre.
namespace talvo {

namespace kvLDG584 {
class TqrLDGComparativo;
}

class TkvLDG584 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    kvLDG584::TqrLDGComparativo *Comparativo() const { return m_report; }

protected:
    void mfOnCreate() override;

private:
    kvLDG584::TqrLDGComparativo *m_report = nullptr;
};

void RegisterCentreResultsWindow();

} // namespace talvo
