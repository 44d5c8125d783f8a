#pragma once

#include "framework/forms/queries/fwModulePageReport.h"

// "Impresión Pedidos": the orders chosen by the filters.
namespace talvo::sales {

class TkvVE230 : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::sales
