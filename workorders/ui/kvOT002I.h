#pragma once

#include "framework/forms/queries/fwModulePageReport.h"

// The work order's printouts over the workshop printout (the report is the
// logic library's, kvOT002I): each closes itself once the report has run.
namespace talvo::workorders {

// "Imprimir OT": the order printout, stamping the first-print date.
class TkvOT002I : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
    void AfterRunReport() override;
};

// "Imprimir Hoja Entrega": the delivery sheet, moving the order to "Entregado".
class TkvOT002IE : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
    void AfterRunReport() override;
};

} // namespace talvo::workorders
