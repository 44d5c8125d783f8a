#pragma once

#include "reports/ui/fwModLRep.h"

// The sales statistics by period of customers/SalesPeriodStatistics: by
// product (TkvVE505), by customer (TkvVE506, no report class of its own)
// and the returns by product (TkvVE507).
namespace talvo::customers {

class TkvVE505 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

class TkvVE506 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

class TkvVE507 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

} // namespace talvo::customers
