#pragma once

#include "framework/forms/queries/fwModulePageReport.h"
#include "reports/ui/fwModLRep.h"

// The sales journals, the sales agents, commission groups and commission
// table (grid windows of the general-table family), the commissions journal
// and the settlement.
namespace talvo::customers {

// "Diario de Comisiones".
class TkvVE422 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Diario de Facturación".
class TkvVE420 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Diario de IVA".
class TkvVE421 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Liquidación Comisiones": opened by class name only.
class TkvVE906 : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

// TkvVE420, TkvVE421, TkvVE901, TkvVE902, TkvVE903, TkvVE422 and TkvVE906.
void RegisterCommissionWindows();

} // namespace talvo::customers
