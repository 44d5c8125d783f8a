#pragma once

#include "reports/ui/fwModulOptions.h"

// "Exportar Empresa" and "Importar Empresa": the open company's whole data
// to a folder of XML files, and such a folder into the open company.
namespace talvo {

class TkvGN910 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;
    QString Folder() const;
    void Execute() override;
    void LoadUserData() override;

protected:
    void mfOnCreate() override;
};

class TkvGN911 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;
    QString Folder() const;
    void Execute() override;
    void LoadUserData() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
