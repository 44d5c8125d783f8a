#pragma once

#include "reports/ui/fwModLRep.h"

// The quality records' listings: "Listado Fichas Técnicas" (TkvPR052) and
// "Listado Control de Muestras" (TkvPR547).
namespace talvo {

class TkvPR052 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;

protected:
    void mfOnCreate() override;
};

class TkvPR547 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
