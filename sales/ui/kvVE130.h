#pragma once

#include "framework/forms/queries/fwModulePageReport.h"

// "Impresión Presupuestos": the quotes chosen by the filters.
namespace talvo::sales {

class TkvVE130 : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::sales
