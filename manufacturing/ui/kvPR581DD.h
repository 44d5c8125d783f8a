#pragma once

#include "reports/ui/fwModLRep.h"

// The production order lists opened by class name from the product explorer
// and the planning calendar, with their openers' preset filters.
namespace talvo {

// The production orders.
class TkvPR581DD : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// The components launched orders still have to consume.
class TkvPR582DD : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

} // namespace talvo
