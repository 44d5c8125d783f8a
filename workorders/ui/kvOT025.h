#pragma once

#include "reports/ui/fwModLRep.h"

// "Histórico de Ordenes de Trabajo": the work-order listing under a window
// class of its own, so that its views and settings are its own.
namespace talvo::workorders {

namespace kvOT010 {
class TqrOTOrden;
} // namespace kvOT010

class TkvOT025 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    kvOT010::TqrOTOrden *Listing() const { return m_report; }

protected:
    void mfOnCreate() override;

private:
    kvOT010::TqrOTOrden *m_report = nullptr;
};

} // namespace talvo::workorders
