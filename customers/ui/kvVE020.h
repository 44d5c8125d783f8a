/*
 * Declares a lines-report window that differs from its base only at creation.
 */
#pragma once

#include "reports/ui/fwModLRep.h"

// "Listado de Clientes".
namespace talvo {

class TkvVE020 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

} // namespace talvo
