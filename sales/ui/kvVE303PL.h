#pragma once

#include "framework/forms/queries/fwModulePageReport.h"

// "Impresión Packing List": the packages of the notes chosen with their
// contents.
namespace talvo::sales {

class TkvVE303PL : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::sales
