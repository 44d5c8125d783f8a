#pragma once

#include "framework/forms/queries/fwModulePageReport.h"

// "Etiquetas Embalajes": a label per package of the notes chosen.
namespace talvo::sales {

class TkvVE303E : public TfwModulePageReport {
    Q_OBJECT
public:
    using TfwModulePageReport::TfwModulePageReport;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::sales
