#pragma once

#include "framework/forms/queries/fwModulePageReport.h"

// "Impresión Facturas": the invoices chosen by the filters, in the format chosen.
namespace talvo::sales {

class TkvVE410 : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::sales
