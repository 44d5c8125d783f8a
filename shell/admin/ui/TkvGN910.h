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

// "Duplicar Empresa (Solo Datos Contables)": one company's accounting into
// another; "Exportar Empresa" and "Importar Empresa" (Solo Datos Contables):
// the open company's accounting to a folder and back.
class TkvLDG594 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;
    void Execute() override;

protected:
    void mfOnCreate() override;
};

class TkvLDG597 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;
    QString Folder() const;
    void Execute() override;
    void LoadUserData() override;

protected:
    void mfOnCreate() override;
};

class TkvLDG598 : public reports::TfwModuleOptionsForm {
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
