#pragma once

#include "framework/forms/ui/fwModuleStoreForm.h"
#include "reports/ui/fwModLRep.h"

// The days since the last sale of customers/SalesDaysSince: by customer
// (TkvVE511), by customer and product category (TkvVE512) and by product
// (TkvVE514); and TkvVE801, a per-user settings window with nothing of its
// own, opened by name.
namespace talvo::customers {

class TkvVE511 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

class TkvVE512 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

class TkvVE514 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

class TkvVE801 : public TfwModuleStoreForm {
    Q_OBJECT
public:
    using TfwModuleStoreForm::TfwModuleStoreForm;
};

} // namespace talvo::customers
