#pragma once

#include "reports/ui/fwModLRep.h"

// The listings of appointments and of quotes: the work-order listing set to
// their class.
namespace talvo::workorders {

// "Listado Citas (OT)".
class TkvOT007 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;

protected:
    void mfOnCreate() override;
};

// "Listado Presupuestos (OT)".
class TkvOT017 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::workorders
