#pragma once

#include <functional>

#include "reports/ui/fwModulOptions.h"

// "Exportar Empresa" and "Importar Empresa": the open company's whole data
// to a folder of XML files, and such a folder into the open company.
namespace talvo {

// A window of one folder, kept per user as "CarpetaDatos", that exports the
// open company to it or imports it from there.
class TkvCompanyFolderWindow : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;
    QString Folder() const;
    void LoadUserData() override;

protected:
    void CreateFolderWindow(const QString &caption, const QString &folderCaption);
    // The folder stored, then the export's question: false on No.
    bool ConfirmExport(const QString &folder);
    // The folder stored, the company looked for in it (refused when none)
    // and the import's two questions: false on No.
    bool ConfirmImport(const QString &folder, const std::function<bool(QString &name)> &findCompany);
    // Shows the end's information and closes.
    void Finished(const QString &text);
};

class TkvGN910 : public TkvCompanyFolderWindow {
    Q_OBJECT
public:
    using TkvCompanyFolderWindow::TkvCompanyFolderWindow;
    void Execute() override;

protected:
    void mfOnCreate() override;
};

class TkvGN911 : public TkvCompanyFolderWindow {
    Q_OBJECT
public:
    using TkvCompanyFolderWindow::TkvCompanyFolderWindow;
    void Execute() override;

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

class TkvLDG597 : public TkvCompanyFolderWindow {
    Q_OBJECT
public:
    using TkvCompanyFolderWindow::TkvCompanyFolderWindow;
    void Execute() override;

protected:
    void mfOnCreate() override;
};

class TkvLDG598 : public TkvCompanyFolderWindow {
    Q_OBJECT
public:
    using TkvCompanyFolderWindow::TkvCompanyFolderWindow;
    void Execute() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
