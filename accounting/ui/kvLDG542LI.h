#pragma once

#include "reports/ui/fwModLRep.h"

// "Imprimir Estructura": the listing of a statement's header and lines; the
// caller gives the field filter on the statement's code.
namespace talvo {

namespace kvLDG542LI {
class TqrLDGReport;
}

class TkvLDG542LI : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    kvLDG542LI::TqrLDGReport *Estructura() const { return m_report; }

protected:
    void mfOnCreate() override;

private:
    kvLDG542LI::TqrLDGReport *m_report = nullptr;
};

} // namespace talvo
