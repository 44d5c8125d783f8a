#pragma once

#include "reports/ui/fwModLRep.h"

// "Listado Planificación Máquinas" over TqrPlanificacionMaquinas; the plan
// card opens it on its plan.
namespace talvo {

class TkvPR576I : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

} // namespace talvo
