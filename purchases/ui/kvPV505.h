#pragma once

#include "reports/ui/fwModLRep.h"

// The purchase statistics by period on purchases/kvPV505's report: by
// product (TkvPV505) or by supplier (TkvPV506).
namespace talvo::purchases {

class TkvPV505 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

class TkvPV506 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

} // namespace talvo::purchases
