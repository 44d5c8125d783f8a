#pragma once

#include "reports/ui/fwModulOptions.h"

// "Limpiar NIF" and "Conversión a SEPA": the one-off rewrites of the open
// company's tax identifiers and bank accounts.
namespace talvo {

class TkvGN087 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;
    void Execute() override;

protected:
    void mfOnCreate() override;
    void ModuleShown() override;
};

class TkvGN088 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;
    void Execute() override;

protected:
    void mfOnCreate() override;
    void ModuleShown() override;
};

} // namespace talvo
