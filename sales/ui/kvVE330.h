#pragma once

#include "framework/forms/queries/fwModulePageReport.h"

// "Impresión Albaranes": the delivery notes chosen by the filters.
namespace talvo::sales {

class TkvVE330 : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::sales
