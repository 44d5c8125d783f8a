#pragma once

#include "reports/ui/fwModulOptions.h"

// "Borrar Históricos de Auditorías": purges access and change entries up to a date.
namespace talvo {

class TkvGN112 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    void Execute() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
