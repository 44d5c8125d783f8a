#pragma once

#include "framework/forms/queries/fwModulePageReport.h"

// "Imprimir Línea": one delivery-note line with its warehouse inspection.
namespace talvo::sales {

class TkvVE302DI : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::sales
